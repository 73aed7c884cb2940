// PNG pictures (.PNG) through libpng: dark pixels are filled cells. Any
// colour type is read: its luminance, over white where it is transparent,
// below the middle grey counts as dark. A picture of three colours or more
// (at most MAX_COLOURS) is a colour puzzle instead, its lightest colour the
// background. Written as a 1-bit greyscale image with every cell a square
// of PNG_CELL_PIXELS pixels, a colour puzzle as 8-bit RGB.
//
//   signature, IHDR (width, height, depth, colour type), ancillary chunks
//   (ours: tEXt "Nonogram cell size", iTXt "Title"), IDAT..., IEND.
//
// Without our cell size, a picture whose every run of equal pixels is a
// multiple of k pixels is read at k pixels a cell.
//
// libpng reports errors by longjmp: the functions that set its jump point
// hold no object with a destructor, and get what they fill by pointer.

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/colour_names.h"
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
// Pixels decoded at most, one byte each: a side of the model's largest
// puzzle drawn at our cell size, squared, and a little more.
constexpr std::uint64_t MAX_PIXELS = std::uint64_t{64} << 20;
constexpr int DARK_BELOW = 128;  // luminance 0-255

constexpr char CELL_KEY[] = "Nonogram cell size";
constexpr char TITLE_KEY[] = "Title";
constexpr std::size_t MAX_TITLE_BYTES = 1024;  // a title, not a text

// ---- Reading ---------------------------------------------------------------

// Plain data: the read callback and the row transform find it through
// libpng.
struct Source {
  std::span<const std::uint8_t> rest;  // of the file, not yet read
  // Where the row being decoded goes: one byte a pixel, the number of its
  // colour in `seen` (MAX_COLOURS for all past the first MAX_COLOURS).
  std::span<std::uint8_t> dark;
  png_uint_32 seen[MAX_COLOURS + 1];
  int seen_count;
  png_uint_32 width;
  png_uint_32 y;     // of the row in the picture
  int pass;          // of an interlaced picture, else -1
  bool last_row;     // the row being decoded is the picture's last
  bool rows_done;    // every row is in `dark`
};

void read_bytes(png_structp png, png_bytep out, png_size_t n) {
  auto* s = static_cast<Source*>(png_get_io_ptr(png));
  // After the last row libpng would inflate whatever image data is left,
  // gigabytes of it in a small file: nothing more is read.
  if (s->rows_done) png_error(png, "past the last row");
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

// The cell size our writer records, wherever its chunk stands: a tEXt
// chunk after the image data is never reached by libpng, which stops at the
// last row. A chunk whose CRC is wrong is passed over, as libpng would.
png_uint_32 declared_cell(std::span<const std::uint8_t> file, png_uint_32 width,
                          png_uint_32 height) {
  constexpr std::size_t SIGNATURE = 8, FRAME = 12;  // length, type, CRC
  std::span<const std::uint8_t> rest =
      file.size() < SIGNATURE ? file.last(0) : file.subspan(SIGNATURE);
  const std::string_view key(CELL_KEY, sizeof CELL_KEY);  // with its zero
  while (rest.size() >= FRAME) {
    const png_uint_32 length = png_get_uint_32(rest.data());
    if (length > rest.size() - FRAME) break;
    const auto typed = rest.subspan(4, 4 + std::size_t{length});
    const std::string_view type(reinterpret_cast<const char*>(typed.data()), 4);
    const std::string_view data(
        reinterpret_cast<const char*>(typed.data()) + 4, length);
    const png_uint_32 crc = png_get_uint_32(rest.data() + 8 + length);
    rest = rest.subspan(FRAME + length);
    if (type == "IEND") break;
    if (type != "tEXt" || data.size() != key.size() + 1 ||
        data.substr(0, key.size()) != key ||
        crc32(0, typed.data(), static_cast<uInt>(typed.size())) != crc)
      continue;
    const auto digit = static_cast<unsigned char>(data.back());
    if (!is_digit(digit)) continue;
    const png_uint_32 cell = digit - '0';
    if (cell >= 1 && cell <= PNG_CELL_PIXELS && width % cell == 0 &&
        height % cell == 0)
      return cell;
  }
  return 0;
}

struct ImageInfo {
  png_uint_32 width;
  png_uint_32 height;
  bool interlaced;
};

bool read_image_info(png_structp png, png_infop info, ImageInfo* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, MAX_PIXEL_SIDE, MAX_PIXEL_SIDE);
  png_set_chunk_malloc_max(png, MAX_CHUNK_BYTES);
  png_set_chunk_cache_max(png, MAX_CHUNKS_CACHED);
  png_read_info(png, info);
  out->width = png_get_image_width(png, info);
  out->height = png_get_image_height(png, info);
  out->interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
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

// A pixel as the picture shows it: its colour over white where it is
// transparent (so a clear pixel is white, whatever colour it hides), and
// whether it is dark, as black and white reads it.
png_uint_32 shown(const png_byte* rgba) {
  const unsigned alpha = rgba[3];
  png_uint_32 key = 0;
  for (int i = 0; i < 3; ++i)
    key = key << 8 | ((rgba[i] * alpha + 255u * (255u - alpha) + 127u) / 255u);
  return key << 1 | (is_dark(rgba) ? 1u : 0u);
}

// The number of a pixel's colour among those seen, a new one added.
std::uint8_t colour_number(Source* s, const png_byte* rgba) {
  const png_uint_32 v = shown(rgba);
  for (int k = 0; k < s->seen_count; ++k)
    if (s->seen[k] == v) return std::uint8_t(k);
  if (s->seen_count > MAX_COLOURS) return MAX_COLOURS;
  s->seen[s->seen_count] = v;
  return std::uint8_t(s->seen_count++);
}


// Each decoded row, as libpng's last transformation, goes to the picture
// before libpng goes on past it.
void take_row(png_structp png, png_row_infop row, png_bytep data) {
  auto* s = static_cast<Source*>(png_get_io_ptr(png));
  if (row->channels != 4 || row->bit_depth != 8 || row->width > s->width)
    png_error(png, "unexpected layout");
  const auto line = s->dark.subspan(std::size_t{s->y} * s->width, s->width);
  for (png_uint_32 i = 0; i < row->width; ++i) {
    const png_uint_32 x =
        s->pass < 0 ? i : PNG_COL_FROM_PASS_COL(i, s->pass);
    if (x >= line.size()) break;
    line[x] = colour_number(s, data + std::size_t{i} * 4);
  }
  if (s->last_row) s->rows_done = true;
}

// Every colour type becomes 8-bit RGBA: palettes and small depths
// expanded, transparency as alpha, grey as RGB, a missing alpha opaque.
// An interlaced picture comes as its seven smaller ones, each placed.
bool read_dark(png_structp png, png_infop info, const ImageInfo* image,
               png_bytep row) {
  auto* s = static_cast<Source*>(png_get_io_ptr(png));
  if (setjmp(png_jmpbuf(png))) return s->rows_done;
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_read_user_transform_fn(png, take_row);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != std::size_t{image->width} * 4)
    png_error(png, "unexpected layout");
  const int passes = image->interlaced ? PNG_INTERLACE_ADAM7_PASSES : 1;
  int last_pass = 0;  // the last that has pixels; the first always has
  for (int pass = 0; image->interlaced && pass < passes; ++pass)
    if (PNG_PASS_COLS(image->width, pass) != 0 &&
        PNG_PASS_ROWS(image->height, pass) != 0)
      last_pass = pass;
  for (int pass = 0; pass < passes; ++pass) {
    const png_uint_32 rows = image->interlaced
                                 ? PNG_PASS_ROWS(image->height, pass)
                                 : image->height;
    if (rows == 0 || (image->interlaced &&
                      PNG_PASS_COLS(image->width, pass) == 0))
      continue;  // libpng passes over an empty pass too
    s->pass = image->interlaced ? pass : -1;
    for (png_uint_32 j = 0; j < rows; ++j) {
      s->y = image->interlaced ? PNG_ROW_FROM_PASS_ROW(j, pass) : j;
      s->last_row = pass == last_pass && j + 1 == rows;
      png_read_row(png, row, nullptr);
    }
  }
  return s->rows_done;
}

// The largest k that divides every run of equal pixels along every row and
// every column, the margins among them: a picture drawn at k pixels a cell.
png_uint_32 common_run(std::span<const std::uint8_t> dark, png_uint_32 width,
                       png_uint_32 height) {
  png_uint_32 k = 0;  // gcd(0, n) is n
  std::vector<png_uint_32> column_run(width, 0);
  std::span<const std::uint8_t> above;
  for (png_uint_32 y = 0; y < height; ++y) {
    const auto line = dark.subspan(std::size_t{y} * width, width);
    png_uint_32 run = 0;
    for (png_uint_32 x = 0; x < width; ++x) {
      if (x > 0 && line[x] != line[x - 1]) {
        k = std::gcd(k, run);
        run = 0;
      }
      ++run;
      if (!above.empty() && line[x] != above[x]) {
        k = std::gcd(k, column_run[x]);
        column_run[x] = 0;
      }
      ++column_run[x];
    }
    k = std::gcd(k, run);
    if (k == 1) return 1;  // most pictures: known within a row or two
    above = line;
  }
  for (png_uint_32 run : column_run) k = std::gcd(k, run);
  return k;
}

// The colours seen as the puzzle's palette: each over white where it is
// transparent, the lightest first as the background, the rest in the order
// met. The palette index of each colour number.
std::vector<std::uint8_t> take_palette(const Source& s, Puzzle& p) {
  std::vector<Rgb> rgb;
  int lightest = 0;
  long best = -1;
  for (int k = 0; k < s.seen_count; ++k) {
    const png_uint_32 v = s.seen[k] >> 1;
    const Rgb c{std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
    const long luma = 299L * c.r + 587L * c.g + 114L * c.b;
    if (luma > best) {
      best = luma;
      lightest = k;
    }
    rgb.push_back(c);
  }
  std::vector<std::uint8_t> index(rgb.size() + 1, 0);
  p.palette.push_back(plain_colour(hex_of(rgb[lightest]), rgb[lightest]));
  for (int k = 0; k < int(rgb.size()); ++k) {
    if (k == lightest) continue;
    index[k] = std::uint8_t(p.palette.size());
    p.palette.push_back(plain_colour(hex_of(rgb[k]), rgb[k]));
  }
  return index;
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
  bool rgb;  // 8-bit RGB, else 1-bit grey
};

bool encode(png_structp png, png_infop info, const Encoding* e) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, e->bytes, write_bytes, flush_nothing);
  png_set_IHDR(png, info, e->width, e->height, e->rgb ? 8 : 1,
               e->rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY,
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

// Three bytes a pixel; a cut cell's pixels on the cut go to its right
// triangle.
std::vector<png_byte> draw_colour_cells(const Puzzle& p, int rows, int cols) {
  constexpr int N = PNG_CELL_PIXELS;
  const std::size_t stride = std::size_t(cols) * N * 3;
  std::vector<png_byte> bytes(stride * rows * N);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const int k = cell_colour(p, r, c);
      const Colour* colour =
          k < int(p.palette.size()) ? &p.palette[k] : nullptr;
      for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
          Rgb v{0, 0, 0};
          if (colour != nullptr) {
            const bool left = colour->split == '/'    ? x + y < N - 1
                              : colour->split == '\\' ? y > x
                                                      : true;
            v = left ? colour->rgb : colour->second;
          }
          png_byte* at = &bytes[(std::size_t(r) * N + y) * stride +
                                (std::size_t(c) * N + x) * 3];
          at[0] = v.r;
          at[1] = v.g;
          at[2] = v.b;
        }
    }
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
  const auto file = in.bytes.first(std::min(in.bytes.size(), MAX_FILE_BYTES));
  Source source{};
  source.rest = file;
  png_set_read_fn(r.png, &source, read_bytes);
  ImageInfo image{};
  if (!read_image_info(r.png, r.info, &image))
    return Fault::content(0, "no PNG header");
  const png_uint_32 declared = declared_cell(file, image.width, image.height);
  if (declared != 0)
    if (Status s = picture_size_fits(image.width / declared,
                                     image.height / declared);
        !s)
      return s.fault();
  // Whatever cell size the pixels turn out to show, they are held.
  const Status as_pixels = picture_size_fits(image.width, image.height);
  if (std::uint64_t{image.width} * image.height > MAX_PIXELS && !as_pixels)
    return as_pixels.fault();

  std::vector<std::uint8_t> dark(std::size_t{image.width} * image.height);
  std::vector<png_byte> row(std::size_t{image.width} * 4);
  source.dark = dark;
  source.width = image.width;
  if (!read_dark(r.png, r.info, &image, row.data())) {
    // Of a picture too large at a pixel a cell, that says more.
    if (declared == 0 && !as_pixels) return as_pixels.fault();
    return Fault::content(0, "damaged image data");
  }
  if (source.seen_count > MAX_COLOURS)
    return Fault::of(FaultKind::TOO_MANY_COLOURS);
  const bool colour = source.seen_count > 2;
  if (!colour) {
    bool dark_of[2] = {false, false};
    for (int k = 0; k < source.seen_count; ++k)
      dark_of[k] = (source.seen[k] & 1) != 0;
    for (std::uint8_t& v : dark) v = dark_of[v] ? 1 : 0;
  }
  const png_uint_32 cell =
      declared != 0 ? declared : common_run(dark, image.width, image.height);
  const png_uint_32 cols = image.width / cell;
  const png_uint_32 rows = image.height / cell;
  if (Status s = picture_size_fits(cols, rows); !s) return s.fault();

  Puzzles out(1);
  Puzzle& p = out[0];
  reset_puzzle(p);
  size_puzzle(p, static_cast<int>(rows), static_cast<int>(cols));
  std::vector<std::uint8_t> index;  // palette index by colour number
  if (colour) index = take_palette(source, p);
  // A cell of a scaled picture is read at its centre.
  const png_uint_32 middle = cell / 2;
  for (png_uint_32 y = 0; y < rows; ++y) {
    const auto line = std::span<const std::uint8_t>(dark).subspan(
        (std::size_t{y} * cell + middle) * image.width, image.width);
    for (png_uint_32 x = 0; x < cols; ++x) {
      const std::uint8_t v = line[x * cell + middle];
      if (colour)
        set_colour_cell(p, static_cast<int>(y), static_cast<int>(x), index[v]);
      else
        set_cell(p, static_cast<int>(y), static_cast<int>(x), v != 0);
    }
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
  const bool rgb = is_colour(p);
  std::vector<png_byte> cells =
      rgb ? draw_colour_cells(p, lines_of(p.rows), cols)
          : draw_cells(p, lines_of(p.rows), cols);
  std::vector<png_bytep> rows(height);  // libpng only reads them
  for (png_uint_32 y = 0; y < height; ++y)
    rows[y] = rgb ? &cells[std::size_t{y} * width * 3]
                  : &cells[y / PNG_CELL_PIXELS * cols];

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
      width,  height, rows.data(), texts.data(), static_cast<int>(texts.size()),
      &bytes, rgb};
  if (!w.info || !encode(w.png, w.info, &e))
    return Fault::of(FaultKind::WRITE, "libpng refused to encode");
  out.write(bytes);
  return {};
}
