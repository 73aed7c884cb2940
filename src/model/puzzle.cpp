// Emptying a puzzle, deriving its clues from the picture, and the check
// that row and column clues describe the same number of cells.

#include "model/puzzle.h"

#include <cstring>

void reset_puzzle(Puzzle& p) {
  std::memset(p.row_clues, 0, sizeof p.row_clues);
  std::memset(p.col_clues, 0, sizeof p.col_clues);
  std::memset(p.grid, 0, sizeof p.grid);
  p.hint[0] = '\0';
  p.cols = 0;
  p.rows = 0;
  p.col_clue_max = 0;
  p.row_clue_max = 0;
  p.has_solution = 0;
  p.title.clear();
  p.author.clear();
  p.copyright.clear();
  p.licence.clear();
  p.source.clear();
  p.description.clear();
}

namespace {

// A line's clue list as its cells go by. A run is stored when a blank
// cell or the line's end closes it; a line whose last cell is blank thus
// ends with a stored 0 that counts as an entry, as the player's own files
// count it (the run open at the end is then 0).
struct LineCounter {
  int run = 0;
  int k = 0;

  void cell(bool filled, std::uint8_t (&out)[MAX_ENTRIES]) {
    if (filled) {
      ++run;
    } else if (run > 0) {
      close(out);
    }
  }
  void close(std::uint8_t (&out)[MAX_ENTRIES]) {
    if (k < MAX_ENTRIES) out[k] = static_cast<std::uint8_t>(run);
    ++k;
    run = 0;
  }
};

int walk_sum(const std::uint8_t (&line)[MAX_ENTRIES], int max) {
  int sum = 0;
  for (int k = 0; k < max && k < MAX_ENTRIES && line[k] != 0; ++k)
    sum += static_cast<std::int8_t>(line[k]);
  return sum;
}

}  // namespace

int derive_clues(Puzzle& p) {
  const int rows = lines_in_use(p.rows);
  const int cols = lines_in_use(p.cols);
  // One pass over the grid in memory order, every column's list kept open
  // at once.
  LineCounter col[MAX_LINES];
  for (int r = 0; r < rows; ++r) {
    LineCounter row;
    for (int c = 0; c < cols; ++c) {
      const bool filled = p.grid[r][c] == CELL_FILLED;
      row.cell(filled, p.row_clues[r]);
      col[c].cell(filled, p.col_clues[c]);
    }
    if (cols > 0) row.close(p.row_clues[r]);
    raise_max(p.row_clue_max, row.k);
  }
  for (int c = 0; c < cols; ++c) {
    if (rows > 0) col[c].close(p.col_clues[c]);
    raise_max(p.col_clue_max, col[c].k);
  }
  return 0;
}

std::int16_t check_clue_sums(const Puzzle& p) {
  std::uint16_t sum = 0;
  for (int r = 0; r < lines_in_use(p.rows); ++r)
    sum = static_cast<std::uint16_t>(sum + walk_sum(p.row_clues[r], p.row_clue_max));
  for (int c = 0; c < lines_in_use(p.cols); ++c)
    sum = static_cast<std::uint16_t>(sum - walk_sum(p.col_clues[c], p.col_clue_max));
  return static_cast<std::int16_t>(sum);
}
