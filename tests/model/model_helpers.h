// Building puzzles in tests from readable pictures and clue lists, and
// reading the model back in the same forms.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "driver/driver.h"
#include "driver/report.h"
#include "text/text.h"
#include "test_support.h"

using List = std::vector<int>;
using Lists = std::vector<List>;
using ClueTable = std::uint8_t[MAX_LINES][MAX_ENTRIES];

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

// Writes `lists` onto the first lines of `table`, one list a line.
inline void set_lists(ClueTable& table,
                      std::initializer_list<std::initializer_list<int>> lists) {
  int i = 0;
  for (const auto& list : lists) set_list(table[i++], list);
}

// Sets the hint, cut to what the model holds.
inline void set_hint(std::string_view text) {
  text = text.substr(0, HINT_BYTES - 1);
  text.copy(puzzle.hint, text.size());
  puzzle.hint[text.size()] = '\0';
}

// The list as the model defines it: up to the first 0 or 50 entries.
inline List list_of(const std::uint8_t (&line)[MAX_ENTRIES]) {
  List out;
  for (int k = 0; k < MAX_ENTRIES && line[k] != 0; ++k) out.push_back(line[k]);
  return out;
}

// The bytes of a line up to its last nonzero one, zeros between included.
inline List stored(const std::uint8_t (&line)[MAX_ENTRIES]) {
  int n = MAX_ENTRIES;
  while (n > 0 && line[n - 1] == 0) --n;
  return List(line, line + n);
}

// The lists of the first `count` lines of `table`.
inline Lists lists_of(const ClueTable& table, int count) {
  Lists out;
  for (int i = 0; i < count; ++i) out.push_back(list_of(table[i]));
  return out;
}

inline Lists rows_of() { return lists_of(puzzle.row_clues, puzzle.rows); }
inline Lists cols_of() { return lists_of(puzzle.col_clues, puzzle.cols); }

// The same lists as one string, "1 1/2/...": entries by spaces, lists by "/".
inline std::string lists(const ClueTable& table, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    if (i) s += '/';
    std::string_view gap;
    for (int v : list_of(table[i])) {
      s += gap;
      s += std::to_string(v);
      gap = " ";
    }
  }
  return s;
}

// The grid as rows of "X" (filled) and "." separated by "|".
inline std::string picture() {
  std::string s;
  for (int r = 0; r < puzzle.rows; ++r) {
    if (r) s += '|';
    for (int c = 0; c < puzzle.cols; ++c) s += puzzle.grid[r][c] == CELL_FILLED ? 'X' : '.';
  }
  return s;
}
