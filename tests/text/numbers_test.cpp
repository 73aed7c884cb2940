// Numbers and tokens: keep_digits, atoi16, Tokenizer, parse_clue_line,
// put_decimal.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "test_support.h"
#include "text/text.h"

namespace {

std::vector<std::string> tokens(std::string_view text, std::string_view delims) {
  std::vector<std::string> out;
  Tokenizer t(text, delims);
  std::string_view token;
  while (t.next(token)) out.emplace_back(token);
  return out;
}

// Lines of up to 23 of the bytes that matter to clue lines: separators,
// signs, digits, LF, zero, double-byte leads and 0xA4/0xA5.
std::string random_line(std::uint32_t& state) {
  constexpr std::string_view ALPHABET{"0123456789 ,.\t-+\n\x83\xA4\xA5x\0", 22};
  std::string line;
  state = state * 1664525u + 1013904223u;
  const int length = static_cast<int>((state >> 16) % 24);
  for (int i = 0; i < length; ++i) {
    state = state * 1664525u + 1013904223u;
    line += ALPHABET[(state >> 16) % ALPHABET.size()];
  }
  return line;
}

}  // namespace

TEST(KeepDigits, BlanksEveryNonDigitByteAndTellsWhetherADigitWasSeen) {
  struct Case {
    std::string line;
    std::string want;
    int seen;
  };
  const Case cases[] = {
      {sjis("1,2、3\n"), "1 2  3 ", 1},  // both bytes of the 0x8141 comma
      {sjis("　\n"), "   ", 0},
      {"", "", 0},
      {"a9\t", " 9 ", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    EXPECT_EQ(c.seen, keep_digits(line.data()));
    EXPECT_EQ(c.want, line);
  }
}

TEST(Atoi16, SkipsSpacesAndTabsTakesOneSignAndWrapsAt16Bits) {
  struct Case {
    std::string_view text;
    int want;
  };
  constexpr Case cases[] = {
      {"12\n", 12},     {" -3", -3},       {"\t+7x", 7},     {"x7", 0},
      {"", 0},          {"-", 0},          {"+-5", 0},       {"\n5", 0},
      {"1 2", 1},       {"32767", 32767},  {"32768", -32768}, {"65537", 1},
      {"-32769", 32767}, {"99999999999", -6145},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.want, atoi16(c.text));
  }
}

TEST(Tokenizer, SplitsAtRunsOfDelimitersByteByByte) {
  using V = std::vector<std::string>;
  EXPECT_EQ((V{"1", "2", "\n"}), tokens(" ,1,,2 \n", CLUE_DELIMS));
  EXPECT_EQ((V{"1-2"}), tokens("1-2", CLUE_DELIMS));
  EXPECT_EQ((V{"1", "2"}), tokens("1-2", CLUE_DELIMS_DASH));
  // 0xA4 and 0xA5 split even as the second byte of a double-byte character.
  EXPECT_EQ((V{"3\x83", "5", "\x83"}), tokens("3\x83\xA4""5\xA5\x83", CLUE_DELIMS));
  EXPECT_EQ((V{}), tokens(" ,.\t", CLUE_DELIMS));
  EXPECT_EQ((V{"4"}), tokens(std::string_view("4\0 5", 4), CLUE_DELIMS));
}

TEST(ParseClueLine, StoresLowEightBitsOfEachTokenUpToTheLimit) {
  std::array<std::uint8_t, 4> out{};
  EXPECT_EQ(4, parse_clue_line("300 -1 x 7", CLUE_DELIMS, out));
  EXPECT_EQ((std::array<std::uint8_t, 4>{44, 255, 0, 7}), out);

  // The LF after the last separator is a token of its own, read as 0.
  out.fill(9);
  EXPECT_EQ(3, parse_clue_line("1 2 \n", CLUE_DELIMS, out));
  EXPECT_EQ((std::array<std::uint8_t, 4>{1, 2, 0, 9}), out);

  out.fill(9);
  EXPECT_EQ(2, parse_clue_line("5,6,7", CLUE_DELIMS, std::span(out).first(2)));
  EXPECT_EQ((std::array<std::uint8_t, 4>{5, 6, 9, 9}), out);

  EXPECT_EQ(0, parse_clue_line("", CLUE_DELIMS, out));
}

// A line given by its length may end on a digit with nothing behind it:
// the sanitizer sees any byte read past the allocation.
TEST(ParseClueLine, ALineThatEndsOnADigitIsReadWithinItsLength) {
  struct Case {
    std::string_view text;
    std::uint8_t last;
  };
  for (const Case& c : {Case{"7", 7}, Case{"12", 12}, Case{"3 4", 4},
                        Case{"5,67", 67}}) {
    const auto bytes = std::make_unique<char[]>(c.text.size());
    std::copy(c.text.begin(), c.text.end(), bytes.get());
    std::array<std::uint8_t, 4> out{};
    const int n = parse_clue_line(std::string_view(bytes.get(), c.text.size()),
                                  CLUE_DELIMS, out);
    ASSERT_GT(n, 0) << c.text;
    EXPECT_EQ(c.last, out[n - 1]) << c.text;
  }
}

// The one-pass scanner against strtok and atoi16 as the old readers used
// them, over lines of the bytes that matter: separators, signs, digits, LF,
// zero, double-byte leads and 0xA4/0xA5.
TEST(ParseClueLine, AgreesWithTheTokenizerAndAtoi16OnAnyLine) {
  const std::string_view delim_sets[] = {CLUE_DELIMS, CLUE_DELIMS_DASH, "-", "0 ",
                                         std::string_view("\0,", 2), ""};
  std::uint32_t state = 12345;
  for (int trial = 0; trial < 20000; ++trial) {
    const std::string line = random_line(state);
    const std::string_view delims = delim_sets[trial % std::size(delim_sets)];
    const std::size_t room = 1 + static_cast<std::size_t>(trial % 7);
    std::vector<std::uint8_t> want(room, 0xEE);
    std::size_t stored = 0;
    Tokenizer tokens(line, delims);
    std::string_view token;
    while (stored < room && tokens.next(token))
      want[stored++] = static_cast<std::uint8_t>(atoi16(token));
    std::vector<std::uint8_t> got(room, 0xEE);
    SCOPED_TRACE(testing::PrintToString(line) + " at " + testing::PrintToString(delims));
    ASSERT_EQ(static_cast<int>(stored), parse_clue_line(line, delims, got));
    ASSERT_EQ(want, got);
    std::fill(got.begin(), got.end(), 0xEE);  // and zero-terminated
    ASSERT_EQ(static_cast<int>(stored), parse_clue_line(line.c_str(), delims, got));
    ASSERT_EQ(want, got);
  }
}

TEST(PutDecimal, WritesAsPrintfDoes) {
  for (int v : {0, 7, 9, 10, 42, 99, 100, 127, 255, 1000, 32767, -1, -9, -10, -99, -100,
                -128, -32768, 2147483647, -2147483647 - 1}) {
    SCOPED_TRACE(v);
    char want[16];
    char got[16];
    std::snprintf(want, sizeof want, "%d", v);
    EXPECT_EQ(std::string(want), std::string(got, put_decimal(got, v)));
    std::snprintf(want, sizeof want, "%2d", v);
    EXPECT_EQ(std::string(want), std::string(got, put_decimal2(got, v)));
  }
}

TEST(PutEntry, WritesEverySignedByteAsPrintfDoes) {
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    const int value = byte < 128 ? byte : byte - 256;
    char want[16];
    char got[16];
    std::snprintf(want, sizeof want, "%d", value);
    EXPECT_EQ(std::string(want),
              std::string(got, put_entry(got, std::uint8_t(byte))));
    std::snprintf(want, sizeof want, "%2d", value);
    EXPECT_EQ(std::string(want),
              std::string(got, put_entry2(got, std::uint8_t(byte))));
  }
}

// In one pass, as keep_digits and then parse_clue_line, the line untouched.
TEST(ParseDigitRuns, AgreesWithKeepDigitsAndParseClueLine) {
  std::uint32_t state = 777;
  for (int trial = 0; trial < 5000; ++trial) {
    const std::string line = random_line(state);
    SCOPED_TRACE(testing::PrintToString(line));
    const std::size_t room = 1 + static_cast<std::size_t>(trial % 7);
    std::string kept = line;
    const int seen = keep_digits(kept.data());
    std::vector<std::uint8_t> want(room, 0xEE);
    const int stored = parse_clue_line(kept.c_str(), CLUE_DELIMS, want);
    std::vector<std::uint8_t> got(room, 0xEE);
    const std::string before = line;
    ASSERT_EQ(stored, parse_digit_runs(line.c_str(), got));
    ASSERT_EQ(want, got);
    ASSERT_EQ(seen == 1, stored > 0);
    ASSERT_EQ(before, line);
  }
}
