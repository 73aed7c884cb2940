// Code page 932 and UTF-8 through tables generated from the build host's
// iconv, for Linux (no iconv module to load at run time) and the browser
// (whose iconv lacks CP932). Gives the same bytes as iconv's CP932,
// refusals and stand-ins included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cp932 {

inline constexpr std::uint16_t NONE = 0xFFFF;
// The code point of each byte alone, NONE where it is no character alone.
extern const std::uint16_t SINGLE[256];
// The code point of each pair whose first byte is 0x80 or above, at
// (first - 0x80) * 256 + second; NONE where the pair is no character.
extern const std::uint16_t PAIRS[128 * 256];
// Each code point that has a form, in ascending order, and its bytes (a
// single byte when the high byte is 0).
extern const std::size_t ENCODED_COUNT;
extern const std::uint16_t ENCODED_POINTS[];
extern const std::uint16_t ENCODED_BYTES[];

// As sjis_to_utf8 and utf8_to_sjis (text/convert.h) have it.
bool to_utf8(std::string_view sjis, std::string& out, bool stand_in);
bool from_utf8(std::string_view utf8, std::string& out, bool stand_in);

}  // namespace cp932
