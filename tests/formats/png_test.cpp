// The .PNG reader and writer: every colour type in (pictures made here with
// libpng, plus small fixtures), the dark threshold and transparency, our
// own scaled pictures back, the pictures refused, and what is written.

#include <gtest/gtest.h>
#include <png.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "formats/picture_support.h"
#include "formats/pictures.h"
#include "formats/reader_support.h"
#include "driver/report.h"

namespace {

// ---- Making and taking apart PNG files in the test ------------------------

struct PngShape {
  // Width and height must match `rows`, because the encoder takes both as given and libpng reads
  // that many samples through bare row pointers.
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int color_type = PNG_COLOR_TYPE_GRAY;
  int depth = 8;
  bool interlaced = false;
  // Left empty for the other colour types, in which case no palette chunk is written.
  std::vector<png_color> palette;
  std::vector<png_byte> palette_alpha;  // tRNS of a palette
  bool has_key = false;                 // tRNS of grey or RGB: one colour
  png_color_16 key{};
  std::vector<std::string> text;            // key, value, key, value...
  std::vector<std::vector<png_byte>> rows;  // one byte per sample below 16 bits
};

// libpng's write callback: the pointer handed to png_set_write_fn() is the output string, which
// grows with each piece.
void append(png_structp png, png_bytep data, png_size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<char*>(data), n);
}
// Memory needs no flushing, but a null pointer would make libpng fall back to its own flush, which
// takes the output pointer for a FILE.
void no_flush(png_structp) {}

// No object with a destructor in the frame that sets the jump point.
bool encode(png_structp png, png_infop info, const PngShape* s, png_bytepp rows,
            png_textp texts, int text_count, std::string* out) {
  // libpng reports errors by jumping back here, where setjmp() then returns non-zero. It has to
  // come before the calls that can fail.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, append, no_flush);
  png_set_IHDR(png, info, s->width, s->height, s->depth, s->color_type,
               s->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!s->palette.empty())
    png_set_PLTE(png, info, s->palette.data(),
                 static_cast<int>(s->palette.size()));
  if (!s->palette_alpha.empty())
    png_set_tRNS(png, info, s->palette_alpha.data(),
                 static_cast<int>(s->palette_alpha.size()), nullptr);
  if (s->has_key) png_set_tRNS(png, info, nullptr, 0, &s->key);
  // Set before png_write_info(), so the texts stand ahead of the image data, where a reader meets
  // them together with the header.
  if (text_count > 0) png_set_text(png, info, texts, text_count);
  png_write_info(png, info);
  // The rows hold one byte per sample, so libpng must pack them: 5 palette indexes of 2 bits go
  // out as 2 bytes. It has to follow png_write_info() and precede the rows.
  if (s->depth < 8) png_set_packing(png);
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

// Takes its own copy because libpng wants writable pointers into the rows and texts. Callers can
// thus change one shape and encode it again.
std::string make_png(PngShape s) {
  std::vector<png_bytep> rows;
  for (auto& row : s.rows) rows.push_back(row.data());
  std::vector<png_text> texts;
  // Goes by pairs; a last key without a value would be left out.
  for (std::size_t i = 0; i + 1 < s.text.size(); i += 2) {
    png_text t{};
    // Uncompressed text of this kind is written as a tEXt chunk, whose characters are Latin-1.
    t.compression = PNG_TEXT_COMPRESSION_NONE;
    t.key = s.text[i].data();
    t.text = s.text[i + 1].data();
    t.text_length = s.text[i + 1].size();
    texts.push_back(t);
  }
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::string out;
  const bool ok = encode(png, info, &s, rows.data(), texts.data(),
                         static_cast<int>(texts.size()), &out);
  // Reached after an error too, since encode() returns false instead of letting the jump pass this
  // frame.
  png_destroy_write_struct(&png, &info);
  EXPECT_TRUE(ok);
  return out;
}

// The Lander with `pixel` giving each pixel's samples, filled or not.
PngShape lander_as(int color_type, int depth,
               const std::function<std::vector<int>(bool filled)>& pixel) {
  PngShape s;
  s.width = s.height = 5;
  s.color_type = color_type;
  s.depth = depth;
  for (const std::string& line : LANDER) {
    s.rows.emplace_back();
    for (char cell : line) {
      // `pixel` has to return as many samples as the colour type has channels, such as 4 for RGB
      // with alpha, or the rows come out too short.
      for (int sample : pixel(cell == 'X')) {
        // PNG stores 16-bit samples high byte first: 0x7000 becomes 0x70, 0x00.
        if (depth == 16)
          s.rows.back().push_back(static_cast<png_byte>(sample >> 8));
        s.rows.back().push_back(static_cast<png_byte>(sample));
      }
    }
  }
  return s;
}

// The zero defaults double as the failure result: a picture that cannot be decoded has width 0 and
// no rows.
struct Decoded {
  png_uint_32 width = 0, height = 0;
  int depth = 0, color_type = 0;
  std::vector<std::vector<png_byte>> grey;  // 8-bit grey, one byte per pixel
  std::vector<std::string> text;            // key, value, ...
};

// A read position in bytes owned by the caller, which have to outlive it.
struct Reading {
  const std::string* bytes;
  std::size_t at;
};

void take(png_structp png, png_bytep out, png_size_t n) {
  auto* r = static_cast<Reading*>(png_get_io_ptr(png));
  // The callback cannot return a short count, so running out of bytes must raise a libpng error,
  // which jumps to the setjmp() set last. `at` never passes the size, so the subtraction cannot
  // wrap.
  if (n > r->bytes->size() - r->at) png_error(png, "short");
  std::memcpy(out, r->bytes->data() + r->at, n);
  r->at += n;
}

bool decode_rows(png_structp png, png_infop info, Decoded* d, png_bytepp rows) {
  // Needs a jump point of its own: the one set in decode_info() is dead once that function has
  // returned, and jumping to it would be undefined.
  if (setjmp(png_jmpbuf(png))) return false;
  // Widens 1-bit grey to whole bytes, 0 to 0 and 1 to 255, which fits the one byte per pixel of
  // the row buffers.
  png_set_expand(png);
  png_set_interlace_handling(png);
  // Applies the transformations requested above, so it must come after them and before the first
  // row is read.
  png_read_update_info(png, info);
  png_read_image(png, rows);
  (void)d;
  return true;
}

// Runs apart from the row reading because the caller needs the size to make the row buffers in
// between.
bool decode_info(png_structp png, png_infop info, Decoded* d) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  d->width = png_get_image_width(png, info);
  d->height = png_get_image_height(png, info);
  d->depth = png_get_bit_depth(png, info);
  d->color_type = png_get_color_type(png, info);
  return true;
}

// A 1-bit or 8-bit grey picture as 8-bit grey rows.
Decoded decode(const std::string& bytes) {
  Decoded d;
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Reading r{&bytes, 0};
  png_set_read_fn(png, &r, take);
  // Other colour types or 16-bit samples would need more than one byte per pixel and overrun the
  // buffers, so their rows are not read.
  if (decode_info(png, info, &d) && d.color_type == PNG_COLOR_TYPE_GRAY &&
      d.depth <= 8) {
    d.grey.assign(d.height, std::vector<png_byte>(d.width));
    std::vector<png_bytep> rows;
    for (auto& row : d.grey) rows.push_back(row.data());
    EXPECT_TRUE(decode_rows(png, info, &d, rows.data()));
    png_textp texts = nullptr;
    // The texts belong to `info`, so they are copied into the result before it is destroyed.
    const int n = png_get_text(png, info, &texts, nullptr);
    for (int i = 0; i < n; ++i) {
      d.text.push_back(texts[i].key);
      d.text.push_back(texts[i].text);
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return d;
}

std::string chunk(std::string_view type, std::string_view data) {
  auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  // The CRC covers type and data but not the length, and the length counts the data alone.
  const std::string body = std::string(type) + std::string(data);
  const auto crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                         static_cast<uInt>(body.size()));
  return be32(static_cast<std::uint32_t>(data.size())) + body +
         be32(static_cast<std::uint32_t>(crc));
}

// A header alone, of any size: the reader must refuse before any pixels.
std::string header_only(std::uint32_t width, std::uint32_t height) {
  std::string ihdr;
  // High byte first: 4000 gives 00 00 0F A0. With the 5 bytes added below the header comes to the
  // 13 bytes PNG requires.
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8)
      ihdr += static_cast<char>(v >> shift);
  ihdr += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey
  // libpng's header reading stops at the first image data chunk.
  return "\x89PNG\r\n\x1A\n" + chunk("IHDR", ihdr) + chunk("IDAT", "") +
         chunk("IEND", "");
}

// The chunks of a PNG file after its signature, each whole.
std::vector<std::string> chunks_of(const std::string& bytes) {
  std::vector<std::string> out;
  for (std::size_t at = 8; at + 12 <= bytes.size();) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    const std::size_t length = std::size_t{p[0]} << 24 | p[1] << 16 |
                               p[2] << 8 | p[3];
    out.push_back(bytes.substr(at, length + 12));
    at += length + 12;
  }
  return out;
}

// `cells` drawn at `k` pixels a cell in 8-bit grey, within a white margin of
// `margin` pixels.
PngShape scaled(const std::vector<std::string>& cells, png_uint_32 k,
                png_uint_32 margin) {
  PngShape s;
  s.width = static_cast<png_uint_32>(cells[0].size()) * k + 2 * margin;
  s.height = static_cast<png_uint_32>(cells.size()) * k + 2 * margin;
  s.rows.assign(s.height, std::vector<png_byte>(s.width, 255));
  for (png_uint_32 y = 0; y < s.height - 2 * margin; ++y)
    for (png_uint_32 x = 0; x < s.width - 2 * margin; ++x)
      if (cells[y / k][x / k] == 'X') s.rows[y + margin][x + margin] = 0;
  return s;
}

int read_bytes(std::string_view bytes) {
  return read_as("F.PNG", bytes, read_png);
}

// ---- Reading ---------------------------------------------------------------

TEST(ReadPng, ReadsEveryColourTypeByLuminanceWithTransparencyAsLight) {
  struct Case {
    const char* what;
    PngShape shape;
  };
  PngShape palette = lander_as(PNG_COLOR_TYPE_PALETTE, 2,
                           [](bool f) { return std::vector{f ? 0 : 1}; });
  palette.palette = {{200, 0, 0},
                     {255, 255, 255}};  // red is dark (luminance 60)
  PngShape palette_alpha = lander_as(PNG_COLOR_TYPE_PALETTE, 8,
                                 [](bool f) { return std::vector{f ? 0 : 1}; });
  // Both entries are black, so nothing but the alpha value can tell a filled cell from an empty
  // one.
  palette_alpha.palette = {{0, 0, 0}, {0, 0, 0}};
  palette_alpha.palette_alpha = {255, 0};  // the second black is see-through
  // The empty cells are darker than the filled ones, 0 against 40, so the picture only comes out
  // right if the transparent key is applied before the threshold.
  PngShape keyed = lander_as(PNG_COLOR_TYPE_GRAY, 8,
                         [](bool f) { return std::vector{f ? 40 : 0}; });
  keyed.has_key = true;  // grey 0 is transparent
  keyed.key.gray = 0;
  // By the weights that give 60 for the red above, this blue has a luminance of about 15 and the
  // yellow about 226, well to either side of the threshold.
  PngShape interlaced = lander_as(PNG_COLOR_TYPE_RGB, 8, [](bool f) {
    return f ? std::vector{0, 0, 128} : std::vector{255, 255, 0};
  });
  interlaced.interlaced = true;
  // The threshold case pins the border between two neighbouring values: 127 is still dark and 128
  // already light.
  const Case cases[] = {
      {"grey 1-bit", lander_as(PNG_COLOR_TYPE_GRAY, 1,
                               [](bool f) { return std::vector{f ? 0 : 1}; })},
      {"grey 8-bit at the threshold",
       lander_as(PNG_COLOR_TYPE_GRAY, 8,
                 [](bool f) { return std::vector{f ? 127 : 128}; })},
      {"grey 16-bit",
       lander_as(PNG_COLOR_TYPE_GRAY, 16,
                 [](bool f) { return std::vector{f ? 0x1000 : 0xF000}; })},
      {"grey and alpha: transparent black is light",
       lander_as(PNG_COLOR_TYPE_GRAY_ALPHA, 8,
                 [](bool f) {
                   return std::vector{0, f ? 255 : 0};
                 })},
      {"RGB: dark blue and yellow",
       lander_as(PNG_COLOR_TYPE_RGB, 8,
                 [](bool f) {
                   return f ? std::vector{0, 0, 128} : std::vector{255, 255, 0};
                 })},
      {"RGBA 16-bit, half-transparent black is light",
       lander_as(PNG_COLOR_TYPE_RGB_ALPHA, 16,
                 [](bool f) {
                   // Laid on white, black with alpha 0x7000 comes to about 143 of 255, just on the
                   // light side of 128.
                   return f ? std::vector{0, 0, 0, 0xFFFF}
                            : std::vector{0, 0, 0, 0x7000};
                 })},
      {"palette 2-bit", palette},
      {"palette with transparency", palette_alpha},
      {"grey with a transparent key", keyed},
      {"interlaced", interlaced},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleCapture cap;
    ASSERT_EQ(0, read_bytes(make_png(c.shape)));
    EXPECT_EQ("", cap.out());
    EXPECT_EQ(LANDER, drawn(puzzle));
    EXPECT_TRUE(puzzle.has_solution);
    EXPECT_EQ("1 1", clue_text(puzzle.row_clues[3]));
    EXPECT_EQ("3", clue_text(puzzle.col_clues[3]));
  }
}

TEST(ReadPng, ReadsTheFixtures) {
  for (const char* file : {"png/lander_grey.png", "png/lander_rgba.png",
                           "png/lander_palette.png"}) {
    SCOPED_TRACE(file);
    ConsoleCapture cap;
    ASSERT_EQ(0, read_bytes(read_file(fixture(file))));
    EXPECT_EQ(LANDER, drawn(puzzle));
  }
}

TEST(ReadPng, RefusesWhatIsNoPngOrIsDamaged) {
  const std::string good = read_file(fixture("png/lander_grey.png"));
  std::string bad_crc = good;
  // The signature takes 8 bytes, then come 4 of length, 4 of type and 13 of header data, so the
  // CRC starts at byte 29. It ends before byte 33, which is why the cases below insert chunks
  // there.
  bad_crc[29] ^= 1;  // in the header's CRC
  // The 17 added chunks have 12 bytes of framing each, together about 17 MB. The picture around
  // them is intact, so only their total can cause the refusal.
  const std::string tests[] = {
      "",
      "P1\n1 1\n1\n",
      good.substr(0, 8),
      good.substr(0, good.size() - 20),  // the image data cut
      bad_crc,
      header_only(0, 5),
      // Chunks of no use, each read past, but together more than a file of
      // a picture needs.
      good.substr(0, 33) +
          repeat(chunk("abCd", std::string(1000000, '\0')), 17) +
          good.substr(33),
  };
  for (const std::string& bytes : tests) {
    // The inputs are binary, so the trace names a case by its length.
    SCOPED_TRACE(bytes.size());
    ConsoleCapture cap;
    EXPECT_EQ(1, read_bytes(bytes));
    EXPECT_EQ(CONTENT_WRONG, cap.out());
  }
}

// A text chunk whose header claims 2 GB, in a file of a few hundred bytes:
// refused as damage without the room its header asks for being made.
TEST(ReadPng, RefusesAChunkLongerThanTheFileWithoutMakingRoomForIt) {
  const std::string good = read_file(fixture("png/lander_grey.png"));
  // The five zero bytes end the keyword, give the compression flag and method, and end the empty
  // language and translated keyword. The explicit 16 is needed because a C string would stop at
  // the first of them.
  const std::string title = chunk("iTXt", std::string("Title\0\0\0\0\0Lander", 16));
  std::string claims = title;
  // Still below 2^31, the bound PNG sets for a chunk length, so the value is a valid length and
  // only the file's real size shows it to be false.
  claims[0] = '\x7C';  // its length, now 0x7C000016
  const std::string bytes = good.substr(0, 33) + claims + good.substr(33);
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  ConsoleCapture cap;
  EXPECT_EQ(1, read_bytes(bytes));
  EXPECT_EQ(CONTENT_WRONG, cap.out());
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  // ru_maxrss is a peak that never falls, so the difference shows how far the read raised it. 256
  // MiB leaves room for ordinary use yet lies far below the 2 GB claimed.
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024);  // KiB
}

TEST(ReadPng, RefusesPicturesLargerThanTheModelSayingSo) {
  struct Case {
    std::uint32_t width, height;
    const char* message;
  };
  const Case cases[] = {
      {1001, 1,
       "画像が大きすぎます(横 1001 縦 1 ドット)。縦横 1000 "
       "ドットまでの絵が読めます。\n"},
      {4000, 3000,
       "画像が大きすぎます(横 4000 縦 3000 ドット)。縦横 1000 "
       "ドットまでの絵が読めます。\n"},
  };
  for (const Case& c : cases) {
    ConsoleCapture cap;
    EXPECT_EQ(1, read_bytes(header_only(c.width, c.height)));
    EXPECT_EQ(sjis(c.message), cap.out());
  }
  // Beyond any picture a puzzle could be drawn from: taken as damage.
  ConsoleCapture cap;
  EXPECT_EQ(1, read_bytes(header_only(2000000, 1)));
  EXPECT_EQ(CONTENT_WRONG, cap.out());
}

TEST(ReadPng, ReadsAPictureAsLargeAsTheModel) {
  PngShape s;
  s.width = s.height = 100;
  for (int r = 0; r < 100; ++r) {
    s.rows.emplace_back(100, 255);
    // The diagonal and the last column are dark, the pattern holds_wide_rows() looks for. In row
    // 99 both fall on the same cell.
    s.rows.back()[r] = s.rows.back()[99] = 0;
  }
  ConsoleCapture cap;
  ASSERT_EQ(0, read_bytes(make_png(s)));
  EXPECT_EQ(100, puzzle.rows);
  EXPECT_TRUE(holds_wide_rows(100, 100));
}

// Our cell size wins over what the runs of pixels say; one that does not
// divide the picture is passed over.
TEST(ReadPng, TakesTheCellSizeOfOurOwnPicturesOnlyWhenItFits) {
  PngShape s;
  s.width = 6;
  s.height = 2;
  s.rows.assign(2, {0, 0, 255, 255, 255, 255});
  struct Case {
    std::vector<std::string> text;
    std::vector<std::string> cells;
  };
  const Case cases[] = {
      {{"Nonogram cell size", "1"}, {"XX....", "XX...."}},
      {{"Nonogram cell size", "2"}, {"X.."}},
      {{"Nonogram cell size", "4"}, {"X.."}},  // by its runs of 2
      {{"Comment", "1"}, {"X.."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text[1]);
    s.text = c.text;
    ConsoleCapture cap;
    ASSERT_EQ(0, read_bytes(make_png(s)));
    EXPECT_EQ(c.cells, drawn(puzzle));
  }
}

// As an image editor saves our picture again: its text after the image
// data, or gone. A puzzle whose every run is two cells long shows that
// the cell size comes from the chunk, not from the runs.
TEST(ReadPng, FindsOurCellSizeAfterTheImageData) {
  const std::vector<std::string> cells = {"XX..XX", "XX..XX", "..XX..",
                                          "..XX..", "XXXXXX", "XXXXXX"};
  draw(puzzle, cells);
  const std::vector<std::string> chunks =
      chunks_of(written_by(write_png, Sink::Mode::Binary));
  std::string moved = "\x89PNG\r\n\x1A\n", dropped = moved;
  std::string text;
  for (const std::string& c : chunks) {
    if (c.substr(4, 4) == "tEXt") {
      text = c;
      continue;
    }
    if (c.substr(4, 4) == "IEND") moved += text;
    moved += c;
    dropped += c;
  }
  ASSERT_FALSE(text.empty());
  ConsoleCapture cap;
  ASSERT_EQ(0, read_bytes(moved));
  EXPECT_EQ(cells, drawn(puzzle));
  // Without it every run is a multiple of 16 pixels.
  ASSERT_EQ(0, read_bytes(dropped));
  EXPECT_EQ((std::vector<std::string>{"X.X", ".X.", "XXX"}), drawn(puzzle));
}

TEST(ReadPng, ReadsAPictureDrawnAtSeveralPixelsACellAsCells) {
  std::vector<std::string> wide(2, std::string(91, '.'));
  wide[0][0] = wide[1][90] = wide[1][3] = 'X';
  PngShape interlaced = scaled(LANDER, 8, 16);
  interlaced.interlaced = true;
  PngShape off_by_one = scaled(LANDER, 4, 4);
  off_by_one.rows[0][0] = 0;  // a run of one pixel
  struct Case {
    const char* what;
    PngShape shape;
    std::vector<std::string> cells;
  };
  const Case cases[] = {
      {"8 pixels, 8 of margin", scaled(LANDER, 8, 8), LANDER},
      {"3 pixels, no margin", scaled(LANDER, 3, 0), LANDER},
      {"interlaced, margins of two cells", interlaced, LANDER},
      {"1001 pixels wide: 91 cells", scaled(wide, 11, 0), wide},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleCapture cap;
    ASSERT_EQ(0, read_bytes(make_png(c.shape)));
    std::vector<std::string> framed = drawn(puzzle);
    // A margin of m pixels is m / k blank cells around the picture.
    const std::size_t m = (framed.size() - c.cells.size()) / 2;
    std::vector<std::string> inner;
    for (std::size_t y = m; y + m < framed.size(); ++y)
      inner.push_back(framed[y].substr(m, framed[y].size() - 2 * m));
    EXPECT_EQ(c.cells, inner);
  }
  ConsoleCapture cap;
  ASSERT_EQ(0, read_bytes(make_png(off_by_one)));
  EXPECT_EQ(28, puzzle.cols);
  const PngShape too_wide = scaled({std::string(1001, 'X') + "."}, 2, 0);
  EXPECT_EQ(1, read_bytes(make_png(too_wide)));
  EXPECT_EQ(sjis("画像が大きすぎます(横 1002 縦 1 ドット)。縦横 1000 "
                 "ドットまでの絵が読めます。\n"),
            cap.out());
}

// Image data that inflates far past the picture's rows: nothing past them
// is inflated or read, so a file cut in that excess is read all the same.
TEST(ReadPng, ReadsNoImageDataPastTheLastRow) {
  const std::string good = read_file(fixture("png/lander_grey.png"));
  std::string stream;
  {
    // The Lander's rows, 8-bit grey, then 256 MiB of zeros: a few hundred
    // kilobytes of deflate data, each mebibyte flushed to a whole byte.
    std::vector<unsigned char> rows;
    for (const std::string& line : LANDER) {
      rows.push_back(0);  // no filter
      for (char c : line) rows.push_back(c == 'X' ? 0 : 255);
    }
    z_stream z{};
    ASSERT_EQ(Z_OK, deflateInit(&z, 9));
    std::vector<unsigned char> out(1 << 21);
    const std::vector<unsigned char> zeros(1 << 20, 0);
    auto feed = [&](const unsigned char* in, std::size_t n, int flush) {
      z.next_in = const_cast<unsigned char*>(in);
      z.avail_in = static_cast<uInt>(n);
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, flush);
      stream.append(reinterpret_cast<char*>(out.data()),
                    out.size() - z.avail_out);
    };
    feed(rows.data(), rows.size(), Z_FULL_FLUSH);
    const std::size_t rows_end = stream.size();
    feed(zeros.data(), zeros.size(), Z_FULL_FLUSH);
    deflateEnd(&z);
    stream += repeat(std::string_view(stream).substr(rows_end), 255);
  }
  std::string bytes = good.substr(0, 33);  // signature and header
  for (std::size_t at = 0; at < stream.size(); at += 8192)
    bytes += chunk("IDAT", stream.substr(at, 8192));
  bytes.resize(bytes.size() - 100);  // the last chunk cut, no end
  ConsoleCapture cap;
  ASSERT_EQ(0, read_bytes(bytes));
  EXPECT_EQ(LANDER, drawn(puzzle));
}

TEST(ReadPng, TakesTheTitleTextAsTheTitleAndHint) {
  PngShape s = lander_as(PNG_COLOR_TYPE_GRAY, 8,
                     [](bool f) { return std::vector{f ? 0 : 255}; });
  s.text = {"Title", "Caf\xE9", "Author", "someone"};  // tEXt is Latin-1
  ConsoleCapture cap;
  ASSERT_EQ(0, read_bytes(make_png(s)));
  EXPECT_EQ("Café", puzzle.title);
  EXPECT_STREQ("Caf?", puzzle.hint);  // no Shift_JIS form for the e with acute
}

// ---- Writing ---------------------------------------------------------------

TEST(WritePng, DrawsEachCellAsAnEightPixelSquareInOneBitGrey) {
  draw(puzzle, LANDER);
  puzzle.title = "Lander";
  const Decoded d = decode(written_by(write_png, Sink::Mode::Binary));
  EXPECT_EQ(PNG_COLOR_TYPE_GRAY, d.color_type);
  EXPECT_EQ(1, d.depth);
  ASSERT_EQ(40u, d.width);
  ASSERT_EQ(40u, d.height);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(LANDER[y / 8][x / 8] == 'X' ? 0 : 255, d.grey[y][x])
          << x << "," << y;
  EXPECT_EQ(
      (std::vector<std::string>{"Nonogram cell size", "8", "Title", "Lander"}),
      d.text);
}

TEST(WritePng, ReadsBackAsThePuzzleItWasWrittenFrom) {
  std::vector<std::string> rows(100, std::string(100, '.'));
  for (int i = 0; i < 100; ++i) rows[i][(i * 7) % 100] = rows[i][99 - i] = 'X';
  draw(puzzle, rows);
  puzzle.title = "ねこ Lander";
  const std::string bytes = written_by(write_png, Sink::Mode::Binary);
  ConsoleCapture cap;
  ASSERT_EQ(0, read_bytes(bytes));
  EXPECT_EQ(rows, drawn(puzzle));
  EXPECT_EQ("ねこ Lander", puzzle.title);
  EXPECT_EQ(sjis("ねこ Lander"), puzzle.hint);
}

TEST(WritePng, RefusesAPuzzleWithoutItsSolution) {
  draw(puzzle, LANDER);
  puzzle.has_solution = 0;
  const std::string needs_solution =
      sjis("解答が分からないので画像にできません。\n");
  Sink out(Sink::Mode::Binary);
  const Status made = write_png(to_puzzle(puzzle), out);
  ASSERT_FALSE(made);
  EXPECT_EQ(needs_solution, shown(made.fault()));
  TempDir dir;
  ConsoleCapture cap;
  EXPECT_EQ(1, write_as(dir.file("L.PNG"), *format_named("png"),
                        WriterRole::PUZZLE, puzzle));
  EXPECT_EQ(needs_solution, cap.out());
  EXPECT_TRUE(dir.list().empty());
}

}  // namespace

// Three colours and more make a colour puzzle, the lightest the background;
// past 32 the picture is refused.
TEST(ReadPng, APictureOfSeveralColoursIsAColourPuzzle) {
  auto picture = [](int colours) {
    PngShape s;
    s.width = 40;
    s.height = 2;
    s.color_type = PNG_COLOR_TYPE_RGB;
    for (int y = 0; y < 2; ++y) {
      s.rows.emplace_back();
      for (int x = 0; x < 40; ++x) {
        const int k = y == 0 ? x % colours : 0;  // colour 0 is light grey
        const png_byte grey = png_byte(k == 1 ? 150 : 200 - k * 6);
        s.rows.back().insert(s.rows.back().end(),
                             {grey, grey, png_byte(k == 1 ? 255 : grey)});
      }
    }
    return make_png(s);
  };
  Result<Puzzles> got = read_input(read_png, picture(3));
  ASSERT_TRUE(static_cast<bool>(got));
  const Puzzle& p = got->front();
  ASSERT_EQ(3u, p.palette.size());
  EXPECT_EQ((Rgb{200, 200, 200}), p.palette[0].rgb);
  EXPECT_EQ(1, cell_colour(p, 0, 1));  // the bluish one, met first
  EXPECT_EQ(2, cell_colour(p, 0, 2));
  EXPECT_EQ(0, cell_colour(p, 1, 5));
  EXPECT_EQ((ClueList{1, 1, 1, 1}),
            ClueList(p.row_clues[0].begin(), p.row_clues[0].begin() + 4));
  EXPECT_TRUE(static_cast<bool>(read_input(read_png, picture(32))));
  Result<Puzzles> many = read_input(read_png, picture(33));
  ASSERT_FALSE(static_cast<bool>(many));
  EXPECT_EQ(FaultKind::TOO_MANY_COLOURS, many.fault().kind);
  EXPECT_EQ(sjis("色が多すぎます（背景を含めて３２色まで）。\n"),
            fault_text(many.fault()));
}

// A clear pixel is white whatever colour it hides: black on white with a
// clear margin is still black and white.
TEST(ReadPng, ClearPixelsAreWhiteForTheColoursToo) {
  PngShape s;
  s.width = 3;
  s.height = 1;
  s.color_type = PNG_COLOR_TYPE_RGB_ALPHA;
  s.rows = {{0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 255}};
  Result<Puzzles> got = read_input(read_png, make_png(s));
  ASSERT_TRUE(static_cast<bool>(got));
  EXPECT_FALSE(is_colour(got->front()));
  EXPECT_EQ((ClueList{1}), got->front().row_clues[0]);
}
