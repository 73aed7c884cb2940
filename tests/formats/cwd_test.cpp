/*
 * Checks reading and writing of the cwd format through the entry that the format table holds under
 * that name. Most inputs are the lander fixture with one piece of text replaced, so each case
 * differs from a good file in a single respect. Reading fills the shared puzzle, which the checks
 * and the writer then use, so a read has to come before them.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "formats/interchange_support.h"

namespace {

// From the table, as the driver finds it (not at start-up: the table may
// not be built yet).
const Format& CWD() { return *format_named("cwd"); }
// The cases below cut characters off the end, so they count on the file ending in a line feed.
const std::string LANDER = read_file(fixture("cwd/lander.cwd"));

}  // namespace

TEST(ReadCwd, ExampleAndItsVariants) {
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"as written", LANDER},
      {"CR LF", replaced(LANDER, "\n", "\r\n")},
      {"no final line end", LANDER.substr(0, LANDER.size() - 1)},
      {"commas, tabs and spaces", replaced(LANDER, "1 1", " 1,\t1 ")},
      {"an empty line as nothing", replaced(LANDER, "\n0\n", "\n\n")},
      {"white space between the blocks", replaced(LANDER, "\n\n", "\n \t\n")},
      {"blank lines after the columns", LANDER + "\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(0, read_as("T.CWD", c.text, CWD().read));
    EXPECT_TRUE(is_lander(false));
  }
}

// The lander is 5 by 5 and could not show swapped sizes, hence a picture 1 high and 3 wide.
TEST(ReadCwd, HeightComesFirst) {
  ASSERT_EQ(0, read_as("T.CWD", "1\n3\n1 1\n\n1\n0\n1\n", CWD().read));
  EXPECT_EQ(1, puzzle.rows);
  EXPECT_EQ(3, puzzle.cols);
}

// The extension is shared with crossword files: only a file whose lines fall
// where its two numbers say is a nonogram.
TEST(ReadCwd, Refusals) {
  struct Case {
    const char* what;
    std::string text;
    // A reference is enough even for a string made on the spot: initialising the table with braces
    // keeps it alive as long as the table.
    const std::string& said;
  };
  const Case cases[] = {
      {"a crossword grid", "CROSSWORD\n5 5\nCRANE\nR#A#A\nANGER\n",
       CONTENT_WRONG},
      {"a crossword with a size", "5\n5\nCRANE\nR#A#A\nANGER\nN#E#E\nEERIE\n",
       CONTENT_WRONG},
      {"a column more", LANDER + "1\n", CONTENT_WRONG},
      {"a column missing", LANDER.substr(0, LANDER.size() - 2), CONTENT_WRONG},
      {"no blank line between the blocks", replaced(LANDER, "0\n\n", "0\n"),
       CONTENT_WRONG},
      {"both sizes on one line", replaced(LANDER, "5\n5\n", "5 5\n"),
       CONTENT_WRONG},
      {"a side of 0", "0\n5\n\n1\n3\n3\n3\n1\n", CONTENT_WRONG},
      {"1001 high", replaced(LANDER, "5\n5\n", "1001\n5\n"), too_big(5, 1001)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int rc = 0;
    EXPECT_EQ(c.said, said_reading("T.CWD", c.text, CWD().read, rc));
    EXPECT_EQ(1, rc);
  }
}

TEST(WriteCwd, ExampleComesBackByteForByte) {
  ASSERT_EQ(0, read_as("T.CWD", LANDER, CWD().read));
  EXPECT_EQ(LANDER, written_by(CWD().write, Sink::Mode::Binary));
}
