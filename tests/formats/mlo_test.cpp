#include <gtest/gtest.h>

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
  return read_as("MEM.MLO", bytes, read_mlo, BytesAs::TEXT);
}

// A fixture under tests/fixtures, read as the driver reads the file.
int read_fixture_file(const std::string& relative) {
  return into_puzzle(read_fixture(read_mlo, fixture(relative), BytesAs::TEXT));
}

TEST(ReadMlo, ReadsPictureAndDerivesClues) {
  ConsoleCapture cap;
  ASSERT_EQ(0, read_fixture_file("mlo/minimal.mlo"));
  EXPECT_EQ(4, puzzle.cols);
  EXPECT_EQ(3, puzzle.rows);
  EXPECT_EQ("XX..|.XXX|X..X", picture());
  EXPECT_EQ(1, puzzle.has_solution);
  EXPECT_EQ("2/3/1 1", lists(puzzle.row_clues, 3));
  EXPECT_EQ("1 1/2/1/2", lists(puzzle.col_clues, 4));
  EXPECT_STREQ("", puzzle.hint);
  EXPECT_EQ("", cap.out());
}

TEST(ReadMlo, SizeLineSkipsBlanksAndIgnoresTrailingText) {
  ConsoleCapture cap;
  ASSERT_EQ(0, read_bytes("  12 wide\n\t1 high\n101010101011\n"));
  EXPECT_EQ(12, puzzle.cols);
  EXPECT_EQ(1, puzzle.rows);
  EXPECT_EQ("X.X.X.X.X.XX", picture());
}

TEST(ReadMlo, RefusesBadOrOversizedSizeLines) {
  constexpr std::string_view cases[] = {
      "",               // no width
      "x4\n3\n",        // width is a word
      "4\n",            // no height
      "4\nhigh\n",      // height is a word
      "101\n1\n",       // wider than the model
      "1\n101\n",       // taller than the model
  };
  for (std::string_view text : cases) {
    SCOPED_TRACE(text);
    ConsoleCapture cap;
    EXPECT_EQ(1, read_bytes(text));
    EXPECT_EQ(CONTENT_WRONG, cap.out());
  }
}

TEST(ReadMlo, CellRules) {
  struct Case {
    std::string_view text;
    std::string_view want;
    int has_solution;
  };
  constexpr Case cases[] = {
      // "2" fills a square but proves no solution.
      {"3\n1\n202\n", "X.X", 0},
      // Any other byte is blank, and a short or missing line is blank.
      {"4\n3\n1a1\n1*#1\n", "X.X.|X..X|....", 1},
      {"3\n2\n000\n000\n", "...|...", 0},
      // Windows line ends read like bare line feeds.
      {"2\r\n2\r\n10\r\n01\r\n", "X.|.X", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(0, read_bytes(c.text));
    EXPECT_EQ(c.want, picture());
    EXPECT_EQ(c.has_solution, puzzle.has_solution);
  }
}

TEST(ReadMlo, DerivesCluesFromTwosAndEmptyPictures) {
  ASSERT_EQ(0, read_bytes("3\n1\n202\n"));
  EXPECT_EQ("1 1", lists(puzzle.row_clues, 1));
  EXPECT_EQ("1//1", lists(puzzle.col_clues, 3));

  ASSERT_EQ(0, read_bytes("3\n2\n000\n000\n"));
  EXPECT_EQ("/", lists(puzzle.row_clues, 2));
  EXPECT_EQ("//", lists(puzzle.col_clues, 3));
}

TEST(ReadMlo, NegativeSizeStoresNothing) {
  ASSERT_EQ(0, read_bytes("-3\n2\n111\n111\n"));
  EXPECT_EQ(-3, puzzle.cols);
  EXPECT_EQ(2, puzzle.rows);
  EXPECT_EQ(0, puzzle.has_solution);
  EXPECT_EQ(0, puzzle.grid[0][0]);
  EXPECT_EQ(0, puzzle.row_clues[0][0]);
  EXPECT_EQ(0, puzzle.row_clue_max);
  EXPECT_EQ(0, puzzle.col_clue_max);
}

// Rows 99 and 100 cells wide, and rows longer than the width, are taken
// whole: no row's tail or line end spills into the next row.
TEST(ReadMlo, ReadsLinesAsWideAsTheModelWhole) {
  for (const WideLines& c : WIDE_LINES) {
    SCOPED_TRACE(c.width);
    constexpr int kRows = 4;
    std::string text =
        std::to_string(c.width) + "\n" + std::to_string(kRows) + "\n";
    for (int r = 0; r < kRows; ++r)
      text += wide_row(c.line_length, c.width, r, '0', '1') + "\r\n";
    ASSERT_EQ(0, read_bytes(text));
    ASSERT_TRUE(holds_wide_rows(kRows, c.width));
  }
}

}  // namespace
