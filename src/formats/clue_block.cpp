// Reading the blocks of clue lists and of picture lines that several formats
// share.

#include "formats/clue_block.h"

#include <span>

namespace {

constexpr int LINE_LIMIT = 200;

}  // namespace

void read_clue_block(Cursor& in, std::uint8_t (*lines)[MAX_ENTRIES], int count,
                     std::int16_t& max, std::string_view delims) {
  for (int i = 0; i < count && i < MAX_LINES; ++i) {
    char line[LINE_LIMIT];
    in.get_line_scratch(line);
    raise_max(max, parse_clue_line(line, delims, lines[i]));
  }
}

bool read_digit_block(Cursor& in, std::uint8_t (*lines)[MAX_ENTRIES], int count,
                      std::int16_t& max) {
  char line[LINE_LIMIT];
  for (int i = 0; i < count && i < MAX_LINES; ++i) {
    int stored = 0;
    do {  // a line without digits stores nothing and is passed over
      if (!in.get_line_scratch(line)) return false;
      stored = parse_digit_runs(line, lines[i]);
    } while (stored == 0);
    raise_max(max, stored);
  }
  return true;
}

void read_digit_clues(Cursor& in, Sheet& p) {
  if (read_digit_block(in, p.row_clues, p.rows, p.row_clue_max))
    read_digit_block(in, p.col_clues, p.cols, p.col_clue_max);
}

// Without a branch in the cell loop, it goes many cells at a time; the
// size check before the block keeps rows and columns within the grid.
void read_picture_block(Cursor& in, Sheet& p, char mark) {
  const int rows = p.rows;  // locals: the stores below could change a field
  const int cols = p.cols;
  unsigned any = 0;  // no bool: the vectorizer takes no bool reduction
  for (int r = 0; r < rows; ++r) {
    char line[MAX_LINES];
    in.get_whole_line(line);
    for (int c = 0; c < cols; ++c) {
      p.grid[r][c] = line[c] == mark ? CELL_FILLED : 0;
      any |= unsigned{line[c] == mark};
    }
  }
  if (any) p.has_solution = 1;
}
