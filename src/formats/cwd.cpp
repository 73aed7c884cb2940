// .cwd files (QNonograms' clues): the height and the width on a line each,
// one clue line per row, a blank line, one clue line per column.
//
//   5          rows
//   5          columns
//   1          `rows` lines, top row first; "0" or nothing is an empty line
//   ...
//              blank: nothing but spaces and tabs
//   1          `columns` lines, leftmost first
//
// Crossword programs use the extension too, so a file is taken as a
// nonogram only when its two numbers open it and its lines fall where they
// say; anything else is not a nonogram.

#include <string_view>
#include <vector>

#include "formats/draft.h"
#include "formats/modern_text.h"

namespace {

constexpr std::size_t SIZE_LINES = 2;  // height, then width

// Where the clue lines of a `height` x `width` file lie: after the size,
// and after the blank line between the blocks.
std::size_t first_row() { return SIZE_LINES; }
std::size_t first_column(int height) {
  return SIZE_LINES + std::size_t(height) + 1;
}

// The lines fall as the size says: the blank line between the blocks, the
// last column, and nothing but blank lines after it.
Status check_layout(std::span<const std::string_view> lines, int height,
                    int width) {
  const std::size_t gap = first_column(height) - 1;
  const std::size_t end = first_column(height) + std::size_t(width);
  if (lines.size() < end)
    return Fault::content(int(lines.size()) + 1, "fewer clue lines than the size");
  if (!is_blank(lines[gap]))
    return Fault::content(int(gap) + 1, "no blank line after the rows");
  for (std::size_t at = end; at < lines.size(); ++at)
    if (!is_blank(lines[at]))
      return Fault::content(int(at) + 1, "more clue lines than the size");
  return {};
}

Status read_block(std::span<const std::string_view> lines, std::size_t from,
                  std::vector<ClueList>& block, Inks& inks) {
  for (std::size_t i = 0; i < block.size(); ++i) {
    Status s = read_numbers(lines[from + i], true, Suffix::NONE, block[i], inks);
    if (!s) return at_line(s, from + i);
  }
  return {};
}

Status read_lines(std::span<const std::string_view> lines, Draft& d) {
  int height = 0;
  int width = 0;
  if (lines.size() < SIZE_LINES || !read_one_number(lines[0], height) ||
      !read_one_number(lines[1], width))
    return Fault::content(1, "not a nonogram: no height and width lines");
  if (width > MAX_SIDE || height > MAX_SIDE)
    return at_line(Fault::sized(FaultKind::TOO_BIG, width, height), 1);
  if (width < 1 || height < 1) return Fault::content(1, "a side of 0");
  if (Status s = check_layout(lines, height, width); !s) return s;
  d.rows.resize(std::size_t(height));
  d.cols.resize(std::size_t(width));
  if (Status s = read_block(lines, first_row(), d.rows, d.inks); !s) return s;
  if (Status s = read_block(lines, first_column(height), d.cols, d.inks); !s)
    return s;
  d.has_rows = d.has_cols = true;
  return {};
}

}  // namespace

Result<Puzzles> read_cwd(const Input& in) {
  return read_line_file(in, read_lines);
}

Status write_cwd(const Puzzle& p, Sink& out) {
  out.put_number(lines_of(p.rows));
  out.put('\n');
  out.put_number(lines_of(p.cols));
  out.put('\n');
  write_lists(out, p.row_clues, ' ', "0");
  out.put('\n');
  write_lists(out, p.col_clues, ' ', "0");
  return {};
}
