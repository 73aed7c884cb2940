// Numbers and tokens out of loosely written clue lines.
#include <array>

#include "text/text.h"

namespace {

// Digits in 16-bit arithmetic: the old formats' numbers wrap silently.
std::uint16_t read_digits(std::string_view text, std::size_t& pos) {
  std::uint16_t value = 0;
  while (pos < text.size() && is_digit(static_cast<unsigned char>(text[pos]))) {
    value = static_cast<std::uint16_t>(value * 10 + (text[pos] - '0'));
    ++pos;
  }
  return value;
}

}  // namespace

int keep_digits(char* line) {
  int seen = 0;
  for (; *line != '\0'; ++line) {
    if (is_digit(static_cast<unsigned char>(*line))) {
      seen = 1;
    } else {
      *line = ' ';
    }
  }
  return seen;
}

std::int16_t atoi16(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  std::uint16_t value = read_digits(text, pos);
  if (negative) value = static_cast<std::uint16_t>(-value);
  return static_cast<std::int16_t>(value);
}

// As strtok, the text ends at its first zero byte.
Tokenizer::Tokenizer(std::string_view text, std::string_view delims)
    : rest_(text.substr(0, text.find('\0'))) {
  for (char c : delims) delims_.set(static_cast<unsigned char>(c));
}

bool Tokenizer::next(std::string_view& token) {
  const std::string_view rest = rest_;  // a local, kept in registers
  std::size_t start = 0;
  while (start < rest.size() &&
         delims_[static_cast<unsigned char>(rest[start])])
    ++start;
  if (start == rest.size()) {
    rest_ = {};
    return false;
  }
  std::size_t end = start;
  while (end < rest.size() && !delims_[static_cast<unsigned char>(rest[end])])
    ++end;
  token = rest.substr(start, end - start);
  rest_ = rest.substr(end);
  return true;
}

namespace {

// What a byte is to the clue-line scanner: a delimiter, the zero that ends
// the text (as strtok's ends, even where the zero is also a delimiter), or
// a byte of a token, which atoi16 takes as a blank, a sign, a digit or the
// end of its number.
enum : std::uint8_t { OTHER = 0, DELIMITER, TEXT_END, BLANK, SIGN, DIGIT };
using DelimiterTable = std::array<std::uint8_t, 256>;

constexpr DelimiterTable make_delimiter_table(std::string_view delims) {
  DelimiterTable t{};
  t[' '] = t['\t'] = BLANK;
  t['+'] = t['-'] = SIGN;
  for (int d = '0'; d <= '9'; ++d) t[d] = DIGIT;
  for (char c : delims) t[static_cast<unsigned char>(c)] = DELIMITER;
  t[0] = TEXT_END;
  return t;
}

// The two sets every reader passes, made once.
constexpr DelimiterTable CLUE_TABLE = make_delimiter_table(CLUE_DELIMS);
constexpr DelimiterTable CLUE_DASH_TABLE = make_delimiter_table(CLUE_DELIMS_DASH);

// Every byte but a digit and the end separates: what keep_digits leaves.
constexpr DelimiterTable make_digit_run_table() {
  DelimiterTable t{};
  for (std::uint8_t& part : t) part = DELIMITER;
  for (int d = '0'; d <= '9'; ++d) t[d] = DIGIT;
  t[0] = TEXT_END;
  return t;
}
constexpr DelimiterTable DIGIT_RUN_TABLE = make_digit_run_table();

// The bytes of a clue line and the part each plays; with a length, the
// end of the view reads as the end of the text, else the zero ends it and
// every loop stops there, so no length is checked.
template <bool BOUNDED>
struct LineParts {
  const DelimiterTable& kind;
  const unsigned char* s;
  std::size_t n;
  unsigned at(std::size_t i) const {
    return !BOUNDED || i < n ? unsigned{kind[byte(i)]} : unsigned{TEXT_END};
  }
  // The byte at i; a bounded line reads 0 past its end.
  unsigned char byte(std::size_t i) const { return !BOUNDED || i < n ? s[i] : 0; }
};

// The digits from byte i on, added to `value` wrapped to 16 bits; k is the
// part of byte i and is left the part of the byte after them.
template <bool BOUNDED>
std::uint16_t take_digits(LineParts<BOUNDED> line, std::size_t& i, unsigned& k,
                          std::uint16_t value = 0) {
  for (; k == DIGIT; k = line.at(++i))
    value = static_cast<std::uint16_t>(value * 10 + (line.s[i] - '0'));
  return value;
}

// The same for a token known to start with a digit. Whether a second digit
// follows is a coin toss in clue lines, so it is taken without a branch
// (a mispredicted one costs more than the few steps done for nothing).
template <bool BOUNDED>
std::uint16_t take_number(LineParts<BOUNDED> line, std::size_t& i,
                          unsigned& k) {
  unsigned value = line.s[i] - '0';
  k = line.at(++i);
  const bool second = k == DIGIT;
  const unsigned two = value * 10 + (line.byte(i) - '0');  // kept if a digit
  value = second ? two : value;
  i += second ? 1 : 0;
  k = line.at(i);
  return take_digits(line, i, k, static_cast<std::uint16_t>(value));
}

// atoi16 of each token, one pass over the bytes. The part of the byte at
// hand is carried from step to step, so each byte is looked up once.
template <bool BOUNDED>
int parse_tokens(LineParts<BOUNDED> line, std::span<std::uint8_t> out) {
  std::size_t i = 0;
  std::size_t count = 0;
  unsigned k = line.at(0);
  while (count < out.size()) {
    while (k == DELIMITER) k = line.at(++i);
    std::uint16_t value;
    if (k == DIGIT) {  // most tokens: digits, then the delimiter
      value = take_number(line, i, k);
    } else {
      if (k == TEXT_END) break;
      while (k == BLANK) k = line.at(++i);
      bool negative = false;
      if (k == SIGN) {
        negative = line.s[i] == '-';
        k = line.at(++i);
      }
      value = take_digits(line, i, k);
      if (negative) value = static_cast<std::uint16_t>(-value);
    }
    if (k != DELIMITER) {  // the token's rest
      while (k != DELIMITER && k != TEXT_END) k = line.at(++i);
    }
    out[count++] = static_cast<std::uint8_t>(value);
  }
  return static_cast<int>(count);
}

int parse_with(const DelimiterTable& kind, std::string_view line,
               std::span<std::uint8_t> out) {
  const auto* s = reinterpret_cast<const unsigned char*>(line.data());
  return parse_tokens(LineParts<true>{kind, s, line.size()}, out);
}

int parse_with(const DelimiterTable& kind, const char* line, std::span<std::uint8_t> out) {
  const auto* s = reinterpret_cast<const unsigned char*>(line);
  return parse_tokens(LineParts<false>{kind, s, 0}, out);
}

}  // namespace

namespace {

template <typename Line>
int parse_any(Line line, std::string_view delims, std::span<std::uint8_t> out) {
  if (delims == CLUE_DELIMS) return parse_with(CLUE_TABLE, line, out);
  if (delims == CLUE_DELIMS_DASH) return parse_with(CLUE_DASH_TABLE, line, out);
  const DelimiterTable own = make_delimiter_table(delims);
  return parse_with(own, line, out);
}

}  // namespace

int parse_clue_line(std::string_view line, std::string_view delims,
                    std::span<std::uint8_t> out) {
  return parse_any(line, delims, out);
}

int parse_clue_line(const char* line, std::string_view delims,
                    std::span<std::uint8_t> out) {
  return parse_any(line, delims, out);
}

int parse_digit_runs(const char* line, std::span<std::uint8_t> out) {
  return parse_with(DIGIT_RUN_TABLE, line, out);
}
