// The .PUZ reader: the header, the byte-level stream of numbers, the
// one-word hint, and files that end too early.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "driver/driver.h"
#include "driver/report.h"
#include "text/text.h"
#include "model/model_helpers.h"
#include "formats/reader_support.h"
#include "test_support.h"

namespace {

int read_bytes(std::string_view bytes) {
  return read_as("MEM.PUZ", bytes, read_puz, BytesAs::TEXT);
}

// A fixture under tests/fixtures, read as the driver reads the file.
int read_fixture_file(const std::string& relative) {
  return into_puzzle(read_fixture(read_puz, fixture(relative), BytesAs::TEXT));
}

// The worked example's clues, whatever layout carried them.
void expect_worked_example_clues() {
  const Sheet& p = puzzle;
  EXPECT_EQ(3, p.cols);
  EXPECT_EQ(3, p.rows);
  EXPECT_EQ(2, p.row_clue_max);
  EXPECT_EQ(2, p.col_clue_max);
  EXPECT_EQ((std::vector<int>{2}), stored(p.row_clues[0]));
  EXPECT_EQ((std::vector<int>{2}), stored(p.row_clues[1]));
  EXPECT_EQ((std::vector<int>{1, 1}), stored(p.row_clues[2]));
  EXPECT_EQ((std::vector<int>{1, 1}), stored(p.col_clues[0]));
  EXPECT_EQ((std::vector<int>{2}), stored(p.col_clues[1]));
  EXPECT_EQ((std::vector<int>{2}), stored(p.col_clues[2]));
}

TEST(ReadPuz, ReadsWorkedExample) {
  ConsoleCapture cap;
  ASSERT_EQ(0, read_fixture_file("puz/worked_example.puz"));
  expect_worked_example_clues();
  EXPECT_EQ(sjis("ねこ"), std::string(puzzle.hint));
  EXPECT_EQ(0, puzzle.has_solution);
  EXPECT_EQ("", cap.out());
}

TEST(ReadPuz, ReadsNumbersAsOneStream) {
  // Twelve numbers follow the header, two for each row and then two for each column, with 0
  // filling up a short clue. Line ends count as mere separators here, as do tabs and the byte
  // 0x01.
  constexpr std::string_view layouts[] = {
      "3 3 2 2\n2 0 2 0 1 1 1 1 2 0 2 0\nx\n",
      "3 3 2 2\n2\n0\n2\n0\n1\n1\n1\n1\n2\n0\n2\n0\nx\n",
      "3 3 2 2\n\t2  0\t\t2 0\n1\x01"
      "1   1 1 2\n\n0 2 0\nx\n",
      "3 3 2 2 extra words\n2 0\n2 0\n1 1\n1 1\n2 0\n2 0\nx\n",
      "3 3 2 2\n2 0\n2 0\n1 1\n1 1\n2 0\n2 0\n",  // no hint line
  };
  for (std::string_view text : layouts) {
    SCOPED_TRACE(text);
    ASSERT_EQ(0, read_bytes(text));
    expect_worked_example_clues();
  }
}

TEST(ReadPuz, ConsumesTheByteThatEndsANumber) {
  struct Case {
    std::string_view text;  // one row of three positions, no columns
    std::vector<int> want;
    std::string_view hint;
  };
  const Case cases[] = {
      {"0 1 3 0\n2,1 4\nh\n", {2, 1, 4}, "h"},
      {"0 1 3 0\n2 ,1 4\nh\n", {2, 0, 1}, "4"},  // the comma is a 0
      {"0 1 3 0\n- 3 1\nh\n", {0, 3, 1}, "h"},
      {"0 1 3 0\nx3 1 2\nh\n", {0, 3, 1}, "2"},  // "x" is a 0, "3" after it
      {"0 1 3 0\n300 1 2\nh\n", {44, 1, 2}, "h"},
      {"0 1 3 0\n2 0 0\nh\n", {2}, "h"},  // trailing zeros, maximum as read
  };
  // Each also followed by a long run of blanks, which changes nothing.
  const std::string tail(256 * 1024, ' ');
  for (const Case& c : cases) {
    for (bool large : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.text << (large ? " (large)" : ""));
      ASSERT_EQ(0, read_bytes(std::string(c.text) + (large ? tail : "")));
      EXPECT_EQ(c.want, stored(puzzle.row_clues[0]));
      EXPECT_EQ(3, puzzle.row_clue_max);
      EXPECT_EQ(c.hint, std::string(puzzle.hint));
    }
  }
}

TEST(ReadPuz, TakesFirstWordOfHintLine) {
  struct Case {
    std::string_view tail;  // what follows the last number
    std::string want;
  };
  const Case cases[] = {
      {"\ncat face\n", "cat"},
      {"\n  \tcat\n", "cat"},
      {"\n\n", ""},
      {"\n", ""},
      {" tail\nnext\n", "tail"},  // the rest of the last number's line
      {"\n"
       "\x82\xCB\x81\x40\x82\xB1"
       " x\n",
       "\x82\xCB\x81\x40\x82\xB1"},  // a full-width space is no blank
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    ASSERT_EQ(0, read_bytes("1 1 1 1\n1\n1" + std::string(c.tail)));
    EXPECT_EQ(c.want, std::string(puzzle.hint));
  }
}

TEST(ReadPuz, RefusesBadHeader) {
  constexpr std::string_view headers[] = {
      "",           "\n",          "3 3 2\n",
      "3 x 2 2\n",  "101 3 2 2\n", "3 101 2 2\n",
      "3 3 51 2\n", "3 3 2 51\n",  "-1 3 2 2\n",
      "3 3 -2 2\n",
  };
  for (std::string_view header : headers) {
    SCOPED_TRACE(header);
    ConsoleCapture cap;
    EXPECT_EQ(
        1, read_bytes(std::string(header) + "2 0\n2 0\n1 1\n1 1\n2 0\n2 0\n"));
    EXPECT_EQ(CONTENT_WRONG, cap.out());
  }
  ConsoleCapture cap;
  EXPECT_EQ(1, read_fixture_file("puz/header_three_numbers.puz"));
  EXPECT_EQ(CONTENT_WRONG, cap.out());
}

TEST(ReadPuz, AcceptsLargestHeader) {
  std::string text = "100 100 50 50\n";
  // 100 rows and 100 columns of 50 entries need 10000 numbers, and the last one lands in
  // col_clues[99][49].
  for (int i = 0; i < 100 * 50 * 2; ++i) text += "1 ";
  text += "\n";
  ASSERT_EQ(0, read_bytes(text));
  EXPECT_EQ(1, puzzle.row_clues[99][49]);
  EXPECT_EQ(1, puzzle.col_clues[99][49]);
}

TEST(ReadPuz, RefusesFileEndingAtOrBeforeLastNumber) {
  {
    ConsoleCapture cap;
    EXPECT_EQ(1, read_fixture_file("puz/no_final_line_end.puz"));
    EXPECT_EQ(CONTENT_WRONG, cap.out());
  }
  for (std::string_view text : {"1 1 1 1\n1\n1", "1 1 1 1\n1\n",
                                "1 1 1 1\n1\n\x1A"
                                "1\n"}) {
    SCOPED_TRACE(text);
    ConsoleCapture cap;
    EXPECT_EQ(1, read_bytes(text));
    EXPECT_EQ(CONTENT_WRONG, cap.out());
  }
}

TEST(ReadPuz, FaultNamesTheLine) {
  struct Case {
    std::string_view text;
    int line;
  };
  constexpr Case cases[] = {
      {"3 3 2\n1\n", 1},       // the header
      {"1 1 1 1\n1\n1", 3},    // the file ends in the last number
      {"1 1 1 1\n1\n", 2},     // or before it
      {"1 1 1 1\n\n\n\n", 4},  // blank lines count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Result<Puzzles> got =
        read_bytes_with(read_puz, c.text, BytesAs::TEXT);
    ASSERT_FALSE(got);
    EXPECT_EQ(FaultKind::CONTENT, got.fault().kind);
    EXPECT_EQ(c.line, got.fault().line);
  }
}

TEST(ReadPuz, SurvivesEveryTruncation) {
  const std::string bytes = read_file(fixture("puz/worked_example.puz"));
  // With no bytes the empty cut would be the only one tried.
  ASSERT_FALSE(bytes.empty());
  EXPECT_TRUE(every_cut_reads(bytes, read_bytes));
}

}  // namespace
