// The shared clue block: one list per line, every line counted, bounded by
// the table however many lines a file claims.
#include "formats/clue_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>


namespace {

std::uint8_t lines[MAX_LINES + 1][MAX_ENTRIES];  // one spare line to catch overruns

std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

TEST(ReadClueBlock, OneListPerLineAndTheLongestCountRaisesTheMaximum) {
  std::memset(lines, 0, sizeof lines);
  Cursor in(bytes_of("1 2\n\n3-4\n"));
  std::int16_t max = 1;
  read_clue_block(in, lines, 5, max, CLUE_DELIMS_DASH);
  EXPECT_EQ(2, max);
  EXPECT_EQ(1, lines[0][0]);
  EXPECT_EQ(2, lines[0][1]);
  EXPECT_EQ(0, lines[1][0]);  // a bare LF is one token, read as 0
  EXPECT_EQ(3, lines[2][0]);
  EXPECT_EQ(4, lines[2][1]);
  EXPECT_EQ(0, lines[3][0]);  // past the end: nothing stored
}

TEST(ReadClueBlock, NeverReadsMoreLinesThanTheTableHolds) {
  std::string text;
  for (int i = 0; i < MAX_LINES + 1; ++i) text += "7\n";
  std::memset(lines, 0, sizeof lines);
  Cursor in(bytes_of(text));
  std::int16_t max = 0;
  read_clue_block(in, lines, 32000, max);
  EXPECT_EQ(7, lines[MAX_LINES - 1][0]);
  EXPECT_EQ(0, lines[MAX_LINES][0]);
  EXPECT_EQ(1, max);
  std::int16_t none = 0;
  read_clue_block(in, lines, -5, none);
  EXPECT_EQ(0, none);
}
