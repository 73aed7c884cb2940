/*
 * Checks .g text in both directions, from fixtures and from edited copies of them. Black-and-white
 * cases go through read_text into the shared puzzle, which is_lander and written_by then look at,
 * so a test must fill that puzzle before checking it. Colour cases pass by it: colour_read returns
 * a Puzzle of its own and colour_written turns one back into bytes. Refusals are judged by the
 * message printed and the return code.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "formats/interchange_support.h"
#include "solve/solve.h"

namespace {

const std::string LANDER = read_file(fixture("g/lander.g"));

int read_text(std::string_view bytes) { return read_as("T.G", bytes, read_g); }

// Must stay below LANDER, since globals of one file are initialised in order. It drops the title
// and colour lines; without ": rows" in the fixture, substr would throw before a test runs.
const std::string CLUES = LANDER.substr(LANDER.find(": rows"));

// Colour puzzles stay out of the player's tables: read and written as they
// are.
Puzzle colour_read(std::string_view text) {
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  Result<Puzzles> got = read_g(Input{"T.G", bytes, bytes});
  EXPECT_TRUE(static_cast<bool>(got));
  // EXPECT_TRUE records a failure but does not return, so this keeps front() from being called on
  // a failed or empty result.
  if (!got || got->empty()) return Puzzle{};
  return std::move(got->front());
}

std::string colour_written(const Puzzle& p) {
  Sink out(Sink::Mode::Binary);
  EXPECT_TRUE(static_cast<bool>(write_g(p, out)));
  return std::string(out.bytes());
}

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
  // Each edit must leave the same picture. The colon opens a section, whatever label follows, and
  // a third colon line ends the clues, so the "1 2 3" after it is no column. In the suffix case
  // the blank line before ": columns" is the fifth row, an empty one.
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
  // The five columns of the example and the added blank one.
  EXPECT_EQ(6, puzzle.cols);
}

TEST(ReadG, Refusals) {
  struct Case {
    const char* what;
    std::string text;
    const std::string& said;
  };
  // The 1001 blank lines are 1001 empty rows, refused for size though they hold no number.
  // "ink/paper" has the form of a triangle cell but names no declared colour, so it gets the
  // triangle message, not the content one.
  const Case cases[] = {
      {"a colour used, not declared", replaced(LANDER, "1 1\n", "1 1r\n"),
       CONTENT_WRONG},
      {"a triddler", "#t\n" + CLUES, TRIANGLES_REFUSED},
      {"triangle cells of no known colour",
       replaced(LANDER, "#000000   black", "ink/paper"), TRIANGLES_REFUSED},
      {"no rows", "Lander\n", CONTENT_WRONG},
      {"no columns", "Lander\n: rows\n1\n", CONTENT_WRONG},
      {"1001 rows", "Lander\n:\n" + repeat("\n", 1001) + ":\n1\n",
       SIZE_REFUSED},
      {"two suffix bytes", replaced(LANDER, "1 1\n", "1ab 1\n"), CONTENT_WRONG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int rc = 0;
    EXPECT_EQ(c.said, said_reading("T.G", c.text, read_g, rc));
    EXPECT_EQ(1, rc);
  }
}

TEST(ReadG, ColourDeclarationsMakeAColourPuzzle) {
  Puzzle p = colour_read(read_file(fixture("g/colours.g")));
  ASSERT_EQ(3u, p.palette.size());
  EXPECT_EQ("white", p.palette[0].name);
  EXPECT_EQ((Rgb{255, 0, 0}), p.palette[1].rgb);
  EXPECT_EQ('b', p.palette[2].symbol);
  EXPECT_EQ((ClueList{1, 1}), p.row_clues[0]);
  // Colours run parallel to the clues and index the palette: the two runs of 1 in the first row
  // are palette[1], red, and palette[2], the ink with symbol b.
  EXPECT_EQ((std::vector<std::uint8_t>{1, 2}), p.row_colours[0]);
  EXPECT_EQ((std::vector<std::uint8_t>{2}), p.col_colours[2]);
  // Two inks declared, only one used: still colour.
  p = colour_read(replaced(LANDER, "   1:X", "   2:R  #FF0000   red\n   1:X"));
  EXPECT_EQ(3u, p.palette.size());
}

TEST(ReadG, TriangleCellsAreColoursOfTheirOwn) {
  const Puzzle p = colour_read(read_file(fixture("g/triangles.g")));
  ASSERT_EQ(4u, p.palette.size());
  // A split entry holds two colours: rgb is the one named before the slash, second the one after
  // it.
  EXPECT_EQ('/', p.palette[2].split);
  EXPECT_EQ((Rgb{255, 255, 255}), p.palette[2].rgb);
  EXPECT_EQ((Rgb{0, 0, 0}), p.palette[2].second);
  EXPECT_EQ('\\', p.palette[3].split);
  const SolveResult r = solve_clues(p, SolveLimits{});
  ASSERT_EQ(Verdict::LineSolvable, r.verdict);
  // Cells hold palette indexes. The first row's clues 1l 1r become 2 and 3, with background 0 at
  // both sides; in the next row 1l 2a 1r fills all four cells, as runs of different colours may
  // touch.
  EXPECT_EQ((std::vector<std::uint8_t>{0, 2, 3, 0}), r.grid[0]);
  EXPECT_EQ((std::vector<std::uint8_t>{2, 1, 1, 3}), r.grid[1]);
}

TEST(WriteG, ColourPuzzleComesBack) {
  for (const char* name : {"g/colours.g", "g/triangles.g"}) {
    SCOPED_TRACE(name);
    const Puzzle before = colour_read(read_file(fixture(name)));
    const Puzzle p = colour_read(colour_written(before));
    EXPECT_EQ(before.row_clues, p.row_clues);
    EXPECT_EQ(before.row_colours, p.row_colours);
    EXPECT_EQ(before.col_colours, p.col_colours);
    // Asserted because the loop below indexes both palettes by the same k.
    ASSERT_EQ(before.palette.size(), p.palette.size());
    for (std::size_t k = 0; k < p.palette.size(); ++k) {
      EXPECT_EQ(before.palette[k].rgb, p.palette[k].rgb);
      EXPECT_EQ(before.palette[k].split, p.palette[k].split);
    }
  }
  // The exact text is checked too, because a round trip alone would miss a mistake that the reader
  // and the writer share.
  EXPECT_EQ(
      "Roof\n#d\n   0:   #FFFFFF   white\n   a:a  #000000   black\n"
      "   l:l  white/black\n   r:r  black\\white\n: rows\n1l 1r\n1l 2a 1r\n4a\n"
      ": columns\n1l 1a\n1l 2a\n1r 2a\n1r 1a\n",
      colour_written(colour_read(read_file(fixture("g/triangles.g")))));
}

// A text line starting with a colon or # would be taken for a section or a header, so the writer
// puts a space before it and the reader takes that space off again.
TEST(WriteG, TextLinesNeverOpenASection) {
  reset_puzzle(puzzle);
  set_picture({"#"});
  derive_clues(puzzle);
  puzzle.title = ": not rows";
  puzzle.description = "#t is no triddler\nsecond line";
  puzzle.author = "A";
  const std::string text = written_by(write_g, Sink::Mode::Binary);
  // The author goes on the second line, between the title and the description; the + 3 keeps the
  // "#d" line itself in the compared part.
  EXPECT_EQ(" : not rows\nA\n #t is no triddler\nsecond line\n#d\n",
            text.substr(0, text.find("#d\n") + 3));
  ASSERT_EQ(0, read_text(text));
  EXPECT_EQ(": not rows", puzzle.title);
  EXPECT_EQ("#t is no triddler\nsecond line", puzzle.description);
}
