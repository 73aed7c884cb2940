#include "formats/modern_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "formats/interchange_support.h"

TEST(ModernText, LinesEndAtAnyLineEnd) {
  EXPECT_EQ((std::vector<std::string_view>{"a", "b", "", "c", "d"}),
            split_lines("a\r\nb\n\nc\rd"));
  EXPECT_EQ((std::vector<std::string_view>{"a"}), split_lines("a\n"));
  EXPECT_TRUE(split_lines("").empty());
}

TEST(ModernText, BlockLinesBlankOnesSeparateOrAreEmpty) {
  struct Case {
    std::vector<std::string_view> lines;
    int count;
    bool ok;
    std::vector<std::string_view> want;
  };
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

TEST(ModernText, HintFromTitleAndTitleFromHint) {
  reset_puzzle(puzzle);
  set_title(puzzle, "two\nlines");
  EXPECT_STREQ("two lines", puzzle.hint);
  // Cut on a character boundary: 198 bytes of kanji, not half of one more.
  std::string kanji;
  for (int i = 0; i < 100; ++i) kanji += "\u6708";
  set_title(puzzle, "a" + kanji);
  EXPECT_EQ(199u, std::string(puzzle.hint).size());
  set_title(puzzle, kanji);
  EXPECT_EQ(198u, std::string(puzzle.hint).size());

  reset_puzzle(puzzle);
  set_hint(
      " \x8C\x8E\n");  // 月 with the blank and line end an old reader keeps
  EXPECT_EQ("\u6708", title_of(puzzle));
  puzzle.title = "Own";
  EXPECT_EQ("Own", title_of(puzzle));
}

TEST(ModernText, NumbersOfAClueLine) {
  struct Case {
    std::string_view line;
    Suffix suffix;
    DraftFault fault;
    List want;
  };
  const Case cases[] = {
      {"3,1, 2", Suffix::NONE, DraftFault::NONE, {3, 1, 2}},
      {"0", Suffix::NONE, DraftFault::NONE, {}},
      {"1 0 2", Suffix::NONE, DraftFault::NONE, {1, 2}},
      {"3b,1b", Suffix::LETTER_SKIP, DraftFault::NONE, {3, 1}},
      {"3?,1", Suffix::LETTER_SKIP, DraftFault::NONE, {3, 1}},
      {"3x", Suffix::NONE, DraftFault::CONTENT, {}},
      {"x3", Suffix::LETTER_SKIP, DraftFault::CONTENT, {}},
      {"3#", Suffix::ONE_BYTE, DraftFault::NONE, {3}},
      {"99999999999",
       Suffix::NONE,
       DraftFault::NONE,
       {100000}},  // capped, refused later
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ClueList out;
    Inks inks;
    EXPECT_EQ(c.fault, read_numbers(c.line, true, c.suffix, out, inks));
    if (c.fault == DraftFault::NONE) {
      EXPECT_EQ(c.want, out);
    }
  }
}
