// ASCII case, the one fold every name, extension, switch and keyword
// comparison uses: "a"-"z" and "A"-"Z" only, every other byte as it is.
#pragma once

#include <cstddef>
#include <string_view>

constexpr char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr unsigned char ascii_upper(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// Whether the two are the same once ASCII letters are folded, byte by byte
// (second bytes of double-byte characters too).
constexpr bool same_ascii_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
  return true;
}

// Whether every byte is ASCII (below 0x80): such text is the same in
// Shift_JIS and UTF-8.
constexpr bool is_ascii(std::string_view bytes) {
  for (const char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}
