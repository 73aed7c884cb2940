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

#include "formats/draft.h"
#include "formats/interchange.h"
#include "formats/modern_text.h"

namespace {

bool passed_over(std::string_view line) {
  line = trim(line);
  return line.empty() || line[0] == '#';
}

Status read_lines(std::span<const std::string_view> lines, Draft& d) {
  std::size_t at = 0;
  while (at < lines.size() && passed_over(lines[at])) ++at;
  int width = 0;
  int height = 0;
  if (at >= lines.size() || !read_two_numbers(lines[at], width, height))
    return Fault::content(int(at) + 1, "the size needs two numbers");
  if (Status s = sides_fit(width, height, at); !s) return s;
  ++at;
  d.rows.resize(std::size_t(height));
  d.cols.resize(std::size_t(width));
  for (std::vector<ClueList>* block : {&d.rows, &d.cols}) {
    for (ClueList& list : *block) {
      while (at < lines.size() && passed_over(lines[at])) ++at;
      if (at >= lines.size())
        return Fault::content(int(at) + 1, "fewer clue lines than the size");
      Status s = read_numbers(lines[at], true, Suffix::NONE, list, d.inks);
      if (!s) return at_line(s, at);
      ++at;
    }
  }
  d.has_rows = d.has_cols = true;
  return {};
}

}  // namespace

Result<Puzzles> read_nin(const Input& in) {
  return read_line_file(in, read_lines);
}

Status write_nin(const Puzzle& p, Sink& out) {
  const int rows = lines_of(p.rows);
  const int cols = lines_of(p.cols);
  out.put_number(cols);
  out.put(' ');
  out.put_number(rows);
  out.put('\n');
  write_lists(out, p.row_clues, ' ', "0");
  write_lists(out, p.col_clues, ' ', "0");
  return {};
}
