// The three .LGC layouts, the choice between them, and their refusals.

#include "formats/lgc.h"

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

// As the driver reads an .LGC file: the sniffers choose the layout.
int read_bytes(std::string_view bytes) {
  return read_as("T.LGC", bytes, select_reader);
}

int read_fixture_file(const char* file) {
  return select_reader(fixture(file).c_str(), puzzle);
}

}  // namespace

TEST(ReadLgc, ReadsTheSamePuzzleInEachLayout) {
  struct Case {
    const char* file;
    const char* hint;
    int has_solution;
  };
  const Case cases[] = {
      {"lgc/picture.lgc", "", 1},
      {"lgc/clues.lgc", "", 0},
      {"lgc/titled.lgc", "Cat", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ConsoleCapture cap;
    reset_puzzle(puzzle);
    ASSERT_EQ(0, read_fixture_file(c.file));
    EXPECT_EQ("", cap.out());
    EXPECT_EQ(3, puzzle.cols);
    EXPECT_EQ(3, puzzle.rows);
    EXPECT_EQ((Lists{{2}, {2}, {1, 1}}), rows_of());
    EXPECT_EQ((Lists{{1, 1}, {2}, {2}}), cols_of());
    EXPECT_EQ(2, puzzle.row_clue_max);
    EXPECT_EQ(2, puzzle.col_clue_max);
    EXPECT_STREQ(c.hint, puzzle.hint);
    EXPECT_EQ(c.has_solution, puzzle.has_solution);
    EXPECT_TRUE(clue_sums_agree(puzzle));
  }
}

TEST(ReadLgc, PictureFillsTheGrid) {
  ConsoleCapture cap;
  reset_puzzle(puzzle);
  ASSERT_EQ(0, read_fixture_file("lgc/picture.lgc"));
  const std::uint8_t want[3][3] = {{2, 2, 0}, {0, 2, 2}, {2, 0, 2}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(want[r][c], puzzle.grid[r][c]) << r << "," << c;
  }
}

TEST(ReadLgc, PictureCellTakesOnlyItsFirstNumber) {
  // "1 0 1" is one filled cell; 2 is filled without marking a solution; a
  // line without a number and other values stay blank.
  ConsoleCapture cap;
  ASSERT_EQ(0, read_bytes("4 1\n1 0 1\n2\nx\n7\n"));
  EXPECT_EQ(CELL_FILLED, puzzle.grid[0][0]);
  EXPECT_EQ(CELL_FILLED, puzzle.grid[0][1]);
  EXPECT_EQ(0, puzzle.grid[0][2]);
  EXPECT_EQ(7, puzzle.grid[0][3]);
  EXPECT_EQ((Lists{{2}}), rows_of());
  EXPECT_EQ(1, puzzle.has_solution);
}

TEST(ReadLgc, CutShortPictureIsReadAsClues) {
  // The first cell was already read as filled; the abandoned picture must
  // leave neither it nor the solution flag behind.
  ConsoleCapture cap;
  reset_puzzle(puzzle);
  ASSERT_EQ(0, read_fixture_file("lgc/picture_last_line_unended.lgc"));
  EXPECT_EQ(2, puzzle.cols);
  EXPECT_EQ(1, puzzle.rows);
  EXPECT_EQ(0, puzzle.grid[0][0]);
  EXPECT_EQ(0, puzzle.has_solution);
  EXPECT_EQ((Lists{{1}}), rows_of());
  EXPECT_EQ((Lists{{1}, {}}), cols_of());

  reset_puzzle(puzzle);
  ASSERT_EQ(0, read_fixture_file("lgc/clues_space_separated.lgc"));
  EXPECT_EQ(0, puzzle.has_solution);
  EXPECT_EQ((Lists{{2}, {2}, {1, 1}}), rows_of());
  EXPECT_EQ((Lists{{1, 1}, {2}, {2}}), cols_of());
  EXPECT_EQ("", cap.out());
}

TEST(ReadLgc, ChoosesTheLayoutByLineOne) {
  struct Case {
    const char* bytes;
    int cols, rows, has_solution;
    const char* hint;
  };
  const Case cases[] = {
      // Four ended cell lines make a picture, even if meant as clues.
      {"2 2\n1 1\n2\n2\n1 1\n", 2, 2, 1, ""},
      // Any non-digits between the sizes suit the plain layout.
      {"size: 10 x 12\n", 10, 12, 0, ""},
      {"15x20\n", 15, 20, 0, ""},
      // A title with two numbers is taken for a plain size line.
      {"Puzzle 12 of 30\n", 12, 30, 0, ""},
      // One number or none: the titled layout.
      {"Puzzle 7\n1 2\n1 1\n1\n1\n\n", 2, 1, 0, "Puzzle 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    ConsoleCapture cap;
    ASSERT_EQ(0, read_bytes(c.bytes));
    EXPECT_EQ(c.cols, puzzle.cols);
    EXPECT_EQ(c.rows, puzzle.rows);
    EXPECT_EQ(c.has_solution, puzzle.has_solution);
    EXPECT_STREQ(c.hint, puzzle.hint);
    EXPECT_EQ("", cap.out());
  }
}

TEST(ReadLgc, PlainCluesPassOverLinesWithoutDigits) {
  ConsoleCapture cap;
  ASSERT_EQ(0, read_bytes("2,3\nrows\n1-1\n\n1/1\n3\n--\n2 300\n1\n"));
  EXPECT_EQ((Lists{{1, 1}, {1, 1}, {3}}), rows_of());
  EXPECT_EQ((Lists{{2, 44}, {1}}), cols_of());
  EXPECT_EQ(2, puzzle.row_clue_max);
  EXPECT_EQ(2, puzzle.col_clue_max);
}

TEST(ReadLgc, DashedSizeLineIsAClueFileNotANegativePicture) {
  ConsoleCapture cap;
  ASSERT_EQ(0, read_bytes("2-1\n2\n1\n1\n"));
  EXPECT_EQ(2, puzzle.cols);
  EXPECT_EQ(1, puzzle.rows);
  EXPECT_EQ((Lists{{2}}), rows_of());
  EXPECT_EQ((Lists{{1}, {1}}), cols_of());
  EXPECT_EQ(0, puzzle.has_solution);
}

TEST(ReadLgc, PlainCluesThatRunOutKeepWhatWasRead) {
  ConsoleCapture cap;
  ASSERT_EQ(0, read_bytes("2,2\n1\n\n2\nno more"));
  EXPECT_EQ((Lists{{1}, {2}}), rows_of());
  EXPECT_EQ((Lists{{}, {}}), cols_of());
  EXPECT_EQ(1, puzzle.row_clue_max);
  EXPECT_EQ(0, puzzle.col_clue_max);
  EXPECT_EQ("", cap.out());
}

TEST(ReadLgc, TitledCluesCountEveryLine) {
  // A blank line is an empty row; the slash is no separator here; the
  // maxima are the file's own, not counted.
  ConsoleCapture cap;
  ASSERT_EQ(0,
            read_bytes("  Cat ; drawn by hand \n4 2\n3 3\n\n1/1\n2 \n1\n1\n"));
  EXPECT_STREQ("Cat", puzzle.hint);
  EXPECT_EQ(4, puzzle.row_clue_max);
  EXPECT_EQ(3, puzzle.col_clue_max);
  EXPECT_EQ((Lists{{}, {1}, {2}}), rows_of());
  EXPECT_EQ((Lists{{1}, {1}}), cols_of());
}

TEST(ReadLgc, TitledCluesAtTheEndOfTheFileAreEmpty) {
  ConsoleCapture cap;
  ASSERT_EQ(0, read_bytes("\n1 2\n1 2\n2\n"));
  EXPECT_STREQ("", puzzle.hint);
  EXPECT_EQ((Lists{{2}, {}}), rows_of());
  EXPECT_EQ((Lists{{}, {}}), cols_of());
}

TEST(ReadLgc, TitledTakesTheLargestModel) {
  ConsoleCapture cap;
  ASSERT_EQ(0, read_bytes("Big\n50 100\n50 100\n"));
  EXPECT_EQ(100, puzzle.cols);
  EXPECT_EQ(100, puzzle.rows);
}

TEST(ReadLgc, RefusesWhatTheModelCannotHold) {
  const char* cases[] = {
      // No layout fits: line 2 or 3 of the titled layout lacks a number.
      "10\n1 1\n",
      "Cat\n2 3\nthree\n",
      "",
      // Sizes and clue positions beyond the tables, in every layout.
      "101 1\n",
      "1,101\n",
      "Cat\n2 101\n2 3\n",
      "Cat\n2 3\n2 -3\n",
      "Cat\n51 3\n2 3\n",
      "Cat\n2 3\n-1 3\n",
  };
  for (const char* bytes : cases) {
    SCOPED_TRACE(bytes);
    ConsoleCapture cap;
    EXPECT_EQ(1, read_bytes(bytes));
    EXPECT_EQ(CONTENT_WRONG, cap.out());
  }
}

TEST(ReadLgc, LayoutsCanBeCalledDirectly) {
  // The titled layout reads a file that the plain one would take.
  ConsoleCapture cap;
  constexpr std::string_view bytes = "3 3\n1 2\n1 1\n1 1\n1\n";
  ASSERT_EQ(0, into_puzzle(read_bytes_as(read_lgc_titled, "T.LGC", bytes,
                                         BytesAs::TEXT)));
  EXPECT_STREQ("3 3", puzzle.hint);
  EXPECT_EQ((Lists{{1, 1}}), rows_of());
  ASSERT_EQ(0, into_puzzle(read_bytes_as(read_lgc_clues, "T.LGC", bytes,
                                         BytesAs::TEXT)));
  EXPECT_EQ(3, puzzle.cols);
  EXPECT_EQ((Lists{{1, 2}, {1, 1}, {1, 1}}), rows_of());
}

TEST(ReadLgc, SurvivesEveryCutOfItsFixtures) {
  for (const char* name : {"lgc/picture.lgc", "lgc/clues.lgc", "lgc/titled.lgc",
                           "lgc/clues_space_separated.lgc"}) {
    const std::string bytes = read_file(fixture(name));
    ASSERT_FALSE(bytes.empty()) << name;
    EXPECT_TRUE(every_cut_reads(bytes, read_bytes)) << name;
  }
}

TEST(ReadLgc, PictureCellCountsByItsLowEightBits) {
  // 257 is a 1 in its low eight bits: filled, and the picture the solution;
  // -1 is 255, blank; 2 is filled without making a solution.
  ConsoleCapture cap;
  ASSERT_EQ(0, read_fixture_file("lgc/picture_cell_low_bits.lgc"));
  EXPECT_EQ(3, puzzle.cols);
  EXPECT_EQ(1, puzzle.rows);
  EXPECT_EQ(CELL_FILLED, puzzle.grid[0][0]);
  EXPECT_EQ(255, puzzle.grid[0][1]);
  EXPECT_EQ(CELL_FILLED, puzzle.grid[0][2]);
  EXPECT_EQ((Lists{{1, 1}}), rows_of());
  EXPECT_EQ(1, puzzle.has_solution);
  EXPECT_EQ("", cap.out());
}

// The cells many at a time must read as the plain reader reads them, one
// line and one pattern scan at a time, on lines of every kind; and the
// picture's sniffer must bid exactly when the cell lines are all there.
TEST(ReadLgcCells, ManyAtATimeAsThePlainReader) {
  // clang-format off
  constexpr std::string_view PIECES[] = {
      "1\n", "0\n", "\n", " 7\n", "-1\n", "+1 2\n", "x\n", "1", "257\n", "-255\n",
      "10\n", "65537\n", "\t1\n", "\v\f1\n", "2\n", "9\n", "+\n", "- 1\n", "3", " ",
      std::string_view("\0" "1\n", 3), std::string_view("1\0" "\n", 3)};
  // clang-format on
  TestRandom next(99);
  for (int trial = 0; trial < 2000; ++trial) {
    const int cols = 1 + static_cast<int>(next(12));
    const int rows = 1 + static_cast<int>(next(3));
    std::string text;
    const int pieces = static_cast<int>(next(static_cast<std::uint32_t>(cols * rows + 3)));
    for (int i = 0; i < pieces; ++i) {
      if (next(20) == 0)
        text += std::string(90 + next(120), '4');  // past a line's limit
      // Mostly plain cells, so that several follow one another.
      text += PIECES[next(2) == 0 ? next(2) : next(std::size(PIECES))];
    }
    if (next(3) == 0)
      text += std::string(97 + next(4), '5');  // a last line near the limit
    SCOPED_TRACE(testing::PrintToString(text));
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    static Sheet plain;
    static Sheet fast;
    for (Sheet* p : {&plain, &fast}) {
      reset_puzzle(*p);
      p->cols = static_cast<std::int16_t>(cols);
      p->rows = static_cast<std::int16_t>(rows);
    }
    const bool whole = read_lgc_cells_plain(bytes, plain);
    EXPECT_EQ(whole, read_lgc_cells(bytes, fast));
    EXPECT_EQ(0, std::memcmp(plain.grid, fast.grid, sizeof plain.grid));
    EXPECT_EQ(plain.has_solution, fast.has_solution);

    const std::string file =
        std::to_string(cols) + " " + std::to_string(rows) + "\n" + text;
    const std::span<const std::uint8_t> file_bytes(
        reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    EXPECT_EQ(whole, sniff_lgc_picture(Input{.name = "T.LGC",
                                             .bytes = file_bytes,
                                             .text = file_bytes}) > 0);
  }
}
