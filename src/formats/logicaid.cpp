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
#include "messages/report.h"
#include "platform/platform.h"
#include "text/text.h"

namespace {

constexpr std::string_view SIGNATURE = "#LogicAid#";
constexpr int HEAD_LIMIT = 100;
constexpr int LINE_LIMIT = 200;

bool read_signature(InStream& in) {
  char line[HEAD_LIMIT] = {};
  in.get_line(line);
  return std::string_view(line).starts_with(SIGNATURE);
}

// A missing number leaves its size 0; a size the model cannot hold is
// refused.
bool read_size(InStream& in, Puzzle& p) {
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
void read_columns(InStream& in, Puzzle& p) {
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
void read_rows(InStream& in, Puzzle& p) {
  char line[LINE_LIMIT];
  for (int r = 0; r < p.rows; ++r) {
    line[0] = 0;
    in.get_line_scratch(line);
    raise_max(p.row_clue_max,
              parse_clue_line(line, CLUE_DELIMS, p.row_clues[r]));
  }
}

}  // namespace

int read_logicaid(const char* name, Puzzle& p) {
  InStream in;
  if (!in.open(name, OpenMode::Text)) return report_error(ERR_OPEN);
  if (!read_signature(in)) return report_error(ERR_CONTENT);
  if (!read_size(in, p)) return report_error(ERR_CONTENT);
  read_columns(in, p);
  read_rows(in, p);
  return 0;
}

int write_logicaid(const char* name, const Puzzle& p) {
  OutStream out;
  if (!out.create(name)) return report_error(ERR_WRITE);
  out.write(SIGNATURE);
  out.put('\n');
  out.put_number(p.cols);
  out.put(' ');
  out.put_number(p.rows);
  out.put('\n');
  write_spaced_lists(out, p.col_clues, lines_in_use(p.cols));
  write_spaced_lists(out, p.row_clues, lines_in_use(p.rows));
  if (!out.commit()) return report_error(ERR_WRITE);
  return 0;
}
