// The pattern reader: sscanf as the old formats were written against it,
// with white space allowed before every literal byte of the pattern.
#include "text/text.h"

namespace {

// Both ends in one place; every read checks them first.
struct ScanState {
  std::string_view text;
  std::string_view pattern;
  std::size_t t = 0;  // next text byte
  std::size_t p = 0;  // next pattern byte

  bool text_end() const { return t >= text.size(); }
  bool pattern_end() const { return p >= pattern.size(); }
  unsigned char text_byte() const { return static_cast<unsigned char>(text[t]); }
  unsigned char pattern_byte() const {
    return static_cast<unsigned char>(pattern[p]);
  }
  void skip_text_space() {
    while (!text_end() && is_space(text_byte())) ++t;
  }
};

// Optional sign and digits, wrapped to 16 bits; false when no digit.
bool scan_number(ScanState& s, std::int16_t& out) {
  bool negative = false;
  if (!s.text_end() && (s.text_byte() == '+' || s.text_byte() == '-')) {
    negative = s.text_byte() == '-';
    ++s.t;
  }
  if (s.text_end() || !is_digit(s.text_byte())) return false;
  std::uint16_t value = 0;
  while (!s.text_end() && is_digit(s.text_byte())) {
    value = static_cast<std::uint16_t>(value * 10 + (s.text_byte() - '0'));
    ++s.t;
  }
  if (negative) value = static_cast<std::uint16_t>(-value);
  out = static_cast<std::int16_t>(value);
  return true;
}

// The whole run of non-white bytes is consumed; as much as fits is kept.
void scan_word(ScanState& s, std::span<char> out) {
  std::size_t kept = 0;
  while (!s.text_end() && !is_space(s.text_byte())) {
    if (kept + 1 < out.size()) out[kept++] = s.text[s.t];
    ++s.t;
  }
  if (!out.empty()) out[kept] = '\0';
}

}  // namespace

int scan_pattern(std::string_view text, std::string_view pattern,
                 std::initializer_list<ScanTarget> targets) {
  ScanState s{text.substr(0, text.find('\0')), pattern};
  const ScanTarget* next_target = targets.begin();
  int stored = 0;
  while (!s.pattern_end()) {
    unsigned char pc = s.pattern_byte();
    if (is_space(pc)) {
      ++s.p;
      s.skip_text_space();
      continue;
    }
    bool conversion = pc == '%' && s.p + 1 < s.pattern.size() &&
                      (s.pattern[s.p + 1] == 'd' || s.pattern[s.p + 1] == 's');
    s.skip_text_space();
    if (s.text_end()) return conversion && stored == 0 ? -1 : stored;
    if (!conversion) {
      if (pc == '%' && s.p + 1 < s.pattern.size() && s.pattern[s.p + 1] == '%') {
        ++s.p;  // "%%" is a literal percent sign
      } else if (pc == '%') {
        return stored;  // no other conversion is known
      }
      if (s.text_byte() != s.pattern_byte()) return stored;
      ++s.t;
      ++s.p;
      continue;
    }
    if (next_target == targets.end()) return stored;
    const ScanTarget& target = *next_target++;
    if (s.pattern[s.p + 1] == 'd') {
      if (target.number == nullptr || !scan_number(s, *target.number)) {
        return stored;
      }
    } else {
      if (target.number != nullptr) return stored;
      scan_word(s, target.word);
    }
    s.p += 2;
    ++stored;
  }
  return stored;
}
