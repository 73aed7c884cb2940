// .LGC files: three layouts that nothing in the file names. Each is a row of
// the table with a sniffer, and the bids keep the order in which the layouts
// were always tried: picture, then plain clues, then titled clues, a file
// that does not fit one going on to the next.
//
//   picture:  "COLS ROWS", then one line per cell, row by row, "1" filled
//             and "0" blank (only the first number of a line counts)
//   plain:    "COLS ROWS" (any non-digits between), ROWS clue lines, then
//             COLS clue lines; lines without digits are passed over
//   titled:   a title (the hint), "ROW_POSITIONS COLS", "COL_POSITIONS ROWS",
//             then ROWS and COLS clue lines split at ",.､･ \t-"; every line
//             counts, blank or not

#include "formats/lgc.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "formats/clue_block.h"
#include "text/cursor.h"
#include "text/text.h"

namespace {

constexpr std::size_t SIZE_LINE_BYTES = 100;  // picture and plain line 1
constexpr std::size_t CELL_LINE_BYTES = 100;
constexpr std::size_t CELL_LINE = CELL_LINE_BYTES - 1;  // bytes a read takes
constexpr std::size_t CLUE_LINE_BYTES = 200;
constexpr std::size_t TITLE_LINE_BYTES = 200;

// A layout that fits outbids every layout tried after it.
constexpr int PICTURE_BID = 3;
constexpr int PLAIN_BID = 2;
constexpr int TITLED_BID = 1;

std::string_view text_of(const char* buf) { return {buf, std::strlen(buf)}; }

// ---- Picture layout ----

// A negative size is no picture: "15-20" is a clue file's size line.
bool read_picture_size(Cursor& in, std::int16_t& cols, std::int16_t& rows) {
  char line[SIZE_LINE_BYTES];
  in.get_line(line);
  return scan_pattern(text_of(line), " %d %d", {cols, rows}) == 2 &&
         cols >= 0 && rows >= 0;
}

// The number of a cell line counts by its low eight bits, so 257 is a 1:
// filled, and the picture is the solution. Other values stay as they are,
// 2 filled without marking a solution, the rest blank.
void store_cell(Sheet& p, int r, int c, std::int16_t value) {
  const auto cell = static_cast<std::uint8_t>(value);
  p.grid[r][c] = cell;
  if (cell == 1) set_cell(p, r, c, true);
}

// The next cell line as fgets with feof cuts it: at most CELL_LINE bytes,
// to its LF. False when the end came first, whether or not bytes were
// stored; a line cut at the limit has not met the end.
bool next_cell_line(std::span<const std::uint8_t> text, std::size_t& at,
                    std::span<const std::uint8_t>& line) {
  const std::size_t limit = std::min(text.size() - at, CELL_LINE);
  std::size_t len = 0;
  bool ended = false;
  while (len < limit && !ended) ended = text[at + len++] == '\n';
  line = text.subspan(at, len);
  at += len;
  return ended || len == CELL_LINE;
}

// " %d" of one cell line, up to its first zero byte: white space, a sign
// and digits, wrapped to 16 bits. False when no digit comes.
bool scan_cell(std::span<const std::uint8_t> line, std::int16_t& value) {
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n && line[i] != 0 && is_space(line[i])) ++i;
  bool negative = false;
  if (i < n && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
  if (i == n || !is_digit(line[i])) return false;
  std::uint16_t v = 0;
  for (; i < n && is_digit(line[i]); ++i)
    v = static_cast<std::uint16_t>(v * 10 + (line[i] - '0'));
  value = static_cast<std::int16_t>(negative ? static_cast<std::uint16_t>(-v) : v);
  return true;
}

// The LFs of a block of at most 255 bytes, counted in one byte: a loop the
// compiler does many bytes at a time, as it does not with a wider count.
constexpr std::size_t LF_BLOCK = 255;
std::size_t count_lfs(std::span<const std::uint8_t> block) {
  std::uint8_t n = 0;
  for (const std::uint8_t b : block)
    n = static_cast<std::uint8_t>(n + (b == '\n'));
  return n;
}

// Whether `text` holds `cells` cell lines, the last one ended. A LF ends a
// line at the latest, so as many LFs are enough; short of that (a clue
// file, mostly), the reads that a long line takes at the limit count too.
bool holds_cell_lines(std::span<const std::uint8_t> text, std::size_t cells) {
  std::size_t lfs = 0;
  for (std::size_t at = 0; at < text.size() && lfs < cells; at += LF_BLOCK)
    lfs += count_lfs(text.subspan(at, std::min(LF_BLOCK, text.size() - at)));
  if (lfs >= cells) return true;
  std::size_t reads = 0;
  for (std::size_t at = 0; at < text.size();) {
    const auto rest = text.subspan(at);
    const auto lf = std::find(rest.begin(), rest.end(), '\n');
    const bool ended = lf != rest.end();
    const std::size_t len =
        static_cast<std::size_t>(lf - rest.begin()) + (ended ? 1 : 0);
    reads += ended ? (len + CELL_LINE - 1) / CELL_LINE : len / CELL_LINE;
    at += len;
  }
  return reads >= cells;
}

// ---- Clue layouts ----

// Plain line 1: the first two runs of digits, whatever stands between.
bool read_plain_size(Cursor& in, std::int16_t& cols, std::int16_t& rows) {
  char line[SIZE_LINE_BYTES];
  in.get_line(line);
  keep_digits(line);
  return scan_pattern(text_of(line), " %d %d", {cols, rows}) == 2;
}

// Every line counts; at the end of the file a line reads as empty.
void read_dash_lists(Cursor& in, int count,
                     std::uint8_t (&lists)[MAX_LINES][MAX_ENTRIES]) {
  char line[CLUE_LINE_BYTES];
  for (int i = 0; i < count; ++i) {
    in.get_line_scratch(line);
    parse_clue_line(line, CLUE_DELIMS_DASH, lists[i]);
  }
}

// A titled size line: the clue positions, then the grid extent.
bool read_titled_size(Cursor& in, std::int16_t& positions,
                      std::int16_t& extent) {
  char line[TITLE_LINE_BYTES];
  in.get_line(line);
  return scan_pattern(text_of(line), " %d %d", {positions, extent}) == 2;
}

}  // namespace

// Most cells are a digit and a LF: as many as follow one another go in one
// loop under one bound, four at a time where they are 0 or 1; any other line
// is cut and scanned as the plain reader does.
bool read_lgc_cells(std::span<const std::uint8_t> text, Sheet& p) {
  std::size_t at = 0;
  unsigned filled = 0;  // a 1 seen among the quick cells
  // Locals, which the byte stores into the grid cannot alias.
  const int rows = p.rows;
  const int cols = p.cols;
  for (int r = 0; r < rows; ++r) {
    std::uint8_t* const row = p.grid[r];
    for (int c = 0; c < cols; ++c) {
      const std::size_t quick =
          std::min(static_cast<std::size_t>(cols - c), (text.size() - at) / 2);
      std::size_t q = 0;
      if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t SHAPE = 0xFFFEFFFEFFFEFFFEULL;  // less a digit's low bit
        constexpr std::uint64_t ZERO_OR_ONE = 0x0A300A300A300A30ULL;
        for (; q + 4 <= quick; q += 4) {
          std::uint64_t w;
          std::memcpy(&w, text.subspan(at + 2 * q, 8).data(), 8);
          if ((w & SHAPE) != ZERO_OR_ONE) break;
          std::uint64_t ones = w & 0x0001000100010001ULL;  // a byte of each pair
          ones = (ones | ones >> 8) & 0x0000FFFF0000FFFFULL;
          ones = (ones | ones >> 16) & 0xFFFFFFFFULL;  // one byte each, in order
          const auto cells = static_cast<std::uint32_t>(ones * CELL_FILLED);
          std::memcpy(row + c + static_cast<int>(q), &cells, 4);
          filled |= unsigned{ones != 0};
        }
      }
      for (; q < quick; ++q) {
        const unsigned value = text[at + 2 * q] - unsigned{'0'};
        if (text[at + 2 * q + 1] != '\n' || value > 9) break;
        row[c + static_cast<int>(q)] =
            value == 1 ? CELL_FILLED : static_cast<std::uint8_t>(value);
        filled |= unsigned{value == 1};
      }
      c += static_cast<int>(q);
      at += 2 * q;
      if (c == cols) break;
      std::span<const std::uint8_t> line;
      if (!next_cell_line(text, at, line)) {
        if (filled) p.has_solution = 1;
        return false;
      }
      std::int16_t value = 0;
      if (scan_cell(line, value)) store_cell(p, r, c, value);
    }
  }
  if (filled) p.has_solution = 1;
  return true;
}

bool read_lgc_cells_plain(std::span<const std::uint8_t> text, Sheet& p) {
  std::size_t at = 0;
  for (int r = 0; r < p.rows; ++r) {
    for (int c = 0; c < p.cols; ++c) {
      std::span<const std::uint8_t> cut;
      if (!next_cell_line(text, at, cut)) return false;
      char line[CELL_LINE_BYTES];
      std::memcpy(line, cut.data(), cut.size());
      line[cut.size()] = 0;
      std::int16_t value = 0;
      if (scan_pattern(text_of(line), " %d", {value}) != 1) continue;
      store_cell(p, r, c, value);
    }
  }
  return true;
}

int sniff_lgc_picture(const Input& in) {
  Cursor text(in.text);
  std::int16_t cols = 0;
  std::int16_t rows = 0;
  if (!read_picture_size(text, cols, rows)) return 0;
  if (!line_count_valid(cols) || !line_count_valid(rows))
    return PICTURE_BID;  // refused as a picture, never tried as clues
  const auto cells =
      static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows);
  return holds_cell_lines(text.rest(), cells) ? PICTURE_BID : 0;
}

int sniff_lgc_clues(const Input& in) {
  Cursor text(in.text);
  std::int16_t cols = 0;
  std::int16_t rows = 0;
  return read_plain_size(text, cols, rows) ? PLAIN_BID : 0;
}

int sniff_lgc_titled(const Input&) { return TITLED_BID; }

Status read_lgc_picture_sheet(const Input& in, Sheet& p) {
  reset_sheet(p);
  Cursor text(in.text);
  if (!read_picture_size(text, p.cols, p.rows))
    return Fault::content(1, "no picture size");
  if (!line_count_valid(p.cols) || !line_count_valid(p.rows))
    return Fault::content(1, "picture larger than 100 by 100");
  if (!read_lgc_cells(text.rest(), p))
    return Fault::content(0, "picture cut short");
  derive_clues(p);
  return {};
}

Result<Puzzles> read_lgc_picture(const Input& in) {
  return puzzles_of(read_lgc_picture_sheet, in);
}

Status read_lgc_clues_sheet(const Input& in, Sheet& p) {
  reset_sheet(p);
  Cursor text(in.text);
  if (!read_plain_size(text, p.cols, p.rows))
    return Fault::content(1, "size line needs two numbers");
  if (!line_count_valid(p.cols) || !line_count_valid(p.rows))
    return Fault::content(1, "more than 100 rows or columns");
  read_digit_clues(text, p);
  return {};
}

Result<Puzzles> read_lgc_clues(const Input& in) {
  return puzzles_of(read_lgc_clues_sheet, in);
}

Status read_lgc_titled_sheet(const Input& in, Sheet& p) {
  reset_sheet(p);
  Cursor text(in.text);
  char title[TITLE_LINE_BYTES];
  text.get_line(title);
  clip_hint(title, HINT_LIMIT);
  std::memcpy(p.hint, title, std::strlen(title) + 1);
  if (!read_titled_size(text, p.row_clue_max, p.cols))
    return Fault::content(2, "needs clue positions and columns");
  if (!read_titled_size(text, p.col_clue_max, p.rows))
    return Fault::content(3, "needs clue positions and rows");
  if (!line_count_valid(p.cols) || !line_count_valid(p.rows) ||
      !entry_count_valid(p.row_clue_max) || !entry_count_valid(p.col_clue_max))
    return Fault::content(2, "sizes beyond the tables");
  read_dash_lists(text, p.rows, p.row_clues);
  read_dash_lists(text, p.cols, p.col_clues);
  return {};
}

Result<Puzzles> read_lgc_titled(const Input& in) {
  return puzzles_of(read_lgc_titled_sheet, in);
}
