/*
 * Checks reading and writing of the pbn XML format, mainly with one example file that is loaded
 * before the tests start and then altered by text replacement into the variants and broken files
 * the cases need. Single-puzzle tests read into the shared `puzzle` and then inspect or write that
 * same object, so each must fill it first. Tests of sets, fault kinds and colour use read_input
 * instead, which hands back the whole list or the fault. Round trips feed a reader's result to the
 * writer and compare the bytes, or read the written text again and compare the puzzles.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "formats/interchange_support.h"

namespace {

const std::string LANDER = read_file(fixture("pbn_xml/lander.xml"));

int read_text(std::string_view bytes) {
  return read_as("T.XML", bytes, read_pbn_xml);
}

// The example's puzzle element, and what stands before and after it.
std::string puzzle_part() {
  // The blank after the name matters: without it the search would stop at "<puzzleset>", which
  // stands earlier in the file.
  const std::size_t from = LANDER.find("<puzzle ");
  // "</puzzle>" has nine characters; the tenth taken is the line end after it, so parts can be
  // joined end to end or put into in_set without a separator.
  const std::size_t to = LANDER.find("</puzzle>") + 10;
  return LANDER.substr(from, to - from);
}

// Adds nothing after `puzzles`, so text that should end its own line must bring the line end
// along. An empty argument gives a set that holds no puzzle.
std::string in_set(std::string_view puzzles) {
  return "<?xml version=\"1.0\"?>\n<puzzleset>\n" + std::string(puzzles) +
         "</puzzleset>\n";
}

// A black-and-white grid of the example's clues, its counts as given.
std::string lander_clues(std::string_view count_attr) {
  // `count_attr` is pasted directly behind "<count", so it must be empty or begin with a blank, as
  // in " color=\"black\"". Rows come before columns here, the reverse of the order the writer
  // uses, which lets callers test that the order is free.
  std::string s = "<clues type=\"rows\">";
  for (const List& l : LANDER_ROWS) {
    s += "<line>";
    // An empty row runs this loop zero times and leaves "<line></line>", which still counts as a
    // line of the grid.
    for (int v : l)
      s += "<count" + std::string(count_attr) + ">" + std::to_string(v) +
           "</count>";
    s += "</line>";
  }
  s += "</clues><clues type=\"columns\">";
  // Only the first count of each column is written. That is enough for this picture, whose columns
  // are 1, 3, 3, 3 and 1; an example with an empty or a split column would need a loop as for the
  // rows.
  for (const List& l : LANDER_COLS)
    s += "<line><count" + std::string(count_attr) + ">" + std::to_string(l[0]) +
         "</count></line>";
  return s + "</clues>";
}

}  // namespace

TEST(ReadPbnXml, ExampleGivesCluesGoalAndTexts) {
  ASSERT_EQ(0, read_text(LANDER));
  EXPECT_TRUE(is_lander(true));
  EXPECT_EQ("Lander", puzzle.title);
  // The reader fills the hint from the title; it is a character array, hence the string comparison
  // by content.
  EXPECT_STREQ("Lander", puzzle.hint);
  EXPECT_EQ("Doc Example", puzzle.author);
  EXPECT_EQ("\u00A9 2025 Doc Example, CC0-1.0", puzzle.copyright);
  EXPECT_EQ("#1", puzzle.source);
  EXPECT_EQ("A small craft standing on two legs.", puzzle.description);
}

TEST(WritePbnXml, ExampleComesBackByteForByte) {
  ASSERT_EQ(0, read_text(LANDER));
  // Writes the `puzzle` just read. Any text lost, any element out of order or any change in line
  // layout shows up here as a difference.
  EXPECT_EQ(LANDER, written_by(write_pbn_xml, Sink::Mode::Binary));
}

TEST(ReadPbnXml, PitfallsReadAsTheExample) {
  const std::string part = puzzle_part();
  struct Case {
    const char* what;
    std::string text;
    // Whether the puzzle must come out with a solution. With false the file still has to read, its
    // clues alone giving the grid.
    bool goal;
  };
  // Most cases change the example in one respect. The one without clues cuts from the first
  // "<clues" to "<solution", which removes both clue blocks at once, so the counts can only come
  // from the goal image.
  const Case cases[] = {
      {"no DOCTYPE",
       replaced(LANDER,
                "<!DOCTYPE pbn SYSTEM \"http://webpbn.com/pbn-0.3.dtd\">\n",
                ""),
       true},
      // Neither fetched nor expanded: the entity stays text, the file reads.
      {"a DOCTYPE with entities of its own",
       replaced(
           replaced(LANDER,
                    "<!DOCTYPE pbn SYSTEM \"http://webpbn.com/pbn-0.3.dtd\">",
                    "<!DOCTYPE pbn [<!ENTITY x SYSTEM "
                    "\"file:///etc/passwd\"><!ENTITY y \"boo\">]>"),
           "Lander", "&x;&y;"),
       true},
      {"CR LF", replaced(LANDER, "\n", "\r\n"), true},
      {"comments, unknown elements and attributes",
       replaced(replaced(LANDER, "<clues type=\"rows\">",
                         "<!-- rows --><extra a=\"1\"><line/></extra><clues "
                         "type=\"rows\" x=\"y\">"),
                "<id>", "<authorid>7</authorid><id>"),
       true},
      {"names in upper case",
       replaced(replaced(replaced(LANDER, "<count>", "<COUNT>"), "</count>",
                         "</COUNT>"),
                "type=\"rows\"", "TYPE=\"ROWS\""),
       true},
      {"an empty line as <line/>", replaced(LANDER, "<line></line>", "<line/>"),
       true},
      {"no clues: they come from the goal",
       in_set(part.substr(0, part.find("<clues")) +
              part.substr(part.find("<solution"))),
       true},
      {"no goal, rows before columns",
       in_set("<puzzle>" + lander_clues("") + "</puzzle>\n"), false},
      {"a saved image is no solution",
       replaced(LANDER, "<solution type=\"goal\">",
                "<solution type=\"saved\">"),
       false},
      {"a solution stands for a missing goal",
       replaced(LANDER, "<solution type=\"goal\">",
                "<solution type=\"solution\">"),
       true},
      {"a goal with unknown cells is no solution",
       replaced(LANDER, "|.....|", "|....?|"), false},
      // number-loom: white as the default colour, a colour on every count,
      // white drawn as a space and black as "#".
      {"colour on every count, a space for white",
       in_set("<puzzle type=\"grid\" defaultcolor=\"white\"><color "
              "name=\"white\" char=\" \">ffffff</color>"
              "<color name=\"black\" char=\"#\">000000</color>" +
              lander_clues(" color=\"black\"") +
              "<solution><image>|  #  |\n| ### |\n|#####|\n| # # |\n|     "
              "|</image></solution></puzzle>"),
       true},
      {"several puzzles: the first", in_set(part + part), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(0, read_text(c.text));
    // This has to hold for cases that carry no title or author at all, so it cannot be used to
    // check the texts; the tests above and below do that.
    EXPECT_TRUE(is_lander(c.goal));
  }
}

TEST(ReadPbnXml, SetGivesEveryPuzzleWithTheSetsTexts) {
  const std::string part = puzzle_part();
  // Without a title and author of its own, the second puzzle has to fall back on those of the set,
  // while the first keeps its own.
  const std::string second =
      replaced(replaced(part, "<title>Lander</title>\n", ""),
               "<author>Doc Example</author>\n", "");
  const std::string text =
      "<puzzleset><source>webpbn.com</source><author>Set Author</author>"
      "<title>Series</title>" +
      part + second + "</puzzleset>";
  const Result<Puzzles> got = read_input(read_pbn_xml, text);
  // Stops the test on a fault, since the next line dereferences the result; the size check below
  // guards the indexing in the same way.
  ASSERT_TRUE(got);
  const Puzzles& set = *got;
  ASSERT_EQ(2u, set.size());
  EXPECT_EQ("Lander", set[0].title);
  EXPECT_EQ("Doc Example", set[0].author);
  EXPECT_EQ("webpbn.com #1", set[0].source);  // the catalogue line of .non
  EXPECT_EQ("Series", set[1].title);
  // The fallback title reaches the hint as well, not just the title field.
  EXPECT_EQ("Series", set[1].hint);
  EXPECT_EQ("Set Author", set[1].author);
  EXPECT_EQ(5, set[1].rows);
  EXPECT_TRUE(set[1].has_solution);
}

TEST(ReadPbnXml, SetOfTwoStyles) {
  const Result<Puzzles> got =
      read_input(read_pbn_xml, read_file(fixture("pbn_xml/two_puzzles.xml")));
  ASSERT_TRUE(got);
  const Puzzles& set = *got;
  ASSERT_EQ(2u, set.size());
  EXPECT_EQ("Dot", set[0].title);
  EXPECT_EQ("Two in one", set[0].source);
  EXPECT_TRUE(set[0].has_solution);
  EXPECT_TRUE(cell_filled(set[0], 0, 1));
  EXPECT_EQ("Bar", set[1].title);
  EXPECT_EQ(2, set[1].rows);
  EXPECT_EQ(1, set[1].cols);
  // Clues without a goal are a valid member of a set: the missing solution of one puzzle does not
  // affect the other.
  EXPECT_FALSE(set[1].has_solution);
}

TEST(ReadPbnXml, Refusals) {
  const std::string part = puzzle_part();
  std::string wide = "<clues type=\"columns\">";
  // One line more than the 1000 a grid may have on a side. The lines are empty, so their number is
  // the sole reason to refuse.
  for (int i = 0; i < 1001; ++i) wide += "<line/>";
  wide += "</clues>";
  std::string long_line = "<clues type=\"rows\"><line>";
  // This block holds rows only, and the expected answer is CONTENT_WRONG, not the message about
  // size.
  for (int i = 0; i < 51; ++i) long_line += "<count>1</count>";
  long_line += "</line></clues>";
  std::string many;
  // Each of these puzzles reads well on its own, as a case above shows, so only their number can
  // cause the refusal.
  for (int i = 0; i < 101; ++i)
    many += "<puzzle>" + lander_clues("") + "</puzzle>";
  struct Case {
    const char* what;
    std::string text;
    const std::string& said;
  };
  // PICTURE_REFUSED means that goal and clues are each readable but disagree. Moving the top cell
  // one to the left keeps the row count at 1, yet makes column 1 a run of 4 instead of 3 and
  // column 2 a run of 2, so columns must be compared too. Likewise "XXRXX" gives 2, 1, 2 where the
  // clue says 5. The "Y" cell differs from the "R" one in that no colour declares its character,
  // so the image itself cannot be read.
  const Case cases[] = {
      {"a goal of two colours, clues of one",
       replaced(
           replaced(LANDER, "|XXXXX|", "|XXRXX|"), "<color name=\"black\"",
           "<color name=\"red\" char=\"R\">f00</color><color name=\"black\""),
       PICTURE_REFUSED},
      {"a triddler", replaced(LANDER, "type=\"grid\"", "type=\"triddler\""),
       TRIANGLES_REFUSED},
      {"triangle clues",
       replaced(LANDER, "<clues type=\"rows\">", "<clues type=\"topleft\">"),
       TRIANGLES_REFUSED},
      {"1001 columns", in_set("<puzzle>" + wide + "</puzzle>"), SIZE_REFUSED},
      {"a goal 1001 wide",
       replaced(LANDER, "|.....|", "|" + std::string(1001, '.') + "|"),
       SIZE_REFUSED},
      {"51 counts and no columns", in_set("<puzzle>" + long_line + "</puzzle>"),
       CONTENT_WRONG},
      {"101 puzzles", in_set(many), TOO_MANY_REFUSED},
      {"a goal that gives other clues", replaced(LANDER, "|..X..|", "|.X...|"),
       PICTURE_REFUSED},
      {"a goal of another size", replaced(LANDER, "|.....|\n", ""),
       PICTURE_REFUSED},
      {"not XML", LANDER.substr(0, LANDER.size() / 2), CONTENT_WRONG},
      {"another root", "<pbn/>", CONTENT_WRONG},
      {"an empty set", in_set(""), CONTENT_WRONG},
      {"a count that is no number", replaced(LANDER, "<count>5", "<count>x5"),
       CONTENT_WRONG},
      {"rows twice",
       replaced(LANDER, "</puzzle>", lander_clues("") + "</puzzle>"),
       CONTENT_WRONG},
      {"a cell of no colour", replaced(LANDER, "|..X..|", "|..Y..|"),
       CONTENT_WRONG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts at 0 so that the 1 expected below must have been set by the read.
    int rc = 0;
    EXPECT_EQ(c.said, said_reading("T.XML", c.text, read_pbn_xml, rc));
    EXPECT_EQ(1, rc);
  }
}

// One message for both, but a puzzle of another type is not taken for a
// triddler.
TEST(ReadPbnXml, TellsAnotherKindOfPuzzleFromTriangles) {
  EXPECT_EQ(FaultKind::NOT_A_GRID,
            read_input(read_pbn_xml,
                       replaced(LANDER, "type=\"grid\"", "type=\"crossword\""))
                .fault()
                .kind);
  EXPECT_EQ(FaultKind::TRIANGLES,
            read_input(read_pbn_xml, replaced(LANDER, "<clues type=\"rows\">",
                                              "<clues type=\"top\">"))
                .fault()
                .kind);
}

TEST(ReadPbnXml, FilesPastTheBoundAreNotParsed) {
  std::string big = LANDER;
  // 16 << 20 is 16777216 blanks, so the file is 16 MiB plus the example itself. Blanks between
  // elements are harmless in XML, which leaves the length as the only reason to refuse.
  big.insert(big.find("<puzzleset>"), std::string(16 << 20, ' '));
  int rc = 0;
  EXPECT_EQ(FILE_REFUSED, said_reading("T.XML", big, read_pbn_xml, rc));
  EXPECT_EQ(1, rc);
}

TEST(WritePbnXml, TextsAsAsciiReferencesAndNoGoalWithoutSolution) {
  reset_puzzle(puzzle);
  set_picture({"#.", ".."});
  // Clues are derived while the picture stands; clearing has_solution afterwards leaves them in
  // place, so the output has clues but no solution element.
  derive_clues(puzzle);
  puzzle.has_solution = 0;
  // U+6708 is 26376 in decimal, the number in the expected reference.
  puzzle.title = "a < b & \u6708";
  puzzle.licence = "CC0-1.0";
  puzzle.source = "Collection";
  EXPECT_EQ(
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE pbn SYSTEM \"http://webpbn.com/pbn-0.3.dtd\">\n"
      "<puzzleset>\n<puzzle type=\"grid\" defaultcolor=\"black\">\n"
      "<source>Collection</source>\n"
      "<title>a &lt; b &amp; &#26376;</title>\n"
      "<copyright>CC0-1.0</copyright>\n"
      "<color name=\"white\" char=\".\">fff</color>\n"
      "<color name=\"black\" char=\"X\">000</color>\n"
      "<clues "
      "type=\"columns\">\n<line><count>1</count></line>\n<line></line>\n</"
      "clues>\n"
      "<clues "
      "type=\"rows\">\n<line><count>1</count></line>\n<line></line>\n</clues>\n"
      "</puzzle>\n</puzzleset>\n",
      written_by(write_pbn_xml, Sink::Mode::Binary));
}

// ---- Colour
// ------------------------------------------------------------------

namespace {

// A 3 x 3 flag in three colours, its goal beside its clues.
constexpr std::string_view FLAG =
    "<puzzleset><puzzle defaultcolor=\"red\">\n"
    "<color name=\"white\" char=\".\">fff</color>\n"
    "<color name=\"red\" char=\"r\">e00000</color>\n"
    "<color name=\"blue\" char=\"b\">00f</color>\n"
    "<clues type=\"rows\"><line><count>2</count><count "
    "color=\"blue\">1</count></line>\n"
    "<line><count color=\"blue\">3</count></line><line/></clues>\n"
    "<clues type=\"columns\"><line><count>1</count><count "
    "color=\"blue\">1</count></line>\n"
    "<line><count>1</count><count color=\"blue\">1</count></line>\n"
    "<line><count color=\"blue\">2</count></line></clues>\n"
    "<solution><image>|rrb|\n|bbb|\n|...|</image></solution>\n"
    "</puzzle></puzzleset>\n";

Puzzle read_colour_xml(std::string_view text) {
  Result<Puzzles> got = read_input(read_pbn_xml, text);
  // An ASSERT macro returns without a value and cannot be used in a function that returns a
  // Puzzle, so failure is recorded here and an empty puzzle handed back. Callers must check sizes
  // before they index.
  EXPECT_TRUE(static_cast<bool>(got));
  if (!got || got->empty()) return Puzzle{};
  return std::move(got->front());
}

}  // namespace

TEST(ReadPbnXml, ColoursOfCountsAndGoal) {
  const Puzzle p = read_colour_xml(FLAG);
  ASSERT_EQ(3u, p.palette.size());
  EXPECT_EQ((Rgb{0xe0, 0, 0}), p.palette[1].rgb);
  EXPECT_EQ('b', p.palette[2].symbol);
  // The first row's count of 2 names no colour and takes the default, red, which is index 1; blue
  // is 2. The two runs touch in "rrb", as runs of different colours may.
  EXPECT_EQ((std::vector<std::uint8_t>{1, 2}), p.row_colours[0]);
  EXPECT_EQ((std::vector<std::uint8_t>{2}), p.row_colours[1]);
  EXPECT_TRUE(p.has_solution);
  EXPECT_EQ(2, cell_colour(p, 0, 2));
  EXPECT_EQ(0, cell_colour(p, 2, 2));
  // Clues from the goal alone are the same.
  std::string goal_only(FLAG);
  goal_only.erase(goal_only.find("<clues"),
                  goal_only.find("<solution") - goal_only.find("<clues"));
  const Puzzle derived = read_colour_xml(goal_only);
  EXPECT_EQ(p.row_clues, derived.row_clues);
  EXPECT_EQ(p.col_colours, derived.col_colours);
  // A count of a colour the goal does not give is refused.
  int rc = 0;
  // Row 1 then asks for three red cells where the goal has "bbb": the length agrees and only the
  // colour differs, so colours must be part of the comparison.
  EXPECT_EQ(PICTURE_REFUSED,
            said_reading("T.XML",
                         replaced(std::string(FLAG), "<count color=\"blue\">3",
                                  "<count>3"),
                         read_pbn_xml, rc));
}

TEST(WritePbnXml, ColourPuzzleComesBack) {
  const Puzzle p = read_colour_xml(FLAG);
  Sink out(Sink::Mode::Binary);
  ASSERT_TRUE(static_cast<bool>(write_pbn_xml(p, out)));
  const std::string text(out.bytes());
  EXPECT_NE(std::string::npos,
            text.find("<color name=\"red\" char=\"r\">e00000</color>"));
  EXPECT_NE(std::string::npos, text.find("|rrb|\n|bbb|\n|...|\n"));
  // The puzzles are compared and not the bytes, because FLAG is laid out differently from the
  // writer's output, without the XML declaration and DOCTYPE.
  const Puzzle back = read_colour_xml(text);
  EXPECT_EQ(p.row_clues, back.row_clues);
  EXPECT_EQ(p.row_colours, back.row_colours);
  EXPECT_EQ(p.col_colours, back.col_colours);
  EXPECT_EQ(p.colours, back.colours);
  // Equal sizes are required first, as the loop indexes both palettes by the same k.
  ASSERT_EQ(p.palette.size(), back.palette.size());
  for (std::size_t k = 0; k < p.palette.size(); ++k)
    EXPECT_EQ(p.palette[k].rgb, back.palette[k].rgb);
}
