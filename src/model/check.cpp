// Comparing the runs of the picture with the clue lists, line by line.

#include "model/check.h"

namespace {

// The runs of `length` cells `step` apart are exactly `list`.
bool line_gives(const std::uint8_t* cells, int length, std::size_t step,
                const ClueList& list) {
  std::size_t k = 0;
  int run = 0;
  for (int i = 0; i <= length; ++i) {
    if (i < length && cells[std::size_t(i) * step] == CELL_FILLED) {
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

}  // namespace

bool picture_gives_clues(const Puzzle& p) {
  if (p.rows <= 0 || p.cols <= 0) return true;
  const std::uint8_t* grid = p.grid.data();
  for (int r = 0; r < p.rows; ++r)
    if (!line_gives(grid + std::size_t(r) * p.cols, p.cols, 1, p.row_clues[r]))
      return false;
  for (int c = 0; c < p.cols; ++c)
    if (!line_gives(grid + c, p.rows, std::size_t(p.cols), p.col_clues[c]))
      return false;
  return true;
}
