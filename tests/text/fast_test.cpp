// Every fast way against its plain twin on the same inputs: words and
// vectors must give what the byte-by-byte loops give.

#include "text/fast.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

using fast::Way;

// Bytes drawn mostly from a few that matter (CR, LF, 0x1A, 0x20, 0x7F,
// 0x80, 0xFF), so that runs of them and their neighbours all come up.
std::uint8_t some_byte(TestRandom& next) {
  constexpr std::uint8_t TELLING[] = {0x0D, 0x0A, 0x1A, 0x20, 0x21, 0x7F,
                                      0x80, 0xFF, 0x00, 0x02, '1'};
  // The draw must stay below its argument, as it indexes TELLING here. About one byte in three
  // comes from the full range instead.
  return next(3) == 0 ? static_cast<std::uint8_t>(next(256))
                      : TELLING[next(sizeof TELLING)];
}

std::uint64_t some_word(TestRandom& next) {
  std::uint64_t w = 0;
  // Each step moves the earlier bytes up, so the first byte drawn ends up in the highest place.
  for (int i = 0; i < 8; ++i) w = w << 8 | some_byte(next);
  return w;
}

}  // namespace

TEST(Fast, MarksAsThePlainLoop) {
  TestRandom next(17);
  for (int trial = 0; trial < 20000; ++trial) {
    const std::uint64_t w = some_word(next);
    const std::uint8_t b = some_byte(next);
    ASSERT_EQ(fast::marks_of_plain(w, b), fast::marks_of(w, b))
        << std::hex << w;
    ASSERT_EQ(fast::printable_of_plain(w), fast::printable_of(w))
        << std::hex << w;
  }
}

TEST(Fast, CellsAsBitsAsThePlainLoop) {
  TestRandom next(23);
  for (int trial = 0; trial < 5000; ++trial) {
    std::uint8_t cells[16];
    // About half the cells are 2, and the value looked for is 2 about three times in four, so rows
    // mix matches with mismatches.
    for (auto& c : cells) c = next(2) ? 2 : some_byte(next);
    const std::uint8_t filled = next(4) ? 2 : some_byte(next);
    ASSERT_EQ(fast::marked_cells_16(cells, filled, Way::PLAIN),
              fast::marked_cells_16(cells, filled, Way::SHUFFLE));
  }
}

TEST(Fast, SumToZeroAsThePlainLoop) {
  TestRandom next(37);
  for (int trial = 0; trial < 5000; ++trial) {
    std::uint8_t line[50];
    for (auto& b : line) b = next(12) == 0 ? 0 : some_byte(next);
    // Lengths run from 0 to 50, so the empty line, the whole line and tails shorter than a word
    // can all come up.
    const std::size_t n = next(51);
    ASSERT_EQ(fast::sum_to_zero(line, n, Way::PLAIN),
              fast::sum_to_zero(line, n, Way::WORDS));
  }
  const std::uint8_t extremes[8] = {0x80, 0x7F, 0xFF, 0x80, 0x80, 0x80, 0x80, 0x80};
  // Bytes count as signed: 0x80 is -128, 0x7F is 127 and 0xFF is -1, so the eight add up to -642.
  EXPECT_EQ(-128 + 127 - 1 - 5 * 128, fast::sum_to_zero(extremes, 8));
  // Past what the word sum's lanes hold at once, with no 0 to end it.
  std::vector<std::uint8_t> longest(1000, 0x7F);
  EXPECT_EQ(127 * 1000, fast::sum_to_zero(longest.data(), longest.size()));
  for (int trial = 0; trial < 200; ++trial) {
    // Values run from 1 to 255: with no 0 among them, the sum goes on to the full length n.
    for (auto& b : longest) b = std::uint8_t(next(255) + 1);
    const std::size_t n = next(1001);
    ASSERT_EQ(fast::sum_to_zero(longest.data(), n, Way::PLAIN),
              fast::sum_to_zero(longest.data(), n, Way::WORDS));
  }
}

TEST(Fast, LineInWordsAsThePlainLoop) {
  TestRandom next(31);
  for (int trial = 0; trial < 5000; ++trial) {
    std::uint8_t from[40];
    for (auto& b : from) b = next(6) == 0 ? '\n' : some_byte(next);
    const std::size_t n = next(41);
    char plain[40], words[40];
    const std::size_t want = fast::copy_line_in_words(plain, from, n, Way::PLAIN);
    ASSERT_EQ(want, fast::copy_line_in_words(words, from, n, Way::WORDS));
    // Only the first `want` bytes are compared, because both arrays start uninitialised and hold
    // nothing defined past what was copied.
    ASSERT_EQ(std::string_view(plain, want), std::string_view(words, want));
  }
}

TEST(Fast, TextRulesEveryWayAsThePlainLoop) {
  TestRandom next(29);
  for (int trial = 0; trial < 3000; ++trial) {
    // The first 100 texts stay below 40 bytes and may be empty; later ones reach 399, long enough
    // for many whole words or vectors.
    std::vector<std::uint8_t> text(next(trial < 100 ? 40 : 400));
    // Lines short and long, CR LF and lone CRs, runs of CRs.
    for (auto& b : text) b = next(5) == 0 ? 0x0D : some_byte(next);
    // The start lies inside the text. An empty text has no index to draw, so it takes 0.
    const std::size_t from =
        text.empty() ? 0 : next(static_cast<std::uint32_t>(text.size()));
    // drop_crs works in place and returns the new length, so each way gets its own copy of the
    // text, cut to that length before comparing.
    std::vector<std::uint8_t> want = text;
    want.resize(fast::drop_crs(want.data(), from, want.size(), Way::PLAIN));
    for (Way way : {Way::WORDS, Way::SHUFFLE}) {
      std::vector<std::uint8_t> got = text;
      got.resize(fast::drop_crs(got.data(), from, got.size(), way));
      ASSERT_EQ(want, got) << "trial " << trial;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(text.data()),
                                 text.size());
    // Room for every byte to become two, as in a text of line feeds alone, with 8 bytes to spare.
    std::string plain(2 * bytes.size() + 8, '\0');
    std::string words(2 * bytes.size() + 8, '\0');
    // put_crlf returns the end of what it wrote; taking away the start gives the length.
    plain.resize(std::size_t(fast::put_crlf(plain.data(), bytes, Way::PLAIN) -
                             plain.data()));
    words.resize(std::size_t(fast::put_crlf(words.data(), bytes, Way::WORDS) -
                             words.data()));
    ASSERT_EQ(plain, words) << "trial " << trial;
  }
}
