// Shift_JIS rules: byte classes, character-wise search, case, code maps,
// the separators of a name.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "text/text.h"

TEST(ByteClasses, FollowTheShiftJisAndAsciiRanges) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    auto u = static_cast<unsigned char>(b);
    EXPECT_EQ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC),
              is_lead_byte(u));
    EXPECT_EQ(b >= '0' && b <= '9', is_digit(u));
    EXPECT_EQ((b >= 0x09 && b <= 0x0D) || b == 0x20, is_space(u));
  }
}

TEST(SjisFind, StepsOverDoubleByteCharacters) {
  struct Case {
    std::string text;
    unsigned code;
    std::size_t first;
    std::size_t last;
  };
  const Case cases[] = {
      {sjis("ｱｲｳｴ.TXT"), '.', 4, 4},
      {"A.B.C", '.', 1, 3},
      {sjis("ソ"), 0x5C, NOT_FOUND, NOT_FOUND},
      {sjis("ソ\\ソ"), 0x5C, 2, 2},
      {sjis("aソ"), 0x835C, 1, 1},
      // 0x81 0x83 is one character, so the 0x83 0x5C inside is no match.
      {"\x81\x83\x5C", 0x835C, NOT_FOUND, NOT_FOUND},
      {"\x81\x83\x5C", 0x5C, 2, 2},
      {"abc", 0, 3, 3},
      {std::string("A\0.", 3), '.', NOT_FOUND, NOT_FOUND},
      {std::string("AB\0C", 4), 0, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.first, sjis_find(c.text, c.code));
    EXPECT_EQ(c.last, sjis_find_last(c.text, c.code));
  }
  // The plain byte search, by contrast, stops inside the character.
  EXPECT_EQ(1u, sjis("ソ").find('\x5C'));
}

TEST(SjisFind, LeadByteAtTheEndDoesNotStepPastTheView) {
  // No terminating zero after the view, so a step past it would be seen.
  const char bytes[] = {'A', '\x83'};
  std::string_view text(bytes, sizeof bytes);
  EXPECT_EQ(NOT_FOUND, sjis_find(text, 0x835C));
  EXPECT_EQ(NOT_FOUND, sjis_find_last(text, 0x5C));
  EXPECT_EQ(2u, sjis_find(text, 0));
}

TEST(UpperAscii, ChangesOnlyLowerCaseLettersEvenAsSecondBytes) {
  const std::string in = "az{`@\x82\x61\xE0\x7A.txt";
  const std::string want = "AZ{`@\x82\x41\xE0\x5A.TXT";
  std::string a = in;
  upper_ascii(a.data());
  EXPECT_EQ(want, a);

  std::string b = in + std::string("\0xy", 3);
  upper_ascii(std::span<char>(b.data(), b.size()));
  EXPECT_EQ(want + std::string("\0xy", 3), b);  // stops at the zero
}

TEST(FullwidthToAscii, MapsEveryPrintableAsciiFormAndLeavesOthers) {
  for (unsigned i = 0; i < 10; ++i) EXPECT_EQ('0' + i, fullwidth_to_ascii(0x824F + i));
  for (unsigned i = 0; i < 26; ++i) {
    EXPECT_EQ('A' + i, fullwidth_to_ascii(0x8260 + i));
    EXPECT_EQ('a' + i, fullwidth_to_ascii(0x8281 + i));
  }
  struct Case {
    unsigned code;
    unsigned want;
  };
  constexpr Case others[] = {
      {0x8140, ' '}, {0x8149, '!'}, {0x8168, '"'}, {0x8194, '#'},
      {0x8190, '$'}, {0x8193, '%'}, {0x8195, '&'}, {0x8166, '\''},
      {0x8169, '('}, {0x816A, ')'}, {0x8196, '*'}, {0x817B, '+'},
      {0x8143, ','}, {0x817C, '-'}, {0x8144, '.'}, {0x815E, '/'},
      {0x8146, ':'}, {0x8147, ';'}, {0x8183, '<'}, {0x8181, '='},
      {0x8184, '>'}, {0x8148, '?'}, {0x8197, '@'}, {0x816D, '['},
      {0x818F, '\\'}, {0x816E, ']'}, {0x814F, '^'}, {0x8151, '_'},
      {0x8165, '`'}, {0x816F, '{'}, {0x8162, '|'}, {0x8170, '}'},
      {0x8150, '~'},
      // Not in the table: unchanged.
      {0x82A0, 0x82A0}, {0x8141, 0x8141}, {0x817E, 0x817E}, {'A', 'A'},
  };
  for (const Case& c : others) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(c.want, fullwidth_to_ascii(c.code));
  }
}

TEST(SjisToJis, ConvertsBothLeadRanges) {
  struct Case {
    unsigned code;
    unsigned want;
  };
  constexpr Case cases[] = {
      {0x889F, 0x3021},  // 亜
      {0x88A0, 0x3022},  // 唖
      {0x8140, 0x2121},  // full-width space
      {0x82A0, 0x2422},  // あ
      {0x817E, 0x215F},  // ×, second byte below 0x7F
      {0x8180, 0x2160},  // ÷, second byte just past the 0x7F gap
      {0x835C, 0x253D},  // ソ
      {0x9FFC, 0x5E7E},  // last code of the first lead range
      {0xE040, 0x5F21},  // first code of the second
      {0xEAA4, 0x7426},  // 熙
      {0x0041, 0x0041},  // single byte: unchanged
      {0x8041, 0x8041},  // high byte 0x80: unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(c.want, sjis_to_jis(c.code));
  }
}

TEST(LastSeparator, SkipsTheSecondByteOfADoubleByteCharacter) {
  constexpr std::size_t NONE = std::string_view::npos;
  struct Case {
    std::string_view name;
    std::size_t want;
  };
  constexpr Case cases[] = {
      {"", NONE},
      {"A.PUZ", NONE},
      {"SUB\\A.PUZ", 3},
      {"a/b\\c", 3},
      {"\x83\x5C.NMO", NONE},        // ソ.NMO
      {"\x95\x5C\\A.NMO", 2},        // 表\A.NMO
      {"\x83\x5C\x5C", 2},           // ソ and then a separator
      {"\x83/X", 1},                 // "/" is never a second byte
      {"A\x83", NONE},               // a lead byte at the end stands alone
      {"\xA5\x5C", 1},               // half-width katakana is one byte
      {"\xE0\x5C/\xFC\x5C", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.name)));
    EXPECT_EQ(c.want, last_separator(c.name));
  }
}
