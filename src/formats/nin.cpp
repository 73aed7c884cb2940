// .nin files (Jakub Wilk's): the size, then one clue line per row and per
// column, numbers separated by spaces.
//
//   5 5        width, then height
//   1          `height` row lines, top row first; "0" is an empty line
//   ...
//   1          `width` column lines, leftmost first
//
// Blank lines and "#" lines are passed over, as the readers of the format
// do, and whatever follows the last column line is not read.

#include <string>
#include <string_view>
#include <vector>

#include "formats/interchange.h"
#include "formats/modern_text.h"
#include "messages/report.h"

namespace {

bool passed_over(std::string_view line) {
  line = trim(line);
  return line.empty() || line[0] == '#';
}

DraftFault read_lines(std::span<const std::string_view> lines, Draft& d) {
  std::size_t at = 0;
  while (at < lines.size() && passed_over(lines[at])) ++at;
  int width = 0;
  int height = 0;
  if (at >= lines.size() || !read_two_numbers(lines[at++], width, height))
    return DraftFault::CONTENT;
  if (width > MAX_LINES || height > MAX_LINES) return DraftFault::SIZE;
  if (width < 1 || height < 1) return DraftFault::CONTENT;
  d.rows.resize(std::size_t(height));
  d.cols.resize(std::size_t(width));
  for (std::vector<ClueList>* block : {&d.rows, &d.cols}) {
    for (ClueList& list : *block) {
      while (at < lines.size() && passed_over(lines[at])) ++at;
      if (at >= lines.size()) return DraftFault::CONTENT;
      DraftFault f = read_numbers(lines[at++], true, Suffix::NONE, list, d.inks);
      if (f != DraftFault::NONE) return f;
    }
  }
  d.has_rows = d.has_cols = true;
  return DraftFault::NONE;
}

}  // namespace

int read_nin(const char* name, Puzzle& p) {
  return read_line_file(name, p, read_lines);
}

int write_nin(const char* name, const Puzzle& p) {
  OutStream out;
  if (!out.create(name, OpenMode::Binary)) return report_error(ERR_WRITE);
  const int rows = lines_in_use(p.rows);
  const int cols = lines_in_use(p.cols);
  out.put_number(cols);
  out.put(' ');
  out.put_number(rows);
  out.put('\n');
  write_lists(out, p.row_clues, rows, ' ', "0");
  write_lists(out, p.col_clues, cols, ' ', "0");
  return commit_output(out);
}
