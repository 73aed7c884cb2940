/*
 * Checks how a hint in Shift_JIS is trimmed in place: blanks and comments go, and long text is cut
 * without splitting a two-byte character.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "driver/driver.h"
#include "driver/report.h"
#include "text/text.h"
#include "test_support.h"

namespace {

std::string clipped(std::string text, int limit = HINT_LIMIT) {
  char buf[HINT_BYTES] = {};
  // Copies at most HINT_BYTES - 1 bytes, so the zeros already in buf end the string however long
  // the text is.
  std::memcpy(buf, text.data(), std::min<size_t>(text.size(), HINT_BYTES - 1));
  clip_hint(buf, limit);
  return buf;
}

}  // namespace

TEST(ClipHint, BlanksAndComments) {
  struct Case { std::string in, want; };
  const Case cases[] = {
      {"  Rock ; from the magazine", "Rock"},
      {"\t\r\nCup\n", "Cup"},
      {"   ", ""},
      {"\x81\x40" "a", "\x81\x40" "a"},  // a full-width space stays
      {"\x83\x3B;x", "\x83\x3B"},        // 0x3B as a second byte is no comment
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(c.want, clipped(c.in));
  }
}

TEST(ClipHint, LongHintsCutAtStopsOrCharacterBoundaries) {
  const std::string a = "\x82\xA0";  // あ
  const std::string stop = "\x81\x42";  // 。
  EXPECT_EQ(repeat(a, 10), clipped(repeat(a, 10) + stop + repeat(a, 20)));
  EXPECT_EQ(repeat(a, 12), clipped(repeat(a, 12) + "\x81\x44" + repeat(a, 20)));
  EXPECT_EQ(repeat("x", 30), clipped(repeat("x", 30) + "." + repeat("y", 30)));
  EXPECT_EQ(repeat("x", 48), clipped(repeat("x", 60)));
  // The 47 letters and one two-byte character make 49 bytes, one more than the 48 letters kept
  // above: the character is kept whole, not halved.
  EXPECT_EQ(repeat("x", 47) + a, clipped(repeat("x", 47) + repeat(a, 10)));
  EXPECT_EQ(repeat(a, 24), clipped(repeat(a, 30)));
  // A stop that still leaves too much falls through to the next rule.
  EXPECT_EQ(repeat(a, 24), clipped(repeat(a, 26) + stop + "z"));
}
