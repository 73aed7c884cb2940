// Netpbm bitmaps (.PBM) as solution pictures: 1 = black = a filled cell.
//
//   "P1" or "P4", then width and height in ASCII decimal, each after
//   whitespace; "#" starts a comment that runs to the line end.
//   P1 (plain): width * height digits "0"/"1", row by row, whitespace
//       between them optional (comments allowed there too, as netpbm has it).
//   P4 (raw): one byte after the height (a comment there counts as it),
//       then height rows of ceil(width / 8) bytes, leftmost pixel in the
//       high bit, the padding bits of a row ignored.
// Anything after the first image is ignored.

#include <string>
#include <string_view>

#include "formats/pictures.h"
#include "text/cursor.h"
#include "text/text.h"

namespace {

// The plain form keeps its lines within 70 bytes, as netpbm asks.
constexpr int PLAIN_LINE_CELLS = 35;  // "0 " per cell, the last without " "
constexpr long long NUMBER_CEILING = 1'000'000'000;  // more is as bad

// The header's byte reader: a comment reads as the line end that ends it.
struct HeaderReader {
  Cursor& in;

  int get() {
    int c = in.get();
    if (c != '#') return c;
    while (c != '\n' && c != '\r' && c != -1) c = in.get();
    return c == -1 ? -1 : '\n';
  }
  // Skips whitespace and comments; returns the first other byte, or -1.
  int skip_space() {
    int c = get();
    while (c != -1 && is_space(static_cast<unsigned char>(c))) c = get();
    return c;
  }
  // A decimal number after whitespace; the byte that ends it is consumed
  // and stored in `after`. Values past the ceiling stay at it.
  bool number(long long& value, int& after) {
    int c = skip_space();
    if (c == -1 || !is_digit(static_cast<unsigned char>(c))) return false;
    value = 0;
    for (; c != -1 && is_digit(static_cast<unsigned char>(c)); c = get()) {
      value = value * 10 + (c - '0');
      if (value > NUMBER_CEILING) value = NUMBER_CEILING;
    }
    after = c;
    return true;
  }
};

struct Header {
  bool raw = false;
  long long width = 0;
  long long height = 0;
};

bool read_header(HeaderReader& r, Header& h) {
  if (r.in.get() != 'P') return false;
  const int form = r.in.get();
  if (form != '1' && form != '4') return false;
  h.raw = form == '4';
  int after = 0;
  const int c = r.get();
  if (c == -1 || !is_space(static_cast<unsigned char>(c))) return false;
  if (!r.number(h.width, after)) return false;
  if (after == -1 || !is_space(static_cast<unsigned char>(after))) return false;
  if (!r.number(h.height, after)) return false;
  // The raw bits start right after this one byte, so it must be a blank.
  return after != -1 && is_space(static_cast<unsigned char>(after));
}

bool read_plain_bits(HeaderReader& r, const Header& h, Puzzle& p) {
  for (int row = 0; row < h.height; ++row) {
    for (int col = 0; col < h.width; ++col) {
      const int c = r.skip_space();
      if (c != '0' && c != '1') return false;
      set_cell(p, row, col, c == '1');
    }
  }
  return true;
}

bool read_raw_bits(Cursor& in, const Header& h, Puzzle& p) {
  std::uint8_t row_bytes[(MAX_SIDE + 7) / 8];
  const std::size_t width = static_cast<std::size_t>(h.width);
  const std::size_t stride = (width + 7) / 8;
  for (int row = 0; row < h.height; ++row) {
    if (in.read(std::span(row_bytes, stride)) != stride) return false;
    for (std::size_t col = 0; col < width; ++col) {
      const bool black = (row_bytes[col / 8] >> (7 - col % 8)) & 1;
      set_cell(p, row, static_cast<int>(col), black);
    }
  }
  return true;
}

// The picture's name as a comment line (picture_title leaves no line end).
void write_title_comment(Sink& out, const Puzzle& p) {
  const std::string title = picture_title(p);
  if (title.empty()) return;
  out.write("# ");
  out.write(title);
  out.write("\n");
}

}  // namespace

Status picture_size_fits(long long width, long long height) {
  if (width <= 0 || height <= 0) return Fault::content(0, "no pixels");
  if (width <= MAX_SIDE && height <= MAX_SIDE) return {};
  return Fault::sized(FaultKind::PICTURE_TOO_LARGE, static_cast<int>(width),
                      static_cast<int>(height));
}

Status picture_has_solution(const Puzzle& p) {
  if (p.has_solution && p.rows > 0 && p.cols > 0)
    return {};
  return Fault::of(FaultKind::NEEDS_SOLUTION);
}

Result<Puzzles> read_pbm(const Input& in) {
  Cursor bytes(in.bytes);
  HeaderReader r{bytes};
  Header h;
  if (!read_header(r, h)) return Fault::content(0, "no netpbm bitmap header");
  if (Status s = picture_size_fits(h.width, h.height); !s) return s.fault();
  Puzzles out(1);
  Puzzle& p = out[0];
  reset_puzzle(p);
  size_puzzle(p, static_cast<int>(h.height), static_cast<int>(h.width));
  const bool bits_read =
      h.raw ? read_raw_bits(bytes, h, p) : read_plain_bits(r, h, p);
  if (!bits_read)
    return Fault::content(0, "the pixels end early or are no bits");
  derive_clues(p);
  return out;
}

// The plain form (P1): text that any editor shows as the picture, with a
// blank between cells and LF line ends (plain bytes, no DOS text mode).
Status write_pbm(const Puzzle& p, Sink& out) {
  if (Status s = picture_has_solution(p); !s) return s;
  const int rows = lines_of(p.rows);
  const int cols = lines_of(p.cols);
  out.write("P1\n");
  write_title_comment(out, p);
  out.put_number(cols);
  out.put(' ');
  out.put_number(rows);
  out.put('\n');
  for (int r = 0; r < rows; ++r) {
    char* at = out.room(3 * std::size_t(cols) + 2);  // a line end may be two
    for (int c = 0; c < cols; ++c) {
      if (c > 0) {
        if (c % PLAIN_LINE_CELLS == 0)
          at = out.line_end(at);
        else
          *at++ = ' ';
      }
      *at++ = cell_filled(p, r, c) ? '1' : '0';
    }
    out.done(out.line_end(at));
  }
  return {};
}
