// The section text reader: headers, the ignored first byte of clue lines,
// the line and entry limits, and files that are cut anywhere.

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

using namespace std::string_view_literals;

// Reads `bytes` as a section text file.
int read_text(std::string_view bytes) {
  return take(read_bytes(read_section_text, bytes, BytesAs::TEXT, "MEM.TXT"));
}

int read_section_fixture(const char* name) {
  return take(read_fixture(read_section_text,
                           fixture(std::string("section_text/") + name),
                           BytesAs::TEXT));
}

TEST(ReadSectionText, ReadsWorkedExample) {
  ConsoleCapture cap;
  ASSERT_EQ(0, read_section_fixture("worked_example.txt"));
  const Sheet& p = puzzle;
  EXPECT_EQ(3, p.cols);
  EXPECT_EQ(3, p.rows);
  EXPECT_EQ(2, p.col_clue_max);
  EXPECT_EQ(2, p.row_clue_max);
  EXPECT_EQ((std::vector<int>{1, 1}), stored(p.col_clues[0]));
  EXPECT_EQ((std::vector<int>{2}), stored(p.col_clues[1]));
  EXPECT_EQ((std::vector<int>{2}), stored(p.col_clues[2]));
  EXPECT_EQ((std::vector<int>{2}), stored(p.row_clues[0]));
  EXPECT_EQ((std::vector<int>{2}), stored(p.row_clues[1]));
  EXPECT_EQ((std::vector<int>{1, 1}), stored(p.row_clues[2]));
  EXPECT_EQ("", std::string(p.hint));
  EXPECT_EQ(0, p.has_solution);
  EXPECT_EQ("", cap.out());
}

TEST(ReadSectionText, IgnoresFirstByteOfClueLine) {
  struct Case {
    std::string_view line;  // one column line, given its LF by the test
    std::vector<int> want;
    int count;
  };
  const Case cases[] = {
      {"x3,1", {3, 1}, 2},
      {" 3,1", {3, 1}, 2},
      {":3 1", {3, 1}, 2},
      {"13,1", {3, 1}, 2},
      {"3,1", {1}, 1},       // its first digit is the ignored byte
      {"5", {}, 1},          // the lone LF is a token
      {"", {}, 0},           // blank line: an empty column, no entry
      {"; note", {}, 1},     // not a comment inside a section
      {" 3 1 ", {3, 1}, 3},  // trailing blank: the LF is one more token
      {" 2-1", {2}, 1},      // a hyphen does not split
      {" 300", {44}, 1},     // low eight bits
      {" 1\xA4"
       "2\xA5"
       "3.4\t5",
       {1, 2, 3, 4, 5},
       5},
      {"\0 5"sv, {5}, 1},  // a zero first byte is skipped like any other
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string text = "[YokoSection]\n" + std::string(c.line) + "\n";
    ASSERT_EQ(0, read_text(text));
    EXPECT_EQ(1, puzzle.cols);
    EXPECT_EQ(c.want, stored(puzzle.col_clues[0]));
    EXPECT_EQ(c.count, puzzle.col_clue_max);
  }
}

TEST(ReadSectionText, OpensSectionOnlyAtExactPrefix) {
  struct Case {
    std::string_view header;
    int cols;
  };
  constexpr Case cases[] = {
      {"[Yoko]", 1},        {"[Yokoxyz", 1},       {"[YokoSection]", 1},
      {"[yokoSection]", 0}, {" [YokoSection]", 0}, {"[Yok", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    ASSERT_EQ(0, read_text("[TateSection]\n 1\n[end]\n" +
                           std::string(c.header) + "\n 1\n"));
    EXPECT_EQ(c.cols, puzzle.cols);
    EXPECT_EQ(1, puzzle.rows);
  }
}

TEST(ReadSectionText, ContinuesListsAcrossSections) {
  ASSERT_EQ(0, read_section_fixture("split_column_sections.txt"));
  EXPECT_EQ(3, puzzle.cols);
  EXPECT_EQ(0, puzzle.rows);
  EXPECT_EQ((std::vector<int>{3}), stored(puzzle.col_clues[2]));
}

TEST(ReadSectionText, ReadsSectionsThatFollowEachOtherDirectly) {
  ASSERT_EQ(0, read_section_fixture("adjacent_sections.txt"));
  const Sheet& p = puzzle;
  EXPECT_EQ(3, p.rows);
  EXPECT_EQ(3, p.cols);
  EXPECT_EQ((std::vector<int>{1, 1}), stored(p.row_clues[1]));
  EXPECT_EQ((std::vector<int>{3}), stored(p.row_clues[2]));
  EXPECT_EQ((std::vector<int>{1}), stored(p.col_clues[2]));
  EXPECT_EQ(2, p.row_clue_max);
  EXPECT_EQ(1, p.col_clue_max);
}

TEST(ReadSectionText, StopsAtFiftyEntries) {
  std::string line = "x";
  for (int i = 1; i <= 60; ++i) line += " " + std::to_string(i);
  ASSERT_EQ(0, read_text("[TateSection]\n" + line + "\n"));
  EXPECT_EQ(50, puzzle.row_clue_max);
  EXPECT_EQ(50, puzzle.row_clues[0][49]);
  EXPECT_EQ(0, puzzle.row_clues[1][0]);
}

TEST(ReadSectionText, CountsAtMost99Lines) {
  std::string text = "[YokoSection]\n";
  for (int i = 0; i < 99; ++i) text += " 1\n";
  text += " 1 1 1\n 2 2\n";  // the 100th and 101st share the spare line
  ASSERT_EQ(0, read_text(text));
  EXPECT_EQ(99, puzzle.cols);
  EXPECT_EQ(3, puzzle.col_clue_max);  // counted, though no column of the puzzle
  EXPECT_EQ((std::vector<int>{1}), stored(puzzle.col_clues[98]));
}

TEST(ReadSectionText, EndsAtLastLineWithOrWithoutLineEnd) {
  for (std::string_view text :
       {"[YokoSection]\n 1\n 2\n", "[YokoSection]\n 1\n 2"}) {
    SCOPED_TRACE(text);
    ASSERT_EQ(0, read_text(text));
    EXPECT_EQ(2, puzzle.cols);
    EXPECT_EQ((std::vector<int>{2}), stored(puzzle.col_clues[1]));
  }
}

TEST(ReadSectionText, StopsOutsideSectionAtZeroByte) {
  ASSERT_EQ(0, read_text("\0\n[YokoSection]\n 1\n"sv));
  EXPECT_EQ(0, puzzle.cols);
}

TEST(ReadSectionText, SurvivesEveryTruncation) {
  for (const char* name : {"worked_example.txt", "adjacent_sections.txt",
                           "split_column_sections.txt"}) {
    const std::string bytes =
        read_file(fixture(std::string("section_text/") + name));
    ASSERT_FALSE(bytes.empty()) << name;
    for (std::size_t n = 0; n <= bytes.size(); ++n) {
      EXPECT_EQ(0, read_text(std::string_view(bytes).substr(0, n)))
          << name << " " << n;
    }
  }
}

}  // namespace
