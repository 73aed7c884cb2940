// Adapting a puzzle to the player's screen: cutting blank margin lines,
// turning a quarter turn counter-clockwise, and the test of the limits.
// The solution grid moves with the clues, so an answer file always shows
// the picture of the puzzle as written.

#include <algorithm>
#include <utility>

#include "model/puzzle.h"

namespace {

// The player shows at most 32 rows and 40 columns, and 33 / 43 lines of
// screen including the deepest clue lists.
constexpr int PLAYER_ROWS = 32;
constexpr int PLAYER_COLS = 40;
constexpr int PLAYER_HEIGHT = 33;
constexpr int PLAYER_WIDTH = 43;

// The blank lines at both ends of a side: how many lead, how many are kept.
std::pair<int, int> margins(const std::vector<ClueList>& lines) {
  const int n = static_cast<int>(lines.size());
  int leading = 0;
  while (leading < n && runs_in(lines[leading]) == 0) ++leading;
  int last = n - 1;
  while (last >= leading && runs_in(lines[last]) == 0) --last;
  return {leading, last - leading + 1};
}

}  // namespace

void trim_blank_lines(Puzzle& p) {
  const auto [top, rows] = margins(p.row_clues);
  const auto [left, cols] = margins(p.col_clues);
  std::vector<std::uint8_t> grid(static_cast<std::size_t>(rows) * cols);
  if (!p.grid.empty())
    for (int r = 0; r < rows; ++r)
      std::copy_n(p.grid.begin() + (std::size_t(r + top) * p.cols + left), cols,
                  grid.begin() + std::size_t(r) * cols);
  p.row_clues.erase(p.row_clues.begin() + top + rows, p.row_clues.end());
  p.row_clues.erase(p.row_clues.begin(), p.row_clues.begin() + top);
  p.col_clues.erase(p.col_clues.begin() + left + cols, p.col_clues.end());
  p.col_clues.erase(p.col_clues.begin(), p.col_clues.begin() + left);
  p.grid = std::move(grid);
  p.rows = rows;
  p.cols = cols;
}

void rotate_ccw(Puzzle& p) {
  const int R = p.grid.empty() ? 0 : p.rows;
  const int C = p.grid.empty() ? 0 : p.cols;
  // New column r is old row r read from right to left (its runs alone);
  // new row i is old column C - 1 - i read from top to bottom, as stored.
  std::vector<ClueList> cols = std::move(p.row_clues);
  for (ClueList& line : cols) {
    line.resize(runs_in(line));
    std::reverse(line.begin(), line.end());
  }
  std::vector<ClueList> rows = std::move(p.col_clues);
  std::reverse(rows.begin(), rows.end());
  std::vector<std::uint8_t> grid(p.grid.size());
  for (int i = 0; i < C; ++i)
    for (int j = 0; j < R; ++j)
      grid[std::size_t(i) * R + j] = p.grid[std::size_t(j) * C + (C - 1 - i)];
  p.row_clues = std::move(rows);
  p.col_clues = std::move(cols);
  p.grid = std::move(grid);
  std::swap(p.rows, p.cols);
  std::swap(p.row_clue_max, p.col_clue_max);
}

bool fits_player(int rows, int cols, int row_clue_max, int col_clue_max) {
  return rows <= PLAYER_ROWS && cols <= PLAYER_COLS &&
         rows + col_clue_max <= PLAYER_HEIGHT &&
         cols + row_clue_max <= PLAYER_WIDTH;
}

bool fits_player(const Puzzle& p) {
  return fits_player(p.rows, p.cols, p.row_clue_max, p.col_clue_max);
}
