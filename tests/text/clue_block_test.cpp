// The shared clue block: one list per line, every line counted, bounded by
// the table however many lines a file claims.
#include "text/clue_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace {

std::uint8_t lines[MAX_LINES + 1][MAX_ENTRIES];  // one spare line to catch overruns

std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

TEST(ReadClueBlock, OneListPerLineAndTheLongestCountRaisesTheMaximum) {
  std::memset(lines, 0, sizeof lines);
  InStream in;
  in.open_bytes(bytes_of("1 2\n\n3-4\n"), OpenMode::Text);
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
  InStream in;
  in.open_bytes(bytes_of(text), OpenMode::Text);
  std::int16_t max = 0;
  read_clue_block(in, lines, 32000, max);
  EXPECT_EQ(7, lines[MAX_LINES - 1][0]);
  EXPECT_EQ(0, lines[MAX_LINES][0]);
  EXPECT_EQ(1, max);
  std::int16_t none = 0;
  read_clue_block(in, lines, -5, none);
  EXPECT_EQ(0, none);
}

// ---- The same blocks over bytes in memory -----------------------------------

TEST(ReadClueBlockCursor, OneListPerLineAndTheLongestCountRaisesTheMaximum) {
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

TEST(ReadClueBlockCursor, NeverReadsMoreLinesThanTheTableHolds) {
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

// The readers over bytes in memory take the lines as the stream does.
TEST(ReadClueBlock, CursorReadsAsTheStream) {
  struct Case {
    std::string_view text;
    int count;
  };
  const Case cases[] = {
      {"1 2\n\n3-4\n", 5}, {"7\n8 9", 2}, {"no digits\n12,3\nx\n4\n", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (bool digits : {false, true}) {
      std::uint8_t want[MAX_LINES][MAX_ENTRIES] = {};
      std::uint8_t got[MAX_LINES][MAX_ENTRIES] = {};
      InStream stream;
      stream.open_bytes(bytes_of(c.text), OpenMode::Binary);
      Cursor cursor(bytes_of(c.text));
      std::int16_t want_max = 0;
      std::int16_t got_max = 0;
      if (digits) {
        EXPECT_EQ(read_digit_block(stream, want, c.count, want_max),
                  read_digit_block(cursor, got, c.count, got_max));
      } else {
        read_clue_block(stream, want, c.count, want_max, CLUE_DELIMS_DASH);
        read_clue_block(cursor, got, c.count, got_max, CLUE_DELIMS_DASH);
      }
      EXPECT_EQ(0, std::memcmp(want, got, sizeof want));
      EXPECT_EQ(want_max, got_max);
      EXPECT_EQ(cursor.offset(),
                c.text.size() - stream.rest_in_memory().size());
    }
  }
}
