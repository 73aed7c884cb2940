// The puzzle model: one nonogram of any size with its clue lists, the
// solution picture when it is known, and the texts that travel with it. A
// colour puzzle adds its palette beside the black-and-white fields. The
// operations take the puzzle they work on; nothing here is global. What the old
// formats could not hold is their own readers' and writers' rule, not the
// model's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::uint8_t CELL_FILLED = 2;  // every other value is blank

// The largest side today's formats read and write.
inline constexpr int MAX_SIDE = 1000;

// A line's runs, in order. A list read from one of the player's formats
// keeps what its table stored: entries read back as signed bytes (so one
// may be negative), and a 0 that ends the list, behind which the entries
// stored are read by those formats' own writers alone.
using ClueList = std::vector<int>;

// How many entries of `line` are its runs: those before its first 0.
inline std::size_t runs_in(const ClueList& line) {
  std::size_t n = 0;
  while (n < line.size() && line[n] != 0) ++n;
  return n;
}

// What the interchange formats carry, UTF-8; empty when the file has none.
struct PuzzleTexts {
  std::string title;
  std::string author;
  std::string copyright;
  std::string licence;
  std::string source;  // catalogue number or collection
  std::string description;
};

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// One colour of a colour puzzle. A cell cut along a diagonal is one colour
// of its own: `split` is '/' or '\\', `rgb` the triangle left of the cut
// and `second` the one right of it.
struct Colour {
  std::string name;  // as the file gave it ("black", "black/orange")
  Rgb rgb;
  char split = 0;
  Rgb second;
  char symbol = 0;  // the character the file wrote it with, 0 = none
};

// Colour 0 is the background; past this the cells' sets no longer fit a
// machine word.
inline constexpr int MAX_COLOURS = 32;

struct Puzzle : PuzzleTexts {
  std::string hint;  // Shift_JIS, empty = no hint
  // As the file gave them; a puzzle with no row or no column (or a size a
  // reader left negative) holds no cell.
  int rows = 0;
  int cols = 0;
  std::vector<ClueList> row_clues;  // `rows` of them (none for a size below 1)
  std::vector<ClueList> col_clues;  // `cols` of them
  // The most entries counted for one row (column): a derived line whose
  // last cell is blank counts one more, as the player's files count it.
  int row_clue_max = 0;
  int col_clue_max = 0;
  std::vector<std::uint8_t> grid;  // rows x cols, row-major: the solution
  bool rotated = false;       // turned by the fit step: written "rotate=1"
  bool has_solution = false;  // grid holds the picture
  // Colour puzzles only (all empty for black and white, whose fields above
  // keep their meaning): the palette, each clue entry's colour beside the
  // entry, and each cell's colour beside `grid` (which holds CELL_FILLED
  // where the colour is not the background).
  std::vector<Colour> palette;
  std::vector<std::vector<std::uint8_t>> row_colours;
  std::vector<std::vector<std::uint8_t>> col_colours;
  std::vector<std::uint8_t> colours;
};

// Empties every field but `rotated`, which the pipeline sets itself.
void reset_puzzle(Puzzle& p);
// Gives the puzzle `rows` x `cols` empty lines and blank cells (no lines
// for a side below 1), keeping the texts and the maxima.
void size_puzzle(Puzzle& p, int rows, int cols);

// A side as a count of lines: a negative size holds none.
inline int lines_of(int side) { return side < 0 ? 0 : side; }

inline bool holds_cell(const Puzzle& p, int row, int col) {
  return row >= 0 && row < p.rows && col >= 0 && col < p.cols;
}
inline bool cell_filled(const Puzzle& p, int row, int col) {
  return holds_cell(p, row, col) &&
         p.grid[static_cast<std::size_t>(row) * p.cols + col] == CELL_FILLED;
}
// Stores one cell of the picture; a filled cell makes the solution known.
inline void set_cell(Puzzle& p, int row, int col, bool filled) {
  if (!holds_cell(p, row, col)) return;
  p.grid[static_cast<std::size_t>(row) * p.cols + col] = filled ? CELL_FILLED : 0;
  if (filled) p.has_solution = true;
}

inline bool is_colour(const Puzzle& p) { return !p.palette.empty(); }
// The colour of a cell: its palette index, or 1 / 0 for black and white.
inline int cell_colour(const Puzzle& p, int row, int col) {
  if (!holds_cell(p, row, col)) return 0;
  const std::size_t at = static_cast<std::size_t>(row) * p.cols + col;
  if (p.colours.size() == p.grid.size()) return p.colours[at];
  return p.grid[at] == CELL_FILLED ? 1 : 0;
}
// The colour of entry k of a clue line (1 for black and white).
inline int clue_colour(const std::vector<std::vector<std::uint8_t>>& colours,
                       std::size_t line, std::size_t k) {
  if (line >= colours.size() || k >= colours[line].size()) return 1;
  return colours[line][k];
}
// Stores one cell of a colour picture, `grid` with it.
void set_colour_cell(Puzzle& p, int row, int col, int colour);

// Both clue lists from the grid; the maxima are raised to what is counted.
// A colour puzzle's runs are those of one colour, their colours beside.
void derive_clues(Puzzle& p);
// Whether the row clues and the column clues add up to the same number of
// cells (each list walked to at most its side's maximum).
bool clue_sums_agree(const Puzzle& p);

// Cuts the blank clue lines at the four margins, the grid with them.
void trim_blank_lines(Puzzle& p);
// A quarter turn counter-clockwise, clues and grid together.
void rotate_ccw(Puzzle& p);
// Within the player's screen: 32 rows, 40 columns, and the clue margins.
bool fits_player(const Puzzle& p);
// The same on the sizes and clue maxima alone.
bool fits_player(int rows, int cols, int row_clue_max, int col_clue_max);
