/*
 * Tests the NIN reader and writer on a stored example, edited copies of it and a small picture.
 * Reads land in the shared puzzle, and the writer works from that record, so each write check
 * needs it filled beforehand.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "formats/interchange_support.h"

namespace {

const std::string LANDER = read_file(fixture("nin/lander.nin"));

int read_text(std::string_view bytes) {
  return read_as("T.NIN", bytes, read_nin);
}

}  // namespace

TEST(ReadNin, ExampleAndItsVariants) {
  struct Case {
    const char* what;
    std::string text;
  };
  // Blank lines are skipped here and never stand for an empty line of the puzzle, which needs an
  // explicit 0. Reading stops after the last column, so whatever follows is ignored.
  const Case cases[] = {
      {"as written", LANDER},
      {"CR LF", replaced(LANDER, "\n", "\r\n")},
      {"CR alone", replaced(LANDER, "\n", "\r")},
      {"no final line end", LANDER.substr(0, LANDER.size() - 1)},
      {"repeated spaces, tabs, commas",
       replaced(replaced(LANDER, "5 5", " 5 \t5 "), "1 1", "1  1,")},
      {"blank and # lines skipped",
       replaced(replaced(LANDER, "\n3\n", "\n\n# a note\n3\n"), "5 5\n",
                "\n5 5\n\n")},
      {"a tail after the last column", LANDER + "425 20\njunk\n"},
      {"byte-order mark", "\xEF\xBB\xBF" + LANDER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(0, read_text(c.text));
    EXPECT_TRUE(is_lander(false));
    // The format has no texts, so neither an earlier puzzle's title nor the junk tail may show up
    // here.
    EXPECT_EQ("", puzzle.title);
    EXPECT_STREQ("", puzzle.hint);
  }
}

TEST(ReadNin, WidthComesFirst) {
  ASSERT_EQ(0, read_text("3 1\n1 1\n1\n0\n1\n"));
  EXPECT_EQ(1, puzzle.rows);
  EXPECT_EQ(3, puzzle.cols);
}

TEST(ReadNin, Refusals) {
  std::string ones = "1";
  // This makes 51 runs of 1, which with their 50 gaps need 101 cells, one more than the width of
  // 100.
  for (int i = 1; i < 51; ++i) ones += " 1";
  struct Case {
    const char* what;
    std::string text;
    const std::string& said;
  };
  // At 1001 wide there are still only five column lines, and the size message must win over the
  // complaint about missing ones.
  const Case cases[] = {
      {"1001 wide", replaced(LANDER, "5 5", "1001 5"), too_big(1001, 5)},
      {"51 runs in 100 cells",
       replaced(replaced(LANDER, "5 5", "100 5"), "1 1", ones), CONTENT_WRONG},
      {"a column missing", LANDER.substr(0, LANDER.size() - 2), CONTENT_WRONG},
      {"three numbers for the size", replaced(LANDER, "5 5", "5 5 5"),
       CONTENT_WRONG},
      {"a side of 0", replaced(LANDER, "5 5", "0 5"), CONTENT_WRONG},
      {"a letter", replaced(LANDER, "1 1", "1 1b"), CONTENT_WRONG},
      {"empty", "", CONTENT_WRONG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int rc = 0;
    EXPECT_EQ(c.said, said_reading("T.NIN", c.text, read_nin, rc));
    EXPECT_EQ(1, rc);
  }
}

TEST(WriteNin, ExampleComesBackByteForByte) {
  ASSERT_EQ(0, read_text(LANDER));
  EXPECT_EQ(LANDER, written_by(write_nin, Sink::Mode::Binary));
  // Lists derived from a picture carry a counted 0 behind; it is not written.
  reset_puzzle(puzzle);
  // The middle row is empty and is written as 0; the third column has squares at top and bottom
  // and gives "1 1".
  set_picture({"#.#", "...", ".##"});
  derive_clues(puzzle);
  EXPECT_EQ("3 3\n1 1\n0\n2\n1\n1\n1 1\n", written_by(write_nin, Sink::Mode::Binary));
}
