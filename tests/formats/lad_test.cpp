/*
 * Reads LAD files from fixtures and from short texts built in memory, then checks what arrived in
 * the global `puzzle`. The texts follow the order the reader expects: signature, title, two
 * further lines, row count, column count, one clue line per row and then per column, and last the
 * picture. Files may end early after the title and still be accepted, so many cases stop as soon
 * as they have made their point. Refusals return 1 and print CONTENT_WRONG, which a ConsoleCapture
 * catches.
 */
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
  return read_as("MEM.LAD", bytes, read_lad, BytesAs::TEXT);
}

// A fixture under tests/fixtures, read as the driver reads the file.
int read_fixture_file(const std::string& relative) {
  return into_puzzle(read_fixture(read_lad, fixture(relative), BytesAs::TEXT));
}

// The worked example up to its picture: 3 rows, 4 columns.
constexpr std::string_view kHeadAndClues =
    "LOGART\nSample\nc\nc\n3\n4\n2\n3\n1 1\n1 1\n2\n1\n2\n";

TEST(ReadLad, ReadsHintCluesAndPicture) {
  ConsoleCapture cap;
  ASSERT_EQ(0, read_fixture_file("lad/minimal.lad"));
  EXPECT_STREQ("Sample\n", puzzle.hint);
  EXPECT_EQ(3, puzzle.rows);
  EXPECT_EQ(4, puzzle.cols);
  EXPECT_EQ("2/3/1 1", lists(puzzle.row_clues, 3));
  EXPECT_EQ("1 1/2/1/2", lists(puzzle.col_clues, 4));
  EXPECT_EQ(2, puzzle.row_clue_max);
  EXPECT_EQ(2, puzzle.col_clue_max);
  // Picture and clues agree: the first column reads X, blank, X from the top, which is its clue 1
  // 1.
  EXPECT_EQ("XX..|.XXX|X..X", picture());
  EXPECT_EQ(1, puzzle.has_solution);
  EXPECT_EQ("", cap.out());
}

// The match is case-sensitive and allows no blank before it, but any text may follow. In the empty
// case "Title" becomes the first line and is refused.
TEST(ReadLad, SignatureMustOpenTheFirstLine) {
  struct Case {
    std::string_view first_line;
    int want;
  };
  constexpr Case cases[] = {
      {"LOGART\n", 0},         {"LOGART Ver 2.0 by someone\n", 0},
      {"LOGAR\n", 1},          {"logart\n", 1},
      {" LOGART\n", 1},        {"\tLOGART\n", 1},
      {"", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_line);
    ConsoleCapture cap;
    EXPECT_EQ(c.want, read_bytes(std::string(c.first_line) + "Title\n"));
    EXPECT_EQ(c.want ? CONTENT_WRONG : "", cap.out());
  }
}

TEST(ReadLad, KeepsTheTitleLineAsRead) {
  ASSERT_EQ(0, read_bytes("LOGART\n\n"));
  EXPECT_STREQ("\n", puzzle.hint);  // a hint, trimmed to empty later
  ASSERT_EQ(0, read_bytes("LOGART\n"));
  EXPECT_STREQ("", puzzle.hint);  // no hint: the user is asked
  ASSERT_EQ(0, read_bytes("LOGART\n  Cup ; old\n"));
  EXPECT_STREQ("  Cup ; old\n", puzzle.hint);
}

TEST(ReadLad, SizeLinesTakeLeadingNumbers) {
  // " 12 rows" gives 12; a word gives 0 rows, so the next lines are the
  // column clues and no picture follows.
  ASSERT_EQ(0, read_bytes("LOGART\nt\n\n\n \t12 rows\n0\n"));
  EXPECT_EQ(12, puzzle.rows);
  ASSERT_EQ(0, read_bytes("LOGART\nt\n\n\nrows\n2\n1\n3\n111\n"));
  EXPECT_EQ(0, puzzle.rows);
  EXPECT_EQ(2, puzzle.cols);
  EXPECT_EQ("1/3", lists(puzzle.col_clues, 2));
  EXPECT_EQ(0, puzzle.has_solution);
}

TEST(ReadLad, RefusesSizesBeyondTheModel) {
  constexpr std::string_view cases[] = {
      "LOGART\nt\n\n\n101\n4\n",
      "LOGART\nt\n\n\n3\n101\n",
  };
  // Each text breaks one limit only, 101 rows or 101 columns, so both checks are exercised
  // separately.
  for (std::string_view text : cases) {
    SCOPED_TRACE(text);
    ConsoleCapture cap;
    EXPECT_EQ(1, read_bytes(text));
    EXPECT_EQ(CONTENT_WRONG, cap.out());
  }
}

// The sizes are stored as given, and the two lines after them must not end up as clues.
TEST(ReadLad, NegativeSizesReadNoLines) {
  ASSERT_EQ(0, read_bytes("LOGART\nt\n\n\n-1\n-7\n1\n1\n"));
  EXPECT_EQ(-1, puzzle.rows);
  EXPECT_EQ(-7, puzzle.cols);
  EXPECT_EQ(0, puzzle.row_clues[0][0]);
  EXPECT_EQ(0, puzzle.col_clues[0][0]);
  EXPECT_EQ(0, puzzle.has_solution);
}

TEST(ReadLad, TrailingDelimiterStoresCountedZero) {
  ASSERT_EQ(0, read_bytes("LOGART\nt\n\n\n1\n1\n1 1 \n1\n1\n"));
  const std::uint8_t want[] = {1, 1, 0};
  EXPECT_EQ(0, std::memcmp(want, puzzle.row_clues[0], 3));
  // Unused entries are 0 too, so the bytes alone cannot show that the blank after the second 1
  // opened a third entry; the maximum of 3 does.
  EXPECT_EQ(3, puzzle.row_clue_max);
  EXPECT_EQ(1, puzzle.col_clue_max);
}

TEST(ReadLad, OnlyOnesFill) {
  // In "1*#1" just the outer cells fill, and the 2 in "0120" stays blank. The third row has no
  // line and is blank, yet the picture still counts as a solution.
  ASSERT_EQ(0, read_bytes(std::string(kHeadAndClues) + "1*#1\n0120\n"));
  EXPECT_EQ("X..X|.X..|....", picture());
  EXPECT_EQ(1, puzzle.has_solution);
}

TEST(ReadLad, FileEndingBeforePictureGivesBlankPicture) {
  ASSERT_EQ(0, read_bytes(kHeadAndClues));
  EXPECT_EQ("....|....|....", picture());
  EXPECT_EQ(0, puzzle.has_solution);
  EXPECT_EQ("1 1/2/1/2", lists(puzzle.col_clues, 4));
}

// Rows 99 and 100 cells wide, and rows longer than the width, are taken
// whole: no row's tail or line end spills into the next row.
TEST(ReadLad, ReadsLinesAsWideAsTheModelWhole) {
  for (const WideLines& c : WIDE_LINES) {
    SCOPED_TRACE(c.width);
    constexpr int kRows = 4;
    std::string text =
        "LOGART\nt\n\n\n4\n" + std::to_string(c.width) + "\n";
    // Exactly one clue line per row and column is needed, 4 + 99 for width 99; with fewer, picture
    // lines would be taken for clues.
    for (int r = 0; r < kRows; ++r) text += "1 1\n";
    for (int col = 0; col < c.width; ++col) text += "1\n";
    for (int r = 0; r < kRows; ++r)
      text += wide_row(c.line_length, c.width, r, '0', '1') + "\r\n";
    ASSERT_EQ(0, read_bytes(text));
    ASSERT_TRUE(holds_wide_rows(kRows, c.width));
  }
}

}  // namespace
