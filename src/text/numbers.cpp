// Numbers and tokens out of loosely written clue lines.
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

int parse_clue_line(std::string_view line, std::string_view delims,
                    std::span<std::uint8_t> out) {
  Tokenizer tokens(line, delims);
  std::size_t count = 0;
  std::string_view token;
  while (count < out.size() && tokens.next(token)) {
    out[count++] = static_cast<std::uint8_t>(atoi16(token));
  }
  return static_cast<int>(count);
}
