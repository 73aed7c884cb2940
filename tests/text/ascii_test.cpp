// ASCII case: letters only, whatever byte stands beside them.
#include "text/ascii.h"

#include <gtest/gtest.h>

TEST(SameAsciiIgnoringCase, FoldsLettersAndNothingElse) {
  struct Case {
    std::string_view a, b;
    bool same;
  };
  constexpr Case cases[] = {
      {"nno", "NNO", true},        {".Puz", ".pUZ", true},   {"", "", true},
      {"@[\\]^", "`{|}~", false},  // a bit flip is no case
      {"\xE1", "\xC1", false},     // nor is a Latin-1 letter's
      {"\x83\x61", "\x83\x41", true},  // second bytes fold too
      {"ab", "abc", false},        {"a", "b", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.a)));
    EXPECT_EQ(c.same, same_ascii_ignoring_case(c.a, c.b));
  }
  EXPECT_EQ('Z', ascii_upper('z'));
  EXPECT_EQ(static_cast<unsigned char>(0xFA), ascii_upper(static_cast<unsigned char>(0xFA)));
}
