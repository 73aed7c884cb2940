// The pattern reader: white space before every literal byte, 16-bit numbers,
// cut words, and the -1/0 results at the end of the text.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "test_support.h"
#include "text/text.h"

namespace {
constexpr std::int16_t UNTOUCHED = 111;
}  // namespace

TEST(ScanPattern, ReadsNumbersAndStopsAtTheFirstMismatch) {
  struct Case {
    std::string text;
    std::string pattern;
    int want;
    std::int16_t a = UNTOUCHED;
    std::int16_t b = UNTOUCHED;
  };
  const Case cases[] = {
      {"[ 3 x 4 ]", "[%dx%d]", 2, 3, 4},
      {sjis("( 5 行 , 7 列 )"), sjis("( %d 行, %d 列)"), 2, 5, 7},
      {sjis("[15×15"), sjis("[%d×%d]"), 2, 15, 15},
      {sjis("[15X15]"), sjis("[%d×%d]"), 1, 15},
      {" 3 , 4", " %d, %d", 2, 3, 4},
      {"3 4", " %d, %d", 1, 3},
      {"3,4", " %d %d", 1, 3},
      {"-12\t+7 junk", "%d %d", 2, -12, 7},
      {"70000 -70000", "%d %d", 2, 4464, -4464},
      {"y = 9", "y=%d", 1, 9},
      {"\ty=9", "y=%d", 1, 9},
      {"X=5", "x=%d", 0},
      {"-", "%d", 0},
      {"- 5", "%d", 0},
      {"50%", "%d%%", 1, 50},
      {"50", "%d%%", 1, 50},
      {std::string("5\0 6", 4), "%d %d", 1, 5},
      // The text ends before the first value: -1 at a conversion, 0 at a
      // literal byte; after a value the count stands.
      {"", " %d", -1},
      {"  \n", "%d", -1},
      {"", "x=%d", 0},
      {"x=", "x=%d", -1},
      {"x", "x=%d", 0},
      {"12", "%d %d", 1, 12},
      {"12 ", "%d x", 1, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " | " + c.pattern);
    std::int16_t a = UNTOUCHED;
    std::int16_t b = UNTOUCHED;
    EXPECT_EQ(c.want, scan_pattern(c.text, c.pattern, {a, b}));
    EXPECT_EQ(c.a, a);
    EXPECT_EQ(c.b, b);
  }
}

TEST(ScanPattern, WordIsOneRunOfNonWhiteBytesCutToItsBuffer) {
  std::array<char, 16> word{};
  EXPECT_EQ(1, scan_pattern(sjis("  　ヒント x\n"), "%s", {std::span<char>(word)}));
  EXPECT_EQ(sjis("　ヒント"), std::string(word.data()));

  // The whole word is consumed even where only the start fits.
  std::array<char, 4> small{};
  std::int16_t n = UNTOUCHED;
  EXPECT_EQ(2, scan_pattern("abcdefgh 9", "%s %d", {std::span<char>(small), n}));
  EXPECT_EQ("abc", std::string(small.data()));
  EXPECT_EQ(9, n);

  word.fill('z');
  EXPECT_EQ(-1, scan_pattern(" \t\n", "%s", {std::span<char>(word)}));
  EXPECT_EQ('z', word[0]);
}

TEST(ScanPattern, NeverStoresPastItsTargets) {
  std::int16_t a = UNTOUCHED;
  std::array<char, 4> word{};
  EXPECT_EQ(1, scan_pattern("1 2 3", "%d %d %d", {a}));
  EXPECT_EQ(1, a);
  // A conversion whose target is of the other kind stops the reading.
  EXPECT_EQ(0, scan_pattern("7", "%d", {std::span<char>(word)}));
  EXPECT_EQ(0, scan_pattern("w", "%s", {a}));
  EXPECT_EQ(0, scan_pattern("7", "%x", {a}));
}
