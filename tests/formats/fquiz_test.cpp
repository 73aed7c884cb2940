#include "formats/fquiz.h"

#include <gtest/gtest.h>

#include <cstdint>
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

const std::string WHITE = "\x81\xA0";  // the squares of the grid
const std::string BLACK = "\x81\xA1";
const std::string FULL_SPACE = "\x81\x40";

std::string squares(int n, const std::string& sq = WHITE) { return repeat(sq, n); }

// Reads `bytes` as a file of its own through read_fquiz.
int read_text(std::string_view bytes) {
  return take(read_bytes(read_fquiz, bytes, BytesAs::BINARY, "P.TXT"));
}

std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::vector<std::string> lines_of(std::string_view bytes, std::size_t limit) {
  TextLineStream s;
  s.in = Cursor(bytes_of(bytes));
  std::vector<std::string> out;
  std::vector<char> buf(limit);
  while (!s.at_end) {
    read_text_line(buf, s);
    out.emplace_back(buf.data());
  }
  return out;
}

std::string written() { return written_by(write_fquiz, "OUT.TXT"); }

using Strings = std::vector<std::string>;

}  // namespace

TEST(ReadTextLine, CrLfAndCrLfMixedEachEndOneLine) {
  EXPECT_EQ((Strings{"a", "b", "", "c", "d\x1Az"}),
            lines_of("a\r\nb\r\rc\nd\x1Az", 200));
  // A CR at the very end is a line end; the read after it meets the end.
  EXPECT_EQ((Strings{"x", ""}), lines_of("x\r", 200));
  EXPECT_EQ((Strings{""}), lines_of("", 200));
}

TEST(ReadTextLine, LongLinesArriveInPieces) {
  const std::string exact(199, 'x');
  EXPECT_EQ((Strings{exact, "", "y", ""}), lines_of(exact + "\r\ny\n", 200));
  EXPECT_EQ((Strings{exact, "zz"}), lines_of(exact + "zz", 200));
}

// The line reader as a stream read byte by byte would be: the walk over
// the bytes in place must make the same lines and stops.
struct PlainLines {
  std::string_view bytes;
  std::size_t at = 0;
  bool after_cr = false;
  bool at_end = false;

  std::string next(std::size_t size) {
    std::string line;
    const bool skip_lf = after_cr;
    after_cr = false;
    bool first = true;
    while (!at_end && line.size() + 1 < size) {
      if (at == bytes.size()) {
        at_end = true;
        break;
      }
      const char c = bytes[at++];
      if (c == '\n' && skip_lf && first) {
        first = false;
      } else if (c == '\r') {
        after_cr = true;
        break;
      } else if (c == '\n') {
        break;
      } else {
        line += c;
        first = false;
      }
    }
    return line;
  }
};

TEST(ReadTextLine, WalkInPlaceStopsAsAByteByByteRead) {
  constexpr char ALPHABET[] = {'\r', '\n', 'x', '\0', '\x1A'};
  TestRandom next(5);
  for (int trial = 0; trial < 200; ++trial) {
    std::string bytes;
    const std::uint32_t length = next(30);
    for (std::uint32_t i = 0; i < length; ++i)
      bytes += ALPHABET[next(sizeof ALPHABET)];
    const std::size_t size = std::size_t{2} + next(6);
    SCOPED_TRACE(testing::PrintToString(bytes) + " in " + std::to_string(size));
    TextLineStream walk;
    walk.in = Cursor(bytes_of(bytes));
    PlainLines plain{bytes};
    std::vector<char> buf(size);
    do {
      read_text_line(buf, walk);
      // A zero byte ends the line in hand for the reader, as for the model.
      const std::string want = plain.next(size);
      ASSERT_EQ(want.substr(0, want.find('\0')), std::string(buf.data()));
      ASSERT_EQ(plain.after_cr, walk.after_cr);
      ASSERT_EQ(plain.at_end, walk.at_end);
      ASSERT_EQ(plain.at, walk.in.offset());
    } while (!walk.at_end);
  }
}

TEST(ToAsciiLine, FullWidthFormsBecomeAscii) {
  char out[200];
  to_ascii_line("\x81\x6D\x82\x50\x82\x54\x81~\x82\x50\x82\x54\x81\x6E", out);
  // The multiplication sign has no ASCII form.
  EXPECT_STREQ("[15\x81~15]", out);
  // Hiragana stays; full-width A, then z and a half-width kana.
  to_ascii_line("\x82\xA0\x82\x60z\xB1", out);
  EXPECT_EQ(std::string("\x82\xA0") + "Az\xB1", out);
  char small[4];
  to_ascii_line("ab\x82\xA0", small);  // no room for the whole character
  EXPECT_STREQ("ab", small);
}

TEST(ReadFquiz, WorkedExampleWithAnyLineEnds) {
  const std::string crlf = read_file(fixture("fquiz/cup.txt"));
  std::string lf, cr;
  for (char c : crlf) {
    if (c == '\r') continue;
    lf += c;
    cr += c == '\n' ? '\r' : c;
  }
  for (const std::string& file : {crlf, lf, cr}) {
    ASSERT_EQ(0, read_text(file));
    EXPECT_EQ(3, puzzle.cols);
    EXPECT_EQ(3, puzzle.rows);
    EXPECT_EQ((Lists{{1, 1}, {}, {3}}), rows_of());
    EXPECT_EQ((Lists{{1, 1}, {1}, {1, 1}}), cols_of());
    EXPECT_EQ(2, puzzle.row_clue_max);
    EXPECT_EQ(2, puzzle.col_clue_max);
    EXPECT_STREQ("Cup", puzzle.hint);
  }
}

TEST(ReadFquiz, HandWrittenFormReadsAlike) {
  ASSERT_EQ(0,
            take(read_fixture(read_fquiz, fixture("fquiz/cup_handwritten.txt"),
                              BytesAs::BINARY)));
  EXPECT_EQ(3, puzzle.cols);
  EXPECT_EQ((Lists{{1, 1}, {}, {3}}), rows_of());
  EXPECT_EQ((Lists{{1, 1}, {1}, {1, 1}}), cols_of());
  EXPECT_EQ(2, puzzle.col_clue_max);
  EXPECT_STREQ("Cup", puzzle.hint);
}

TEST(ReadFquiz, SizeLineFormsAndBounds) {
  struct Case {
    std::string size_line;
    int result;
    int cols;
  };
  const Case cases[] = {
      {"[15\x81~15]", 0, 15},
      {"\x81\x6D\x82\x50\x82\x54\x81~\x82\x50\x82\x54\x81\x6E", 0, 15},
      {"[15X15]", 0, 15},
      {"[ 15 x 15 ]", 0, 15},
      {"[15\x81~15", 0, 15},
      {"[40x30]", 0, 40},
      {"[3x3]", 0, 3},
      {"[41x30]", 1, 0},
      {"[40x31]", 1, 0},
      {"[2x5]", 1, 0},
      {"[5x2]", 1, 0},
      {"[15*15]", 1, 0},  // no size line at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size_line);
    ConsoleCapture cap;
    EXPECT_EQ(c.result, read_text("hint:a\n" + c.size_line + "\n"));
    EXPECT_EQ(c.cols, puzzle.cols);
    EXPECT_EQ(c.result ? CONTENT_WRONG : "",
              cap.out());
  }
}

TEST(ReadFquiz, AFileWithoutASizeLineIsRefused) {
  const Result<Puzzles> got = read_bytes(read_fquiz, "", BytesAs::BINARY);
  ASSERT_FALSE(got);
  EXPECT_EQ(FaultKind::CONTENT, got.fault().kind);
  ConsoleCapture cap;
  EXPECT_EQ(1, read_text("hint:Cup\n"));
  EXPECT_EQ(CONTENT_WRONG, cap.out());
}

TEST(ReadFquiz, HintLines) {
  struct Case {
    std::string head;  // lines before the grid
    std::string hint;
  };
  const Case cases[] = {
      {sjis("ヒント：Cup\n[3x3]\n"), "Cup"},
      {"hint:Cup\n[3x3]\nhint:\n", ""},  // a later empty hint wins
      {"[3x3]\nnote\n" + sjis("題：a:b") + "\n", "b"},  // ASCII colon first
      {"rotate=1:x\n[3x3]\n", ""},  // a rotate line is no hint line
      {"hint:" + std::string(120, 'h') + "\n[3x3]\n", std::string(99, 'h')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    ASSERT_EQ(0, read_text(c.head + squares(3) + "3\n"));
    EXPECT_EQ(c.hint, puzzle.hint);
    EXPECT_EQ(1, puzzle.rows);
  }
  // Below the first grid line a hint line is not read as one.
  ASSERT_EQ(0, read_text("[3x3]\n" + squares(3) + "3\nhint:Cup\n" + squares(3) +
                         "1\n 3 1 1\n"));
  EXPECT_STREQ("", puzzle.hint);
  EXPECT_EQ(1, puzzle.rows);
  EXPECT_EQ(0, puzzle.col_clue_max);
}

TEST(ReadFquiz, RowLines) {
  std::string many;
  for (int i = 1; i <= 25; ++i) many += std::to_string(i) + ",";
  ASSERT_EQ(0, read_text("[5x5]\n" + WHITE + BLACK + WHITE + FULL_SPACE +
                         "3,1\n" + squares(3) + "3 1 2\n" + squares(3) +
                         "\x82\x52\n" + squares(3) + many + "\n" + squares(3) +
                         "x\n" + squares(3) + "4\n"));
  EXPECT_EQ(6, puzzle.rows);  // more grid lines than the size line says
  EXPECT_EQ(5, puzzle.cols);
  EXPECT_EQ(20, puzzle.row_clue_max);
  EXPECT_EQ((std::vector<int>{3, 1}), list_of(puzzle.row_clues[0]));
  EXPECT_EQ((std::vector<int>{3, 1, 2}), list_of(puzzle.row_clues[1]));
  EXPECT_EQ(0, puzzle.row_clues[2][0]);  // full-width digits are no number
  EXPECT_EQ(20, puzzle.row_clues[3][19]);
  EXPECT_EQ(0, puzzle.row_clues[3][20]);
  EXPECT_EQ((std::vector<int>{4}), list_of(puzzle.row_clues[5]));
}

TEST(ReadFquiz, OnlyNinetyNineGridLinesCount) {
  std::string text = "[3x3]\n";
  for (int i = 0; i < 120; ++i) text += squares(3) + "1\n";
  text += squares(3) + "1,1,1\n";
  ASSERT_EQ(0, read_text(text));
  EXPECT_EQ(99, puzzle.rows);
  EXPECT_EQ(3, puzzle.row_clue_max);  // the uncounted lines still raise it
}

TEST(ReadFquiz, ColumnClueFields) {
  struct Case {
    std::string line;  // the second column-clue line
    std::vector<int> entry1;
  };
  const Case cases[] = {
      {" 1 2", {1, 2, 0}},
      {"12 3  ", {12, 3, 0}},
      {"5 05 5", {5, 5, 5}},
      {" 1 1 ", {1, 1, 0}},
      {" 1 12", {1, 1, 2}},  // a field cut short by the end: its one byte
      {FULL_SPACE + " 1 1", {0, 1, 1}},
      {" 1\x82\x52 1", {1, 0, 1}},  // a full-width digit is two blanks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(0, read_text("[3x3]\n" + squares(3) + "1\n" + squares(3) +
                           "2\n 9 9 9\n" + c.line + "\n"));
    EXPECT_EQ(2, puzzle.rows);
    EXPECT_EQ(2, puzzle.col_clue_max);
    for (int col = 0; col < 3; ++col)
      EXPECT_EQ(c.entry1[col], puzzle.col_clues[col][1]) << col;
  }
}

TEST(ReadFquiz, WhatEndsTheColumnClues) {
  const std::string grid = "[3x3]\n" + squares(3) + "1\n";
  struct Case {
    std::string tail;
    int col_clue_max;
  };
  const Case cases[] = {
      {" 1 1 1\n      \n 2 2 2\n", 1},  // a line of blanks does not count
      {" 1 1 1\n\n 2 2 2\n", 1},
      {" 1 1 1\nhint:x\n 2 2 2\n", 1},
      {"\n 1 1 1\n", 0},      // a blank line after the grid ends the reading
      {" 1 1 1\n 2 2 2", 2},  // the last line needs no line end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    ASSERT_EQ(0, read_text(grid + c.tail));
    EXPECT_EQ(1, puzzle.rows);
    EXPECT_EQ(c.col_clue_max, puzzle.col_clue_max);
    EXPECT_STREQ("", puzzle.hint);
  }
}

TEST(ReadFquiz, FullWidthSpaceLineAfterGridIsARow) {
  ASSERT_EQ(0, read_text("[3x3]\n" + squares(3) + "1\n" + FULL_SPACE +
                         " 1 1\n 1 1 1\n"));
  EXPECT_EQ(2, puzzle.rows);
  EXPECT_EQ(1, puzzle.row_clues[1][0]);  // " 1 1" parsed as its clue list
  EXPECT_EQ(1, puzzle.row_clues[1][1]);
  EXPECT_EQ(1, puzzle.col_clue_max);
}

TEST(ReadFquiz, StopsAfterFiftyColumnClueLines) {
  std::string text = "[3x3]\n" + squares(3) + "1\n";
  for (int i = 1; i <= 60; ++i) text += " 1 1" + std::to_string(i % 10) + "\n";
  ASSERT_EQ(0, read_text(text));
  EXPECT_EQ(50, puzzle.col_clue_max);
  EXPECT_EQ(0, puzzle.col_clues[2][49]);  // line 50 ends in "0"
  EXPECT_EQ(9, puzzle.col_clues[2][48]);
  EXPECT_EQ(1, puzzle.col_clues[0][49]);
  EXPECT_EQ(0, puzzle.col_clues[3][0]);  // nothing beyond the width
}

TEST(ReadFquiz, BlankLinesBeforeTheGridAreNoRows) {
  ASSERT_EQ(0, read_text("[3x3]\n\n\r\nremark\n" + squares(3) + "3\n 3\n"));
  EXPECT_EQ(1, puzzle.rows);
  EXPECT_EQ((Lists{{3}}), rows_of());
  EXPECT_EQ(1, puzzle.row_clue_max);
}

TEST(ReadFquiz, FileEndingBeforeTheGridGivesAnEmptyPuzzle) {
  for (std::string text : {"[4x3]", "[4x3]\n", "[4x3]\n\n 1 1", "[4x3]\nx\n"}) {
    SCOPED_TRACE(text);
    ASSERT_EQ(0, read_text(text));
    EXPECT_EQ(4, puzzle.cols);
    EXPECT_EQ(0, puzzle.rows);
    EXPECT_EQ(0, puzzle.col_clue_max);
    EXPECT_EQ(0, puzzle.col_clues[0][0]);
  }
  // A last grid line without a line end still counts.
  ASSERT_EQ(0, read_text("[4x3]\n" + squares(4) + "2"));
  EXPECT_EQ((Lists{{2}}), rows_of());
}

TEST(WriteFquiz, WorkedExample) {
  reset_puzzle(puzzle);
  puzzle.cols = puzzle.rows = 3;
  set_list(puzzle.row_clues[0], {1, 1});
  set_list(puzzle.row_clues[1], {0});
  set_list(puzzle.row_clues[2], {3});
  set_list(puzzle.col_clues[0], {1, 1});
  set_list(puzzle.col_clues[1], {1});
  set_list(puzzle.col_clues[2], {1, 1});
  puzzle.row_clue_max = puzzle.col_clue_max = 2;
  std::strcpy(puzzle.hint, "Cup");
  EXPECT_EQ(read_file(fixture("fquiz/cup.txt")), written());
}

TEST(WriteFquiz, AwkwardModels) {
  reset_puzzle(puzzle);
  puzzle.cols = 2;
  EXPECT_EQ("hint:\r\n[2\x81~0]\r\n", written());  // no rows, no column lines

  // An entry behind a 0 is written by position; an empty column stays blank.
  reset_puzzle(puzzle);
  puzzle.cols = 3;
  puzzle.rows = 1;
  set_list(puzzle.row_clues[0], {10, 11});
  set_list(puzzle.col_clues[0], {3, 0, 2});
  set_list(puzzle.col_clues[2], {12});
  puzzle.col_clue_max = 3;
  EXPECT_EQ("hint:\r\n[3\x81~1]\r\n" + squares(3) + "10,11\r\n" +
                " 3  12\r\n      \r\n 2    \r\n",
            written());
}

TEST(WriteFquiz, RoundTripsAndRejectsWhatIsTooWide) {
  reset_puzzle(puzzle);
  set_picture({"#.##.", "#####", ".....", "##.#."});
  derive_clues(puzzle);
  const Lists rows = rows_of();
  const Lists cols = cols_of();
  std::strcpy(puzzle.hint, "\x82\xCB\x82\xB1");  // ねこ
  const std::string file = written();
  ASSERT_EQ(0, read_text(file));
  EXPECT_EQ(5, puzzle.cols);
  EXPECT_EQ(4, puzzle.rows);
  EXPECT_EQ(rows, rows_of());
  EXPECT_EQ(cols, cols_of());
  EXPECT_STREQ("\x82\xCB\x82\xB1", puzzle.hint);

  reset_puzzle(puzzle);
  puzzle.cols = 50;
  puzzle.rows = 3;
  const std::string wide = written();
  EXPECT_EQ(0u, wide.find("hint:\r\n[50\x81~3]\r\n"));
  ConsoleCapture cap;
  EXPECT_EQ(1, read_text(wide));
}
