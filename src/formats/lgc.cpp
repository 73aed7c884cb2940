// .LGC files: three layouts that nothing in the file names, so each is
// tried in turn, on the file's bytes read once, and a file that does not fit
// is handed on.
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

#include "formats/file_bytes.h"
#include "formats/formats.h"
#include "messages/report.h"
#include "platform/platform.h"
#include "text/clue_block.h"
#include "text/text.h"

namespace {

constexpr std::size_t SIZE_LINE_BYTES = 100;  // picture and plain line 1
constexpr std::size_t CELL_LINE_BYTES = 100;
constexpr std::size_t CLUE_LINE_BYTES = 200;
constexpr std::size_t TITLE_LINE_BYTES = 200;

std::string_view text_of(const char* buf) { return {buf, std::strlen(buf)}; }

// fgets followed by a feof test: false when the end of the file was met
// during this read, whether or not bytes were stored. A line cut at the
// limit has not met the end, as with fgets.
bool read_cell_line(InStream& in, std::span<char> buf) {
  std::size_t n = 0;
  bool met_end = false;
  while (n + 1 < buf.size()) {
    const int b = in.get();
    if (b < 0) {
      met_end = true;
      break;
    }
    buf[n++] = static_cast<char>(b);
    if (b == '\n') break;
  }
  buf[n] = 0;
  return !met_end;
}

// Values other than 1 are kept as they stand: all of them blank.
void store_cell(Puzzle& p, int r, int c, std::int16_t value) {
  p.grid[r][c] = static_cast<std::uint8_t>(value);
  if (value == 1) set_cell(p, r, c, true);
}

// Reads the cells row by row into the grid. False when the file ends
// before the last cell's line end: the picture was cut short.
bool read_cells_one_by_one(InStream& in, Puzzle& p) {
  char line[CELL_LINE_BYTES];
  for (int r = 0; r < p.rows; ++r) {
    for (int c = 0; c < p.cols; ++c) {
      if (!read_cell_line(in, line)) return false;
      std::int16_t value = 0;
      if (scan_pattern(text_of(line), " %d", {value}) != 1) continue;
      store_cell(p, r, c, value);
    }
  }
  return true;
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

// The same over the whole rest of the file in memory, as the one-by-one
// reads cut it: at most CELL_LINE_BYTES - 1 bytes a line, and a line that
// stops short of that without a LF met the end.
bool read_cells_in_memory(InStream& in, Puzzle& p, std::span<const std::uint8_t> text) {
  constexpr std::size_t LINE = CELL_LINE_BYTES - 1;
  std::size_t at = 0;
  unsigned filled = 0;  // a 1 seen among the quick cells
  // Locals, which the byte stores into the grid cannot alias.
  const int rows = p.rows;
  const int cols = p.cols;
  for (int r = 0; r < rows; ++r) {
    std::uint8_t* const row = p.grid[r];
    for (int c = 0; c < cols; ++c) {
      // Most cells are a digit and a LF: as many as follow one another
      // go in one loop under one bound, stored as store_cell would.
      const std::size_t quick =
          std::min(static_cast<std::size_t>(cols - c), (text.size() - at) / 2);
      std::size_t q = 0;
      if constexpr (std::endian::native == std::endian::little) {
        // Four of them in eight bytes, when each is a 0 or a 1.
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
      const std::size_t left = text.size() - at;
      const std::size_t limit = std::min(left, LINE);
      std::size_t len = 0;
      bool ended = false;
      while (len < limit && !ended) ended = text[at + len++] == '\n';
      if (!ended && len < LINE) {
        if (filled) p.has_solution = 1;
        in.skip(text.size());
        return false;
      }
      std::span<const std::uint8_t> line = text.subspan(at, len);
      at += len;
      std::int16_t value = 0;
      if (scan_cell(line, value)) store_cell(p, r, c, value);
    }
  }
  if (filled) p.has_solution = 1;
  in.skip(at);
  return true;
}

bool read_cells(InStream& in, Puzzle& p) {
  const std::span<const std::uint8_t> text = in.rest_in_memory();
  return text.empty() ? read_cells_one_by_one(in, p) : read_cells_in_memory(in, p, text);
}

// Every line counts; at the end of the file a line reads as empty.
void read_dash_lists(InStream& in, int count,
                     std::uint8_t (&lists)[MAX_LINES][MAX_ENTRIES]) {
  char line[CLUE_LINE_BYTES];
  for (int i = 0; i < count; ++i) {
    in.get_line_scratch(line);
    parse_clue_line(line, CLUE_DELIMS_DASH, lists[i]);
  }
}

// A titled size line: the clue positions, then the grid extent.
bool read_titled_size(InStream& in, std::int16_t& positions,
                      std::int16_t& extent) {
  char line[TITLE_LINE_BYTES];
  in.get_line(line);
  return scan_pattern(text_of(line), " %d %d", {positions, extent}) == 2;
}

// ---- The layouts, each reading the file from memory from its start ----

int titled_from(const FileBytes& bytes, Puzzle& p) {
  InStream in;
  if (!bytes.open(in, OpenMode::Text)) return report_error(ERR_OPEN);
  char title[TITLE_LINE_BYTES];
  in.get_line(title);
  clip_hint(title, HINT_LIMIT);
  std::memcpy(p.hint, title, std::strlen(title) + 1);
  if (!read_titled_size(in, p.row_clue_max, p.cols) ||
      !read_titled_size(in, p.col_clue_max, p.rows)) {
    return report_error(ERR_CONTENT);
  }
  if (!line_count_valid(p.cols) || !line_count_valid(p.rows) ||
      !entry_count_valid(p.row_clue_max) ||
      !entry_count_valid(p.col_clue_max)) {
    return report_error(ERR_CONTENT);
  }
  read_dash_lists(in, p.rows, p.row_clues);
  read_dash_lists(in, p.cols, p.col_clues);
  return 0;
}

// A layout refused at its size line stored nothing but the two sizes; the
// puzzle came empty, so putting them back empties it again, at no cost of
// clearing the whole record.
void forget_sizes(Puzzle& p) {
  p.cols = 0;
  p.rows = 0;
}

int clues_from(const FileBytes& bytes, Puzzle& p) {
  InStream in;
  if (!bytes.open(in, OpenMode::Text)) return report_error(ERR_OPEN);
  char line[SIZE_LINE_BYTES];
  in.get_line(line);
  keep_digits(line);
  if (scan_pattern(text_of(line), " %d %d", {p.cols, p.rows}) != 2) {
    in.close();
    forget_sizes(p);
    return titled_from(bytes, p);
  }
  if (!line_count_valid(p.cols) || !line_count_valid(p.rows)) {
    return report_error(ERR_CONTENT);
  }
  read_digit_clues(in, p);
  return 0;
}

}  // namespace

int read_lgc_titled(const char* name, Puzzle& p) {
  FileBytes bytes;
  if (!bytes.load(name)) return report_error(ERR_OPEN);
  return titled_from(bytes, p);
}

int read_lgc_clues(const char* name, Puzzle& p) {
  FileBytes bytes;
  if (!bytes.load(name)) return report_error(ERR_OPEN);
  return clues_from(bytes, p);
}

// The layouts are tried picture first, then plain clues, then titled clues,
// each on an emptied puzzle (the reader is handed one) and the file's
// bytes read once.
int read_lgc(const char* name, Puzzle& p) {
  FileBytes bytes;
  if (!bytes.load(name)) return report_error(ERR_OPEN);
  InStream in;
  if (!bytes.open(in, OpenMode::Text)) return report_error(ERR_OPEN);
  char line[SIZE_LINE_BYTES];
  in.get_line(line);
  // A negative size is no picture: "15-20" is a clue file's size line.
  if (scan_pattern(text_of(line), " %d %d", {p.cols, p.rows}) != 2 ||
      p.cols < 0 || p.rows < 0) {
    in.close();
    forget_sizes(p);
    return clues_from(bytes, p);
  }
  if (!line_count_valid(p.cols) || !line_count_valid(p.rows)) {
    return report_error(ERR_CONTENT);
  }
  if (!read_cells(in, p)) {  // cut short: a clue file after all
    in.close();
    reset_puzzle(p);
    return clues_from(bytes, p);
  }
  derive_clues(p);
  return 0;
}
