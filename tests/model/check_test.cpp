#include "model/check.h"

#include <gtest/gtest.h>

#include "model/model_helpers.h"

TEST(PictureGivesClues, ComparesEveryLineByItsRuns) {
  reset_puzzle(puzzle);
  set_picture({"##.#", ".##.", "...."});
  set_lists(puzzle.row_clues, {{2, 1}, {2}, {}});
  set_lists(puzzle.col_clues, {{1}, {2}, {1}, {1}});
  EXPECT_TRUE(picture_gives_clues(puzzle));

  // The counted 0 that derived lists end with is the end of the list.
  derive_clues(puzzle);
  EXPECT_TRUE(picture_gives_clues(puzzle));

  struct Case {
    const char* what;
    int row;
    std::initializer_list<int> list;
  };
  const Case cases[] = {
      {"a run of another length", 0, {2, 2}},
      {"a run the picture lacks", 0, {2, 1, 1}},
      {"a run the list lacks", 0, {2}},
      {"an empty line with a run", 2, {1}},
      {"runs in another order", 0, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rewrites the counted entries, which undoes the last case. An entry past them stays, so {2,
    // 1, 1} leaves its third entry behind until set_list clears row 0 for the next case.
    derive_clues(puzzle);
    set_list(puzzle.row_clues[c.row], c.list);
    EXPECT_FALSE(picture_gives_clues(puzzle));
  }
}

TEST(PictureGivesClues, FullListsAndColumns) {
  reset_puzzle(puzzle);
  puzzle.rows = 2;
  puzzle.cols = 100;
  for (int c = 1; c < 100; c += 2)
    puzzle.grid[0][c] = CELL_FILLED;  // 50 runs, no 0
  derive_clues(puzzle);
  EXPECT_TRUE(picture_gives_clues(puzzle));
  puzzle.grid[1][1] = CELL_FILLED;  // column 1 now holds 2, its list says 1
  EXPECT_FALSE(picture_gives_clues(puzzle));
}

// A side with no cells left (trimmed, then turned) gives every line of the
// other side no run: a line that asks for one is not given.
TEST(PictureGivesClues, NoCellsGiveNoRun) {
  Puzzle p;
  size_puzzle(p, 2, 0);
  p.has_solution = true;
  EXPECT_TRUE(picture_gives_clues(p));
  p.row_clues[1] = {1, 1};
  EXPECT_FALSE(picture_gives_clues(p));
}
