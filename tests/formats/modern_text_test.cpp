#include "formats/modern_text.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/interchange_support.h"
#include "formats/modern_text.h"

namespace {

// The title set on the tests' record, through the model.
void set_title(Sheet& s, std::string_view utf8) {
  Puzzle p = to_puzzle(s);
  set_title(p, utf8);
  to_sheet(p, s);
}

}  // namespace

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
  EXPECT_EQ("\u6708", title_of(to_puzzle(puzzle)));
  puzzle.title = "Own";
  EXPECT_EQ("Own", title_of(to_puzzle(puzzle)));
}
