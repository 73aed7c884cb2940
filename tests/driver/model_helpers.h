// Building puzzles in tests from readable pictures and clue lists.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "driver/driver.h"

// Sets the grid and sizes from rows of "#" (filled) and "." (blank).
inline void set_picture(std::initializer_list<std::string_view> picture) {
  puzzle.rows = static_cast<std::int16_t>(picture.size());
  puzzle.cols = 0;
  int r = 0;
  for (std::string_view line : picture) {
    puzzle.cols = static_cast<std::int16_t>(line.size());
    for (int c = 0; c < static_cast<int>(line.size()); ++c)
      puzzle.grid[r][c] = line[c] == '#' ? CELL_FILLED : 0;
    ++r;
  }
}

// Writes one clue list onto a cleared line.
inline void set_list(std::uint8_t (&line)[MAX_ENTRIES], std::initializer_list<int> list) {
  std::memset(line, 0, MAX_ENTRIES);
  int k = 0;
  for (int v : list) line[k++] = static_cast<std::uint8_t>(v);
}

// The list as the model defines it: up to the first 0 or 50 entries.
inline std::vector<int> list_of(const std::uint8_t (&line)[MAX_ENTRIES]) {
  std::vector<int> out;
  for (int k = 0; k < MAX_ENTRIES && line[k] != 0; ++k) out.push_back(line[k]);
  return out;
}

inline std::vector<std::vector<int>> rows_of() {
  std::vector<std::vector<int>> out;
  for (int r = 0; r < puzzle.rows; ++r) out.push_back(list_of(puzzle.row_clues[r]));
  return out;
}

inline std::vector<std::vector<int>> cols_of() {
  std::vector<std::vector<int>> out;
  for (int c = 0; c < puzzle.cols; ++c) out.push_back(list_of(puzzle.col_clues[c]));
  return out;
}

using Lists = std::vector<std::vector<int>>;
