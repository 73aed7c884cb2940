// LogicAid .LPA files: clue lists only, read and written.
//
//   #LogicAid#      signature in the first ten bytes, the rest ignored
//   5 2             columns, then rows
//   1               one line per column, leftmost first, top to bottom;
//   ...             lines without any digit are remarks and passed over
//   2 1             one line per row, top first, left to right; every line
//   3               counts, an empty one is an empty row
//
// No hint and no picture: the size line alone says where columns end.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "formats/clue_lists.h"
#include "formats/formats.h"
#include "formats/sheet.h"
#include "text/cursor.h"
#include "text/text.h"

namespace {

constexpr std::string_view SIGNATURE = "#LogicAid#";
constexpr int HEAD_LIMIT = 100;
constexpr int LINE_LIMIT = 200;

bool read_signature(Cursor& in) {
  char line[HEAD_LIMIT] = {};
  in.get_line(line);
  return std::string_view(line).starts_with(SIGNATURE);
}

// A missing number leaves its size 0; a size the model cannot hold is
// refused.
bool read_size(Cursor& in, Sheet& p) {
  char line[HEAD_LIMIT] = {};
  in.get_line(line);
  std::int16_t cols = 0;
  std::int16_t rows = 0;
  scan_pattern(line, "%d %d", {cols, rows});
  if (!line_count_valid(cols) || !line_count_valid(rows)) return false;
  p.cols = cols;
  p.rows = rows;
  return true;
}

// Any separator goes, so only the digits count. A file that ends early
// leaves the remaining columns empty.
void read_columns(Cursor& in, Sheet& p) {
  char line[LINE_LIMIT];
  for (int c = 0; c < p.cols;) {
    line[0] = 0;
    if (!in.get_line_scratch(line)) return;
    const int stored = parse_digit_runs(line, p.col_clues[c]);
    if (stored == 0) continue;  // no digit: a remark, not a column
    raise_max(p.col_clue_max, stored);
    ++c;
  }
}

// Plain tokens here: the LF closing a line is a token of its own, and a
// hyphen joins its neighbours into one token.
void read_rows(Cursor& in, Sheet& p) {
  char line[LINE_LIMIT];
  for (int r = 0; r < p.rows; ++r) {
    line[0] = 0;
    in.get_line_scratch(line);
    raise_max(p.row_clue_max,
              parse_clue_line(line, CLUE_DELIMS, p.row_clues[r]));
  }
}

}  // namespace

Status read_logicaid_sheet(const Input& in, Sheet& p) {
  Cursor text(in.text);
  reset_sheet(p);
  if (!read_signature(text))
    return Fault::content(1, "no #LogicAid# signature");
  if (!read_size(text, p))
    return Fault::content(2, "a size below 0 or beyond 100");
  read_columns(text, p);
  read_rows(text, p);
  return {};
}

Result<Puzzles> read_logicaid(const Input& in) {
  return puzzles_of(read_logicaid_sheet, in);
}

Status write_logicaid_sheet(const Sheet& p, Sink& out) {
  out.write(SIGNATURE);
  out.put('\n');
  out.put_number(p.cols);
  out.put(' ');
  out.put_number(p.rows);
  out.put('\n');
  write_spaced_lists(out, p.col_clues, lines_in_use(p.cols));
  write_spaced_lists(out, p.row_clues, lines_in_use(p.rows));
  return {};
}

Status write_logicaid(const Puzzle& puzzle, Sink& out) {
  return via_sheet(write_logicaid_sheet, puzzle, out);
}
