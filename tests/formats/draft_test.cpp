/*
 * Checks line splitting, the picking of a set number of clue lines and the parsing of clue numbers
 * one at a time, then runs whole readers on bad input to see which kind of fault and which line
 * they report. The tests are tables of cases walked by a loop. A wanted list is compared only
 * where its case should succeed.
 */
#include "formats/draft.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "formats/interchange_support.h"

TEST(Draft, LinesEndAtAnyLineEnd) {
  // CR LF is one line end, so no empty line follows a; the two LFs after b do leave one between
  // them.
  EXPECT_EQ((std::vector<std::string_view>{"a", "b", "", "c", "d"}),
            split_lines("a\r\nb\n\nc\rd"));
  EXPECT_EQ((std::vector<std::string_view>{"a"}), split_lines("a\n"));
  EXPECT_TRUE(split_lines("").empty());
}


TEST(Draft, BlockLinesBlankOnesSeparateOrAreEmpty) {
  struct Case {
    std::vector<std::string_view> lines;
    int count;
    bool ok;
    std::vector<std::string_view> want;
  };
  // The count decides what a blank means. Two non-blank lines satisfy a count of 2, so the blanks
  // drop out; for a count of 3 the middle blank becomes a line and the last one is left over.
  const Case cases[] = {
      {{"1", "", "2", ""}, 2, true, {"1", "2"}},      // blanks separate
      {{"1", "", "2", ""}, 3, true, {"1", "", "2"}},  // blanks are empty lines
      {{"", "1", "2"}, 3, true, {"", "1", "2"}},
      {{"1", "2", "3"}, 2, false, {}},     // one too many
      {{"1", ""}, 3, false, {}},           // one too few
      {{"1", "", "", "2"}, 3, false, {}},  // 2 would be left over
  };
  for (const Case& c : cases) {
    std::vector<std::string_view> got;
    EXPECT_EQ(c.ok, pick_block(c.lines, c.count, got));
    if (c.ok) {
      EXPECT_EQ(c.want, got);
    }
  }
}


TEST(Draft, NumbersOfAClueLine) {
  struct Case {
    std::string_view line;
    Suffix suffix;
    bool ok;
    FaultKind kind;
    List want;
  };
  // Zeros vanish from the list, so "1 0 2" gives {1, 2}.
  const Case cases[] = {
      {"3,1, 2", Suffix::NONE, true, {}, {3, 1, 2}},
      {"0", Suffix::NONE, true, {}, {}},
      {"1 0 2", Suffix::NONE, true, {}, {1, 2}},
      {"3b,1b", Suffix::LETTER_SKIP, true, {}, {3, 1}},
      {"3?,1", Suffix::LETTER_SKIP, true, {}, {3, 1}},
      {"3x", Suffix::NONE, false, FaultKind::CONTENT, {}},
      {"x3", Suffix::LETTER_SKIP, false, FaultKind::CONTENT, {}},
      {"3#", Suffix::ONE_BYTE, true, {}, {3}},
      {"99999999999",
       Suffix::NONE,
       true,
       {},
       {100000}},  // capped, refused later
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ClueList out;
    Inks inks;
    const Status s = read_numbers(c.line, true, c.suffix, out, inks);
    // Asserted, so that a wrong success never goes on to ask for a fault.
    ASSERT_EQ(c.ok, bool(s));
    if (c.ok) {
      EXPECT_EQ(c.want, out);
    } else {
      EXPECT_EQ(c.kind, s.fault().kind);
    }
  }
}

// With -v a refusal names the line where the reader stopped.
TEST(Draft, FaultsNameTheirLine) {
  struct Case {
    const char* what;
    ReaderFn reader;
    std::string_view text;
    FaultKind kind;
    int line;
  };
  const Case cases[] = {
      {".nin size", read_nin, "\n5 x\n", FaultKind::CONTENT, 2},
      {".nin clue", read_nin, "1 2\n1\n# note\n1x\n", FaultKind::CONTENT, 4},
      {".nin too wide", read_nin, "1001 1\n", FaultKind::TOO_BIG, 1},
      {".mk rows", read_mk, "2 1\n1\n1\n1\n#\n1\n", FaultKind::CONTENT, 2},
      {".g triddler", read_g, "Title\n#t\n", FaultKind::TRIANGLES, 2},
      {".g clue", read_g, ": rows\n1\n1%%\n", FaultKind::CONTENT, 3},
      {".non key", read_non, "width 5\n\nwidth 5\n", FaultKind::CONTENT, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result<Puzzles> got = read_input(c.reader, c.text);
    ASSERT_FALSE(got);
    EXPECT_EQ(c.kind, got.fault().kind);
    EXPECT_EQ(c.line, got.fault().line);
  }
  const Result<Puzzles> got = read_input(read_nin, "5 5\n1x\n");
  ASSERT_FALSE(got);
  ConsoleCapture cap;
  show_fault(got.fault(), true);
  EXPECT_EQ(CONTENT_WRONG + sjis("  2 行目: a clue number runs into text\n"),
            cap.out());
}
