// The word-at-a-time and vector steps over bytes that the hot loops use,
// each beside the plain way that defines it. tests/text/fast_test.cpp runs
// every way on the same inputs; a fast way must give what its plain twin
// gives, byte for byte.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace fast {

// How a step is taken: the plain loop, eight bytes in a word, or sixteen in
// one vector (SHUFFLE falls back to WORDS where the processor has none).
enum class Way { PLAIN, WORDS, SHUFFLE };

// The best way this processor has; asked of it once.
Way best_way();

// ---- Finding bytes in a word ---------------------------------------------

inline constexpr std::uint64_t LOW7 = 0x7F7F7F7F7F7F7F7FULL;
inline constexpr std::uint64_t TOP = ~LOW7;

// The top bit of each byte of `w` that equals `b`, eight bytes at once:
// the byte becomes 0 under the xor, and only a 0 keeps its top bit clear
// when its low seven bits are carried into it.
constexpr std::uint64_t marks_of(std::uint64_t w, std::uint8_t b) {
  const std::uint64_t x = w ^ (0x0101010101010101ULL * b);
  return ~(((x & LOW7) + LOW7) | x) & TOP;
}
constexpr std::uint64_t marks_of_plain(std::uint64_t w, std::uint8_t b) {
  std::uint64_t marks = 0;
  for (int i = 0; i < 8; ++i)
    if (((w >> (8 * i)) & 0xFF) == b) marks |= std::uint64_t{0x80} << (8 * i);
  return marks;
}

// The place (0-7) in memory order of the first marked byte of a word read
// little-endian; `marks` is not 0.
constexpr int first_marked(std::uint64_t marks) {
  return std::countr_zero(marks) / 8;
}

// The top bit of each byte of `w` that is printable ASCII (0x21-0x7F): its
// low seven bits plus 0x5F carry into its top bit while that is clear.
constexpr std::uint64_t printable_of(std::uint64_t w) {
  return ((w & LOW7) + 0x5F5F5F5F5F5F5F5FULL) & ~w & TOP;
}
constexpr std::uint64_t printable_of_plain(std::uint64_t w) {
  std::uint64_t marks = 0;
  for (int i = 0; i < 8; ++i) {
    const auto b = static_cast<std::uint8_t>(w >> (8 * i));
    if (b > 0x20 && b < 0x80) marks |= std::uint64_t{0x80} << (8 * i);
  }
  return marks;
}

// ---- Cells as bits ---------------------------------------------------------

// Bit i set where cells[i] equals `filled`, for the sixteen cells at
// `cells`, in one vector compare.
// Inline: deriving clues calls it for every sixteen cells of a picture.
inline std::uint64_t marked_cells_16(const std::uint8_t* cells,
                                     std::uint8_t filled,
                                     Way way = Way::SHUFFLE) {
  if (way == Way::PLAIN || std::endian::native != std::endian::little) {
    std::uint64_t bits = 0;
    for (int i = 15; i >= 0; --i) bits = bits << 1 | (cells[i] == filled);
    return bits;
  }
  using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
  Bytes16 v;
  std::memcpy(&v, cells, sizeof v);
  const Bytes16 ones = static_cast<Bytes16>(v == filled) & 1;
  std::uint64_t half[2];
  std::memcpy(half, &ones, sizeof half);
  // Each half's eight 0-or-1 bytes land in the product's top byte as bits.
  constexpr std::uint64_t GATHER = 0x0102040810204080ULL;
  return (half[0] * GATHER) >> 56 | ((half[1] * GATHER) >> 56) << 8;
}

// ---- Clue lists ---------------------------------------------------------------

// The sum of the first `take` (0-8) bytes of `w` in memory order, read as
// signed: each byte moved up by 128 into 0-255, summed in pairs, the pairs
// gathered by one multiplication, and the 128s taken off again.
constexpr long long signed_byte_sum(std::uint64_t w, int take) {
  const std::uint64_t mask = take >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * take)) - 1;
  const std::uint64_t u = (w ^ 0x8080808080808080ULL) & mask;
  const std::uint64_t pairs =
      (u & 0x00FF00FF00FF00FFULL) + ((u >> 8) & 0x00FF00FF00FF00FFULL);
  return static_cast<long long>((pairs * 0x0001000100010001ULL) >> 48) - 128LL * take;
}

// The entries of a clue line before its first 0, within its first `n`
// bytes, summed as signed bytes; WORDS looks for the 0 eight at a time.
inline long long sum_to_zero(const std::uint8_t* line, std::size_t n,
                             Way way = Way::WORDS) {
  long long sum = 0;
  std::size_t k = 0;
  if (way != Way::PLAIN && std::endian::native == std::endian::little) {
    for (; k + 8 <= n; k += 8) {
      std::uint64_t w;
      std::memcpy(&w, line + k, 8);
      // The bytes from the 0 on are masked to 0, which adds nothing: the
      // sum of a whole word serves for the last one too.
      if (const std::uint64_t zeros = marks_of(w, 0)) {
        const int before = first_marked(zeros);
        if (before == 0) return sum;
        return sum + signed_byte_sum(w & (~std::uint64_t{0} >> (64 - 8 * before)), 8);
      }
      sum += signed_byte_sum(w, 8);
    }
  }
  for (; k < n && line[k] != 0; ++k) sum += static_cast<std::int8_t>(line[k]);
  return sum;
}

// ---- Lines ------------------------------------------------------------------

// The length of the line at `from` with its LF, copied to `to`, when the LF
// falls within the first whole words of the `n` bytes; else 0. WORDS copies
// eight bytes at a time, so up to seven bytes behind the LF land in `to`
// as well; PLAIN copies the line alone. Both need `n` bytes of room at `to`.
inline std::size_t copy_line_in_words(char* to, const std::uint8_t* from,
                                      std::size_t n, Way way = Way::WORDS) {
  const std::size_t whole = n / 8 * 8;
  if (way == Way::PLAIN || std::endian::native != std::endian::little) {
    for (std::size_t k = 0; k < whole; ++k) {
      to[k] = static_cast<char>(from[k]);
      if (from[k] == '\n') return k + 1;
    }
    return 0;
  }
  for (std::size_t k = 0; k < whole; k += 8) {
    std::uint64_t w;
    std::memcpy(&w, from + k, 8);
    std::memcpy(to + k, &w, 8);
    if (const std::uint64_t lf = marks_of(w, '\n'))
      return k + static_cast<std::size_t>(first_marked(lf)) + 1;
  }
  return 0;
}

// ---- DOS text mode
// -----------------------------------------------------------

// Takes every CR out of text[from, n) (the bytes before `from` stay), the
// kept bytes moving down; returns where they end.
std::size_t drop_crs(std::uint8_t* text, std::size_t from, std::size_t n,
                     Way way);

// `bytes` stored at `to` with each LF as CR LF; returns the end. `to` needs
// room for 2 * bytes.size() + 8: eight bytes are stored at a time.
char* put_crlf(char* to, std::string_view bytes, Way way = Way::WORDS);

}  // namespace fast
