// Shift_JIS and UTF-8 by code page 932: every host gives the same bytes,
// the look-alike characters and the bytes with no character included.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace {

struct Case {
  std::string_view utf8;
  std::string_view sjis;
};

TEST(Cp932, EncodesAsTheLinuxTableDoes) {
  constexpr Case cases[] = {
      {"\xE3\x83\x95\xE3\x82\xA1", "\x83\x74\x83\x40"},  // ファ
      {"\xE3\x80\x9C", "\x81\x60"},                      // WAVE DASH
      {"\xEF\xBD\x9E", "\x81\x60"},                      // FULLWIDTH TILDE
      {"\xE2\x80\x94", "\x81\x5C"},                      // EM DASH
      {"\xE2\x80\x95", "\x81\x5C"},                      // HORIZONTAL BAR
      {"\xE2\x80\x96", "\x81\x61"},                      // DOUBLE VERTICAL LINE
      {"\xE2\x88\x92", "\x81\x7C"},                      // MINUS SIGN
      {"\xC2\xA2\xC2\xA3\xC2\xAC", "\x81\x91\x81\x92\x81\xCA"},
      {"\xC2\xA5\xE2\x80\xBE", "\x5C\x7E"},  // YEN SIGN, OVERLINE
      {"\xE2\x85\xB0", "\xFA\x40"},          // SMALL ROMAN NUMERAL ONE
      {"\xE7\xBA\x8A", "\xFA\x5C"},          // 纊, IBM's row, not NEC's
      {"\xE2\x85\xA0", "\x87\x54"},          // ROMAN NUMERAL ONE
      {"\xEF\xBD\xB1", "\xB1"},              // HALFWIDTH KATAKANA A
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::string out;
    EXPECT_TRUE(utf8_to_sjis(c.utf8, out));
    EXPECT_EQ(c.sjis, out);
  }
}

TEST(Cp932, DecodesAsTheLinuxTableDoes) {
  constexpr Case cases[] = {
      {"\xE2\x80\x95", "\x81\x5C"}, {"\xEF\xBD\x9E", "\x81\x60"},
      {"\xE2\x88\xA5", "\x81\x61"}, {"\xEF\xBC\x8D", "\x81\x7C"},
      {"\xEF\xBF\xA0", "\x81\x91"}, {"\xE2\x91\xA0", "\x87\x40"},
      {"\xEE\x80\x80", "\xF0\x40"},  // the first user-defined character
      {"\x5C\x7E", "\x5C\x7E"},      // backslash and tilde stay ASCII
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::string out;
    EXPECT_TRUE(sjis_to_utf8(c.sjis, out));
    EXPECT_EQ(c.utf8, out);
  }
}

// A byte or character with no form: "?" for it with a stand-in, else a
// refusal; the rest of the text goes on.
TEST(Cp932, WhatHasNoFormIsOneQuestionMark) {
  constexpr Case to_utf8[] = {
      {"a?b", "a\x80" "b"}, {"a?b", "a\xA0" "b"}, {"???", "\xFD\xFE\xFF"},
      {"? ", "\x81\x20"},   // a lead byte before no second byte
      {"x?", "x\x81"},      // a lead byte at the end
  };
  for (const Case& c : to_utf8) {
    SCOPED_TRACE(c.utf8);
    std::string out;
    EXPECT_FALSE(sjis_to_utf8(c.sjis, out, true));
    EXPECT_EQ(c.utf8, out);
  }
  constexpr Case to_sjis[] = {
      {"\xC2\xA6", "?"},                // BROKEN BAR
      {"a\xF0\x9F\x98\x80" "b", "a?b"},  // past the BMP
      {"a\xE3\x81" "b", "a?b"},          // a cut character
      {"\xFF", "?"},
  };
  for (const Case& c : to_sjis) {
    SCOPED_TRACE(c.sjis);
    std::string out;
    EXPECT_FALSE(utf8_to_sjis(c.utf8, out, true));
    EXPECT_EQ(c.sjis, out);
  }
}

}  // namespace
