#include "formats/modern_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "formats/interchange_support.h"

TEST(ModernText, EntitiesBothWays) {
  struct Case {
    std::string_view utf8;
    std::string_view non;
    std::string_view xml;
  };
  constexpr Case cases[] = {
      {"plain", "plain", "plain"},
      {"\u00A9 caf\u00E9", "&copy; caf&eacute;", "&#169; caf&#233;"},
      {"a & \"b\" <c>", "a &amp; &quot;b&quot; <c>", "a &amp; \"b\" &lt;c&gt;"},
      {"\u6708\xF0\x9F\x8C\x99", "&#26376;&#127769;", "&#26376;&#127769;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(c.non, ascii_text(c.utf8, Escape::NON));
    EXPECT_EQ(c.xml, ascii_text(c.utf8, Escape::XML));
    EXPECT_EQ(c.utf8, decode_entities(c.non));
    EXPECT_EQ(c.utf8, decode_entities(c.xml));
  }
  EXPECT_EQ("a\n\tb",
            ascii_text("a\n\x01\tb", Escape::XML));       // XML has no U+0001
  EXPECT_EQ("a&#10;b", ascii_text("a\nb", Escape::NON));  // one line per key
  EXPECT_EQ("&amp &#xD800; &#1114112; &toolongname;",
            decode_entities("&amp &#xD800; &#1114112; &toolongname;"));
}

TEST(ModernText, InvalidUtf8BecomesReplacementCharacters) {
  EXPECT_EQ("ok \u00E9", clean_utf8("ok \xC3\xA9"));
  EXPECT_EQ("\uFFFD(", clean_utf8("\xC3\x28"));
  EXPECT_EQ("\uFFFD", clean_utf8("\xC0"));  // overlong
  EXPECT_EQ(
      "\uFFFD\uFFFD\uFFFD"
      "A",
      clean_utf8("\xED\xA0\x80"
                 "A"));                               // a surrogate
  EXPECT_EQ("\uFFFD\uFFFD", clean_utf8("\xE6\x9C"));  // cut short: one a byte
}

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
