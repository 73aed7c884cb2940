#include <gtest/gtest.h>

#include "driver/driver.h"
#include "messages/report.h"
#include "text/text.h"
#include "test_support.h"
#include "model/model_helpers.h"

TEST(DeriveClues, CountsTheFinalZeroOfLinesEndingBlank) {
  reset_puzzle(puzzle);
  set_picture({"##.#", ".##.", "...."});
  derive_clues(puzzle);
  EXPECT_EQ((Lists{{2, 1}, {2}, {}}), rows_of());
  EXPECT_EQ((Lists{{1}, {2}, {1}, {1}}), cols_of());
  EXPECT_EQ(2, puzzle.row_clue_max);
  EXPECT_EQ(2, puzzle.col_clue_max);  // one run plus a counted 0
  EXPECT_EQ(0, check_clue_sums(puzzle));
}

TEST(DeriveClues, AlternatingHundredCellRows) {
  reset_puzzle(puzzle);
  puzzle.rows = 2;
  puzzle.cols = 100;
  for (int c = 0; c < 100; ++c) {
    puzzle.grid[0][c] = c % 2 == 0 ? CELL_FILLED : 0;  // ends blank
    puzzle.grid[1][c] = c % 2 == 1 ? CELL_FILLED : 0;  // ends filled
  }
  derive_clues(puzzle);
  EXPECT_EQ(51, puzzle.row_clue_max);  // 50 runs and a counted, unstored 0
  EXPECT_EQ(std::vector<int>(50, 1), list_of(puzzle.row_clues[0]));
  EXPECT_EQ(std::vector<int>(50, 1), list_of(puzzle.row_clues[1]));
  EXPECT_EQ(1, puzzle.row_clues[1][49]);
  // A full line ends after its 50th entry, not in the next line.
  EXPECT_EQ(0, check_clue_sums(puzzle));
}

TEST(DeriveClues, NothingForAnEmptyDirection) {
  reset_puzzle(puzzle);
  puzzle.rows = 3;
  derive_clues(puzzle);
  EXPECT_EQ(0, puzzle.row_clue_max);  // zero cells per row: k stays 0
  EXPECT_EQ(0, puzzle.col_clue_max);
  EXPECT_EQ(0, check_clue_sums(puzzle));
}

TEST(CheckClueSums, RowSumMinusColumnSum) {
  reset_puzzle(puzzle);
  puzzle.rows = 2;
  puzzle.cols = 2;
  set_list(puzzle.row_clues[0], {1, 2});
  set_list(puzzle.row_clues[1], {3});
  set_list(puzzle.col_clues[0], {2});
  set_list(puzzle.col_clues[1], {2, 1});
  puzzle.row_clue_max = 2;
  puzzle.col_clue_max = 2;
  EXPECT_EQ(1, check_clue_sums(puzzle));
  puzzle.row_clue_max = 1;  // walks stop after the counted maximum
  EXPECT_EQ(-1, check_clue_sums(puzzle));
}

TEST(CheckClueSums, EntriesAreSignedAndTheSumWraps) {
  reset_puzzle(puzzle);
  puzzle.rows = 100;
  puzzle.row_clue_max = 50;
  for (int r = 0; r < 100; ++r)
    for (int k = 0; k < 50; ++k) puzzle.row_clues[r][k] = 100;
  // 5000 entries of 100 = 500000, which is 41248 mod 65536 = -24288.
  EXPECT_EQ(-24288, check_clue_sums(puzzle));
  reset_puzzle(puzzle);
  puzzle.rows = 1;
  puzzle.row_clue_max = 1;
  puzzle.row_clues[0][0] = 200;  // reads back as -56
  EXPECT_EQ(-56, check_clue_sums(puzzle));
}

TEST(ResetPuzzle, LeavesNothingOfTheLastFile) {
  reset_puzzle(puzzle);
  puzzle.rows = 80;
  puzzle.cols = 80;
  std::memset(puzzle.row_clues, 7, sizeof puzzle.row_clues);
  std::memset(puzzle.grid, 2, sizeof puzzle.grid);
  std::strcpy(puzzle.hint, "x");
  puzzle.has_solution = 1;
  puzzle.rotated = 1;
  reset_puzzle(puzzle);
  EXPECT_EQ(0, puzzle.rows + puzzle.cols + puzzle.row_clue_max + puzzle.col_clue_max +
                   puzzle.has_solution);
  EXPECT_EQ('\0', puzzle.hint[0]);
  EXPECT_EQ(0, puzzle.row_clues[79][49]);
  EXPECT_EQ(0, puzzle.grid[99][99]);
  EXPECT_EQ(1, puzzle.rotated);  // the pipeline owns the rotation mark
}
