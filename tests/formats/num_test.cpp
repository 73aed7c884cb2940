// The .NUM reader: the size line, two-digit clue pairs closed by "00",
// and lines that are cut short, malformed or missing.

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
  return read_as("MEM.NUM", bytes, read_num, BytesAs::TEXT);
}

// A fixture under tests/fixtures, read as the driver reads the file.
int read_fixture_file(const std::string& relative) {
  return into_puzzle(read_fixture(read_num, fixture(relative), BytesAs::TEXT));
}

TEST(ReadNum, ReadsWorkedExample) {
  ConsoleCapture cap;
  ASSERT_EQ(0, read_fixture_file("num/worked_example.num"));
  const Sheet& p = puzzle;
  EXPECT_EQ(3, p.cols);
  EXPECT_EQ(3, p.rows);
  EXPECT_EQ(3, p.row_clue_max);
  EXPECT_EQ(3, p.col_clue_max);
  EXPECT_EQ((std::vector<int>{2}), stored(p.row_clues[0]));
  EXPECT_EQ((std::vector<int>{2}), stored(p.row_clues[1]));
  EXPECT_EQ((std::vector<int>{1, 1}), stored(p.row_clues[2]));
  EXPECT_EQ((std::vector<int>{1, 1}), stored(p.col_clues[0]));
  EXPECT_EQ((std::vector<int>{2}), stored(p.col_clues[1]));
  EXPECT_EQ((std::vector<int>{2}), stored(p.col_clues[2]));
  EXPECT_EQ("", std::string(p.hint));
  EXPECT_EQ("", cap.out());
}

TEST(ReadNum, ReadsSizeLine) {
  struct Case {
    std::string_view size;
    bool ok;
  };
  constexpr Case cases[] = {
      {"3,3", true},       {" 3 , 3", true}, {"3, 3", true},
      {"\t3,\t3 x", true}, {"3 3", false},   {"3;3", false},
      {"", false},         {"x", false},     {"101, 3", false},
      {"3, 101", false},   {"-1, 3", false}, {"3, -1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    ConsoleCapture cap;
    int result = read_bytes("title\n" + std::string(c.size) +
                            "\n0200\n0200\n0200\n0300\n0300\n00\n");
    EXPECT_EQ(c.ok ? 0 : 1, result);
    EXPECT_EQ(c.ok ? "" : CONTENT_WRONG, cap.out());
    if (c.ok) {
      EXPECT_EQ(3, puzzle.cols);
      EXPECT_EQ(3, puzzle.rows);
    }
  }
}

TEST(ReadNum, TitleLongerThanLineLimitDisplacesSizeLine) {
  ConsoleCapture cap;
  EXPECT_EQ(1, read_bytes(std::string(120, 'T') + "\n3, 3\n0200\n"));
  EXPECT_EQ(CONTENT_WRONG, cap.out());
  EXPECT_EQ(0, read_bytes("\n3, 3\n"));  // an empty title is a title
}

TEST(ReadNum, DecodesPairsUpToClosingZero) {
  struct Case {
    std::string_view line;  // the one row of a 0-column puzzle
    std::vector<int> want;
    int count;
  };
  const Case cases[] = {
      {"00", {}, 1},
      {"0512"
       "00",
       {5, 12},
       3},
      {"0302"
       "00"
       "07",
       {3, 2},
       3},                  // nothing is read after "00"
      {"0302", {3, 2}, 2},  // no "00": kept as decoded
      {"030", {3}, 1},      // a lone byte at the end
      {"03 200", {3}, 1},   // a blank shifts the pairs: stop
      {"0a00", {}, 0},
      {"99"
       "00",
       {99},
       2},
      {"", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(0, read_bytes("t\n0, 1\n" + std::string(c.line) + "\n"));
    EXPECT_EQ(c.want, stored(puzzle.row_clues[0]));
    EXPECT_EQ(c.count, puzzle.row_clue_max);
    EXPECT_EQ(0, puzzle.col_clue_max);
  }
}

TEST(ReadNum, LongLineArrivesInPieces) {
  std::string line;
  for (int i = 0; i < 60; ++i) line += "01";
  ASSERT_EQ(0, read_bytes("t\n0, 2\n" + line + "00\n"));
  // 99 bytes per read: 49 pairs and a lone "0", then the rest of the line
  // is read as the second row, its pairs shifted by one byte.
  EXPECT_EQ(std::vector<int>(49, 1), stored(puzzle.row_clues[0]));
  EXPECT_EQ(std::vector<int>(11, 10), stored(puzzle.row_clues[1]));
  EXPECT_EQ(49, puzzle.row_clue_max);
}

TEST(ReadNum, KeepsWhatWasReadWhenFileEndsEarly) {
  ConsoleCapture cap;
  ASSERT_EQ(0, read_bytes("t\n2, 2\n0100\n0100\n0200"));
  EXPECT_EQ(2, puzzle.cols);
  EXPECT_EQ((std::vector<int>{2}), stored(puzzle.col_clues[0]));
  EXPECT_EQ((std::vector<int>{}), stored(puzzle.col_clues[1]));
  EXPECT_EQ(2, puzzle.col_clue_max);
  EXPECT_EQ("", cap.out());
}

TEST(ReadNum, SurvivesEveryTruncation) {
  const std::string bytes = read_file(fixture("num/worked_example.num"));
  ASSERT_FALSE(bytes.empty());
  EXPECT_TRUE(every_cut_reads(bytes, read_bytes));
}

}  // namespace
