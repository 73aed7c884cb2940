#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "formats/interchange_support.h"

namespace {

const std::string LANDER = read_file(fixture("g/lander.g"));

int read_text(std::string_view bytes) { return read_as("T.G", bytes, read_g); }

const std::string CLUES = LANDER.substr(LANDER.find(": rows"));

}  // namespace

TEST(ReadG, ExampleGivesCluesAndText) {
  ASSERT_EQ(0, read_text(LANDER));
  EXPECT_TRUE(is_lander(false));
  EXPECT_EQ("Lander", puzzle.title);
  EXPECT_STREQ("Lander", puzzle.hint);
  EXPECT_EQ("Doc Example, CC0-1.0", puzzle.author);
}

TEST(WriteG, ExampleComesBackByteForByte) {
  ASSERT_EQ(0, read_text(LANDER));
  EXPECT_EQ(LANDER, written_by(write_g, Sink::Mode::Binary));
  // From .non's texts: the author and the licence make the second line.
  ASSERT_EQ(0,
            read_as("T.NON", read_file(fixture("non/lander.non")), read_non));
  EXPECT_EQ(LANDER, written_by(write_g, Sink::Mode::Binary));
}

TEST(ReadG, Variants) {
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"no colour lines", "Lander\n" + CLUES},
      {"no text at all", CLUES},
      {"CR LF", replaced(LANDER, "\n", "\r\n")},
      {"other labels",
       replaced(replaced(LANDER, ": rows", ":radky"), ": columns", ":sloupce")},
      {"a closing line, text after it", LANDER + ":\nnotes\n1 2 3\n"},
      {"a long colour header", replaced(LANDER, "#d\n", "#deklarace barev\n")},
      {"one ink, named by a suffix everywhere",
       "#d\n   0:   #FFFFFF   white\n   a:a #000000   black\n"
       ": rows\n1a\n3a\n5a\n1a 1a\n\n: columns\n1a\n3a\n3a\n3a\n1a\n"},
      {"comment lines in the text", "# made by hand\n" + LANDER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(0, read_text(c.text));
    EXPECT_TRUE(is_lander(false));
  }
}

TEST(ReadG, BlankLinesAreEmptyLinesToTheEnd) {
  // As the solvers read it: a blank line at the end is one more column.
  ASSERT_EQ(0, read_text(LANDER + "\n"));
  EXPECT_EQ(6, puzzle.cols);
}

TEST(ReadG, Refusals) {
  struct Case {
    const char* what;
    std::string text;
    const std::string& said;
  };
  const Case cases[] = {
      {"two colours declared",
       replaced(LANDER, "   1:X", "   2:R  #FF0000   red\n   1:X"),
       COLOUR_REFUSED},
      {"two colours used", replaced(LANDER, "1 1\n", "1 1r\n"), COLOUR_REFUSED},
      {"a triddler", "#t\n" + CLUES, TRIANGLES_REFUSED},
      {"triangle cells", replaced(LANDER, "#000000   black", "black/white"),
       TRIANGLES_REFUSED},
      {"no rows", "Lander\n", CONTENT_WRONG},
      {"no columns", "Lander\n: rows\n1\n", CONTENT_WRONG},
      {"1001 rows", "Lander\n:\n" + repeat("\n", 1001) + ":\n1\n", SIZE_REFUSED},
      {"two suffix bytes", replaced(LANDER, "1 1\n", "1ab 1\n"), CONTENT_WRONG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int rc = 0;
    EXPECT_EQ(c.said, said_reading("T.G", c.text, read_g, rc));
    EXPECT_EQ(1, rc);
  }
}

TEST(ReadG, ColourPuzzleIsNeverReadAsBlackAndWhite) {
  int rc = 0;
  EXPECT_EQ(COLOUR_REFUSED,
            said_reading("T.G", read_file(fixture("g/colours.g")), read_g, rc));
  EXPECT_EQ(1, rc);
}

TEST(WriteG, TextLinesNeverOpenASection) {
  reset_puzzle(puzzle);
  set_picture({"#"});
  derive_clues(puzzle);
  puzzle.title = ": not rows";
  puzzle.description = "#t is no triddler\nsecond line";
  puzzle.author = "A";
  const std::string text = written_by(write_g, Sink::Mode::Binary);
  EXPECT_EQ(" : not rows\nA\n #t is no triddler\nsecond line\n#d\n",
            text.substr(0, text.find("#d\n") + 3));
  ASSERT_EQ(0, read_text(text));
  EXPECT_EQ(": not rows", puzzle.title);
  EXPECT_EQ("#t is no triddler\nsecond line", puzzle.description);
}
