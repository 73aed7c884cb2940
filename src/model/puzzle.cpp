// Emptying a puzzle, deriving its clues from the picture, and the check
// that row and column clues describe the same number of cells.

#include "model/puzzle.h"

#include <algorithm>
#include <cstdint>

void reset_puzzle(Puzzle& p) {
  const bool rotated = p.rotated;
  p = Puzzle{};
  p.rotated = rotated;
}

void size_puzzle(Puzzle& p, int rows, int cols) {
  p.rows = rows;
  p.cols = cols;
  const std::size_t r = rows > 0 ? static_cast<std::size_t>(rows) : 0;
  const std::size_t c = cols > 0 ? static_cast<std::size_t>(cols) : 0;
  p.row_clues.assign(r, ClueList{});
  p.col_clues.assign(c, ClueList{});
  p.grid.assign(r * c, 0);
}

namespace {

// The runs of one line of cells, `step` apart; the count is the runs and,
// when the line's last cell is blank, one counted 0 more.
int runs_of(const std::uint8_t* cells, int length, std::size_t step,
            ClueList& out) {
  out.clear();
  int run = 0;
  for (int i = 0; i < length; ++i) {
    if (cells[std::size_t(i) * step] == CELL_FILLED) {
      ++run;
    } else if (run > 0) {
      out.push_back(run);
      run = 0;
    }
  }
  if (run > 0) {
    out.push_back(run);
    return static_cast<int>(out.size());
  }
  return static_cast<int>(out.size()) + 1;
}

long long walk_sum(const ClueList& line, int max) {
  // The runs before the first 0, at most `max` of them, in one pass.
  const std::size_t n = std::min(line.size(), static_cast<std::size_t>(std::max(max, 0)));
  long long sum = 0;
  for (std::size_t k = 0; k < n && line[k] != 0; ++k) sum += line[k];
  return sum;
}

// The same for colour cells: a run ends where the colour changes.
int colour_runs_of(const std::uint8_t* cells, int length, std::size_t step,
                   ClueList& out, std::vector<std::uint8_t>& colours) {
  out.clear();
  colours.clear();
  int run = 0;
  std::uint8_t ink = 0;
  for (int i = 0; i <= length; ++i) {
    const std::uint8_t c = i < length ? cells[std::size_t(i) * step] : 0;
    if (c == ink && c != 0) {
      ++run;
      continue;
    }
    if (run > 0) {
      out.push_back(run);
      colours.push_back(ink);
    }
    ink = c;
    run = c != 0 ? 1 : 0;
  }
  const bool last_blank =
      length == 0 || cells[std::size_t(length - 1) * step] == 0;
  return static_cast<int>(out.size()) + (last_blank ? 1 : 0);
}

void derive_colour_clues(Puzzle& p) {
  p.row_clues.resize(std::size_t(p.rows));
  p.col_clues.resize(std::size_t(p.cols));
  p.row_colours.resize(std::size_t(p.rows));
  p.col_colours.resize(std::size_t(p.cols));
  const std::uint8_t* cells = p.colours.data();
  for (int r = 0; r < p.rows; ++r)
    p.row_clue_max = std::max(
        p.row_clue_max, colour_runs_of(cells + std::size_t(r) * p.cols, p.cols,
                                       1, p.row_clues[r], p.row_colours[r]));
  for (int c = 0; c < p.cols; ++c)
    p.col_clue_max = std::max(
        p.col_clue_max, colour_runs_of(cells + c, p.rows, std::size_t(p.cols),
                                       p.col_clues[c], p.col_colours[c]));
}

}  // namespace

void set_colour_cell(Puzzle& p, int row, int col, int colour) {
  if (!holds_cell(p, row, col)) return;
  const std::size_t at = static_cast<std::size_t>(row) * p.cols + col;
  if (p.colours.size() != p.grid.size()) p.colours.assign(p.grid.size(), 0);
  p.colours[at] = static_cast<std::uint8_t>(colour);
  set_cell(p, row, col, colour != 0);
}

void derive_clues(Puzzle& p) {
  if (p.rows <= 0 || p.cols <= 0) return;  // no line has a cell
  if (p.grid.size() != std::size_t(p.rows) * std::size_t(p.cols)) return;
  if (is_colour(p) && p.colours.size() == p.grid.size())
    return derive_colour_clues(p);
  p.row_clues.resize(std::size_t(p.rows));
  p.col_clues.resize(std::size_t(p.cols));
  const std::uint8_t* grid = p.grid.data();
  for (int r = 0; r < p.rows; ++r)
    p.row_clue_max = std::max(
        p.row_clue_max, runs_of(grid + std::size_t(r) * p.cols, p.cols, 1, p.row_clues[r]));
  for (int c = 0; c < p.cols; ++c)
    p.col_clue_max = std::max(p.col_clue_max,
                              runs_of(grid + c, p.rows, std::size_t(p.cols), p.col_clues[c]));
}

bool clue_sums_agree(const Puzzle& p) {
  long long sum = 0;
  for (const ClueList& line : p.row_clues) sum += walk_sum(line, p.row_clue_max);
  for (const ClueList& line : p.col_clues) sum -= walk_sum(line, p.col_clue_max);
  return sum == 0;
}
