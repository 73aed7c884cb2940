// The .PBM reader and writer: both netpbm forms in, the plain form out,
// the whitespace and comment rules, and the pictures refused.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "formats/picture_support.h"
#include "formats/pictures.h"
#include "formats/reader_support.h"

namespace {

const std::string TOO_LARGE_MESSAGE_PREFIX = sjis("画像が大きすぎます");
const std::string NEEDS_SOLUTION =
    sjis("解答が分からないので画像にできません。\n");

int read_bytes(std::string_view bytes) {
  return read_as("F.PBM", bytes, read_pbm);
}

TEST(ReadPbm, ReadsTheExampleInBothFormsAsItsSolutionAndClues) {
  for (const char* file : {"pbm/lander_plain.pbm", "pbm/lander_raw.pbm"}) {
    SCOPED_TRACE(file);
    ConsoleCapture cap;
    ASSERT_EQ(0, read_bytes(read_file(fixture(file))));
    EXPECT_EQ("", cap.out());
    EXPECT_EQ(LANDER, drawn(puzzle));
    EXPECT_TRUE(puzzle.has_solution);
    EXPECT_EQ("1", clue_text(puzzle.row_clues[0]));
    EXPECT_EQ("1 1", clue_text(puzzle.row_clues[3]));
    EXPECT_EQ("", clue_text(puzzle.row_clues[4]));
    EXPECT_EQ("3", clue_text(puzzle.col_clues[1]));
  }
}

// Netpbm's rules: any whitespace and comments between the header fields,
// plain digits with or without blanks and across lines, a comment right
// after the raw height counting as the one byte before the bits, the
// padding bits of a raw row ignored, and anything after the image.
TEST(ReadPbm, FollowsNetpbmWhitespaceCommentAndPaddingRules) {
  const std::string raw_bits("\x20\x70\xf8\x50\x00", 5);
  const std::string tests[] = {
      "P1\n5 5\n00100\n01110\n11111\n01010\n00000\n",
      "P1 5 5 0010001110111110101000000",
      "P1\r\n5\t5\r\n0 0 1 0 0\r\n0 1 1 1 0\r\n1 1 1 1 1\r\n0 1 0 1 0\r\n0 0 0 "
      "0 0\r\n",
      "P1#c\n#c2\n 5#c3\n5\n00100 01110\n# in the bits\n11111 01010 00000 "
      "trailing junk",
      "P4\n5 5#comment\n" + raw_bits,
      "P4 5\n5\r" + raw_bits,
      "P4\n5 5\n" + std::string("\x27\x77\xff\x57\x07", 5),  // padding set
      "P4\n5 5\n" + raw_bits + "P4\n1 1\n\x80",
  };
  for (const std::string& bytes : tests) {
    SCOPED_TRACE(bytes);
    ConsoleCapture cap;
    ASSERT_EQ(0, read_bytes(bytes));
    EXPECT_EQ("", cap.out());
    EXPECT_EQ(LANDER, drawn(puzzle));
  }
}

TEST(ReadPbm, ReadsPicturesAsWideAndTallAsTheModel) {
  std::string plain = "P1\n100 100\n";
  std::string raw = "P4\n100 100\n";
  for (int r = 0; r < 100; ++r) {
    for (int c = 0; c < 100; ++c) plain += (c == r || c == 99) ? "1" : "0";
    plain += "\n";
    std::string row(13, '\0');
    row[r / 8] |= static_cast<char>(0x80 >> (r % 8));
    row[12] |= 0x10;  // column 99
    raw += row;
  }
  for (const std::string& bytes : {plain, raw}) {
    ConsoleCapture cap;
    ASSERT_EQ(0, read_bytes(bytes));
    EXPECT_EQ(100, puzzle.rows);
    EXPECT_EQ(100, puzzle.cols);
    EXPECT_TRUE(holds_wide_rows(100, 100));
  }
}

TEST(ReadPbm, RefusesWhatIsNoBitmapOrEndsEarly) {
  const std::string tests[] = {
      "",
      "P2\n5 5\n",  // a greymap
      "p1\n1 1\n1",
      "P1",
      "P15 5\n",  // no blank after the magic
      "P1\n5\n",
      "P1\nx 5\n",
      "P1\n5x5\n",
      "P1\n0 0\n",
      "P1\n5 0\n",
      "P1\n2 1\n1",   // a pixel short
      "P1\n2 1\n12",  // only 0 and 1 are pixels
      "P4\n5 5",      // nothing after the height
      "P4\n5 5x\x20\x70\xf8\x50\x00",
      std::string("P4\n5 5\n\x20\x70\xf8\x50", 11),  // a row short
      "P4\n16 1\n\xff",
  };
  for (const std::string& bytes : tests) {
    SCOPED_TRACE(bytes);
    ConsoleCapture cap;
    EXPECT_EQ(1, read_bytes(bytes));
    EXPECT_EQ(CONTENT_WRONG, cap.out());
  }
}

TEST(ReadPbm, RefusesPicturesLargerThanTheModelSayingSo) {
  struct Case {
    std::string bytes;
    std::string message;
  };
  const Case cases[] = {
      {"P1\n1001 5\n",
       "画像が大きすぎます(横 1001 縦 5 ドット)。縦横 1000 "
       "ドットまでの絵が読めます。\n"},
      {"P4\n1640 480\n",
       "画像が大きすぎます(横 1640 縦 480 ドット)。縦横 1000 "
       "ドットまでの絵が読めます。\n"},
      {"P1\n1 99999999999999999999\n",
       "画像が大きすぎます(横 1 縦 1000000000 ドット)。縦横 1000 "
       "ドットまでの絵が読めます。\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    ConsoleCapture cap;
    EXPECT_EQ(1, read_bytes(c.bytes));
    EXPECT_EQ(sjis(c.message), cap.out());
  }
}

TEST(ReadPbm, SaysWhenTheFileCannotBeOpened) {
  TempDir dir;
  ConsoleCapture cap;
  EXPECT_EQ(1, select_reader(dir.file("NONE.PBM").c_str(), puzzle));
  EXPECT_EQ(OPEN_FAILED, cap.out());
}

TEST(WritePbm, WritesTheExampleInThePlainFormByteForByte) {
  draw(puzzle, LANDER);
  puzzle.title = "Lander";
  EXPECT_EQ(read_file(fixture("pbm/lander_plain.pbm")), written_by(write_pbm, Sink::Mode::Binary));
}

// Without a title the hint names the picture; a line end in it, which would
// end the comment, becomes a blank; no name, no comment.
TEST(WritePbm, NamesThePictureInAOneLineComment) {
  draw(puzzle, {"X"});
  std::snprintf(puzzle.hint, HINT_BYTES, "%s", "\x82\xCB\x82\xB1");  // neko
  EXPECT_EQ("P1\n# ねこ\n1 1\n1\n", written_by(write_pbm, Sink::Mode::Binary));
  puzzle.title = "two\nlines";
  EXPECT_EQ("P1\n# two lines\n1 1\n1\n", written_by(write_pbm, Sink::Mode::Binary));
  puzzle.title.clear();
  puzzle.hint[0] = '\0';
  EXPECT_EQ("P1\n1 1\n1\n", written_by(write_pbm, Sink::Mode::Binary));
}

// Plain lines stay within 70 bytes: a row of 100 cells takes three lines.
TEST(WritePbm, BreaksWideRowsWithin70BytesAndReadsThemBack) {
  std::vector<std::string> rows(2, std::string(100, '.'));
  rows[0][0] = rows[0][34] = rows[0][35] = rows[1][99] = 'X';
  draw(puzzle, rows);
  const std::string bytes = written_by(write_pbm, Sink::Mode::Binary);
  std::size_t longest = 0;
  int lines = 0;
  for (std::size_t at = 0, end;
       (end = bytes.find('\n', at)) != std::string::npos; at = end + 1) {
    longest = std::max(longest, end - at);
    ++lines;
  }
  EXPECT_EQ(69u, longest);
  EXPECT_EQ(2 + 2 * 3, lines);
  EXPECT_EQ(std::string::npos, bytes.find('\r'));
  ConsoleCapture cap;
  ASSERT_EQ(0, read_bytes(bytes));
  EXPECT_EQ(rows, drawn(puzzle));
}

TEST(WritePbm, RefusesAPuzzleWithoutItsSolution) {
  draw(puzzle, LANDER);
  puzzle.has_solution = 0;
  Sink out(Sink::Mode::Binary);
  const Status made = write_pbm(to_puzzle(puzzle), out);
  ASSERT_FALSE(made);
  EXPECT_EQ(NEEDS_SOLUTION, shown(made.fault()));
  // Nor does the driver write anything.
  TempDir dir;
  ConsoleCapture cap;
  EXPECT_EQ(1, write_as(dir.file("L.PBM"), *format_named("pbm"),
                        WriterRole::PUZZLE, puzzle));
  EXPECT_EQ(NEEDS_SOLUTION, cap.out());
  EXPECT_TRUE(dir.list().empty());
}

TEST(WritePbm, SaysWhenTheFileCannotBeWritten) {
  draw(puzzle, LANDER);
  TempDir dir;
  ConsoleCapture cap;
  EXPECT_EQ(1, write_as(dir.file("NO/L.PBM"), *format_named("pbm"),
                        WriterRole::PUZZLE, puzzle));
  EXPECT_EQ(WRITE_FAILED, cap.out());
}

}  // namespace
