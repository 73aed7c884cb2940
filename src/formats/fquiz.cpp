// FQUIZ text files: a nonogram drawn as on a text screen, read and written.
//
//   hint:Cup        a hint line: any line with ":" (or a full-width colon)
//   [3x3]           the size, columns first; "x", "X" or the double-byte
//                   multiplication sign, also in full-width digits
//   (squares)1,1    one line per row: double-byte squares, then its clues
//    1 1 1          column clues: line k holds entry k of every column,
//    1   1          in two-character fields under the squares
//
// The reader takes the bytes as they stand and splits lines itself, so CR,
// LF and CR LF all end a line and a 0x1A is an ordinary byte.

#include "formats/fquiz.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "formats/formats.h"
#include "formats/sheet.h"
#include "text/text.h"

namespace {

constexpr int LINE_LIMIT = 200;
constexpr std::size_t HINT_KEEP = 99;
constexpr int MIN_SIZE = 3;
constexpr int MAX_WIDTH = 40;
constexpr int MAX_HEIGHT = 30;
constexpr int MAX_GRID_LINES = 99;  // the 100th line is parsed but not counted
constexpr std::size_t ROW_ENTRIES = 20;
constexpr int MAX_COL_LINES = MAX_ENTRIES;  // a column holds no more

constexpr unsigned char ROW_LEAD = 0x81;  // squares and full-width blanks
constexpr unsigned WHITE_SQUARE = 0x81A0;
constexpr unsigned BLACK_SQUARE = 0x81A1;
constexpr unsigned FULL_COLON = 0x8146;
constexpr unsigned FULL_SPACE = 0x8140;

constexpr std::string_view SQUARE = "\x81\xA0";
// Tried in this order on the line with full-width forms made ASCII.
constexpr std::string_view SIZE_PATTERNS[] = {"[%d\x81~%d]", "[%dX%d]",
                                              "[%dx%d]"};

struct Reader {
  TextLineStream s;
  char line[LINE_LIMIT] = {};  // the line in hand
  char hint[HINT_KEEP + 1] = {};
  std::int16_t width = 0;
  std::int16_t height = 0;
  int lines = 0;  // read so far, for a fault's line
};

std::string_view in_hand(const Reader& r) { return std::string_view(r.line); }

void next_line(Reader& r) {
  read_text_line(r.line, r.s);
  ++r.lines;
}

// A line cut short by the end of the file is still a line; only the empty
// read at the end is none.
bool has_line(const Reader& r) { return !r.s.at_end || r.line[0] != 0; }

unsigned char byte_at(std::string_view text, std::size_t i) {
  return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}

unsigned first_char(std::string_view text) {
  const unsigned char b = byte_at(text, 0);
  return is_lead_byte(b) ? b * 256u + byte_at(text, 1) : b;
}

// Takes the text behind the first ":" or else the first full-width colon;
// false when the line holds neither and so is no hint line.
bool take_hint(std::string_view line, Reader& r) {
  std::size_t at = sjis_find(line, ':');
  std::size_t skip = 1;
  if (at == NOT_FOUND) {
    at = sjis_find(line, FULL_COLON);
    skip = 2;
  }
  if (at == NOT_FOUND) return false;
  const std::string_view text = line.substr(at + skip).substr(0, HINT_KEEP);
  std::copy(text.begin(), text.end(), r.hint);
  r.hint[text.size()] = 0;
  return true;
}

bool scan_size(std::string_view line, Reader& r) {
  char ascii[LINE_LIMIT];
  to_ascii_line(line, ascii);
  for (std::string_view pattern : SIZE_PATTERNS) {
    if (scan_pattern(ascii, pattern, {r.width, r.height}) == 2) return true;
  }
  return false;
}

bool is_rotate_line(std::string_view line) {
  std::int16_t turn = 0;
  return scan_pattern(line, "rotate=%d", {turn}) == 1;
}

// Everything up to the size line: hint lines count, rotate lines and the
// rest are passed over. False when the file ends first.
bool find_size(Reader& r) {
  while (!r.s.at_end) {
    next_line(r);
    if (scan_size(in_hand(r), r)) return true;
    if (!is_rotate_line(in_hand(r))) take_hint(in_hand(r), r);
  }
  return false;
}

// From the size line to the first grid line, which stays in hand. Empty
// lines are passed over like any other, so they never become rows.
bool find_grid(Reader& r) {
  while (!r.s.at_end) {
    next_line(r);
    const std::string_view line = in_hand(r);
    if (take_hint(line, r)) continue;
    const unsigned c = first_char(line);
    if (c == WHITE_SQUARE || c == BLACK_SQUARE) return true;
  }
  return false;
}

void read_rows(Sheet& p, Reader& r) {
  while (has_line(r)) {
    std::string_view line = in_hand(r);
    std::size_t i = 0;
    while (byte_at(line, i) == ROW_LEAD) i += 2;  // the drawn cells
    line.remove_prefix(std::min(i, line.size()));
    const int row = std::clamp<int>(p.rows, 0, MAX_GRID_LINES);
    // The rest of the line in hand ends at its zero: no length to check.
    const int n =
        parse_clue_line(line.data(), CLUE_DELIMS,
                        std::span(p.row_clues[row]).first(ROW_ENTRIES));
    raise_max(p.row_clue_max, n);
    if (p.rows < MAX_GRID_LINES) ++p.rows;
    next_line(r);
    if (byte_at(in_hand(r), 0) != ROW_LEAD) return;
  }
}

bool is_col_clue_line(std::string_view line) {
  const unsigned char b = byte_at(line, 0);
  return b == ' ' || is_digit(b) || first_char(line) == FULL_SPACE;
}

// Double-byte characters become two blanks, other non-digits one, so each
// field stays under its square.
void blank_non_digits(std::span<char> line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto b = static_cast<unsigned char>(line[i]);
    if (is_lead_byte(b) && i + 1 < line.size()) {
      line[i] = line[i + 1] = ' ';
      ++i;
    } else if (!is_digit(b)) {
      line[i] = ' ';
    }
  }
}

int digit_value(char c) { return is_digit(c) ? c - '0' : -1; }

// Field c is bytes 2c and 2c+1: "12" is 12, " 5", "5 " and "05" are 5.
int field_value(std::string_view line, int c) {
  const std::size_t at = 2 * static_cast<std::size_t>(c);
  const int a = at < line.size() ? digit_value(line[at]) : -1;
  const int b = at + 1 < line.size() ? digit_value(line[at + 1]) : -1;
  if (a >= 0 && b >= 0) return a * 10 + b;
  return std::max({a, b, 0});
}

void read_col_clues(Sheet& p, Reader& r) {
  for (int j = 0; j < MAX_COL_LINES && has_line(r); ++j) {
    const std::string_view line = in_hand(r);
    if (!is_col_clue_line(line)) return;
    blank_non_digits(std::span(r.line, line.size()));
    bool any = false;
    for (int c = 0; c < r.width; ++c) {
      const int v = field_value(line, c);
      p.col_clues[c][j] = static_cast<std::uint8_t>(v);
      any = any || v != 0;
    }
    if (!any) return;
    p.col_clue_max = static_cast<std::int16_t>(j + 1);
    next_line(r);
    if (r.line[0] == 0) return;
  }
}

// A model that came from elsewhere could claim more lines than it holds.
// Every row opens with the same blank squares; the row's list follows,
// split by commas. The lines are made straight in the sink's buffer.
void write_rows(Sink& out, const Sheet& p) {
  constexpr std::size_t LINE_BYTES = MAX_LINES * 2 + MAX_ENTRIES * 5 + 2;
  const int cols = lines_in_use(p.cols);
  const int rows = lines_in_use(p.rows);
  char squares[MAX_LINES * 2];
  for (int c = 0; c < cols; ++c) std::copy_n(SQUARE.data(), 2, squares + 2 * c);
  char* at = out.room(static_cast<std::size_t>(rows) * LINE_BYTES);
  for (int r = 0; r < rows; ++r) {
    at = std::copy_n(squares, 2 * cols, at);
    const ClueLine& list = p.row_clues[r];
    at = put_entry(at, list[0]);
    for (int k = 1; k < MAX_ENTRIES && list[k] != 0; ++k) {
      *at++ = ',';
      at = put_entry(at, list[k]);
    }
    at = out.line_end(at);
  }
  out.done(at);
}

// Position by position: an entry behind a 0 inside a list is written too.
void write_col_clues(Sink& out, const Sheet& p) {
  constexpr std::size_t LINE_BYTES =
      MAX_LINES * 4 + 2;  // "-128" is the widest field
  const int cols = lines_in_use(p.cols);
  for (int k = 0; k < p.col_clue_max; ++k) {  // a line's room at a time: a
    char* at = out.room(LINE_BYTES);          // maximum may be any number
    for (int c = 0; c < cols; ++c) {
      const int v = clue_entry(p.col_clues[c], k);
      if (v != 0) {
        at = put_entry2(at, static_cast<std::uint8_t>(v));
      } else {
        *at++ = ' ';
        *at++ = ' ';
      }
    }
    out.done(out.line_end(at));
  }
}

}  // namespace

// The bytes walked in place, the cursor told at the end how far.
void read_text_line(std::span<char> buf, TextLineStream& s) {
  if (buf.empty()) return;
  const std::span<const std::uint8_t> rest = s.in.rest();
  const bool skip_lf = s.after_cr;  // the LF of a CR LF that ended the last
  s.after_cr = false;
  const std::size_t room = buf.size() - 1;
  std::size_t n = 0;
  std::size_t at = 0;
  if (!s.at_end && room > 0) {
    if (skip_lf && !rest.empty() && rest[0] == '\n') at = 1;
    while (n < room) {
      if (at == rest.size()) {
        s.at_end = true;
        break;
      }
      const std::uint8_t c = rest[at++];
      if (c == '\r') {
        s.after_cr = true;
        break;
      }
      if (c == '\n') break;
      buf[n++] = static_cast<char>(c);
    }
    s.in.skip(at);
  }
  buf[n] = 0;
}

void to_ascii_line(std::string_view src, std::span<char> dst) {
  if (dst.empty()) return;
  src = src.substr(0, src.find('\0'));
  std::size_t n = 0;
  std::size_t i = 0;
  while (i < src.size() && n + 1 < dst.size()) {
    const auto b = static_cast<unsigned char>(src[i]);
    if (!is_lead_byte(b) || i + 1 == src.size()) {
      dst[n++] = src[i++];
      continue;
    }
    const unsigned code = b * 256u + static_cast<unsigned char>(src[i + 1]);
    const unsigned ascii = fullwidth_to_ascii(code);
    if (ascii != code) {
      dst[n++] = static_cast<char>(ascii);
    } else if (n + 2 < dst.size()) {
      dst[n++] = src[i];
      dst[n++] = src[i + 1];
    } else {
      break;  // no room for the whole character
    }
    i += 2;
  }
  dst[n] = 0;
}

namespace {

// From the start of r.s.in.
Status read_fquiz_lines(Reader& r, Sheet& p) {
  if (!find_size(r)) return Fault::content(0, "no size line");
  if (r.width < MIN_SIZE || r.width > MAX_WIDTH || r.height < MIN_SIZE ||
      r.height > MAX_HEIGHT)
    return Fault::content(r.lines, "size outside 3x3 to 40x30");
  if (find_grid(r)) {
    read_rows(p, r);
    read_col_clues(p, r);
  }
  p.cols = r.width;
  if (r.hint[0] != 0) std::strcpy(p.hint, r.hint);
  return {};
}

}  // namespace

// Whatever .TXT file is not section text.
int sniff_fquiz(const Input&) { return 1; }

Status read_fquiz_sheet(const Input& in, Sheet& p) {
  Reader r;
  r.s.in = Cursor(in.bytes);
  reset_sheet(p);
  if (Status read = read_fquiz_lines(r, p); !read) return read;
  return {};
}

Result<Puzzles> read_fquiz(const Input& in) {
  return puzzles_of(read_fquiz_sheet, in);
}

Status write_fquiz_sheet(const Sheet& p, Sink& out) {
  out.write("hint:");
  out.write(hint_text(p));
  out.put('\n');
  out.put('[');
  out.put_number(p.cols);
  out.write("\x81~");
  out.put_number(p.rows);
  out.write("]\n");
  write_rows(out, p);
  write_col_clues(out, p);
  return {};
}

Status write_fquiz(const Puzzle& puzzle, Sink& out) {
  return via_sheet(write_fquiz_sheet, puzzle, out);
}
