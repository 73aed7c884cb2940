// Adapting a puzzle to the player's screen: cutting blank margin lines,
// turning a quarter turn counter-clockwise, and the test of the limits.
// The solution grid moves with the clues, so an answer file always shows
// the picture of the puzzle as written.

#include <algorithm>
#include <cstring>

#include "model/puzzle.h"

namespace {

// The player shows at most 32 rows and 40 columns, and 33 / 43 lines of
// screen including the deepest clue lists.
constexpr int PLAYER_ROWS = 32;
constexpr int PLAYER_COLS = 40;
constexpr int PLAYER_HEIGHT = 33;
constexpr int PLAYER_WIDTH = 43;

using Line = ClueLine;

bool is_blank(const Line& line) { return line[0] == 0; }

// Counts the blank lines at both ends of a table of n lines.
void find_margins(const Line* lines, int n, int& leading, int& kept) {
  leading = 0;
  while (leading < n && is_blank(lines[leading])) ++leading;
  int last = n - 1;
  while (last >= leading && is_blank(lines[last])) --last;
  kept = last - leading + 1;
}

void move_lines(Line* lines, int from, int count) {
  if (from > 0) std::memmove(lines[0], lines[from], sizeof(Line) * count);
}

}  // namespace

int trim_blank_lines(Puzzle& p) {
  int top, kept_rows, left, kept_cols;
  find_margins(p.row_clues, lines_in_use(p.rows), top, kept_rows);
  find_margins(p.col_clues, lines_in_use(p.cols), left, kept_cols);

  move_lines(p.row_clues, top, kept_rows);
  move_lines(p.col_clues, left, kept_cols);
  for (int r = 0; r < kept_rows; ++r)
    std::memmove(p.grid[r], &p.grid[r + top][left], kept_cols);

  p.rows = static_cast<std::int16_t>(kept_rows);
  p.cols = static_cast<std::int16_t>(kept_cols);
  return 0;
}

int rotate_ccw(Puzzle& p) {
  const int R = lines_in_use(p.rows);
  const int C = lines_in_use(p.cols);
  static Line old_cols[MAX_LINES];
  static std::uint8_t old_grid[MAX_LINES][MAX_LINES];
  std::memcpy(old_cols, p.col_clues, sizeof old_cols);
  std::memcpy(old_grid, p.grid, sizeof old_grid);

  // New column r is old row r read from right to left.
  for (int r = 0; r < R; ++r) {
    Line& row = p.row_clues[r];
    int n = 0;
    while (n < MAX_ENTRIES && row[n] != 0) ++n;
    Line& col = p.col_clues[r];
    std::memset(col, 0, sizeof col);
    for (int k = 0; k < n; ++k) col[k] = row[n - 1 - k];
  }
  // New row i is old column C - 1 - i read from top to bottom.
  for (int i = 0; i < C; ++i)
    std::memcpy(p.row_clues[i], old_cols[C - 1 - i], sizeof(Line));
  for (int i = 0; i < C; ++i)
    for (int j = 0; j < R; ++j) p.grid[i][j] = old_grid[j][C - 1 - i];

  std::swap(p.rows, p.cols);
  std::swap(p.row_clue_max, p.col_clue_max);
  return 0;
}

int fits_player(const Puzzle& p) {
  return p.rows <= PLAYER_ROWS && p.cols <= PLAYER_COLS &&
         p.rows + p.col_clue_max <= PLAYER_HEIGHT &&
         p.cols + p.row_clue_max <= PLAYER_WIDTH;
}
