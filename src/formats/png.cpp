// PNG pictures (.PNG) through libpng: dark pixels are filled cells. Any
// colour type is read: its luminance, over white where it is transparent,
// below the middle grey counts as dark. Written as a 1-bit greyscale image
// with every cell a square of PNG_CELL_PIXELS pixels.
//
//   signature, IHDR (width, height, depth, colour type), ancillary chunks
//   (ours: tEXt "Nonogram cell size", iTXt "Title"), IDAT..., IEND.
//
// libpng reports errors by longjmp: the functions that set its jump point
// hold no object with a destructor, and get what they fill by pointer.

#include <png.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/modern_text.h"
#include "formats/pictures.h"
#include "text/text.h"
#include "text/utf8.h"

namespace {

constexpr std::size_t MAX_FILE_BYTES = std::size_t{16} << 20;
constexpr png_alloc_size_t MAX_CHUNK_BYTES = png_alloc_size_t{1} << 20;
constexpr png_uint_32 MAX_CHUNKS_CACHED = 128;  // text, sPLT, unknown ones
// Wider or taller is no picture for a puzzle: libpng refuses it as damage.
constexpr png_uint_32 MAX_PIXEL_SIDE = 100000;
constexpr int DARK_BELOW = 128;  // luminance 0-255

constexpr char CELL_KEY[] = "Nonogram cell size";
constexpr char TITLE_KEY[] = "Title";
constexpr std::size_t MAX_TITLE_BYTES = 1024;  // a title, not a text

// ---- Reading ---------------------------------------------------------------

struct Source {  // plain data: the read callback finds it through libpng
  std::span<const std::uint8_t> rest;  // of the file, not yet read
};

void read_bytes(png_structp png, png_bytep out, png_size_t n) {
  auto* s = static_cast<Source*>(png_get_io_ptr(png));
  if (n > s->rest.size()) png_error(png, "file ends early or too long");
  std::memcpy(out, s->rest.data(), n);
  s->rest = s->rest.subspan(n);
  // libpng makes room for a text chunk as long as its header says, and
  // clears it, before reading it: a header of a few damaged bytes would
  // cost gigabytes. A chunk longer than the rest of the file is damage.
  if ((png_get_io_state(png) & PNG_IO_CHUNK_HDR) != 0 && n == 8 &&
      png_get_uint_32(out) > s->rest.size())
    png_error(png, "chunk longer than the file");
}

// Nothing goes to standard error: libpng's texts are not shown.
void on_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void on_warning(png_structp, png_const_charp) {}

// The read structures, destroyed in every case by the one who made them.
struct PngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  PngReader() {
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error,
                                 on_warning);
    if (png) info = png_create_info_struct(png);
  }
  ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;
};

struct ImageInfo {
  png_uint_32 width;
  png_uint_32 height;
  png_uint_32 cell;  // pixels per cell side: 1, or what our own file says
};

// The cell size our writer records, when it divides the picture evenly.
png_uint_32 declared_cell(png_structp png, png_infop info, png_uint_32 width,
                          png_uint_32 height) {
  png_textp texts = nullptr;
  const int n = png_get_text(png, info, &texts, nullptr);
  for (int i = 0; i < n; ++i) {
    if (std::strcmp(texts[i].key, CELL_KEY) != 0 || !texts[i].text) continue;
    const std::string_view value(texts[i].text);  // zero-terminated
    if (value.size() != 1 || !is_digit(static_cast<unsigned char>(value[0])))
      continue;
    const png_uint_32 cell = static_cast<png_uint_32>(value[0] - '0');
    if (cell >= 1 && cell <= PNG_CELL_PIXELS && width % cell == 0 &&
        height % cell == 0)
      return cell;
  }
  return 1;
}

bool read_image_info(png_structp png, png_infop info, ImageInfo* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, MAX_PIXEL_SIDE, MAX_PIXEL_SIDE);
  png_set_chunk_malloc_max(png, MAX_CHUNK_BYTES);
  png_set_chunk_cache_max(png, MAX_CHUNKS_CACHED);
  png_read_info(png, info);
  out->width = png_get_image_width(png, info);
  out->height = png_get_image_height(png, info);
  out->cell = declared_cell(png, info, out->width, out->height);
  return true;
}

// Every colour type becomes 8-bit RGBA: palettes and small depths
// expanded, transparency as alpha, grey as RGB, a missing alpha opaque.
bool read_rgba(png_structp png, png_infop info, png_uint_32 width,
               png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != std::size_t{width} * 4)
    png_error(png, "unexpected layout");
  png_read_image(png, rows);
  return true;
}

// The picture's "Title" text, as the puzzle's title (and hint): UTF-8 in
// an iTXt chunk, Latin-1 in tEXt and zTXt; a long one cut at a character.
void take_title(png_structp png, png_infop info, Puzzle& p) {
  png_textp texts = nullptr;
  const int n = png_get_text(png, info, &texts, nullptr);
  for (int i = 0; i < n; ++i) {
    if (std::strcmp(texts[i].key, TITLE_KEY) != 0 || !texts[i].text) continue;
    const std::string_view text(texts[i].text);
    std::string utf8;
    if (texts[i].compression >= PNG_ITXT_COMPRESSION_NONE) {
      std::size_t end = std::min(text.size(), MAX_TITLE_BYTES);
      while (end > 0 && end < text.size() && (text[end] & 0xC0) == 0x80) --end;
      utf8 = text.substr(0, end);
    } else {
      for (char c : text.substr(0, MAX_TITLE_BYTES / 2)) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
          utf8 += c;
        } else {
          utf8 += static_cast<char>(0xC0 | (b >> 6));
          utf8 += static_cast<char>(0x80 | (b & 0x3F));
        }
      }
    }
    set_title(p, clean_utf8(utf8));
    return;
  }
}

bool is_dark(const png_byte* rgba) {
  const unsigned luma =
      (299u * rgba[0] + 587u * rgba[1] + 114u * rgba[2] + 500u) / 1000u;
  const unsigned alpha = rgba[3];
  const unsigned over_white =
      (luma * alpha + 255u * (255u - alpha) + 127u) / 255u;
  return over_white < DARK_BELOW;
}

// ---- Writing ---------------------------------------------------------------

void write_bytes(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), n);
}
void flush_nothing(png_structp) {}

struct PngWriter {
  png_structp png = nullptr;
  png_infop info = nullptr;
  PngWriter() {
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error,
                                  on_warning);
    if (png) info = png_create_info_struct(png);
  }
  ~PngWriter() { png_destroy_write_struct(&png, &info); }
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;
};

struct Encoding {  // plain data, filled by the caller
  png_uint_32 width;
  png_uint_32 height;
  png_bytepp rows;
  png_textp texts;
  int text_count;
  std::string* bytes;
};

bool encode(png_structp png, png_infop info, const Encoding* e) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, e->bytes, write_bytes, flush_nothing);
  png_set_IHDR(png, info, e->width, e->height, 1, PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_text(png, info, e->texts, e->text_count);
  png_write_info(png, info);
  png_write_image(png, e->rows);
  png_write_end(png, info);
  return true;
}

// One bit per pixel, 0 = black. With cells eight pixels wide a cell is one
// byte of a row, and the eight pixel rows of a puzzle row are one row.
static_assert(PNG_CELL_PIXELS == 8);
std::vector<png_byte> draw_cells(const Puzzle& p, int rows, int cols) {
  std::vector<png_byte> bytes(static_cast<std::size_t>(rows) * cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      bytes[static_cast<std::size_t>(r) * cols + c] =
          cell_filled(p, r, c) ? 0x00 : 0xFF;
  return bytes;
}

png_text text_chunk(const char* key, const std::string& value, bool utf8) {
  png_text t{};
  t.compression = utf8 ? PNG_ITXT_COMPRESSION_NONE : PNG_TEXT_COMPRESSION_NONE;
  t.key = const_cast<char*>(key);  // libpng only reads them
  t.text = const_cast<char*>(value.c_str());
  t.text_length = value.size();
  return t;
}

}  // namespace

// The file's first MAX_FILE_BYTES bytes are read; a picture that needs
// more is refused as too long.
Result<Puzzles> read_png(const Input& in) {
  PngReader r;
  if (!r.info) return Fault::content(0, "no memory for the PNG reader");
  Source source{in.bytes.first(std::min(in.bytes.size(), MAX_FILE_BYTES))};
  png_set_read_fn(r.png, &source, read_bytes);
  ImageInfo image{};
  if (!read_image_info(r.png, r.info, &image))
    return Fault::content(0, "no PNG header");
  const png_uint_32 cols = image.width / image.cell;
  const png_uint_32 rows = image.height / image.cell;
  if (Status s = picture_size_fits(cols, rows); !s) return s.fault();

  const std::size_t stride = std::size_t{image.width} * 4;
  std::vector<png_byte> pixels(stride * image.height);
  std::vector<png_bytep> row_starts(image.height);
  for (png_uint_32 y = 0; y < image.height; ++y)
    row_starts[y] = &pixels[y * stride];
  if (!read_rgba(r.png, r.info, image.width, row_starts.data()))
    return Fault::content(0, "damaged image data");

  Puzzles out(1);
  Puzzle& p = out[0];
  reset_puzzle(p);
  size_puzzle(p, static_cast<int>(rows), static_cast<int>(cols));
  // A cell of a scaled picture of ours is read at its centre.
  const png_uint_32 middle = image.cell / 2;
  for (png_uint_32 row = 0; row < rows; ++row) {
    const png_byte* line = row_starts[row * image.cell + middle];
    for (png_uint_32 col = 0; col < cols; ++col)
      set_cell(p, static_cast<int>(row), static_cast<int>(col),
               is_dark(line + (col * image.cell + middle) * 4));
  }
  derive_clues(p);
  take_title(r.png, r.info, p);
  return out;
}

Status write_png(const Puzzle& p, Sink& out) {
  if (Status s = picture_has_solution(p); !s) return s;
  const int cols = lines_of(p.cols);
  const auto width = static_cast<png_uint_32>(cols * PNG_CELL_PIXELS);
  const auto height =
      static_cast<png_uint_32>(lines_of(p.rows) * PNG_CELL_PIXELS);
  std::vector<png_byte> cells = draw_cells(p, lines_of(p.rows), cols);
  std::vector<png_bytep> rows(height);  // libpng only reads them
  for (png_uint_32 y = 0; y < height; ++y)
    rows[y] = &cells[y / PNG_CELL_PIXELS * cols];

  const std::string cell = std::to_string(PNG_CELL_PIXELS);
  const std::string title = picture_title(p);
  std::vector<png_text> texts{text_chunk(CELL_KEY, cell, false)};
  if (!title.empty()) texts.push_back(text_chunk(TITLE_KEY, title, true));

  // The bytes grow above the encoder's large buffers, so these are not
  // left at the top of the heap when freed: a batch of small pictures
  // would otherwise hand their pages back and fault them in again for
  // every file (a tenth of its time).
  std::string bytes;
  PngWriter w;
  const Encoding e{
      width, height, rows.data(), texts.data(), static_cast<int>(texts.size()),
      &bytes};
  if (!w.info || !encode(w.png, w.info, &e))
    return Fault::of(FaultKind::WRITE, "libpng refused to encode");
  out.write(bytes);
  return {};
}
