// UTF-8 as today's formats carry it: one code point at a time, and text from
// a file made valid before it is kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
inline constexpr std::string_view UTF8_REPLACEMENT = "\xEF\xBF\xBD";  // U+FFFD

// The code point at text[i] (i < text.size()), its length in `len`; -1 for
// an invalid sequence, overlong, a surrogate or past U+10FFFF (len is 1).
long decode_utf8(std::string_view text, std::size_t i, std::size_t& len);
void append_utf8(std::string& out, long cp);

// Invalid UTF-8 sequences replaced by U+FFFD.
std::string clean_utf8(std::string_view bytes);
