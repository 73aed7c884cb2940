#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "driver/driver.h"
#include "driver/report.h"
#include "text/text.h"
#include "model/model_helpers.h"
#include "formats/reader_support.h"
#include "test_support.h"

namespace {

int read_bytes(std::string_view bytes) {
  return read_as("MEM.PLG", bytes, read_plg, BytesAs::TEXT);
}

// A fixture under tests/fixtures, read as the driver reads the file.
int read_fixture_file(const std::string& relative) {
  return into_puzzle(read_fixture(read_plg, fixture(relative), BytesAs::TEXT));
}

// The worked example's clue blocks after a size line of 3 rows, 4 columns.
constexpr std::string_view kClueBlocks =
    "columns\n1 1\n2\n1\n2\nrows\n2\n3\n1 1\n";

TEST(ReadPlg, ReadsCluesAndPicture) {
  ConsoleCapture cap;
  ASSERT_EQ(0, read_fixture_file("plg/minimal.plg"));
  EXPECT_EQ(3, puzzle.rows);
  EXPECT_EQ(4, puzzle.cols);
  EXPECT_EQ("1 1/2/1/2", lists(puzzle.col_clues, 4));
  EXPECT_EQ("2/3/1 1", lists(puzzle.row_clues, 3));
  EXPECT_EQ(2, puzzle.col_clue_max);
  EXPECT_EQ(2, puzzle.row_clue_max);
  EXPECT_EQ("XX..|.XXX|X..X", picture());
  EXPECT_EQ(1, puzzle.has_solution);
  EXPECT_STREQ("", puzzle.hint);
  EXPECT_EQ("", cap.out());
}

TEST(ReadPlg, AcceptsLooselySpacedSizeLines) {
  const std::string cases[] = {
      sjis("(3行,4列)\n"),
      sjis("( 3 行 , 4 列 )\n"),
      sjis("  (3 行, 4 列)\n"),
      sjis("(3 行, 4\n"),  // the closing part is not needed
  };
  for (const std::string& line : cases) {
    SCOPED_TRACE(line);
    ConsoleCapture cap;
    ASSERT_EQ(0, read_bytes(line + std::string(kClueBlocks)));
    EXPECT_EQ(3, puzzle.rows);
    EXPECT_EQ(4, puzzle.cols);
    // The row clues come out right only if exactly 4 column lines were consumed before them, so
    // this also catches swapped numbers.
    EXPECT_EQ("2/3/1 1", lists(puzzle.row_clues, 3));
    EXPECT_EQ("", cap.out());
  }
}

TEST(ReadPlg, RefusesOtherOrOversizedSizeLines) {
  // The empty case leaves "columns" as the first line, which is no size line either. The last two
  // are one past the limit of 100, each in one direction.
  const std::string cases[] = {
      sjis("（３ 行, ４ 列）\n"),  // full-width parentheses and digits
      sjis("(3 列, 4 行)\n"),      // columns named first
      sjis("3 行, 4 列\n"),        // no "("
      sjis("(3 行)\n"),            // one number
      "",
      sjis("(101 行, 4 列)\n"),
      sjis("(3 行, 101 列)\n"),
  };
  for (const std::string& line : cases) {
    SCOPED_TRACE(line);
    ConsoleCapture cap;
    EXPECT_EQ(1, read_bytes(line + std::string(kClueBlocks)));
    EXPECT_EQ(CONTENT_WRONG, cap.out());
  }
}

// Every clue line counts and is stored token by token, a non-number or a
// trailing delimiter giving a counted 0 entry.
TEST(ReadPlg, StoresEveryTokenOfEveryClueLine) {
  // 60 tokens against room for 50: the first 50 are stored, the rest dropped, and the maximum
  // stops at 50.
  std::string sixty;
  for (int i = 0; i < 60; ++i) sixty += "1 ";
  ASSERT_EQ(0, read_bytes(sjis("(1 行, 3 列)\n") + "\n1 1 \nx,2\n\n\n" +
                          sixty + "\n"));
  // "1 1 " splits into "1", "1" and an empty token, hence the maximum of 3 below. The raw bytes
  // are compared because a 0 may stand before a real count, as in "x,2".
  const std::uint8_t trailing[] = {1, 1, 0};
  const std::uint8_t word[] = {0, 2, 0};
  EXPECT_EQ(0, std::memcmp(trailing, puzzle.col_clues[0], 3));
  EXPECT_EQ(0, std::memcmp(word, puzzle.col_clues[1], 3));
  EXPECT_EQ(0, puzzle.col_clues[2][0]);
  EXPECT_EQ(3, puzzle.col_clue_max);
  for (int k = 0; k < MAX_ENTRIES; ++k) EXPECT_EQ(1, puzzle.row_clues[0][k]);
  EXPECT_EQ(50, puzzle.row_clue_max);
}

TEST(ReadPlg, OnlyAsterisksFill) {
  // The square takes two bytes in Shift_JIS, so the first picture line has 5 bytes for 5 columns
  // and its last asterisk fills column 4. Cells are counted in bytes, not characters.
  ASSERT_EQ(0, read_bytes(sjis("(2 行, 5 列)\n-\n1\n1\n\n\n1 1\n-\n1 1\n1 1\n-\n") +
                          sjis("*#■*\n") + "1*..*\n"));
  EXPECT_EQ("X...X|.X..X", picture());
  EXPECT_EQ(1, puzzle.has_solution);
}

TEST(ReadPlg, FileEndingBeforePictureGivesBlankPicture) {
  ASSERT_EQ(0, read_bytes(sjis("(3 行, 4 列)\n") + std::string(kClueBlocks)));
  EXPECT_EQ("....|....|....", picture());
  // A missing picture is no error; it only leaves the solution unknown.
  EXPECT_EQ(0, puzzle.has_solution);
  EXPECT_EQ("1 1/2/1/2", lists(puzzle.col_clues, 4));
}

TEST(ReadPlg, NegativeRowsReadNoRowLines) {
  // The negative count is kept as read and gives no row lines, so the "3" after the second heading
  // is not stored.
  ASSERT_EQ(0, read_bytes(sjis("(-2 行, 2 列)\n") + "-\n1\n2\n-\n3\n"));
  EXPECT_EQ(-2, puzzle.rows);
  EXPECT_EQ("1/2", lists(puzzle.col_clues, 2));
  EXPECT_EQ(0, puzzle.row_clues[0][0]);
  EXPECT_EQ(0, puzzle.row_clue_max);
}

// Rows 99 and 100 cells wide, and rows longer than the width, are taken
// whole: no row's tail or line end spills into the next row.
TEST(ReadPlg, ReadsLinesAsWideAsTheModelWhole) {
  for (const WideLines& c : WIDE_LINES) {
    SCOPED_TRACE(c.width);
    constexpr int kRows = 4;
    std::string text = sjis("(4 行, ") + std::to_string(c.width) +
                       sjis(" 列)\n") + "-\n";
    // The counts need not match the picture; what matters is one line per column, so that the next
    // heading is found in its place.
    for (int col = 0; col < c.width; ++col) text += "1\n";
    text += "-\n";
    for (int r = 0; r < kRows; ++r) text += "1 1\n";
    text += "-\n";
    for (int r = 0; r < kRows; ++r)
      text += wide_row(c.line_length, c.width, r, '.', '*') + "\r\n";
    ASSERT_EQ(0, read_bytes(text));
    ASSERT_TRUE(holds_wide_rows(kRows, c.width));
  }
}

}  // namespace
