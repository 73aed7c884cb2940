/*
 * Exercises the MK reader and writer, where the size line is followed by the row clues, a "#" line
 * and the column clues. The plain tests go through the shared puzzle, while the colour test calls
 * the reader and writer directly on its own record to look at palette and ink numbers. Variants
 * are cut from one stored example, so they rely on its layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "formats/interchange_support.h"

namespace {

const std::string LANDER = read_file(fixture("mk/lander.mk"));

int read_text(std::string_view bytes) {
  return read_as("T.MK", bytes, read_mk);
}

}  // namespace

TEST(ReadMk, ExampleAndItsVariants) {
  struct Case {
    const char* what;
    std::string text;
  };
  // The example has 12 lines, so CR LF adds 12 bytes, and keeping only 10 of them cuts off the
  // last line end. The blank-line cases pull opposite ways: one blank stands for the fifth row,
  // whose 0 is gone, while a blank after five complete rows must not count as a sixth.
  const Case cases[] = {
      {"as written", LANDER},
      // As the samples that come with Olšák's solver are.
      {"CR LF without a final line end",
       replaced(LANDER, "\n", "\r\n").substr(0, LANDER.size() + 10)},
      {"a blank line at the end", LANDER + "\n"},
      {"a blank line as the empty row", replaced(LANDER, "\n0\n#", "\n\n#")},
      {"blank lines between", replaced(LANDER, "\n#\n", "\n\n#\n\n")},
      {"a word after the mark", replaced(LANDER, "\n#\n", "\n# columns\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(0, read_text(c.text));
    EXPECT_TRUE(is_lander(false));
  }
}

TEST(ReadMk, HeightComesFirst) {
  // One row clue stands before the mark and three column clues after it, so swapping the two sizes
  // would not fit the text.
  ASSERT_EQ(0, read_text("1 3\n1 1\n#\n1\n0\n1\n"));
  EXPECT_EQ(1, puzzle.rows);
  EXPECT_EQ(3, puzzle.cols);
}

TEST(ReadMk, Refusals) {
  struct Case {
    const char* what;
    std::string text;
    const std::string& said;
  };
  // The file gives the height first but too_big takes the width first, hence 5, 1001. Cutting two
  // bytes removes the last column, "1" and its line feed.
  const Case cases[] = {
      {"1001 high", replaced(LANDER, "5 5", "1001 5"), too_big(5, 1001)},
      {"no mark", replaced(LANDER, "#\n", ""), CONTENT_WRONG},
      {"a row too many", replaced(LANDER, "#\n", "1\n#\n"), CONTENT_WRONG},
      {"a column missing", LANDER.substr(0, LANDER.size() - 2), CONTENT_WRONG},
      {"a tail after the columns", LANDER + "3\n", CONTENT_WRONG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int rc = 0;
    EXPECT_EQ(c.said, said_reading("T.MK", c.text, read_mk, rc));
    EXPECT_EQ(1, rc);
  }
}

TEST(WriteMk, ExampleComesBackByteForByte) {
  ASSERT_EQ(0, read_text(LANDER));
  EXPECT_EQ(LANDER, written_by(write_mk, Sink::Mode::Binary));
}

TEST(MkColour, ColourLinesAfterTheSizeReadAndComeBack) {
  const std::string text =
      "2 3\n#d\n   0:   #FFFFFF   white\n   r:r  #FF0000   red\n"
      "   b:b  #0000FF   blue\n1r 1b\n3b\n#\n1r 1b\n1b\n2b\n";
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  Result<Puzzles> got = read_mk(Input{"F.MK", bytes, bytes});
  ASSERT_TRUE(static_cast<bool>(got));
  // p refers into got, so got must outlive it.
  const Puzzle& p = got->front();
  ASSERT_EQ(3u, p.palette.size());
  // Ink numbers follow the order of the colour lines: 0 is the background, r is 1 and b is 2, so
  // "1r 1b" gives {1, 2}.
  EXPECT_EQ((std::vector<std::uint8_t>{1, 2}), p.row_colours[0]);
  EXPECT_EQ((std::vector<std::uint8_t>{2}), p.col_colours[1]);
  Sink out(Sink::Mode::Binary);
  ASSERT_TRUE(static_cast<bool>(write_mk(p, out)));
  EXPECT_EQ(text, std::string(out.bytes()));
  // A suffix without the colour lines is still no number.
  const std::string plain = "2 3\n1r 1b\n3b\n#\n1r 1b\n1b\n2b\n";
  const std::vector<std::uint8_t> plain_bytes(plain.begin(), plain.end());
  EXPECT_EQ(FaultKind::CONTENT,
            read_mk(Input{"F.MK", plain_bytes, plain_bytes}).fault().kind);
}
