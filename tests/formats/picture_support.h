// The example picture the picture tests share ("Lander", 5 x 5), and the
// grid of a puzzle drawn as text rows for comparing pictures readably.
#pragma once

#include <string>
#include <vector>

#include "formats/sheet.h"
#include "model/puzzle.h"

inline const std::vector<std::string> LANDER = {
    "..X..", ".XXX.", "XXXXX", ".X.X.", ".....",
};

// Fills `p` from rows of "X" (filled) and "." and derives its clues.
inline void draw(Puzzle& p, const std::vector<std::string>& rows) {
  reset_puzzle(p);
  size_puzzle(p, static_cast<int>(rows.size()),
              static_cast<int>(rows.empty() ? 0 : rows[0].size()));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      set_cell(p, static_cast<int>(r), static_cast<int>(c), rows[r][c] == 'X');
  derive_clues(p);
}
inline void draw(Sheet& s, const std::vector<std::string>& rows) {
  Puzzle p;
  draw(p, rows);
  to_sheet(p, s);
}

inline std::vector<std::string> drawn(const Puzzle& p) {
  std::vector<std::string> rows;
  for (int r = 0; r < lines_of(p.rows); ++r) {
    rows.emplace_back();
    for (int c = 0; c < lines_of(p.cols); ++c)
      rows.back() += cell_filled(p, r, c) ? 'X' : '.';
  }
  return rows;
}
inline std::vector<std::string> drawn(const Sheet& s) { return drawn(to_puzzle(s)); }

// A clue line as text, "1 1"; "" for an empty line.
inline std::string clue_text(const ClueLine& line) {
  std::string out;
  for (int k = 0; k < MAX_ENTRIES && line[k] != 0; ++k)
    out += (k ? " " : "") + std::to_string(line[k]);
  return out;
}
