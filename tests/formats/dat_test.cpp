#include "formats/dat.h"

#include <gtest/gtest.h>

#include <initializer_list>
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

// Most cases go through the probe, as the driver reads a .DAT file.
using ::read_as;
int read_as(const char* name, std::string_view bytes) {
  return ::read_as(name, bytes, select_reader);
}

// One layout's reader on its own, as its row takes the bytes.
int read_layout(const char* name, std::string_view bytes, ReaderFn layout) {
  const BytesAs as =
      layout == read_dat_binary ? BytesAs::BINARY : BytesAs::TEXT;
  reset_puzzle(puzzle);
  return into_puzzle(read_bytes_as(layout, name, bytes, as));
}

// A binary clue record: the 16-bit count, then the entries.
std::string record(std::initializer_list<int> entries) {
  std::string s = word(static_cast<int>(entries.size()));
  for (int e : entries) s += static_cast<char>(e);
  return s;
}

const std::string kUnused(6, '\0');

// ---- The probe ---------------------------------------------------------

TEST(ReadDat, FirstByteXGoesToNnoReader) {
  ConsoleCapture cap;
  ASSERT_EQ(0, read_as("CUP.DAT", "X\n1 1\n0\n3\nY\n1 1\n1\n1 1\nE\n"));
  EXPECT_EQ((Lists{{1, 1}, {}, {3}}), rows_of());
  EXPECT_EQ((Lists{{1, 1}, {1}, {1, 1}}), cols_of());
  EXPECT_EQ("", cap.out());
}

// A binary file 88 columns wide begins with 0x58, "X": the marker test
// comes first, so it is read as text and never as a picture.
TEST(ReadDat, BinaryFile88WideGoesToNnoReader) {
  std::string bytes = word(88) + word(1);
  for (int c = 0; c < 88; ++c) bytes += record({1});
  bytes += record({88}) + kUnused + std::string(88, '\x01');
  ConsoleCapture cap;
  ASSERT_EQ(0, read_layout("WIDE.DAT", bytes, read_dat_binary));
  ASSERT_EQ(88, puzzle.cols);  // a sound binary file
  ASSERT_EQ(1, puzzle.has_solution);

  EXPECT_EQ(0, read_as("WIDE.DAT", bytes));
  EXPECT_NE(88, puzzle.cols);
  EXPECT_EQ(0, puzzle.has_solution);
  EXPECT_EQ("", cap.out());
}

TEST(ReadDat, PictureNamedWithXGoesToNnoReader) {
  ConsoleCapture cap;
  ASSERT_EQ(0, read_as("XMAS.DAT", "XMAS.DAT\n3, 1\n#0#\n"));
  EXPECT_EQ(0, puzzle.has_solution);
  EXPECT_EQ(2, puzzle.rows);  // "3, 1" and "#0#" taken as row lists
}

TEST(ReadDat, OwnNameOnFirstLineGoesToPictureLayout) {
  struct Case {
    const char* name;
    std::string first_line;
  };
  const Case cases[] = {
      {"SAMPLE.DAT", "SAMPLE.DAT"},
      {"SAMPLE.DAT", "SAMPLE.DAT drawn by hand"},  // only the name's length
      {"..\\PUZ\\SAMPLE.DAT", "SAMPLE.DAT"},       // directory left out
      {"..\\PUZ\\SAMPLE.DAT", "..\\PUZ\\SAMPLE.DAT"},  // or written out
      {"../PUZ/SAMPLE.DAT", "SAMPLE.DAT"},
      {"DIR\\\x83\x5C.DAT", "\x83\x5C.DAT"},  // the 0x5C inside a kana
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleCapture cap;
    ASSERT_EQ(0, read_as(c.name, c.first_line + "\n4, 3\n##00\n0##X\n#00#\n"));
    EXPECT_EQ("XX..|.XXX|X..X", picture());
    EXPECT_EQ("", cap.out());
  }
}

TEST(ReadDat, FirstLineNotTheOwnNameGoesToClueText) {
  for (std::string first_line :
       {"sample.dat", "SAMPLE.DA", "PUZ\\SAMPLE.DAT"}) {
    SCOPED_TRACE(first_line);
    ASSERT_EQ(0, read_as("SAMPLE.DAT", first_line + "\n4, 3\n##00\n"));
    EXPECT_EQ(first_line + "\n", puzzle.hint);
    EXPECT_EQ(0, puzzle.cols);
    EXPECT_EQ(0, puzzle.has_solution);
  }
}

TEST(ReadDat, SecondByteZeroGoesToBinaryLayout) {
  ConsoleCapture cap;
  ASSERT_EQ(0, read_as("B.DAT", read_file(fixture("dat/binary_sample.dat"))));
  EXPECT_EQ("XX..|.XXX|X..X", picture());

  // A LF as first byte ends the line, so its second byte is the zero; such
  // text is refused by the binary layout (10 + 256 * "x" columns).
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case refused[] = {{"LF first", "\nx=1\ny=1\n1\n-\n1\n"},
                          {"one byte", "\x04"},
                          {"empty", ""}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    ConsoleCapture cap2;
    EXPECT_EQ(1, read_as("B.DAT", c.bytes));
    EXPECT_EQ(CONTENT_WRONG, cap2.out());
  }
}

TEST(ReadDat, OtherTextGoesToClueText) {
  ConsoleCapture cap;
  const std::string japanese = sjis("あひる") + "\nx=1\ny=1\n1\n-\n1\n";
  ASSERT_EQ(0, read_as("DUCK.DAT", japanese));
  EXPECT_EQ(sjis("あひる") + "\n", puzzle.hint);
  EXPECT_EQ((Lists{{1}}), rows_of());
  EXPECT_EQ((Lists{{1}}), cols_of());
  EXPECT_EQ("", cap.out());
}

// A file larger than a stream holds in memory at once, read from disk.
TEST(ReadDat, LargeFileIsReadFromDisk) {
  ConsoleCapture cap;
  const std::string filler(InStream::WHOLE_FILE_BYTES, ';');
  const std::string text = "Duck\n" + filler + "\nx=1\ny=2\n1\n1\n-\n2\n";
  ASSERT_EQ(0, read_from_disk("DUCK.DAT", text, select_reader));
  EXPECT_STREQ("Duck\n", puzzle.hint);
  EXPECT_EQ((Lists{{1}, {1}}), rows_of());
  EXPECT_EQ((Lists{{2}}), cols_of());
  EXPECT_EQ("", cap.out());
}

// ---- Picture layout ------------------------------------------------------

TEST(ReadDatPicture, ReadsWorkedExample) {
  ConsoleCapture cap;
  ASSERT_EQ(
      0, read_as("SAMPLE.DAT", read_file(fixture("dat/picture_sample.dat"))));
  EXPECT_EQ(4, puzzle.cols);
  EXPECT_EQ(3, puzzle.rows);
  EXPECT_EQ("XX..|.XXX|X..X", picture());
  EXPECT_EQ(1, puzzle.has_solution);
  EXPECT_EQ((Lists{{2}, {3}, {1, 1}}), rows_of());
  EXPECT_EQ((Lists{{1, 1}, {2}, {1}, {2}}), cols_of());
  EXPECT_STREQ("", puzzle.hint);
  EXPECT_EQ("", cap.out());
}

TEST(ReadDatPicture, CellRules) {
  struct Case {
    std::string line;
    const char* want;
  };
  const Case cases[] = {
      {"##00##", "XX..XX"},
      {".:0~\x7F!", "XX.XXX"},  // every printable byte but "0" fills
      {"## ###", "XX...."},     // a space blanks the rest
      {"#\t####", "X....."},
      {"##\x82\xA0##", "XX...."},  // so does a non-ASCII byte
      {"#", "X....."},             // a short line
      {"", "......"},
      {"000000#", "......"},  // bytes past the width mean nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(0, read_as("P.DAT", "P.DAT\n6, 1\n" + c.line + "\n"));
    EXPECT_EQ(c.want, picture());
    EXPECT_EQ(picture().find('X') != std::string::npos,
              puzzle.has_solution == 1);
  }
}

// The stop that ends a row, at every place of a row wider than eight, and
// the bytes on either side of the printable range.
TEST(ReadDatPicture, RowEndsAtItsFirstStopWhereverItStands) {
  for (char stop : {' ', '\x1F', '\x80', '\xFF'}) {
    for (int at = 0; at < 20; ++at) {
      SCOPED_TRACE(testing::Message()
                   << int(static_cast<unsigned char>(stop)) << " at " << at);
      std::string line(20, '#');
      line[0] = '!';
      line[19] = '\x7F';
      line[static_cast<std::size_t>(at)] = stop;
      ASSERT_EQ(0, read_as("P.DAT", "P.DAT\n20, 1\n" + line + "\n"));
      EXPECT_EQ(std::string(static_cast<std::size_t>(at), 'X') +
                    std::string(static_cast<std::size_t>(20 - at), '.'),
                picture());
    }
  }
}

TEST(ReadDatPicture, SizeLine) {
  struct Case {
    const char* line;
    int rc, cols, rows;  // a refused file has no sizes
  };
  const Case cases[] =
      {
          {"4, 3", 0, 4, 3},         {"4 ,3", 0, 4, 3},
          {" 4 , 3 cells", 0, 4, 3}, {"100, 100", 0, 100, 100},
          {"-2, 3", 0, -2, 3},  // a negative width reads no cells
          {"4 3", 1, 0, 0},          {"", 1, 0, 0},
          {"101, 1", 1, 0, 0},       {"1, 101", 1, 0, 0},
      };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ConsoleCapture cap;
    const std::string bytes = std::string("P.DAT\n") + c.line + "\n#\n";
    EXPECT_EQ(c.rc, read_as("P.DAT", bytes));
    EXPECT_EQ(c.rc ? CONTENT_WRONG : "", cap.out());
    if (c.rc == 0) {
      EXPECT_EQ(c.cols, puzzle.cols);
      EXPECT_EQ(c.rows, puzzle.rows);
    } else {  // the fault names the size line
      const Result<Puzzles> got =
          read_bytes_as(read_dat_picture, "P.DAT", bytes, BytesAs::TEXT);
      ASSERT_FALSE(got);
      EXPECT_EQ(FaultKind::CONTENT, got.fault().kind);
      EXPECT_EQ(2, got.fault().line);
    }
  }
}

TEST(ReadDatPicture, MissingRowsAreBlank) {
  ASSERT_EQ(0, read_as("P.DAT", "P.DAT\r\n3, 3\r\n###\r\n"));
  EXPECT_EQ("XXX|...|...", picture());
  EXPECT_EQ((Lists{{3}, {}, {}}), rows_of());
}

// Rows as wide as the model, or lines longer than the width, must not run
// into the next picture row.
TEST(ReadDatPicture, WideRowsReadWhole) {
  for (int w : {98, 99, 100}) {
    SCOPED_TRACE(w);
    const std::vector<std::string> lines = {
        std::string(w, '#'), std::string(w - 1, '0') + "#",
        std::string(w + 50, '#'), "#" + std::string(w - 1, '0')};
    std::string file = "P.DAT\r\n" + std::to_string(w) + ", 4\r\n";
    std::string want;
    for (const std::string& line : lines) {
      file += line + "\r\n";
      if (!want.empty()) want += '|';
      for (int c = 0; c < w; ++c) want += line[c] == '#' ? 'X' : '.';
    }
    ASSERT_EQ(0, read_as("P.DAT", file));
    EXPECT_EQ(want, picture());
  }
}

// ---- Clue text layout ----------------------------------------------------

TEST(ReadDatClueText, ReadsWorkedExample) {
  ConsoleCapture cap;
  ASSERT_EQ(
      0, read_as("SAMPLE.DAT", read_file(fixture("dat/clue_text_sample.dat"))));
  EXPECT_STREQ("Sample\n", puzzle.hint);
  EXPECT_EQ(4, puzzle.cols);
  EXPECT_EQ(3, puzzle.rows);
  EXPECT_EQ((Lists{{2}, {3}, {1, 1}}), rows_of());
  EXPECT_EQ((Lists{{1, 1}, {2}, {1}, {2}}), cols_of());
  EXPECT_EQ(2, puzzle.row_clue_max);
  EXPECT_EQ(2, puzzle.col_clue_max);
  EXPECT_EQ(0, puzzle.has_solution);
  EXPECT_EQ("", cap.out());
}

TEST(ReadDatClueText, FirstLineIsTheHint) {
  struct Case {
    std::string text;
    const char* hint;
    int cols;
  };
  const Case cases[] = {
      {"  Cup\nx=1\n", "Cup\n", 1},
      {"x=4\nx=1\n", "x=4\n", 1},  // the search starts on line 2
      {"   \nx=1\n", "\n", 1},
      {"   ", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(0, read_layout("T.DAT", c.text, read_dat_clue_text));
    EXPECT_STREQ(c.hint, puzzle.hint);
    EXPECT_EQ(c.cols, puzzle.cols);
  }
}

TEST(ReadDatClueText, SizeLines) {
  struct Case {
    std::string text;
    int cols, rows;
  };
  const Case cases[] = {
      {"t\nnote\nX=9\n x=9\nx=2\ny=1\n", 2, 1},  // only a line starting "x"
      {"t\nx = 4\n y =3\n", 4, 3},
      {"t\nx=  4\ny=3\n", 4, 3},
      {"t\nno sizes\n", 0, 0},
      {"t\nx=4\n", 4, 0},
      {"t\nx=100\ny=100\n", 100, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(0, read_layout("T.DAT", c.text, read_dat_clue_text));
    EXPECT_EQ(c.cols, puzzle.cols);
    EXPECT_EQ(c.rows, puzzle.rows);
  }
}

TEST(ReadDatClueText, BothSizesOnTheXLine) {
  // Only the width converts; "1 1" is taken as the y line, "-" as the
  // separator and the rest as columns.
  ASSERT_EQ(0, read_layout("T.DAT", "t\nx=4 y=3\n1 1\n-\n1\n2\n3\n4\n", read_dat_clue_text));
  EXPECT_EQ(0, puzzle.rows);
  EXPECT_EQ((Lists{{1}, {2}, {3}, {4}}), cols_of());
}

TEST(ReadDatClueText, ClueLineRule) {
  struct Case {
    std::string line;
    std::vector<int> want;
    int max;
  };
  std::string sixty;
  for (int i = 0; i < 60; ++i) sixty += "1 ";
  const Case cases[] = {
      {"2 1\n", {2, 1}, 2},  {"1,2.3\t4\n", {1, 2, 3, 4}, 4},
      {"\n", {}, 1},          // the lone LF stores a counted 0
      {"1 2 \n", {1, 2}, 3},  // and so does the LF after a last delimiter
      {"3 0 2\n", {3}, 3},   {"-3\n", {253}, 1},
      {"300\n", {44}, 1},    {sixty + "\n", std::vector<int>(50, 1), 50},
      {"", {}, 0},  // the file ended: nothing is counted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(0,
              read_layout("T.DAT", "t\nx=0\ny=1\n" + c.line, read_dat_clue_text));
    EXPECT_EQ((Lists{c.want}), rows_of());
    EXPECT_EQ(c.max, puzzle.row_clue_max);
  }
}

TEST(ReadDatClueText, FileEndingEarlyLeavesListsEmpty) {
  ASSERT_EQ(0, read_layout("T.DAT", "t\nx=2\ny=2\n1\n", read_dat_clue_text));
  EXPECT_EQ((Lists{{1}, {}}), rows_of());
  EXPECT_EQ((Lists{{}, {}}), cols_of());
  EXPECT_EQ(1, puzzle.row_clue_max);
  EXPECT_EQ(0, puzzle.col_clue_max);
}

TEST(ReadDatClueText, RefusesSizesBeyondModel) {
  for (const char* text : {"t\nx=101\ny=1\n", "t\nx=1\ny=101\n"}) {
    SCOPED_TRACE(text);
    ConsoleCapture cap;
    EXPECT_EQ(1, read_layout("T.DAT", text, read_dat_clue_text));
    EXPECT_EQ(CONTENT_WRONG, cap.out());
  }
}

// ---- Binary layout -------------------------------------------------------

TEST(ReadDatBinary, ReadsWorkedExample) {
  ConsoleCapture cap;
  ASSERT_EQ(0, read_layout("B.DAT", read_file(fixture("dat/binary_sample.dat")), read_dat_binary));
  EXPECT_EQ(4, puzzle.cols);
  EXPECT_EQ(3, puzzle.rows);
  EXPECT_EQ((Lists{{2}, {3}, {1, 1}}), rows_of());
  EXPECT_EQ((Lists{{1, 1}, {2}, {1}, {2}}), cols_of());
  EXPECT_EQ(2, puzzle.row_clue_max);
  EXPECT_EQ(2, puzzle.col_clue_max);
  EXPECT_EQ("XX..|.XXX|X..X", picture());  // stored column by column
  EXPECT_EQ(1, puzzle.has_solution);
  EXPECT_EQ("", cap.out());
}

TEST(ReadDatBinary, RecordsStoreEntriesAsGiven) {
  // Column 0 is empty, column 1 holds a 0 among its entries; no cell is the
  // byte 1, so there is no solution although the clues are complete.
  const std::string bytes = word(2) + word(2) + record({}) + record({2, 0, 1}) +
                            record({1}) + record({1}) + kUnused +
                            std::string("\x02\xFF\x00\x02", 4);
  ASSERT_EQ(0, read_layout("B.DAT", bytes, read_dat_binary));
  EXPECT_EQ((Lists{{}, {2}}), cols_of());
  EXPECT_EQ(1, puzzle.col_clues[1][2]);
  EXPECT_EQ(3, puzzle.col_clue_max);
  EXPECT_EQ(1, puzzle.row_clue_max);
  EXPECT_EQ("..|..", picture());
  EXPECT_EQ(0, puzzle.has_solution);
}

TEST(ReadDatBinary, RefusesFileCutShort) {
  const std::string whole = read_file(fixture("dat/binary_sample.dat"));
  for (std::size_t n = 0; n < whole.size(); ++n) {
    SCOPED_TRACE(n);
    ConsoleCapture cap;
    EXPECT_EQ(1, read_layout("B.DAT", whole.substr(0, n), read_dat_binary));
    EXPECT_EQ(CONTENT_WRONG, cap.out());
  }
  EXPECT_EQ(0, read_layout("B.DAT", whole + "tail", read_dat_binary));
}

TEST(ReadDatBinary, SizesBeyondModelAreRefused) {
  const std::string no_clues_100 = [] {
    std::string s;
    for (int i = 0; i < 100; ++i) s += record({});
    return s;
  }();
  struct Case {
    const char* what;
    std::string bytes;
    int rc;
  };
  const Case cases[] = {
      {"100 by 1",
       word(100) + word(1) + no_clues_100 + record({}) + kUnused +
           std::string(100, '\x01'),
       0},
      {"101 columns",
       word(101) + word(1) + no_clues_100 + record({}) + record({}) + kUnused +
           std::string(101, '\x01'),
       1},
      {"101 rows",
       word(1) + word(101) + record({}) + no_clues_100 + record({}) + kUnused +
           std::string(101, '\x01'),
       1},
      {"50 entries",
       word(1) + word(1) + word(50) + std::string(50, '\x01') + record({}) +
           kUnused + "\x01",
       0},
      {"51 entries",
       word(1) + word(1) + word(51) + std::string(51, '\x01') + record({}) +
           kUnused + "\x01",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleCapture cap;
    EXPECT_EQ(c.rc, read_layout("B.DAT", c.bytes, read_dat_binary));
    EXPECT_EQ(c.rc ? CONTENT_WRONG : "", cap.out());
  }
}

TEST(ReadDatBinary, NegativeValuesBoundNoLoop) {
  // Width 0xFFFF is -1: no column records and no cells; a count of -1
  // stores nothing and leaves the maximum alone.
  const std::string bytes =
      word(0xFFFF) + word(2) + word(0xFFFF) + record({5}) + kUnused;
  ASSERT_EQ(0, read_layout("B.DAT", bytes, read_dat_binary));
  EXPECT_EQ(-1, puzzle.cols);
  EXPECT_EQ(2, puzzle.rows);
  EXPECT_EQ((Lists{{}, {5}}), rows_of());
  EXPECT_EQ(1, puzzle.row_clue_max);
}

}  // namespace
