// The sheet of the player's formats: the fixed tables that the old readers
// fill and the old writers read, with the limits those formats always had
// (100 lines a side, 50 one-byte entries a line, a list ending at its first
// 0, entries read back as signed bytes). A sheet becomes a Puzzle when read
// and is made from one to be written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/fault.h"
#include "model/puzzle.h"

inline constexpr int HINT_BYTES = 200;  // readers may store up to 199 bytes
inline constexpr int MAX_LINES = 100;   // rows and columns
inline constexpr int MAX_ENTRIES = 50;  // entries in one clue list

using ClueLine = std::uint8_t[MAX_ENTRIES];

// A clue list is a line of MAX_ENTRIES bytes ending at its first 0, or full.
// Every byte behind the last stored entry is 0; readers rely on that.
struct Sheet : PuzzleTexts {
  char hint[HINT_BYTES];  // zero-terminated Shift_JIS, empty = no hint
  ClueLine row_clues[MAX_LINES];
  std::int16_t row_clue_max;  // largest entry count counted for one row
  std::int16_t rows;
  std::uint8_t grid[MAX_LINES][MAX_LINES];  // [row][column], the solution
  std::int16_t rotated;  // turned by the fit step: written as "rotate=1"
  ClueLine col_clues[MAX_LINES];
  std::int16_t col_clue_max;
  std::int16_t cols;
  std::int16_t has_solution;  // grid holds the picture: an answer can be made
};

// Empties every field but `rotated`, which the pipeline sets itself.
void reset_sheet(Sheet& p);

// Computes both clue tables from the grid. A line whose last cell is blank
// gets a final counted 0, so a maximum may exceed the longest list by one.
int derive_clues(Sheet& p);

// ---- Size rules ------------------------------------------------------------
// Each reader keeps the rule its format always had. Most refuse only a size
// past the tables and take a negative one as it stands (every walk then does
// nothing); the rest refuse negative counts as well.

inline bool size_within_tables(int rows, int cols) {
  return rows <= MAX_LINES && cols <= MAX_LINES;
}
inline bool line_count_valid(int n) { return n >= 0 && n <= MAX_LINES; }
inline bool entry_count_valid(int n) { return n >= 0 && n <= MAX_ENTRIES; }

// ---- Clue lines and cells ------------------------------------------------

// Reads entry k of a clue line as the model defines it (0 past the line).
inline int clue_entry(const ClueLine& line, int k) {
  return (k >= 0 && k < MAX_ENTRIES) ? static_cast<std::int8_t>(line[k]) : 0;
}

// Raises a clue maximum to `count` entries.
inline void raise_max(std::int16_t& max, int count) {
  if (count > max) max = static_cast<std::int16_t>(count);
}

// A count of rows or columns as a loop bound: within 0..MAX_LINES.
inline int lines_in_use(std::int16_t n) {
  return n < 0 ? 0 : (n > MAX_LINES ? MAX_LINES : n);
}

// The hint as text: up to its zero, never past the field.
inline std::string_view hint_text(const Sheet& p) {
  std::size_t n = 0;
  while (n < HINT_BYTES && p.hint[n] != '\0') ++n;
  return std::string_view(p.hint, n);
}

// Stores one cell of the picture. A filled cell makes the solution known; a
// picture without one gives no answer, as the old picture formats have it.
inline void set_cell(Sheet& p, int row, int col, bool filled) {
  if (row < 0 || row >= MAX_LINES || col < 0 || col >= MAX_LINES) return;
  p.grid[row][col] = filled ? CELL_FILLED : 0;
  if (filled) p.has_solution = 1;
}

inline bool cell_filled(const Sheet& p, int row, int col) {
  return row >= 0 && row < MAX_LINES && col >= 0 && col < MAX_LINES &&
         p.grid[row][col] == CELL_FILLED;
}

// ---- The model's checks on the sheet ---------------------------------------
// What clue_sums_agree and fits_player say of the puzzle the sheet holds,
// without making it.

bool clue_sums_agree(const Sheet& s);
inline bool fits_player(const Sheet& s) {
  return fits_player(s.rows, s.cols, s.row_clue_max, s.col_clue_max);
}

// ---- Between the sheet and the model --------------------------------------

// The puzzle a sheet holds: each list up to its first 0, entries as signed
// bytes, the sizes as they stand (a side below 1 holds nothing).
Puzzle to_puzzle(const Sheet& s);
// The sheet of a puzzle for the player's formats; a side over MAX_LINES or
// a list over MAX_ENTRIES cannot be held.
Status to_sheet(const Puzzle& p, Sheet& s);
