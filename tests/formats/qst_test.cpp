// .QST clue files: digit-only clue lines, the size line, running out.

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

// Gives 0 when the text is accepted and 1 when it is refused. The outcome lands in the global
// puzzle, so check it before the next call.
int read_bytes(std::string_view bytes) {
  return read_as("T.QST", bytes, read_qst, BytesAs::TEXT);
}

// A fixture under tests/fixtures, read as the driver reads the file.
int read_fixture_file(const std::string& relative) {
  return into_puzzle(read_fixture(read_qst, fixture(relative), BytesAs::TEXT));
}

}  // namespace

TEST(ReadQst, SkipsLabelLines) {
  ConsoleCapture cap;
  ASSERT_EQ(0, read_fixture_file("qst/labels.qst"));
  EXPECT_EQ("", cap.out());
  EXPECT_EQ(4, puzzle.cols);
  EXPECT_EQ(3, puzzle.rows);
  EXPECT_EQ((Lists{{2}, {3}, {1, 1}}),
            lists_of(puzzle.row_clues, 3));
  EXPECT_EQ((Lists{{1, 1}, {2}, {1}, {2}}),
            lists_of(puzzle.col_clues, 4));
  EXPECT_EQ(2, puzzle.row_clue_max);
  EXPECT_EQ(2, puzzle.col_clue_max);
  EXPECT_EQ(0, puzzle.has_solution);
  EXPECT_STREQ("", puzzle.hint);
}

TEST(ReadQst, TakesEveryRunOfAsciiDigitsAsAnEntry) {
  struct Case {
    std::string line;
    List want;
    // Counts the entries on the line, zeros included, so it can exceed the length of want.
    int max;
  };
  const Case cases[] = {
      {"Row 3: 1 1", {3, 1, 1}, 3},
      {"1-2", {1, 2}, 2},
      {"1/2", {1, 2}, 2},
      {"1,2", {1, 2}, 2},
      // A full-width 1 (0x8250) is no digit: the line is skipped.
      {"\x82\x50\n4", {4}, 1},
      // A lone 0 reads as an empty list but counts as one entry.
      {"0", {}, 1},
      {"300", {44}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ConsoleCapture cap;
    // With no columns and one row, the first line holding a digit becomes row 0. An entry of 300
    // comes back as 44, which is 300 - 256.
    ASSERT_EQ(0, read_bytes("0 1\n" + c.line + "\n"));
    EXPECT_EQ(c.want, list_of(puzzle.row_clues[0]));
    EXPECT_EQ(c.max, puzzle.row_clue_max);
  }
}

TEST(ReadQst, LongLineGoesOnAsALineOfItsOwn) {
  ConsoleCapture cap;
  // The 7 is character 199 and ends the first piece; " 8" is then read as the next clue line,
  // which belongs to the column.
  ASSERT_EQ(0, read_bytes("1 1\n" + std::string(198, ' ') + "7 8\n"));
  EXPECT_EQ(List{7}, list_of(puzzle.row_clues[0]));
  EXPECT_EQ(List{8}, list_of(puzzle.col_clues[0]));
}

TEST(ReadQst, KeepsTheFirstFiftyEntries) {
  std::string line;
  // Sixty entries take 171 characters, short enough not to be split as a long line is.
  for (int i = 1; i <= 60; ++i) line += std::to_string(i) + " ";
  ConsoleCapture cap;
  ASSERT_EQ(0, read_bytes("1 1\n" + line + "\n9\n"));
  EXPECT_EQ(50, puzzle.row_clue_max);
  EXPECT_EQ(50, puzzle.row_clues[0][49]);
  // Entries 51 to 60 are dropped, not carried over into the column's clue.
  EXPECT_EQ(List{9}, list_of(puzzle.col_clues[0]));
}

TEST(ReadQst, SizeLineWithoutTwoNumbers) {
  ConsoleCapture cap;
  // One number is the width: the clue lines that follow are columns.
  ASSERT_EQ(0, read_bytes("2\n1\n\n3\n"));
  EXPECT_EQ(2, puzzle.cols);
  EXPECT_EQ(0, puzzle.rows);
  EXPECT_EQ((Lists{{1}, {3}}), lists_of(puzzle.col_clues, 2));
  EXPECT_EQ(0, puzzle.row_clue_max);

  // No digits in the size line leaves both sizes 0, so neither 1 nor 2 is stored as a clue.
  ASSERT_EQ(0, read_bytes("size\n1\n2\n"));
  EXPECT_EQ(0, puzzle.cols);
  EXPECT_EQ(0, puzzle.rows);
  EXPECT_EQ(0, puzzle.row_clues[0][0]);
  EXPECT_EQ(0, puzzle.col_clues[0][0]);
  EXPECT_EQ("", cap.out());
}

TEST(ReadQst, FileThatRunsOutKeepsWhatWasRead) {
  ConsoleCapture cap;
  // The blank line and "columns" use up no clue; the last 2 counts even without a line end.
  ASSERT_EQ(0, read_bytes("2 2\n1\n2\n\ncolumns\n2"));
  EXPECT_EQ((Lists{{1}, {2}}), lists_of(puzzle.row_clues, 2));
  EXPECT_EQ((Lists{{2}, {}}), lists_of(puzzle.col_clues, 2));
  EXPECT_EQ("", cap.out());
}

TEST(ReadQst, RefusesSizesBeyondTheModel) {
  // A minus sign counts here, unlike in a clue line, where "1-2" is just 1 and 2.
  for (const char* bytes : {"101 1\n", "1 101\n", "-1 1\n", "1 -2\n"}) {
    SCOPED_TRACE(bytes);
    ConsoleCapture cap;
    EXPECT_EQ(1, read_bytes(bytes));
    EXPECT_EQ(CONTENT_WRONG, cap.out());
  }
  ConsoleCapture cap;
  // The largest size passes, even with no clue lines after it.
  EXPECT_EQ(0, read_bytes("100 100\n"));
}

