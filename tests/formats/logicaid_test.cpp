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

int read_lpa(std::string_view bytes) {
  return take(read_bytes(read_logicaid, bytes, BytesAs::TEXT, "P.LPA"));
}

int read_lpa_fixture(const char* name) {
  return take(read_fixture(
      read_logicaid, fixture(std::string("logicaid/") + name), BytesAs::TEXT));
}

std::string written() { return written_by(write_logicaid, "OUT.LPA"); }

std::string numbers(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += std::to_string(i) + " ";
  return s;
}

// The puzzle of the worked example, as the model holds it.
void set_five_by_two() {
  reset_puzzle(puzzle);
  set_picture({"##.#.", ".###."});
  derive_clues(puzzle);
}

}  // namespace

TEST(ReadLogicaid, WorkedExample) {
  ASSERT_EQ(0, read_lpa_fixture("five_by_two.lpa"));
  EXPECT_EQ(5, puzzle.cols);
  EXPECT_EQ(2, puzzle.rows);
  EXPECT_EQ((Lists{{1}, {2}, {1}, {2}, {}}), cols_of());
  EXPECT_EQ((Lists{{2, 1}, {3}}), rows_of());
  EXPECT_EQ(1, puzzle.col_clue_max);
  EXPECT_EQ(2, puzzle.row_clue_max);
  EXPECT_STREQ("", puzzle.hint);
  EXPECT_EQ(0, puzzle.has_solution);
}

TEST(ReadLogicaid, ColumnsKeepDigitsRowsTakePlainTokens) {
  ASSERT_EQ(0, read_lpa_fixture("separators.lpa"));
  // Blank and digit-free lines are no columns; the full-width 3 vanishes.
  EXPECT_EQ((Lists{{3, 1}, {3, 1}, {3, 1}, {1}}), cols_of());
  EXPECT_EQ(2, puzzle.col_clue_max);
  // A blank line is an empty row, "3-1" one token, a trailing space a token.
  EXPECT_EQ((Lists{{}, {3, 1}, {3}, {3, 1}}), rows_of());
  EXPECT_EQ(3, puzzle.row_clue_max);
}

TEST(ReadLogicaid, SignatureAndSize) {
  struct Case {
    std::string text;
    int result;
    int cols;
    int rows;
  };
  const Case cases[] = {
      {"#LogicAid#\r\n3 0\r\n1\r\n1\r\n1\r\n", 0, 3, 0},
      {"#LogicAid#\n\n", 0, 0, 0},  // no numbers: both sizes 0
      {"#LogicAid#\n 2\n1\n1\n", 0, 2, 0},
      {"#LogicAid#\n100 100\n", 0, 100, 100},
      {"#logicaid#\n1 1\n1\n1\n", 1, 0, 0},
      {"\n#LogicAid#\n1 1\n1\n1\n", 1, 0, 0},
      {"", 1, 0, 0},
      {"#LogicAid\n1 1\n", 1, 0, 0},
      {"#LogicAid#\n101 5\n", 1, 0, 0},
      {"#LogicAid#\n5 101\n", 1, 0, 0},
      {"#LogicAid#\n-1 5\n", 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ConsoleCapture cap;
    EXPECT_EQ(c.result, read_lpa(c.text));
    if (c.result == 0) {
      EXPECT_EQ(c.cols, puzzle.cols);
      EXPECT_EQ(c.rows, puzzle.rows);
    }
    EXPECT_EQ(c.result ? CONTENT_WRONG : "",
              cap.out());
  }
}

TEST(ReadLogicaid, FaultsNameTheirLine) {
  struct Case {
    std::string_view text;
    int line;
  };
  constexpr Case cases[] = {{"#logicaid#\n1 1\n", 1},
                            {"#LogicAid#\n101 5\n", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Result<Puzzles> got =
        read_bytes(read_logicaid, c.text, BytesAs::TEXT);
    ASSERT_FALSE(got);
    EXPECT_EQ(FaultKind::CONTENT, got.fault().kind);
    EXPECT_EQ(c.line, got.fault().line);
  }
}

TEST(ReadLogicaid, LongListsAndWideNumbers) {
  ASSERT_EQ(0, read_lpa("#LogicAid#\n1 1\n" + numbers(1, 60) + "\n" +
                        numbers(1, 60) + "300\n"));
  EXPECT_EQ(50, puzzle.col_clue_max);
  EXPECT_EQ(50, puzzle.row_clue_max);
  EXPECT_EQ(50, puzzle.col_clues[0][49]);
  EXPECT_EQ(50, puzzle.row_clues[0][49]);
  ASSERT_EQ(0, read_lpa("#LogicAid#\n1 1\n300\n3\n"));
  EXPECT_EQ(44, puzzle.col_clues[0][0]);  // the low eight bits
}

TEST(ReadLogicaid, LongLinesArriveInPieces) {
  // The head lines take 99 bytes at a time: the rest of a long signature
  // line is read as the size line.
  ASSERT_EQ(0, read_lpa("#LogicAid# " + std::string(95, 'x') + "3 3\n1 1\n"));
  EXPECT_EQ(0, puzzle.cols);
  EXPECT_EQ(0, puzzle.rows);
  // Clue lines take 199: a 300-byte line fills two columns, or two rows.
  std::string ones;
  for (int i = 0; i < 150; ++i) ones += "1 ";
  ASSERT_EQ(0, read_lpa("#LogicAid#\n2 3\n" + ones + "\n3\n" + ones + "\n"));
  EXPECT_EQ(1, puzzle.col_clues[1][49]);
  EXPECT_EQ((Lists{{3}, std::vector<int>(50, 1), std::vector<int>(50, 1)}),
            rows_of());
}

TEST(ReadLogicaid, FileEndingEarlyLeavesLinesEmpty) {
  // Ends after the columns: every row empty.
  ASSERT_EQ(0, read_lpa("#LogicAid#\n2 3\n1\n1\n"));
  EXPECT_EQ((Lists{{}, {}, {}}), rows_of());
  EXPECT_EQ(0, puzzle.row_clue_max);
  // Ends inside the columns, after a digit-free line: the rest stay empty.
  ASSERT_EQ(0, read_lpa("#LogicAid#\n4 2\n2\n;\n"));
  EXPECT_EQ((Lists{{2}, {}, {}, {}}), cols_of());
  EXPECT_EQ((Lists{{}, {}}), rows_of());
}

TEST(ReadLogicaid, TextModeRules) {
  // CR dropped anywhere; nothing after 0x1A is read.
  ASSERT_EQ(0, read_lpa("#LogicAid#\r\n2 2\r\n1\r2\r\n3\r\n4\r\n\x1Az5\r\n"));
  EXPECT_EQ((Lists{{12}, {3}}), cols_of());
  EXPECT_EQ((Lists{{4}, {}}), rows_of());
}

TEST(WriteLogicaid, WorkedExample) {
  set_five_by_two();
  EXPECT_EQ(read_file(fixture("logicaid/five_by_two.lpa")), written());
}

TEST(WriteLogicaid, EmptyLinesAndSizes) {
  reset_puzzle(puzzle);
  puzzle.cols = 3;
  EXPECT_EQ("#LogicAid#\r\n3 0\r\n0\r\n0\r\n0\r\n", written());
  // A full list has no closing 0: all fifty entries are written.
  reset_puzzle(puzzle);
  puzzle.rows = 1;
  for (int k = 0; k < MAX_ENTRIES; ++k) puzzle.row_clues[0][k] = 7;
  std::string full = "7";
  for (int k = 1; k < MAX_ENTRIES; ++k) full += " 7";
  EXPECT_EQ("#LogicAid#\r\n0 1\r\n" + full + "\r\n", written());
}

TEST(WriteLogicaid, RoundTrips) {
  reset_puzzle(puzzle);
  set_picture({"#.#.##", "......", "######", ".#...#"});
  derive_clues(puzzle);
  const Lists rows = rows_of();
  const Lists cols = cols_of();
  ASSERT_EQ(0, read_lpa(written()));
  EXPECT_EQ(6, puzzle.cols);
  EXPECT_EQ(4, puzzle.rows);
  EXPECT_EQ(rows, rows_of());
  EXPECT_EQ(cols, cols_of());
}
