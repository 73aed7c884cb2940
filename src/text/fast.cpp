// The word-at-a-time and vector steps over bytes, and their plain twins:
// see fast.h.

#include "text/fast.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {

constexpr int CR = 0x0D;
constexpr int LF = 0x0A;

// The plain rules: each byte kept unless it is a CR.
std::size_t drop_crs_plain(std::uint8_t* text, std::size_t from, std::size_t to,
                           std::size_t n) {
  for (; from < n; ++from) {
    const std::uint8_t b = text[from];
    text[to] = b;
    to += b != CR;
  }
  return to;
}

// Takes the CRs out of text[from, n), the bytes kept moving down to `to`;
// returns where the kept bytes end. Eight bytes at a time, the CRs taken out
// of the word before it is stored, so short lines cost no call per CR; a
// long line goes on to its CR with one search and one move.
std::size_t drop_crs_by_words(std::uint8_t* text, std::size_t from,
                              std::size_t to, std::size_t n) {
  constexpr std::size_t LONG_LINE = 48;
  std::size_t since_cr = 0;  // LONG_LINE: the last line was long
  while (std::endian::native == std::endian::little && from + 8 <= n) {
    if (since_cr >= LONG_LINE) {
      if (text[from] == CR) {
        ++from;
        since_cr = 0;
        continue;
      }
      const void* cr = std::memchr(text + from, CR, n - from);
      const std::size_t run =
          cr ? std::size_t(static_cast<const std::uint8_t*>(cr) - text) - from
             : n - from;
      std::memmove(text + to, text + from, run);
      to += run;
      from += run + (cr ? 1 : 0);
      since_cr = run >= LONG_LINE ? LONG_LINE : 0;
      continue;
    }
    std::uint64_t w;
    std::memcpy(&w, text + from, 8);
    std::uint64_t crs = fast::marks_of(w, CR);  // a CR's top bit
    std::size_t kept = 8;
    since_cr = crs != 0 ? std::size_t(std::countl_zero(crs)) / 8 : since_cr + 8;
    while (crs != 0) {  // the first CR out, the bytes after it (and the
                        // marks of the later CRs) moved down a byte
      const std::uint64_t before = ((crs & (0 - crs)) >> 7) - 1;
      w = (w & before) | ((w >> 8) & ~before);
      crs = (crs >> 8) & ~before;
      --kept;
    }
    // The reading is never behind the writing, and the next eight bytes
    // are read only after these are stored.
    std::memcpy(text + to, &w, 8);
    to += kept;
    from += 8;
  }
  return drop_crs_plain(text, from, to, n);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The same sixteen bytes at a time with a byte shuffle, which every x86-64
// processor of the last fifteen years has but the baseline does not: the
// .LGC pictures have a CR every three bytes.
#define MIZUHANE_SHUFFLED_CRS 1

// For each set of CRs among eight bytes, the places of the bytes kept, in
// order, and how many there are.
struct KeptBytes {
  std::uint8_t place[256][8];
  std::uint8_t count[256];
};

constexpr KeptBytes make_kept_bytes() {
  KeptBytes k{};
  for (unsigned crs = 0; crs < 256; ++crs) {
    std::uint8_t n = 0;
    for (std::uint8_t i = 0; i < 8; ++i)
      if (!((crs >> i) & 1)) k.place[crs][n++] = i;
    for (std::uint8_t i = n; i < 8; ++i) k.place[crs][i] = 0x80;  // a zero
    k.count[crs] = n;
  }
  return k;
}
constexpr KeptBytes KEPT_BYTES = make_kept_bytes();

__attribute__((target("ssse3"))) std::size_t drop_crs_shuffled(
    std::uint8_t* text, std::size_t from, std::size_t to, std::size_t n) {
  const __m128i crs = _mm_set1_epi8(CR);
  // Each store ends within the sixteen bytes just loaded: to <= from.
  for (; from + 16 <= n; from += 16) {
    const __m128i v =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from));
    const unsigned found = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, crs)));
    if (found == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(text + to), v);
      to += 16;
      continue;
    }
    const unsigned low = found & 0xFF;
    const unsigned high = found >> 8;
    const __m128i low_kept = _mm_shuffle_epi8(
        v, _mm_loadl_epi64(
               reinterpret_cast<const __m128i*>(KEPT_BYTES.place[low])));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(text + to), low_kept);
    to += KEPT_BYTES.count[low];
    const __m128i high_kept = _mm_shuffle_epi8(
        _mm_srli_si128(v, 8), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(
                                  KEPT_BYTES.place[high])));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(text + to), high_kept);
    to += KEPT_BYTES.count[high];
  }
  return drop_crs_by_words(text, from, to, n);
}

// One question to the processor, when the first text file comes: on a
// virtual machine each costs a trap into the host, and the compiler's own
// check links in a constructor that asks a dozen at every start.
bool has_shuffle() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  return __get_cpuid(1, &a, &b, &c, &d) && (c & bit_SSSE3) != 0;
}
#endif

char* put_crlf_plain(char* to, std::string_view bytes) {
  for (char c : bytes) {
    if (c == LF) *to++ = char(CR);
    *to++ = c;
  }
  return to;
}

// Eight bytes at a time up to each LF, found within the eight; a long line
// goes on to its LF with one search and one copy.
char* put_crlf_words(char* to, std::string_view bytes) {
  constexpr std::size_t LONG_LINE = 48;
  const char* from = bytes.data();
  std::size_t left = bytes.size();
  std::size_t since_lf = 0;  // LONG_LINE: the last line was long
  while (left >= 8) {
    if (since_lf >= LONG_LINE) {
      const void* lf = std::memchr(from, LF, left);
      const std::size_t run =
          lf ? std::size_t(static_cast<const char*>(lf) - from) : left;
      std::memcpy(to, from, run);
      to += run;
      from += run;
      left -= run;
      if (lf) {
        *to++ = char(CR);
        *to++ = char(LF);
        ++from;
        --left;
      }
      since_lf = run >= LONG_LINE ? LONG_LINE : 0;  // the next one likely too
      continue;
    }
    std::uint64_t w;
    std::memcpy(&w, from, 8);
    std::memcpy(to, &w, 8);  // what lies past a LF is stored again
    const std::uint64_t lf = fast::marks_of(w, LF);
    if (lf == 0) {
      to += 8;
      from += 8;
      left -= 8;
      since_lf += 8;
      continue;
    }
    const std::size_t at = std::size_t(
        std::endian::native == std::endian::little ? std::countr_zero(lf) / 8
                                                   : std::countl_zero(lf) / 8);
    to += at;
    *to++ = char(CR);
    *to++ = char(LF);
    from += at + 1;
    left -= at + 1;
    since_lf = 0;
  }
  for (; left > 0; --left) {
    if (*from == LF) *to++ = char(CR);
    *to++ = *from++;
  }
  return to;
}

int shuffle_known = -1;  // whether the processor shuffles bytes, once asked

}  // namespace

namespace fast {

Way best_way() {
#ifdef MIZUHANE_SHUFFLED_CRS
  if (shuffle_known < 0) shuffle_known = has_shuffle() ? 1 : 0;
  return shuffle_known == 1 ? Way::SHUFFLE : Way::WORDS;
#else
  return Way::WORDS;
#endif
}

std::size_t drop_crs(std::uint8_t* text, std::size_t from, std::size_t n,
                     Way way) {
  switch (way) {
    case Way::PLAIN:
      return drop_crs_plain(text, from, from, n);
    case Way::SHUFFLE:
#ifdef MIZUHANE_SHUFFLED_CRS
      if (best_way() == Way::SHUFFLE)
        return drop_crs_shuffled(text, from, from, n);
#endif
      [[fallthrough]];
    case Way::WORDS:
      break;
  }
  return drop_crs_by_words(text, from, from, n);
}

char* put_crlf(char* to, std::string_view bytes, Way way) {
  return way == Way::PLAIN ? put_crlf_plain(to, bytes)
                           : put_crlf_words(to, bytes);
}

}  // namespace fast
