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

int read_bytes(std::string_view bytes) {
  return read_as("MEM.DA2", bytes, read_da2, BytesAs::BINARY);
}

// A fixture under tests/fixtures, read as the driver reads the file.
int read_fixture_file(const std::string& relative) {
  return into_puzzle(
      read_fixture(read_da2, fixture(relative), BytesAs::BINARY));
}

// Everything up to the end of the hint, behind a one-byte header.
std::string head(int cols, int rows, int row_width, int col_height,
                 const std::string& hint = "") {
  // The zeros are added as characters, because a string literal "\x00" would count as empty and
  // append nothing.
  return "\x03" + word(cols) + word(rows) + word(row_width) + word(col_height) +
         '\x00' + hint + '\x00';
}

TEST(ReadDa2, ReadsWorkedExample) {
  ConsoleCapture cap;
  ASSERT_EQ(0, read_fixture_file("da2/sample.da2"));
  EXPECT_EQ(4, puzzle.cols);
  EXPECT_EQ(3, puzzle.rows);
  EXPECT_STREQ("Sample", puzzle.hint);
  EXPECT_EQ((Lists{{2}, {3}, {1, 1}}), rows_of());
  EXPECT_EQ((Lists{{1, 1}, {2}, {1}, {2}}), cols_of());
  EXPECT_EQ(2, puzzle.row_clue_max);
  EXPECT_EQ(2, puzzle.col_clue_max);
  EXPECT_EQ("XX..|.XXX|X..X", picture());
  EXPECT_EQ(1, puzzle.has_solution);
  EXPECT_EQ("", cap.out());
}

TEST(ReadDa2, SkipsHeaderUpToFirst3) {
  const std::string sample = read_file(fixture("da2/sample.da2"));
  // None of the six bytes put in front is a 3, so the header still ends at the sample's own 3.
  ASSERT_EQ(0, read_bytes("DA2\x01\xFF\x7F" + sample));
  EXPECT_STREQ("Sample", puzzle.hint);
  EXPECT_EQ((Lists{{2}, {3}, {1, 1}}), rows_of());
  EXPECT_EQ("XX..|.XXX|X..X", picture());
}

TEST(ReadDa2, FillerAndZeroAddNoEntry) {
  // Row 0 is all filler, row 1 has fillers and a 0 among three entries;
  // the maxima are the block sizes, not the longest lists. No cell is the
  // byte 1, so there is no solution; the hint is empty.
  const std::string bytes = head(2, 2, 5, 3) + "\xFF\xFF\xFF\xFF\xFF" +
                            std::string("\xFF\x01\x00\x02\x03", 5) +
                            std::string("\xFF\x00\x04\xFF\x05\x06", 6) +
                            std::string("\x02\xFF\x00\x02", 4);
  ASSERT_EQ(0, read_bytes(bytes));
  EXPECT_EQ((Lists{{}, {1, 2, 3}}), rows_of());
  // The column block is stored level by level across the columns: FF 00, then 04 FF, then 05 06.
  // Column 0 thus gets FF, 4, 5 and column 1 gets 0, FF, 6, which leaves {4, 5} and {6}.
  EXPECT_EQ((Lists{{4, 5}, {6}}), cols_of());
  EXPECT_EQ(5, puzzle.row_clue_max);
  EXPECT_EQ(3, puzzle.col_clue_max);
  EXPECT_EQ("..|..", picture());
  EXPECT_EQ(0, puzzle.has_solution);
  EXPECT_STREQ("", puzzle.hint);
}

TEST(ReadDa2, HintOfAtMost199Bytes) {
  // With all sizes 0 nothing follows the hint, so its length alone decides.
  ASSERT_EQ(0, read_bytes(head(0, 0, 0, 0, std::string(199, 'a'))));
  EXPECT_EQ(std::string(199, 'a'), puzzle.hint);

  ConsoleCapture cap;
  EXPECT_EQ(1, read_bytes(head(0, 0, 0, 0, std::string(200, 'a'))));
  EXPECT_EQ(CONTENT_WRONG, cap.out());
}

TEST(ReadDa2, RefusesFileCutShort) {
  const std::string whole = read_file(fixture("da2/sample.da2"));
  // The cut falls at each length short of the whole, so every part of the layout is broken off
  // once.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    SCOPED_TRACE(n);
    ConsoleCapture cap;
    EXPECT_EQ(1, read_bytes(whole.substr(0, n)));
    EXPECT_EQ(CONTENT_WRONG, cap.out());
  }
  ConsoleCapture cap;
  EXPECT_EQ(1, read_bytes("no header end"));
  EXPECT_EQ(CONTENT_WRONG, cap.out());
  // Bytes after the last cell are ignored.
  EXPECT_EQ(0, read_bytes(whole + "tail"));
}

TEST(ReadDa2, SizesBeyondModelAreRefused) {
  struct Case {
    int cols, rows, row_width, col_height, rc;
  };
  const Case cases[] = {
      {100, 1, 50, 50, 0}, {101, 1, 1, 1, 1}, {1, 101, 1, 1, 1},
      {1, 1, 51, 1, 1},    {1, 1, 1, 51, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cols << "x" << c.rows << " blocks "
                                    << c.row_width << "," << c.col_height);
    // The body is as long as the sizes ask, say 1 + 101 + 101 = 203 bytes for 101 columns, so a
    // refusal comes from the size and not from a file cut short.
    const std::size_t body =
        c.rows * c.row_width + c.col_height * c.cols + c.rows * c.cols;
    ConsoleCapture cap;
    EXPECT_EQ(c.rc, read_bytes(head(c.cols, c.rows, c.row_width, c.col_height) +
                               std::string(body, '\x01')));
    EXPECT_EQ(c.rc ? CONTENT_WRONG : "", cap.out());
  }
}

TEST(ReadDa2, NegativeValuesBoundNoLoop) {
  // Width and column block height 0xFFFF are -1: no column block and no
  // cells are read, and the maximum stays as the file gives it.
  ASSERT_EQ(0, read_bytes(head(0xFFFF, 1, 1, 0xFFFF) + "\x07"));
  EXPECT_EQ(-1, puzzle.cols);
  EXPECT_EQ(-1, puzzle.col_clue_max);
  // The 7 is the last byte. A bound taken from the product -1 * -1 = 1 would ask for one more and
  // find the file cut short.
  EXPECT_EQ((Lists{{7}}), rows_of());
}

}  // namespace
