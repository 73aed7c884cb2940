// Puzzles for the solver's tests: from pictures drawn in text or made at
// random, and a brute-force count of a small puzzle's pictures to check
// verdicts against.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include "model/puzzle.h"

// A puzzle of the picture given as rows of "#" and ".", clues derived.
inline std::unique_ptr<Puzzle> puzzle_of(
    const std::vector<std::string_view>& rows) {
  auto p = std::make_unique<Puzzle>();
  size_puzzle(*p, static_cast<int>(rows.size()),
              static_cast<int>(rows.empty() ? 0 : rows[0].size()));
  for (int r = 0; r < p->rows; ++r)
    for (int c = 0; c < p->cols; ++c) set_cell(*p, r, c, rows[r][c] == '#');
  derive_clues(*p);
  return p;
}

// A picture with each cell filled with probability 1/2, clues derived.
inline std::unique_ptr<Puzzle> random_puzzle(int rows, int cols,
                                             std::mt19937& rng) {
  auto p = std::make_unique<Puzzle>();
  size_puzzle(*p, rows, cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) set_cell(*p, r, c, rng() & 1);
  derive_clues(*p);
  return p;
}

// The runs of a clue line.
inline std::vector<int> runs_of(const ClueList& line) { return line; }

// The runs of cells [0, n) of a line read through `filled`.
template <typename Filled>
std::vector<int> runs_in(int n, Filled filled) {
  std::vector<int> runs;
  int run = 0;
  for (int i = 0; i <= n; ++i) {
    if (i < n && filled(i)) {
      ++run;
    } else if (run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  return runs;
}

// True when `grid` (rows of CELL_FILLED or 0) has exactly p's clues.
inline bool fits_clues(const Puzzle& p,
                       const std::vector<std::vector<std::uint8_t>>& grid) {
  if (static_cast<int>(grid.size()) != p.rows) return false;
  for (int r = 0; r < p.rows; ++r) {
    if (static_cast<int>(grid[r].size()) != p.cols) return false;
    if (runs_in(p.cols, [&](int c) { return grid[r][c] == CELL_FILLED; }) !=
        runs_of(p.row_clues[r]))
      return false;
  }
  for (int c = 0; c < p.cols; ++c)
    if (runs_in(p.rows, [&](int r) { return grid[r][c] == CELL_FILLED; }) !=
        runs_of(p.col_clues[c]))
      return false;
  return true;
}

// Counts p's pictures up to `limit` by trying every row pattern that fits
// its row, pruning on the columns so far; for puzzles of a few cells.
class PictureCounter {
 public:
  explicit PictureCounter(const Puzzle& p) : p_(p) {
    for (int r = 0; r < p.rows; ++r) {
      patterns_.emplace_back();
      for (std::uint32_t bits = 0; bits < (1u << p.cols); ++bits)
        if (runs_in(p.cols, [&](int c) { return (bits >> c) & 1; }) ==
            runs_of(p.row_clues[r]))
          patterns_.back().push_back(bits);
    }
  }
  int count(int limit) {
    limit_ = limit;
    found_ = 0;
    pictures_.clear();
    chosen_.assign(p_.rows, 0);
    walk(0);
    return found_;
  }
  // The pictures count() found, each as row bit patterns (bit c = column c).
  const std::vector<std::vector<std::uint32_t>>& pictures() const {
    return pictures_;
  }

 private:
  // Column c's cells so far could still grow into its clue.
  bool column_open(int c, int rows_so_far, bool complete) const {
    const std::vector<int> want = runs_of(p_.col_clues[c]);
    std::vector<int> got;
    int run = 0;
    for (int r = 0; r < rows_so_far; ++r) {
      if ((chosen_[r] >> c) & 1) {
        ++run;
      } else if (run > 0) {
        got.push_back(run);
        run = 0;
      }
    }
    if (complete) {
      if (run > 0) got.push_back(run);
      return got == want;
    }
    if (got.size() > want.size()) return false;
    for (std::size_t k = 0; k < got.size(); ++k)
      if (got[k] != want[k]) return false;
    return run == 0 || (got.size() < want.size() && run <= want[got.size()]);
  }
  void walk(int r) {
    if (found_ >= limit_) return;
    for (const std::uint32_t bits : patterns_[r]) {
      chosen_[r] = bits;
      bool open = true;
      for (int c = 0; c < p_.cols && open; ++c)
        open = column_open(c, r + 1, r + 1 == p_.rows);
      if (!open) continue;
      if (r + 1 == p_.rows) {
        pictures_.push_back(chosen_);
        if (++found_ >= limit_) return;
      } else {
        walk(r + 1);
      }
    }
  }

  const Puzzle& p_;
  std::vector<std::vector<std::uint32_t>> patterns_;
  std::vector<std::uint32_t> chosen_;
  std::vector<std::vector<std::uint32_t>> pictures_;
  int limit_ = 0;
  int found_ = 0;
};
