// Comparing the runs of the picture with the clue lists, line by line.

#include "model/check.h"

namespace {

// The runs of `length` cells `step` apart are exactly `list`.
bool line_gives(const std::uint8_t* grid, std::size_t first, int length,
                std::size_t step, const ClueList& list) {
  std::size_t k = 0;
  int run = 0;
  for (int i = 0; i <= length; ++i) {
    if (i < length && grid[first + std::size_t(i) * step] == CELL_FILLED) {
      ++run;
      continue;
    }
    if (run == 0) continue;
    if (k >= runs_in(list) || list[k] != run) return false;
    ++k;
    run = 0;
  }
  return k == runs_in(list);
}

// A colour picture's lines against the lists and their colours: the
// picture's own clues, derived on a copy of its cells.
bool colour_picture_gives_clues(const Puzzle& p) {
  if (p.colours.size() != p.grid.size()) return false;
  Puzzle own;
  own.rows = p.rows;
  own.cols = p.cols;
  own.palette = p.palette;
  own.grid = p.grid;
  own.colours = p.colours;
  derive_clues(own);
  auto same = [](const std::vector<ClueList>& clues,
                 const std::vector<std::vector<std::uint8_t>>& colours,
                 const std::vector<ClueList>& want_clues,
                 const std::vector<std::vector<std::uint8_t>>& want_colours) {
    for (std::size_t i = 0; i < want_clues.size(); ++i) {
      const std::size_t n = runs_in(clues[i]);
      if (n != want_clues[i].size()) return false;
      for (std::size_t k = 0; k < n; ++k)
        if (clues[i][k] != want_clues[i][k] ||
            clue_colour(colours, i, k) != want_colours[i][k])
          return false;
    }
    return true;
  };
  return same(p.row_clues, p.row_colours, own.row_clues, own.row_colours) &&
         same(p.col_clues, p.col_colours, own.col_clues, own.col_colours);
}

}  // namespace

bool picture_gives_clues(const Puzzle& p) {
  // A side with no cells gives the lines of the other side no run.
  const int rows = lines_of(p.rows);
  const int cols = lines_of(p.cols);
  if (p.grid.size() != std::size_t(rows) * std::size_t(cols) ||
      p.row_clues.size() != std::size_t(rows) ||
      p.col_clues.size() != std::size_t(cols))
    return false;
  if (is_colour(p))
    return rows > 0 && cols > 0 && colour_picture_gives_clues(p);
  const std::uint8_t* grid = p.grid.data();
  for (int r = 0; r < rows; ++r)
    if (!line_gives(grid, std::size_t(r) * cols, cols, 1, p.row_clues[r]))
      return false;
  for (int c = 0; c < cols; ++c)
    if (!line_gives(grid, std::size_t(c), rows, std::size_t(cols), p.col_clues[c]))
      return false;
  return true;
}
