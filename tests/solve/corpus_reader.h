// A small reader of the corpus's .non and .nin puzzles for the solver's
// tests and benchmark: clues, sizes and the goal picture, nothing else.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/puzzle.h"

namespace corpus_reader {

// Splits a clue line at commas and spaces; false for any other byte.
inline bool parse_clue(const std::string& text, ClueList& line) {
  line.clear();
  int value = -1;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const char ch = i < text.size() ? text[i] : ',';
    if (ch >= '0' && ch <= '9') {
      value = (value < 0 ? 0 : value * 10) + (ch - '0');
      if (value > 255) return false;
    } else if (ch == ',' || ch == ' ' || ch == '\r') {
      if (value > 0) line.push_back(value);
      value = -1;
    } else {
      return false;
    }
  }
  return true;
}

inline bool read_lines(std::istream& in, std::vector<ClueList>& lines,
                       int count) {
  std::string text;
  lines.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    if (!std::getline(in, text) || !parse_clue(text, lines[i])) return false;
  return true;
}

inline bool fits(int rows, int cols) {
  return rows >= 1 && rows <= MAX_SIDE && cols >= 1 && cols <= MAX_SIDE;
}

// "W H", then H row lines and W column lines of numbers.
inline bool read_nin(std::istream& in, Puzzle& p) {
  int cols = 0, rows = 0;
  std::string text;
  if (!std::getline(in, text) || !(std::istringstream(text) >> cols >> rows))
    return false;
  if (!fits(rows, cols)) return false;
  size_puzzle(p, rows, cols);
  return read_lines(in, p.row_clues, rows) && read_lines(in, p.col_clues, cols);
}

// Keys one a line; "rows" and "columns" start their clue lines.
inline bool read_non(std::istream& in, Puzzle& p) {
  std::string text;
  int rows = 0, cols = 0;
  bool got_rows = false, got_cols = false;
  while (std::getline(in, text)) {
    std::istringstream words(text);
    std::string key;
    words >> key;
    if (key == "width") words >> cols;
    if (key == "height") words >> rows;
    if ((key == "rows" || key == "columns" || key == "goal") &&
        !fits(rows, cols))
      return false;
    if (p.rows != rows || p.cols != cols) size_puzzle(p, rows, cols);
    if (key == "rows") got_rows = read_lines(in, p.row_clues, rows);
    if (key == "columns") got_cols = read_lines(in, p.col_clues, cols);
    if (key == "goal") {
      const std::size_t open = text.find('"');
      const std::string goal =
          open == std::string::npos ? "" : text.substr(open + 1);
      if (goal.size() < static_cast<std::size_t>(rows * cols)) return false;
      for (int i = 0; i < rows * cols; ++i)
        set_cell(p, i / cols, i % cols, goal[i] != '0');
    }
  }
  return got_rows && got_cols;
}

// Reads `path` by its extension into `p` (reset first).
inline bool read_puzzle(const std::string& path, Puzzle& p) {
  reset_puzzle(p);
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".nin") == 0)
    return read_nin(in, p);
  return read_non(in, p);
}

}  // namespace corpus_reader
