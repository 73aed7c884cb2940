/*
 * Checks the steps that reshape a puzzle in place, trimming blank margins and turning it
 * counter-clockwise, and the test of whether it fits the player. Most cases work on the one shared
 * puzzle, so each starts with reset_puzzle, then sets a picture, lists or sizes, runs the step and
 * reads the result back. The colour case builds a puzzle of its own.
 */
#include <gtest/gtest.h>

#include "driver/driver.h"
#include "driver/report.h"
#include "text/text.h"
#include "test_support.h"
#include "model/model_helpers.h"

TEST(TrimBlankLines, CutsAllFourMarginsAndMovesTheGrid) {
  reset_puzzle(puzzle);
  // Rows 0 and 3 and column 0 are blank, so 4 x 3 shrinks to 2 x 2 and the cell at row 1, column 1
  // moves to the corner.
  set_picture({"...", ".#.", ".##", "..."});
  derive_clues(puzzle);
  trim_blank_lines(puzzle);
  EXPECT_EQ(2, puzzle.rows);
  EXPECT_EQ(2, puzzle.cols);
  EXPECT_EQ((Lists{{1}, {2}}), rows_of());
  EXPECT_EQ((Lists{{2}, {1}}), cols_of());
  EXPECT_EQ(CELL_FILLED, puzzle.grid[0][0]);
  EXPECT_NE(CELL_FILLED, puzzle.grid[0][1]);
  EXPECT_EQ(CELL_FILLED, puzzle.grid[1][1]);
  trim_blank_lines(puzzle);  // a second trim finds nothing
  EXPECT_EQ(2, puzzle.rows);
}

TEST(TrimBlankLines, MovedLineKeepsNoEntryOfTheOldList) {
  reset_puzzle(puzzle);
  puzzle.rows = 1;
  puzzle.cols = 3;
  // Column 0 has no clue and is cut, so {2} moves into the place that held {1, 1, 1}. The two old
  // entries behind it must be cleared to 0, or the list would read 2 1 1.
  set_list(puzzle.col_clues[1], {1, 1, 1});
  set_list(puzzle.col_clues[2], {2});
  trim_blank_lines(puzzle);
  EXPECT_EQ(2, puzzle.cols);
  EXPECT_EQ((Lists{{1, 1, 1}, {2}}), cols_of());
  EXPECT_EQ(0, puzzle.col_clues[1][1]);
  EXPECT_EQ(0, puzzle.col_clues[1][2]);
}

TEST(TrimBlankLines, EmptyPuzzleTrimsToNothing) {
  reset_puzzle(puzzle);
  puzzle.rows = 5;
  puzzle.cols = 4;
  trim_blank_lines(puzzle);
  EXPECT_EQ(0, puzzle.rows);
  EXPECT_EQ(0, puzzle.cols);
}

TEST(RotateCcw, TurnsCluesGridAndMaxima) {
  reset_puzzle(puzzle);
  // The last column becomes the top row, so the new cell (r, c) is the old (c, 3 - r). Columns
  // keep their order as they become rows, while a row is reversed as it becomes a column: {2, 1}
  // turns into {1, 2}. The two maxima change places.
  set_picture({"##.#", "..##"});
  set_list(puzzle.row_clues[0], {2, 1});
  set_list(puzzle.row_clues[1], {2});
  set_list(puzzle.col_clues[0], {1});
  set_list(puzzle.col_clues[1], {1});
  set_list(puzzle.col_clues[2], {1});
  set_list(puzzle.col_clues[3], {2});
  puzzle.row_clue_max = 2;
  puzzle.col_clue_max = 1;
  rotate_ccw(puzzle);
  EXPECT_EQ(4, puzzle.rows);
  EXPECT_EQ(2, puzzle.cols);
  EXPECT_EQ((Lists{{2}, {1}, {1}, {1}}), rows_of());
  EXPECT_EQ((Lists{{1, 2}, {2}}), cols_of());
  EXPECT_EQ(1, puzzle.row_clue_max);
  EXPECT_EQ(2, puzzle.col_clue_max);
  // The grid turns with the clues.
  const char* want[] = {"##", ".#", "#.", "#."};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 2; ++c)
      EXPECT_EQ(want[r][c] == '#', puzzle.grid[r][c] == CELL_FILLED) << r << "," << c;
}

TEST(RotateCcw, FourTurnsGiveTheOriginalBack) {
  reset_puzzle(puzzle);
  set_picture({"#..#.", "###..", "....#"});
  derive_clues(puzzle);
  Lists rows = rows_of(), cols = cols_of();
  std::uint8_t grid[MAX_LINES][MAX_LINES];
  std::memcpy(grid, puzzle.grid, sizeof grid);
  // The size goes from 3 x 5 to 5 x 3 and back, twice, and each list is reversed twice on the way.
  for (int i = 0; i < 4; ++i) rotate_ccw(puzzle);
  EXPECT_EQ(rows, rows_of());
  EXPECT_EQ(cols, cols_of());
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c) EXPECT_EQ(grid[r][c], puzzle.grid[r][c]) << r << "," << c;
}

TEST(FitsPlayer, Limits) {
  struct Case { int rows, cols, row_max, col_max, want; };
  // With 32 x 40, raising the longest column list from 1 to 2 tips the result. 33 rows fail even
  // with no column clues, 41 columns fail with lists of 1, and 20 x 35 fails through its long
  // lists although both sides are smaller than in the first case.
  constexpr Case cases[] = {
      {32, 40, 3, 1, 1}, {32, 40, 3, 2, 0}, {33, 40, 3, 0, 0},
      {20, 35, 10, 5, 0}, {20, 41, 1, 1, 0}, {0, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << "x" << c.cols);
    reset_puzzle(puzzle);
    puzzle.rows = static_cast<std::int16_t>(c.rows);
    puzzle.cols = static_cast<std::int16_t>(c.cols);
    puzzle.row_clue_max = static_cast<std::int16_t>(c.row_max);
    puzzle.col_clue_max = static_cast<std::int16_t>(c.col_max);
    EXPECT_EQ(c.want, fits_player(puzzle));
  }
}

// A colour puzzle turns with its colours; a cut cell's cut turns too.
TEST(RotateCcw, ColourCellsAndCutsTurn) {
  Puzzle p;
  size_puzzle(p, 1, 2);
  Colour bg, ink, cut;
  cut.name = "white/black";
  // The name and rgb begin with the upper left part, white here. One turn takes white to the lower
  // left, so the cut becomes a backslash and the name keeps its order; the second takes it to the
  // lower right, so black comes first and rgb changes with it.
  cut.split = '/';
  cut.rgb = {255, 255, 255};
  p.palette = {bg, ink, cut};
  set_colour_cell(p, 0, 0, 1);
  set_colour_cell(p, 0, 1, 2);
  derive_clues(p);
  rotate_ccw(p);
  ASSERT_EQ(2, p.rows);
  EXPECT_EQ(2, cell_colour(p, 0, 0));  // the right cell is now on top
  EXPECT_EQ(1, cell_colour(p, 1, 0));
  EXPECT_EQ((std::vector<std::vector<std::uint8_t>>{{2, 1}}), p.col_colours);
  EXPECT_EQ('\\', p.palette[2].split);
  EXPECT_EQ("white\\black", p.palette[2].name);
  rotate_ccw(p);
  EXPECT_EQ('/', p.palette[2].split);
  EXPECT_EQ((Rgb{0, 0, 0}), p.palette[2].rgb);  // black now upper left
  EXPECT_EQ("black/white", p.palette[2].name);
  EXPECT_EQ((std::vector<std::vector<std::uint8_t>>{{2, 1}}), p.row_colours);
}
