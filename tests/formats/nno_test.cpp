#include <gtest/gtest.h>

#include <cstring>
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

int read_nno_fixture(const char* name) {
  return take(read_fixture(read_nno, fixture(std::string("nno/") + name),
                           BytesAs::TEXT));
}

int read_text(std::string_view bytes) {
  return take(read_bytes(read_nno, bytes, BytesAs::TEXT, "T.NNO"));
}

std::string written() { return written_by(write_nno, "CUP.NNO"); }

}  // namespace

TEST(ReadNno, BraceAndMarkerFormsReadAlike) {
  for (const char* name : {"cup.nno", "cup_markers.nmo"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(0, read_nno_fixture(name));
    EXPECT_EQ(3, puzzle.rows);
    EXPECT_EQ(3, puzzle.cols);
    EXPECT_EQ((Lists{{1, 1}, {}, {3}}), rows_of());
    EXPECT_EQ((Lists{{1, 1}, {1}, {1, 1}}), cols_of());
    EXPECT_EQ(2, puzzle.row_clue_max);
    EXPECT_EQ(2, puzzle.col_clue_max);
    EXPECT_STREQ("Cup\n", puzzle.hint);  // the pipeline trims the line end
    EXPECT_EQ(0, puzzle.has_solution);
  }
}

TEST(ReadNno, LineRulesInsideAndBetweenBlocks) {
  ASSERT_EQ(0, read_nno_fixture("blocks.nno"));
  // "Xmas:tree" starts the rows; the hint is the last one before it.
  EXPECT_STREQ("second\n", puzzle.hint);
  EXPECT_EQ((Lists{{}, {}, {3, 1}, {3, 1}, {3, 1}, {3}, {3}, {44}}), rows_of());
  EXPECT_EQ(2, puzzle.row_clues[6][2]);  // "3 0 2": stored behind the 0
  EXPECT_EQ(3, puzzle.row_clue_max);
  EXPECT_EQ((Lists{{2}}), cols_of());  // ends at "}", the rest unread
}

TEST(ReadNno, ColonsAndEndOfFile) {
  ASSERT_EQ(0, read_nno_fixture("colons.nno"));
  EXPECT_STREQ("b\n", puzzle.hint);  // the ASCII colon is found first
  EXPECT_EQ(0, puzzle.rows);
  EXPECT_EQ(0, puzzle.cols);
}

TEST(ReadNno, LaterHintLineWinsAndFullWidthColonCounts) {
  // "; note: cup", then "ヒント：カップ"
  ASSERT_EQ(0, read_text("; note: cup\r\n\x83q\x83\x93\x83g\x81\x46\x83J\x83"
                         "b\x83v\r\n"));
  EXPECT_STREQ("\x83J\x83" "b\x83v\n", puzzle.hint);
}

TEST(ReadNno, LongListsAndLongBlocks) {
  std::string text = "{\n";
  for (int i = 0; i < 60; ++i) text += std::to_string(i + 1) + " ";
  text += "\n";
  for (int i = 0; i < 119; ++i) text += "1\n";
  text += "}\n{\n}\n";
  ASSERT_EQ(0, read_text(text));
  EXPECT_EQ(99, puzzle.rows);
  EXPECT_EQ(50, puzzle.row_clue_max);  // 60 numbers, the first 50 kept
  EXPECT_EQ(50, puzzle.row_clues[0][49]);
}

TEST(ReadNno, EachEndMarkerEndsOnlyItsOwnBlock) {
  struct Case {
    std::string text;
    Lists rows, cols;
  };
  const Case cases[] = {
      // "E" inside the rows and "Y" inside the columns are clue lines (0).
      {"X\n1\nE\nY\n2\nY\nE\n3\n", {{1}, {}}, {{2}, {}}},
      // After "}" a "Y" line is passed over with the rest up to "{".
      {"{\n1\n}\nY\n4\n{\n2\n}\n", {{1}}, {{2}}},
      // Braces and markers mixed.
      {"{\n1\nY\n2\n}\n", {{1}}, {{2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(0, read_text(c.text));
    EXPECT_EQ(c.rows, rows_of());
    EXPECT_EQ(c.cols, cols_of());
  }
}

TEST(ReadNno, CommentLineWithColonIsAHintLine) {
  ASSERT_EQ(0, read_text("; note: cup\n{\n1\n}\n"));
  EXPECT_STREQ(" cup\n", puzzle.hint);
}

TEST(ReadNno, LongLinesArriveInPiecesAndLateLinesStillCount) {
  // 300 bytes: a piece of 199 bytes, then the rest, each a row of its own.
  ASSERT_EQ(0, read_text("{\n" + repeat("1 ", 150) + "\n2\n}\n"));
  EXPECT_EQ(3, puzzle.rows);
  EXPECT_EQ(50, puzzle.row_clue_max);
  EXPECT_EQ(1, puzzle.row_clues[1][49]);
  EXPECT_EQ((std::vector<int>{2}), list_of(puzzle.row_clues[2]));

  // The 120th line still raises the maximum though it is not counted.
  ASSERT_EQ(0, read_text("{\n}\n{\n" + repeat("1\n", 119) + "1 1 1\n}\n"));
  EXPECT_EQ(99, puzzle.cols);
  EXPECT_EQ(3, puzzle.col_clue_max);
  EXPECT_EQ(0, puzzle.rows);
}

TEST(WriteNno, WorkedExampleBytes) {
  reset_puzzle(puzzle);
  puzzle.rows = 3;
  puzzle.cols = 3;
  set_list(puzzle.row_clues[0], {1, 1});
  set_list(puzzle.row_clues[2], {3});
  set_list(puzzle.col_clues[0], {1, 1});
  set_list(puzzle.col_clues[1], {1});
  set_list(puzzle.col_clues[2], {1, 1});
  std::strcpy(puzzle.hint, "Cup");
  puzzle.rotated = 0;  // the reset leaves it to the pipeline
  EXPECT_EQ(read_file(fixture("nno/cup.nno")), written());

  puzzle.rotated = 1;
  puzzle.hint[0] = '\0';
  std::string bytes = written();
  EXPECT_EQ(0u, bytes.rfind(";ZOKAN.EXE Ver.1.00\r\nhint:\r\nrotate=1\r\n{\r\n1 1\r\n0\r\n", 0));
}

TEST(WriteNno, RoundTripKeepsListsAndHint) {
  ASSERT_EQ(0, read_nno_fixture("blocks.nno"));
  Lists rows = rows_of(), cols = cols_of();
  clip_hint(puzzle.hint, HINT_LIMIT);
  ASSERT_EQ(0, read_text(written()));
  EXPECT_EQ(rows, rows_of());
  EXPECT_EQ(cols, cols_of());
  EXPECT_STREQ("second\n", puzzle.hint);
}
