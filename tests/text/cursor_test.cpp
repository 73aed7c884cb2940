// The cursor's stream calls over bytes in memory: lines as fgets cuts them,
// picture rows cut to their head, blocks, and every call at the end.
#include "text/cursor.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;

std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Every get_line of `text` with a buffer of `size`, as the strings stored.
std::vector<std::string> lines_of(std::string_view text, std::size_t size) {
  Cursor in(bytes_of(text));
  std::vector<char> buf(size, 'x');
  std::vector<std::string> out;
  while (in.get_line(buf)) out.emplace_back(buf.data());
  EXPECT_EQ('\0', buf[0]);  // the read that meets the end stores nothing
  EXPECT_TRUE(in.at_end());
  return out;
}

using Strings = std::vector<std::string>;

}  // namespace

TEST(CursorGetLine, CutsLinesAsFgetsDoes) {
  struct Case {
    std::string_view text;
    std::size_t size;
    Strings want;
  };
  const Case cases[] = {
      {"ab\ncd\n", 10, {"ab\n", "cd\n"}},
      {"ab\ncd", 10, {"ab\n", "cd"}},           // the last line without its LF
      {"", 10, {}},                             // nothing at all
      {"\n\n", 10, {"\n", "\n"}},               // empty lines are lines
      {"abcdefg\n", 4, {"abc", "def", "g\n"}},  // longer than the buffer
      {"abc\n", 4, {"abc", "\n"}},              // the LF left for the next read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)) + " in " +
                 std::to_string(c.size));
    EXPECT_EQ(c.want, lines_of(c.text, c.size));
  }
}

TEST(CursorGetLine, KeepsZeroBytesAndMovesPastWhatItStored) {
  Cursor in(bytes_of("a\0b\ncd"sv));
  std::array<char, 8> buf{};
  ASSERT_TRUE(in.get_line(buf));
  EXPECT_EQ("a\0b\n"sv, std::string_view(buf.data(), 4));
  EXPECT_EQ(4u, in.offset());
  EXPECT_FALSE(in.get_line(std::span<char>()));  // no buffer: nothing read
  EXPECT_EQ(4u, in.offset());
  std::array<char, 1> zero_only{'x'};  // room for the zero alone
  EXPECT_FALSE(in.get_line(zero_only));
  EXPECT_EQ('\0', zero_only[0]);
  EXPECT_EQ(4u, in.offset());
}

TEST(CursorGetWholeLine, KeepsTheHeadZeroFilledAndPassesTheRest) {
  Cursor in(bytes_of("abcdef\nxy\nz"));
  std::array<char, 4> head{};
  ASSERT_TRUE(in.get_whole_line(head));  // cut: the rest of the line is gone
  EXPECT_EQ("abcd"sv, std::string_view(head.data(), head.size()));
  ASSERT_TRUE(in.get_whole_line(head));  // short: its LF kept, then zeros
  EXPECT_EQ("xy\n\0"sv, std::string_view(head.data(), head.size()));
  ASSERT_TRUE(in.get_whole_line(head));  // the last line without its LF
  EXPECT_EQ("z\0\0\0"sv, std::string_view(head.data(), head.size()));
  head.fill('x');
  EXPECT_FALSE(in.get_whole_line(head));  // at the end: all zero
  EXPECT_EQ("\0\0\0\0"sv, std::string_view(head.data(), head.size()));
}

TEST(CursorRead, TakesWhatIsLeftAndNothingAtTheEnd) {
  Cursor in(bytes_of("abcde"));
  std::array<std::uint8_t, 3> block{};
  EXPECT_EQ(3u, in.read(block));
  EXPECT_EQ('c', block[2]);
  block.fill(0);
  EXPECT_EQ(2u, in.read(block));  // the rest only
  EXPECT_EQ('e', block[1]);
  EXPECT_EQ(0, block[2]);
  EXPECT_TRUE(in.at_end());
  EXPECT_EQ(0u, in.read(block));
  EXPECT_EQ(-1, in.get());
  EXPECT_TRUE(in.rest().empty());
  in.skip(10);  // past the end stays at the end
  EXPECT_EQ(5u, in.offset());
}

TEST(CursorGet, GivesBytesAsUnsignedThenTheEnd) {
  Cursor in(bytes_of("\xFF\x61"));  // 0xFF, "a"
  EXPECT_EQ(0xFF, in.get());
  EXPECT_EQ('a', in.get());
  EXPECT_EQ(-1, in.get());
  Cursor empty;
  EXPECT_EQ(-1, empty.get());
  EXPECT_TRUE(empty.at_end());
}
