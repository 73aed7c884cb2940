/*
 * Covers the NON reader and writer: clues, the optional goal picture, the text fields and the
 * Shift_JIS hint made from the title. Reads fill the shared puzzle and writes take it from there,
 * so every test first loads or builds its own content. Most inputs are the stored example with one
 * passage replaced, which ties them to its exact text. Refusals are told apart by the message
 * printed: bad content, too large, more than one ink, or a goal that disagrees with the clues.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "formats/interchange_support.h"

namespace {

const std::string LANDER = read_file(fixture("non/lander.non"));

int read_text(std::string_view bytes) {
  return read_as("T.NON", bytes, read_non);
}

}  // namespace

TEST(ReadNon, ExampleGivesCluesGoalAndTexts) {
  ASSERT_EQ(0, read_text(LANDER));
  EXPECT_TRUE(is_lander(true));
  EXPECT_EQ(2, puzzle.row_clue_max);  // counted as stored: no 0 entries
  EXPECT_EQ(1, puzzle.col_clue_max);
  EXPECT_EQ("Lander", puzzle.title);
  EXPECT_STREQ("Lander", puzzle.hint);
  EXPECT_EQ("Doc Example", puzzle.author);
  EXPECT_EQ("\u00A9 2025 Doc Example", puzzle.copyright);
  EXPECT_EQ("CC0-1.0", puzzle.licence);
  EXPECT_EQ("formats-modern example #1", puzzle.source);
}

TEST(WriteNon, ExampleComesBackByteForByte) {
  ASSERT_EQ(0, read_text(LANDER));
  EXPECT_EQ(LANDER, written_by(write_non, Sink::Mode::Binary));
}

// Each variant of the example must read as the example: clues and goal.
TEST(ReadNon, PitfallsReadAsTheExample) {
  // Starting at "width" drops the text fields, leaving sizes, clues and goal to edit.
  const std::string body = LANDER.substr(LANDER.find("width"));
  struct Case {
    const char* what;
    std::string text;
  };
  // A blank line has two meanings here: it is the empty fifth row when the 0 is gone, but mere
  // spacing between the keyword and the first clue. Letters are accepted as long as the whole
  // puzzle uses a single ink, in the clues or in the goal.
  const Case cases[] = {
      {"CR LF", replaced(LANDER, "\n", "\r\n")},
      {"no final line end", LANDER.substr(0, LANDER.size() - 1)},
      {"byte-order mark", "\xEF\xBB\xBF" + LANDER},
      {"tabs and trailing blanks",
       replaced(replaced(LANDER, "width 5", "width\t5  "), "1,1", "1,1 \t")},
      {"spaces after commas", replaced(LANDER, "1,1", "1, 1")},
      {"spaces for commas", replaced(LANDER, "1,1", "1 1")},
      {"columns first, height first",
       "height 5\nwidth 5\ncolumns\n1\n3\n3\n3\n1\nrows\n1\n3\n5\n1,1\n0\n"
       "goal \"0010001110111110101000000\"\n"},
      {"unknown keys and blank lines",
       "author x\n\n\nmaxrule 3\n" +
           replaced(body, "rows\n", "saved \"?\"\n\nrows\n")},
      {"blank line as the empty row", replaced(body, "1,1\n0\n", "1,1\n\n")},
      {"blank line between keyword and clues",
       replaced(body, "rows\n", "rows\n\n")},
      {"an unquoted goal over lines",
       replaced(body, "goal \"0010001110111110101000000\"",
                "goal 00100\n01110\n11111\n01010\n00000")},
      {"a quoted goal over lines",
       replaced(body, "goal \"0010001110111110101000000\"",
                "goal \"00100\n01110\n11111\n01010\n00000\"")},
      {"a goal with one letter ink",
       replaced(body, "\"0010001110111110101000000\"",
                "\"00a000aaa0aaaaa0a0a000000\"")},
      {"rows N as the height", replaced(body, "height 5", "rows 5")},
      {"clue letters of one ink, junk after them",
       "width 5\nheight "
       "5\nrows\n1a\n3a\n5a\n1a?,1a?\n0\ncolumns\n1a\n3a\n3a\n3a\n1a\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(0, read_text(c.text));
    // Only texts that still have a goal can yield a solution; the last variant has clues alone, so
    // the picture is not expected there.
    const bool goal = c.text.find("goal") != std::string::npos;
    EXPECT_TRUE(is_lander(goal));
  }
}

TEST(ReadNon, StringsQuotedOrNotWithEntitiesOrRawUtf8) {
  struct Case {
    std::string_view line;
    std::string_view want;
  };
  const Case cases[] = {
      {"title \"Lander\"", "Lander"},
      {"title Lander  ", "Lander"},
      {"title 'Lander'", "Lander"},
      {"title \"\"", ""},
      {"title \"say \"hi\"\"",
       "say \"hi\""},  // between the first and last quote
      {"title \"&copy; &amp; &#169;&#xA9;\"", "\u00A9 & \u00A9\u00A9"},
      {"title \"\u00A9 caf\u00E9\"", "\u00A9 caf\u00E9"},
      {"title \"&nosuch; & &#0;\"", "&nosuch; & &#0;"},  // not entities: kept
      {"title \"\xFF\x41\"",
       "\uFFFD"
       "A"},  // not UTF-8
  };
  // The example's own title is cut away with the other texts, so the line under test is the only
  // title.
  const std::string rest = LANDER.substr(LANDER.find("width"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(0, read_text(std::string(c.line) + "\n" + rest));
    EXPECT_EQ(c.want, puzzle.title);
  }
}

TEST(ReadNon, TitleBecomesTheShiftJisHint) {
  const std::string rest = LANDER.substr(LANDER.find("width"));
  ASSERT_EQ(0, read_text("title \"\u6708\u3068\u661F \u2603\"\n" +
                         rest));  // 月と星 ☃
  EXPECT_EQ(sjis("月と星 ?"),
            puzzle.hint);  // the snowman has no Shift_JIS form
  // The hint is limited in bytes, the title is not. One "a" and 99 two-byte characters make 199
  // bytes, and a hundredth would make 201, so it is left out whole. The title keeps all 120
  // characters at three UTF-8 bytes each, 361 bytes with the "a".
  std::string long_title;
  for (int i = 0; i < 120; ++i) long_title += "\u6708";
  ASSERT_EQ(0, read_text("title \"a" + long_title + "\"\n" + rest));
  EXPECT_EQ(199u,
            std::string(puzzle.hint).size());  // 1 + 99 characters of 2 bytes
  EXPECT_EQ(long_title.size() + 1, puzzle.title.size());
}

TEST(ReadNon, Refusals) {
  const std::string body = LANDER.substr(LANDER.find("width"));
  // Without the goal, an edited clue cannot be refused merely for disagreeing with the picture, so
  // the message shows the fault meant.
  const std::string no_goal = body.substr(0, body.find("\ngoal"));
  std::string ones = "1";
  for (int i = 1; i < 51; ++i) ones += ",1";
  struct Case {
    const char* what;
    std::string text;
    const std::string& said;
  };
  // The goal with other clues moves the top square from the third cell to the second: each row
  // still matches, but column 2 grows from 3 to 4 and column 3 shrinks from 3 to 2, so the columns
  // must be compared too. The missing row takes the blank line after it away as well, since that
  // blank would count as an empty row. The goal of the wrong length has 24 cells instead of 25.
  const Case cases[] = {
      {"two inks in the clues", replaced(no_goal, "1,1", "1a,1b"),
       COLOUR_REFUSED},
      {"a letter ink beside plain numbers", replaced(no_goal, "1,1", "1,1b"),
       COLOUR_REFUSED},
      {"two inks in the goal", replaced(body, "\"0010001110", "\"00a0001110"),
       COLOUR_REFUSED},
      {"too wide", replaced(body, "width 5", "width 1001"), too_big(1001, 5)},
      {"too high", replaced(body, "height 5", "height 2000"), too_big(5, 2000)},
      {"51 runs in 100 cells",
       replaced(replaced(no_goal, "width 5", "width 100"), "1,1", ones),
       CONTENT_WRONG},
      {"goal that gives other clues",
       replaced(body, "0010001110", "0100001110"), PICTURE_REFUSED},
      {"goal of the wrong length",
       replaced(body, "\"0010001110", "\"001000111"), CONTENT_WRONG},
      {"no height", replaced(body, "height 5\n", ""), CONTENT_WRONG},
      {"width 0", replaced(body, "width 5", "width 0"), CONTENT_WRONG},
      {"width twice", "width 5\n" + body, CONTENT_WRONG},
      {"a row missing", replaced(body, "1,1\n0\n\n", "1,1\n"), CONTENT_WRONG},
      {"a row too many", replaced(body, "1,1\n0\n", "1,1\n0\n1\n"),
       CONTENT_WRONG},
      {"no clues and no goal", "width 5\nheight 5\n", CONTENT_WRONG},
      {"a run longer than its line", replaced(body, "\n5\n", "\n6\n"),
       CONTENT_WRONG},
      {"a word for a clue", replaced(no_goal, "\n5\n", "\n5\nx\n"),
       CONTENT_WRONG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int rc = 0;
    EXPECT_EQ(c.said, said_reading("T.NON", c.text, read_non, rc));
    EXPECT_EQ(1, rc);
  }
}

TEST(ReadNon, ColourPuzzleIsNeverReadAsBlackAndWhite) {
  int rc = 0;
  EXPECT_EQ(COLOUR_REFUSED,
            said_reading("T.NON", read_file(fixture("non/colour_letters.non")),
                         read_non, rc));
  EXPECT_EQ(1, rc);
}

TEST(ReadNon, CluesWithoutOneBlockComeFromTheGoal) {
  const std::string body = LANDER.substr(LANDER.find("width"));
  // With the column block gone, its clues have to be worked out from the goal, and the result must
  // equal the full example.
  ASSERT_EQ(0, read_text(replaced(body, "columns\n1\n3\n3\n3\n1\n", "")));
  EXPECT_TRUE(is_lander(true));
  int rc = 0;
  // The row block that is present is still checked against the goal: its third row is 11111, a run
  // of 5, so a clue of 4 is refused.
  EXPECT_EQ(
      PICTURE_REFUSED,
      said_reading("T.NON",
                   replaced(replaced(body, "columns\n1\n3\n3\n3\n1\n", ""),
                            "\n5\n", "\n4\n"),
                   read_non, rc));
}

TEST(WriteNon, WhatStrictReadersAccept) {
  reset_puzzle(puzzle);
  set_picture({"#.#", "...", ".##"});
  derive_clues(puzzle);  // stores a counted 0 behind lists that end blank
  // The title is empty after the reset, so the writer takes it from this hint, without the line
  // end but with the semicolon. Output stays plain ASCII: the kanji U+6708 becomes &#26376; and
  // the snowman U+2603 becomes &#9731;, while inner quotes turn into &quot; so that they cannot
  // end the string.
  set_hint(";\x8C\x8E and \"moon\"\n");  // 月, as an old reader leaves it
  puzzle.copyright = "\u00A9 A & B \u2603";
  puzzle.licence = "free for all";
  puzzle.source = "a #1";
  EXPECT_EQ(
      "catalogue \"a #1\"\n"
      "title \";&#26376; and &quot;moon&quot;\"\n"
      "copyright \"&copy; A &amp; B &#9731;\"\n"
      "license \"free for all\"\n"
      "width 3\nheight 3\n\nrows\n1,1\n0\n2\n\ncolumns\n1\n1\n1,1\n",
      written_by(write_non, Sink::Mode::Binary));
  // This square is already filled in the picture, yet the goal appears only after the call; before
  // it the clues were written alone. The goal joins the rows from the top: 101, 000 and 011.
  set_cell(puzzle, 0, 0, true);
  const std::string with_goal = written_by(write_non, Sink::Mode::Binary);
  EXPECT_EQ("\ngoal \"101000011\"\n",
            with_goal.substr(with_goal.find("\ngoal")));
}
