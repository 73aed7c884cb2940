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

// The colour fields follow the black-and-white ones (the same cuts, the
// same turn); black and white leaves them empty.
template <typename T>
void cut_lines(std::vector<T>& lines, int first, int count) {
  if (lines.empty()) return;
  lines.erase(lines.begin() + first + count, lines.end());
  lines.erase(lines.begin(), lines.begin() + first);
}

std::vector<std::uint8_t> cut_cells(const std::vector<std::uint8_t>& cells,
                                    int width, int top, int left, int rows,
                                    int cols) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(rows) * cols);
  if (!cells.empty())
    for (int r = 0; r < rows; ++r)
      std::copy_n(cells.begin() + (std::size_t(r + top) * width + left), cols,
                  out.begin() + std::size_t(r) * cols);
  return out;
}

std::vector<std::uint8_t> turn_cells(const std::vector<std::uint8_t>& cells,
                                     int R, int C) {
  std::vector<std::uint8_t> out(cells.size());
  for (int i = 0; i < C; ++i)
    for (int j = 0; j < R; ++j)
      out[std::size_t(i) * R + j] = cells[std::size_t(j) * C + (C - 1 - i)];
  return out;
}

// A cut cell turned a quarter counter-clockwise: "/" (upper left, lower
// right) becomes a backslash cut with its halves in their places; a
// backslash cut (lower left, upper right) becomes "/", its halves changing
// sides.
void turn_cut(Colour& c) {
  if (c.split == 0) return;
  const std::size_t cut = c.name.find(c.split);
  if (c.split == '/') {
    c.split = '\\';
    if (cut != std::string::npos) c.name[cut] = '\\';
    return;
  }
  c.split = '/';
  std::swap(c.rgb, c.second);
  if (cut != std::string::npos)
    c.name = c.name.substr(cut + 1) + '/' + c.name.substr(0, cut);
}

}  // namespace

void trim_blank_lines(Puzzle& p) {
  const auto [top, rows] = margins(p.row_clues);
  const auto [left, cols] = margins(p.col_clues);
  std::vector<std::uint8_t> grid =
      cut_cells(p.grid, p.cols, top, left, rows, cols);
  if (!p.colours.empty())
    p.colours = cut_cells(p.colours, p.cols, top, left, rows, cols);
  cut_lines(p.row_colours, top, rows);
  cut_lines(p.col_colours, left, cols);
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
  std::vector<std::uint8_t> grid = turn_cells(p.grid, R, C);
  if (is_colour(p)) {
    std::vector<std::vector<std::uint8_t>> col_inks = std::move(p.row_colours);
    for (std::size_t i = 0; i < col_inks.size() && i < cols.size(); ++i) {
      col_inks[i].resize(cols[i].size());
      std::reverse(col_inks[i].begin(), col_inks[i].end());
    }
    p.row_colours = std::move(p.col_colours);
    std::reverse(p.row_colours.begin(), p.row_colours.end());
    p.col_colours = std::move(col_inks);
    if (p.colours.size() == p.grid.size())
      p.colours = turn_cells(p.colours, R, C);
    for (Colour& c : p.palette) turn_cut(c);
  }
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
