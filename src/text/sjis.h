// The Shift_JIS byte rules under every text operation and the host layer's
// names: the classes of a byte, and where a DOS name's directory part ends.
// Header-only, so the host layer takes them without the rest of src/text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// ---- Character classes -------------------------------------------------

// Inline, as the readers and the page writer ask them of every byte.
namespace byte_class {
inline constexpr std::uint8_t LEAD = 1;
inline constexpr std::uint8_t DIGIT = 2;
inline constexpr std::uint8_t SPACE = 4;

constexpr std::array<std::uint8_t, 256> make_table() {
  std::array<std::uint8_t, 256> t{};
  for (int b = 0x81; b <= 0x9F; ++b) t[b] |= LEAD;
  for (int b = 0xE0; b <= 0xFC; ++b) t[b] |= LEAD;
  for (int b = '0'; b <= '9'; ++b) t[b] |= DIGIT;
  for (int b = 0x09; b <= 0x0D; ++b) t[b] |= SPACE;
  t[0x20] |= SPACE;
  return t;
}

inline constexpr std::array<std::uint8_t, 256> TABLE = make_table();
}  // namespace byte_class

// 0x81-0x9F and 0xE0-0xFC: this byte and the next form one character.
inline bool is_lead_byte(unsigned char b) {
  return byte_class::TABLE[b] & byte_class::LEAD;
}
// ASCII "0"-"9" only
inline bool is_digit(unsigned char b) {
  return byte_class::TABLE[b] & byte_class::DIGIT;
}
// 0x09-0x0D and 0x20
inline bool is_space(unsigned char b) {
  return byte_class::TABLE[b] & byte_class::SPACE;
}

// ---- Names ---------------------------------------------------------------

// Where the last directory separator of `name` stands, or npos: "/" always
// separates, "\" only where it is not the second byte of a double-byte
// character (as in ソ, 83 5C).
inline std::size_t last_separator(std::string_view name) {
  std::size_t last = std::string_view::npos;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '/' || c == '\\')
      last = i;
    else if (is_lead_byte(static_cast<unsigned char>(c)) &&
             i + 1 < name.size() && name[i + 1] != '/')
      ++i;  // its second byte, whatever it is
  }
  return last;
}
