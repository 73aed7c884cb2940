// The one puzzle in memory: emptying it, deriving clues from the picture,
// and the check that row and column clues describe the same number of cells.

#include <cstring>

#include "driver/driver.h"

Puzzle puzzle;

void reset_puzzle() {
  std::memset(puzzle.row_clues, 0, sizeof puzzle.row_clues);
  std::memset(puzzle.col_clues, 0, sizeof puzzle.col_clues);
  std::memset(puzzle.grid, 0, sizeof puzzle.grid);
  puzzle.hint[0] = '\0';
  puzzle.cols = 0;
  puzzle.rows = 0;
  puzzle.col_clue_max = 0;
  puzzle.row_clue_max = 0;
  puzzle.has_solution = 0;
}

namespace {

int clamp_lines(std::int16_t n) {
  return n < 0 ? 0 : (n > MAX_LINES ? MAX_LINES : n);
}

// One line of n cells, read through `cell(i)`. A blank last cell leaves a
// final counted 0 behind the runs: the player's own files count it so.
template <typename Cell>
void derive_line(int n, Cell cell, std::uint8_t (&out)[MAX_ENTRIES],
                 std::int16_t& max) {
  int k = 0;
  int i = 0;
  while (i < n) {
    while (i < n && cell(i) != CELL_FILLED) ++i;
    int length = 0;
    while (i < n && cell(i) == CELL_FILLED) {
      ++length;
      ++i;
    }
    if (k < MAX_ENTRIES) out[k] = static_cast<std::uint8_t>(length);
    ++k;
  }
  raise_max(max, k);
}

int walk_sum(const std::uint8_t (&line)[MAX_ENTRIES], int max) {
  int sum = 0;
  for (int k = 0; k < max && k < MAX_ENTRIES && line[k] != 0; ++k)
    sum += static_cast<std::int8_t>(line[k]);
  return sum;
}

}  // namespace

int derive_clues() {
  Puzzle& p = puzzle;
  const int rows = clamp_lines(p.rows);
  const int cols = clamp_lines(p.cols);
  for (int r = 0; r < rows; ++r)
    derive_line(cols, [&](int c) { return p.grid[r][c]; }, p.row_clues[r],
                p.row_clue_max);
  for (int c = 0; c < cols; ++c)
    derive_line(rows, [&](int r) { return p.grid[r][c]; }, p.col_clues[c],
                p.col_clue_max);
  return 0;
}

std::int16_t check_clue_sums() {
  const Puzzle& p = puzzle;
  std::uint16_t sum = 0;
  for (int r = 0; r < clamp_lines(p.rows); ++r)
    sum = static_cast<std::uint16_t>(sum + walk_sum(p.row_clues[r], p.row_clue_max));
  for (int c = 0; c < clamp_lines(p.cols); ++c)
    sum = static_cast<std::uint16_t>(sum - walk_sum(p.col_clues[c], p.col_clue_max));
  return static_cast<std::int16_t>(sum);
}
