// Shift_JIS character rules and the small text operations that every clue
// reader shares: numbers, tokens, the pattern reader, case and code maps.
// Byte classes come from our own tables, never from <cctype> or a locale.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "text/ascii.h"
#include "text/sjis.h"

// Clue separators: comma, period, 0xA4, 0xA5, space, tab (LF is not one).
inline constexpr std::string_view CLUE_DELIMS{",.\xA4\xA5 \t", 6};
inline constexpr std::string_view CLUE_DELIMS_DASH{",.\xA4\xA5 \t-", 7};

// ---- Numbers and tokens ------------------------------------------------

// Replaces every non-digit byte of the zero-terminated line with a space;
// returns 1 when a digit was seen, else 0.
int keep_digits(char* line);

// Skips spaces and tabs, one sign, then digits; 16-bit, wrapping silently.
std::int16_t atoi16(std::string_view text);

// strtok without writing into the text: maximal runs of bytes not in
// `delims`, compared byte by byte (so 0xA4/0xA5 split double-byte chars).
class Tokenizer {
 public:
  Tokenizer(std::string_view text, std::string_view delims);
  // Stores the next token and returns true, or returns false at the end.
  bool next(std::string_view& token);

 private:
  std::string_view rest_;
  std::bitset<256> delims_;  // looked up per byte, not searched
};

// The shared clue-line step: tokenise `line` at `delims` and store the low
// eight bits of atoi16 of each token from out[0] on, at most out.size()
// entries. Returns how many were stored (0s included). The same as the
// Tokenizer and atoi16 would give, in one pass over the bytes.
int parse_clue_line(std::string_view line, std::string_view delims,
                    std::span<std::uint8_t> out);
// The same for a zero-terminated line, which needs no length checked.
int parse_clue_line(const char* line, std::string_view delims,
                    std::span<std::uint8_t> out);
// keep_digits, then parse_clue_line at CLUE_DELIMS, in one pass and with
// the line left as it is: every byte that is no digit separates numbers.
// With room in `out`, 0 comes back exactly when the line holds no digit.
int parse_digit_runs(const char* line, std::span<std::uint8_t> out);

// printf's "%d" at `at`, which has room for 11 bytes; returns the end.
// Inline, as the writers put one or two for every clue entry: most have a
// digit or two, and a general formatter costs many times that.
constexpr char* put_decimal(char* at, int value) {
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value)
                                 : static_cast<unsigned>(value);
  if (value < 0) *at++ = '-';
  if (magnitude < 10) {
    *at++ = static_cast<char>('0' + magnitude);
    return at;
  }
  if (magnitude < 100) {
    at[0] = static_cast<char>('0' + magnitude / 10);
    at[1] = static_cast<char>('0' + magnitude % 10);
    return at + 2;
  }
  char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (n > 0) *at++ = digits[--n];
  return at;
}

// printf's "%2d": a single digit gets a space before it.
constexpr char* put_decimal2(char* at, int value) {
  if (value >= 0 && value < 10) {
    at[0] = ' ';
    at[1] = static_cast<char>('0' + value);
    return at + 2;
  }
  return put_decimal(at, value);
}

// put_decimal (or, with `two`, put_decimal2) of every clue entry, a signed
// byte: its characters, at most four, and how many they are.
struct EntryText {
  char text[4];
  std::uint8_t size;
};

constexpr std::array<EntryText, 256> make_entry_texts(bool two) {
  std::array<EntryText, 256> t{};
  for (int byte = 0; byte < 256; ++byte) {
    EntryText& e = t[static_cast<std::size_t>(byte)];
    const int value = byte < 128 ? byte : byte - 256;
    char* end = two ? put_decimal2(e.text, value) : put_decimal(e.text, value);
    e.size = static_cast<std::uint8_t>(end - e.text);
  }
  return t;
}

inline constexpr std::array<EntryText, 256> ENTRY_TEXTS =
    make_entry_texts(false);
inline constexpr std::array<EntryText, 256> ENTRY_TEXTS2 =
    make_entry_texts(true);

// A clue entry as put_decimal (or put_decimal2) has it, from the table: the
// writers put one for every entry. Four bytes are stored, so `at` must
// have room for four.
inline char* put_entry(char* at, std::uint8_t entry) {
  const EntryText& e = ENTRY_TEXTS[entry];
  std::memcpy(at, e.text, 4);
  return at + e.size;
}
inline char* put_entry2(char* at, std::uint8_t entry) {
  const EntryText& e = ENTRY_TEXTS2[entry];
  std::memcpy(at, e.text, 4);
  return at + e.size;
}

// ---- Pattern reader (sscanf as the old formats expect it) ---------------

// One conversion target: "%d" stores a 16-bit number, "%s" a zero-ended
// word cut to the span's size.
struct ScanTarget {
  ScanTarget(std::int16_t& n) : number(&n) {}
  ScanTarget(std::span<char> s) : word(s) {}
  std::int16_t* number = nullptr;
  std::span<char> word;
};

// A space in the pattern matches any white space, none included; white
// space in the text is skipped before every literal byte and every
// conversion. Returns the number of values stored; when the text ends before
// the first value: -1 if a conversion was reached, 0 if a literal byte was.
int scan_pattern(std::string_view text, std::string_view pattern,
                 std::initializer_list<ScanTarget> targets);

// ---- Shift_JIS-aware search and case ------------------------------------

inline constexpr std::size_t NOT_FOUND = std::string_view::npos;

// Steps character by character; `code` is a byte or lead * 256 + second.
// Searching for 0 gives text.size(). Returns the offset or NOT_FOUND.
std::size_t sjis_find(std::string_view text, unsigned code);
std::size_t sjis_find_last(std::string_view text, unsigned code);

// "a"-"z" to "A"-"Z" byte by byte, second bytes of double-byte chars too.
void upper_ascii(char* text);
void upper_ascii(std::span<char> text);

// A full-width form (0x8140 ...) to its printable ASCII byte; other codes
// come back unchanged.
unsigned fullwidth_to_ascii(unsigned code);

// A Shift_JIS double-byte code to its JIS X 0208 code; codes whose high
// byte is 0x80 or less come back unchanged.
unsigned sjis_to_jis(unsigned code);

// ---- Hints and file names ------------------------------------------------

inline constexpr int HINT_LIMIT = 49;  // bytes of hint the player shows

// Strips leading blanks, a ";" comment and trailing blanks, then cuts the
// text to `limit` bytes at a stop or on a character boundary.
void clip_hint(char* text, int limit);
void clip_hint(std::string& text, int limit);

// Where the file-name part of a name begins: after its last "/", or its last
// "\" that is not the second byte of a double-byte character, so that dots
// in directory names never count as an extension.
std::size_t file_part_start(std::string_view name);
