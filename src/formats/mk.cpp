// .mk files (Olšák's simple form): the size, the row lines, a "#" line,
// the column lines.
//
//   5 5        height, then width (the other way round from .nin)
//   1          `height` row lines, top row first; "0" is an empty line
//   ...
//   #          a line that begins with "#"
//   1          `width` column lines, leftmost first
//
// A blank line is an empty line where the count asks for it, else it only
// separates.

#include <string>
#include <string_view>
#include <vector>

#include "formats/draft.h"
#include "formats/interchange.h"
#include "formats/modern_text.h"

namespace {

Status read_block(std::span<const std::string_view> lines, int count,
                  std::vector<ClueList>& out, Inks& inks) {
  std::vector<std::string_view> picked;
  if (!pick_block(lines, count, picked))
    return Fault::content(0, "a clue block of another length than its side");
  out.resize(picked.size());
  for (std::size_t i = 0; i < picked.size(); ++i) {
    Status s = read_numbers(picked[i], true, Suffix::NONE, out[i], inks);
    if (!s) return s;
  }
  return {};
}

Status read_lines(std::span<const std::string_view> lines, Draft& d) {
  std::size_t at = 0;
  while (at < lines.size() && is_blank(lines[at])) ++at;
  int height = 0;
  int width = 0;
  if (at >= lines.size() || !read_two_numbers(lines[at], height, width))
    return Fault::content(int(at) + 1, "the size needs two numbers");
  if (Status s = sides_fit(width, height, at); !s) return s;
  ++at;
  std::size_t mark = at;
  while (mark < lines.size() && trim(lines[mark]).substr(0, 1) != "#") ++mark;
  if (mark >= lines.size())
    return Fault::content(0, "no \"#\" line before the columns");
  if (Status s =
          read_block(lines.subspan(at, mark - at), height, d.rows, d.inks);
      !s)
    return at_line(s, at);
  if (Status s = read_block(lines.subspan(mark + 1), width, d.cols, d.inks); !s)
    return at_line(s, mark + 1);
  d.has_rows = d.has_cols = true;
  return {};
}

}  // namespace

Result<Puzzles> read_mk(const Input& in) {
  return read_line_file(in, read_lines);
}

Status write_mk(const Puzzle& p, Sink& out) {
  const int rows = lines_of(p.rows);
  const int cols = lines_of(p.cols);
  out.put_number(rows);
  out.put(' ');
  out.put_number(cols);
  out.put('\n');
  write_lists(out, p.row_clues, ' ', "0");
  out.write("#\n");
  write_lists(out, p.col_clues, ' ', "0");
  return {};
}
