// Code page 932 and UTF-8 through the generated tables, one character at a
// time as iconv goes: a sequence with no form ends the conversion, or with
// a stand-in becomes one "?" and the conversion goes on after its first
// byte (and, from UTF-8, the continuation bytes that follow it).

#include "platform/cp932/cp932.h"

#include <algorithm>
#include <span>

#include "text/utf8.h"

namespace cp932 {
namespace {

std::uint16_t bytes_of(std::uint32_t c) {
  const std::span<const std::uint16_t> points(ENCODED_POINTS, ENCODED_COUNT);
  const auto at = std::lower_bound(points.begin(), points.end(), c);
  if (at == points.end() || *at != c) return NONE;
  return ENCODED_BYTES[at - points.begin()];
}

}  // namespace

bool to_utf8(std::string_view sjis, std::string& out, bool stand_in) {
  out.clear();
  bool clean = true;
  for (std::size_t i = 0; i < sjis.size();) {
    const unsigned char b = static_cast<unsigned char>(sjis[i]);
    if (b >= 0x80 && i + 1 < sjis.size()) {
      const unsigned char t = static_cast<unsigned char>(sjis[i + 1]);
      const std::uint16_t c = PAIRS[(b - 0x80) * 256 + t];
      if (c != NONE) {
        append_utf8(out, c);
        i += 2;
        continue;
      }
    }
    if (SINGLE[b] != NONE) {
      append_utf8(out, SINGLE[b]);
    } else {
      clean = false;
      if (!stand_in) return false;
      out += '?';
    }
    ++i;
  }
  return clean;
}

bool from_utf8(std::string_view utf8, std::string& out, bool stand_in) {
  out.clear();
  bool clean = true;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t length = 0;
    const long point = decode_utf8(utf8, i, length);
    const std::uint16_t code = point >= 0 ? bytes_of(std::uint32_t(point)) : NONE;
    if (code != NONE) {
      if (code > 0xFF) out += char(code >> 8);
      out += char(code & 0xFF);
      i += length;
      continue;
    }
    clean = false;
    if (!stand_in) return false;
    out += '?';
    ++i;
    while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
  }
  return clean;
}

}  // namespace cp932
