/*
 * Checks clue derivation, the row-against-column sum check and the reset. The first tests work on
 * the shared `puzzle`, and each resets it before filling it in, since clues and maxima would
 * otherwise carry over from the test before. The later ones draw random sheets and compare the
 * results with a plain reference: a cell-by-cell derivation, an entry-by-entry sum, or the same
 * derivation run on the other puzzle type.
 */
#include <gtest/gtest.h>

#include "driver/driver.h"
#include "driver/report.h"
#include "text/text.h"
#include "test_support.h"
#include "model/model_helpers.h"

TEST(DeriveClues, CountsTheFinalZeroOfLinesEndingBlank) {
  reset_puzzle(puzzle);
  set_picture({"##.#", ".##.", "...."});
  derive_clues(puzzle);
  // Row 1, ".##.", closes its run of 2 at the last blank and then counts an empty run, so its
  // count is 2 while its list reads {2}. The blank row 2 counts 1 and lists nothing.
  EXPECT_EQ((Lists{{2, 1}, {2}, {}}), rows_of());
  EXPECT_EQ((Lists{{1}, {2}, {1}, {1}}), cols_of());
  EXPECT_EQ(2, puzzle.row_clue_max);
  EXPECT_EQ(2, puzzle.col_clue_max);  // one run plus a counted 0
  EXPECT_TRUE(clue_sums_agree(puzzle));
}

TEST(DeriveClues, AlternatingHundredCellRows) {
  reset_puzzle(puzzle);
  puzzle.rows = 2;
  puzzle.cols = 100;
  for (int c = 0; c < 100; ++c) {
    puzzle.grid[0][c] = c % 2 == 0 ? CELL_FILLED : 0;  // ends blank
    puzzle.grid[1][c] = c % 2 == 1 ? CELL_FILLED : 0;  // ends filled
  }
  // Row 0 has filled cells 0, 2, ... 98 and a blank at 99, which gives 50 runs plus the final 0.
  // Row 1 ends on a filled cell and so counts just 50.
  derive_clues(puzzle);
  EXPECT_EQ(51, puzzle.row_clue_max);  // 50 runs and a counted, unstored 0
  EXPECT_EQ(std::vector<int>(50, 1), list_of(puzzle.row_clues[0]));
  EXPECT_EQ(std::vector<int>(50, 1), list_of(puzzle.row_clues[1]));
  EXPECT_EQ(1, puzzle.row_clues[1][49]);
  // A full line ends after its 50th entry, not in the next line.
  EXPECT_TRUE(clue_sums_agree(puzzle));
}

TEST(DeriveClues, NothingForAnEmptyDirection) {
  reset_puzzle(puzzle);
  puzzle.rows = 3;
  derive_clues(puzzle);
  EXPECT_EQ(0, puzzle.row_clue_max);  // zero cells per row: k stays 0
  EXPECT_EQ(0, puzzle.col_clue_max);
  EXPECT_TRUE(clue_sums_agree(puzzle));
}

TEST(ClueSums, EachSideWalkedToItsCountedMaximum) {
  reset_puzzle(puzzle);
  puzzle.rows = 2;
  puzzle.cols = 2;
  set_list(puzzle.row_clues[0], {1, 2});
  set_list(puzzle.row_clues[1], {3});
  set_list(puzzle.col_clues[0], {2});
  set_list(puzzle.col_clues[1], {2, 2});
  puzzle.row_clue_max = 2;
  puzzle.col_clue_max = 2;
  EXPECT_TRUE(clue_sums_agree(puzzle));
  // The rows now give 1 + 3 = 4 while the columns still give 2 + 4 = 6; with both maxima at 2 it
  // was 6 on each side.
  puzzle.row_clue_max = 1;  // walks stop after the counted maximum
  EXPECT_FALSE(clue_sums_agree(puzzle));
}

// Entries read back signed, and the sums are exact: sides that differ by a
// multiple of 65536 do not agree.
TEST(ClueSums, EntriesAreSignedAndTheSumsExact) {
  reset_puzzle(puzzle);
  puzzle.rows = 100;
  puzzle.cols = 100;
  puzzle.row_clue_max = 50;
  puzzle.col_clue_max = 50;
  for (int r = 0; r < 100; ++r)
    for (int k = 0; k < 50; ++k) puzzle.row_clues[r][k] = 100;  // 500000 in all
  // 434464 and 500000 both leave 41248 modulo 65536, so a sum kept in 16 bits would take the sides
  // for equal. The columns get 4344 entries of 100 and a last one of 64, which fills 86 columns
  // and part of the next.
  int left = 500000 - 65536;
  for (int c = 0; c < 100 && left > 0; ++c)
    for (int k = 0; k < 50 && left > 0; ++k) {
      const int v = std::min(left, 100);
      puzzle.col_clues[c][k] = static_cast<std::uint8_t>(v);
      left -= v;
    }
  EXPECT_FALSE(clue_sums_agree(puzzle));
  reset_puzzle(puzzle);
  puzzle.rows = 1;
  puzzle.cols = 1;
  puzzle.row_clue_max = 1;
  puzzle.col_clue_max = 1;
  puzzle.row_clues[0][0] = 200;  // reads back as -56
  puzzle.col_clues[0][0] = 200;
  EXPECT_TRUE(clue_sums_agree(puzzle));
  // The sides are now -56 and 56, which would agree only if the sign were lost.
  puzzle.col_clues[0][0] = 56;
  EXPECT_FALSE(clue_sums_agree(puzzle));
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
  // These are the far corners: the last entry of the last row in use, and a cell well outside the
  // 80 x 80 picture, so the clearing must cover the tables and not just the part in use.
  EXPECT_EQ(0, puzzle.row_clues[79][49]);
  EXPECT_EQ(0, puzzle.grid[99][99]);
  EXPECT_EQ(1, puzzle.rotated);  // the pipeline owns the rotation mark
}

namespace {

// Clues cell by cell, the plain way: what derive_clues must give.
void derive_cell_by_cell(Sheet& p) {
  const int rows = lines_in_use(p.rows);
  const int cols = lines_in_use(p.cols);
  // `k` goes on counting past MAX_ENTRIES although storing stops there, which is how an
  // alternating line of 100 cells reaches a maximum of 51.
  auto line = [](int length, auto filled, std::uint8_t (&out)[MAX_ENTRIES],
                 std::int16_t& max) {
    int run = 0;
    int k = 0;
    auto close = [&] {
      if (k < MAX_ENTRIES) out[k] = static_cast<std::uint8_t>(run);
      ++k;
      run = 0;
    };
    for (int i = 0; i < length; ++i) {
      if (filled(i)) {
        // Only a blank that follows a filled cell closes a run; further blanks add no entry.
        ++run;
      } else if (run > 0) {
        close();
      }
    }
    // The end of the line closes once more whatever came before: the last run if the line ends
    // filled, else a 0. A line ending filled gets no 0 written after its last run, so whatever the
    // table held there stays.
    if (length > 0) close();
    raise_max(max, k);
  };
  for (int r = 0; r < rows && cols > 0; ++r)
    line(cols, [&](int c) { return p.grid[r][c] == CELL_FILLED; }, p.row_clues[r],
         p.row_clue_max);
  for (int c = 0; c < cols && rows > 0; ++c)
    line(rows, [&](int r) { return p.grid[r][c] == CELL_FILLED; }, p.col_clues[c],
         p.col_clue_max);
}

}  // namespace

// Random pictures of every size, cells of any byte, clue tables holding
// leftovers: the run-at-a-time derivation gives what the cells say.
TEST(DeriveClues, AgreesWithCellByCellCountingOnAnyPicture) {
  static Sheet want;
  static Sheet got;
  TestRandom next(7);
  for (int trial = 0; trial < 3000; ++trial) {
    reset_puzzle(want);
    // The first ten trials pin the width to 100 and take heights from 100 down to 91, so the
    // largest sizes are tried whatever the random numbers give.
    want.rows = static_cast<std::int16_t>(trial < 10 ? 100 - trial : next(101));
    want.cols = static_cast<std::int16_t>(trial < 10 ? 100 : next(101));
    // A negative height must be handled as the reference handles it; trial 7 is the first to try
    // one.
    if (trial % 50 == 7) want.rows = -3;
    const std::uint32_t density = 1 + next(9);
    // Unfilled cells get 0, 1, 3, 4, 6, 7, 9 or 10, because only equality with CELL_FILLED makes a
    // cell filled, not being nonzero.
    for (auto& row : want.grid)
      for (auto& cell : row)
        cell = next(10) < density ? CELL_FILLED : static_cast<std::uint8_t>(next(4) * 3 + next(2));
    for (auto& l : want.row_clues) l[next(MAX_ENTRIES)] = 77;
    for (auto& l : want.col_clues) l[next(MAX_ENTRIES)] = 77;
    want.row_clue_max = static_cast<std::int16_t>(next(5));
    want.col_clue_max = static_cast<std::int16_t>(next(5));
    // Copied after the leftovers and the starting maxima are in, so both derivations begin from
    // identical bytes.
    got = want;
    derive_cell_by_cell(want);
    derive_clues(got);
    SCOPED_TRACE(testing::Message() << "trial " << trial << ", " << want.cols << " x "
                                    << want.rows);
    ASSERT_EQ(want.row_clue_max, got.row_clue_max);
    ASSERT_EQ(want.col_clue_max, got.col_clue_max);
    // Whole tables are compared, so a 77 that the reference does not overwrite must survive in
    // `got` too.
    ASSERT_EQ(0, std::memcmp(want.row_clues, got.row_clues, sizeof want.row_clues));
    ASSERT_EQ(0, std::memcmp(want.col_clues, got.col_clues, sizeof want.col_clues));
  }
}

// The sums against entry by entry: entries of any byte (0x80 and up count
// negative), a 0 anywhere, any maximum.
TEST(ClueSums, AgreeExactlyWhenEntryByEntrySumsDo) {
  static Sheet p;
  TestRandom next(5);
  // A maximum of 0 or less sums nothing, and one above MAX_ENTRIES stops at the end of the line.
  // The entries 5, 0, 9 sum to 5, as the 0 ends the walk.
  auto walk = [](const std::uint8_t (&line)[MAX_ENTRIES], int max) {
    int sum = 0;
    for (int k = 0; k < max && k < MAX_ENTRIES && line[k] != 0; ++k)
      sum += static_cast<std::int8_t>(line[k]);
    return sum;
  };
  for (int trial = 0; trial < 2000; ++trial) {
    reset_sheet(p);
    p.rows = static_cast<std::int16_t>(next(102));
    p.cols = static_cast<std::int16_t>(next(102));
    if (p.rows > 100) p.rows = 100;
    if (p.cols > 100) p.cols = 100;
    p.row_clue_max = static_cast<std::int16_t>(static_cast<int>(next(60)) - 3);
    p.col_clue_max = static_cast<std::int16_t>(static_cast<int>(next(60)) - 3);
    for (auto* table : {&p.row_clues, &p.col_clues})
      for (auto& line : *table) {
        const int length = static_cast<int>(next(MAX_ENTRIES + 1));
        for (int k = 0; k < MAX_ENTRIES; ++k)
          line[k] = k < length ? static_cast<std::uint8_t>(next(20) == 0 ? 0 : next(256)) : 0;
      }
    if (trial % 2 == 0) {  // make them agree, so both outcomes are seen
      // Count, maximum and table must all match, or the two walks could cover different entries.
      p.cols = p.rows;
      p.col_clue_max = p.row_clue_max;
      std::memcpy(p.col_clues, p.row_clues, sizeof p.row_clues);
    }
    // Rows are added and columns taken away, so 0 means that the sides agree.
    long long want = 0;
    for (int r = 0; r < lines_in_use(p.rows); ++r) want += walk(p.row_clues[r], p.row_clue_max);
    for (int c = 0; c < lines_in_use(p.cols); ++c) want -= walk(p.col_clues[c], p.col_clue_max);
    ASSERT_EQ(want == 0, clue_sums_agree(to_puzzle(p))) << "trial " << trial;
  }
}

// The model's own derivation, on lists of any length, gives what the
// player's tables derive for every picture they hold.
TEST(DeriveClues, TheModelAgreesWithThePlayersTables) {
  static Sheet s;
  TestRandom next(9);
  for (int trial = 0; trial < 500; ++trial) {
    reset_sheet(s);
    s.rows = static_cast<std::int16_t>(next(101));
    s.cols = static_cast<std::int16_t>(next(101));
    const std::uint32_t density = 1 + next(9);
    for (int r = 0; r < s.rows; ++r)
      for (int c = 0; c < s.cols; ++c)
        s.grid[r][c] = next(10) < density ? CELL_FILLED : 0;
    // Converted before either derivation runs, so `p` holds the picture without clues and has to
    // work them out itself.
    Puzzle p = to_puzzle(s);
    derive_clues(s);
    derive_clues(p);
    SCOPED_TRACE(trial);
    const Puzzle want = to_puzzle(s);
    ASSERT_EQ(want.row_clues, p.row_clues);
    ASSERT_EQ(want.col_clues, p.col_clues);
    ASSERT_EQ(want.row_clue_max, p.row_clue_max);
    ASSERT_EQ(want.col_clue_max, p.col_clue_max);
  }
}
