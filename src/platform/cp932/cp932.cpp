// Code page 932 and UTF-8 through the generated tables, one character at a
// time as iconv goes: a sequence with no form ends the conversion, or with
// a stand-in becomes one "?" and the conversion goes on after its first
// byte (and, from UTF-8, the continuation bytes that follow it).

#include "platform/cp932/cp932.h"

#include <algorithm>
#include <span>

namespace cp932 {
namespace {

// One append a character: the console converts its usage text at start,
// and the code it runs then is kept small.
void put_utf8(std::uint32_t c, std::string& out) {
  char bytes[3];
  std::size_t n = 1;
  if (c < 0x80) {
    bytes[0] = char(c);
  } else if (c < 0x800) {
    bytes[0] = char(0xC0 | c >> 6);
    bytes[1] = char(0x80 | (c & 0x3F));
    n = 2;
  } else {
    bytes[0] = char(0xE0 | c >> 12);
    bytes[1] = char(0x80 | (c >> 6 & 0x3F));
    bytes[2] = char(0x80 | (c & 0x3F));
    n = 3;
  }
  out.append(bytes, n);
}

// One UTF-8 character at the start of `in` as a strict decoder reads it (no
// overlong forms, surrogates or values past U+10FFFF): its code point and
// length, or length 0 when the bytes are no character.
struct Decoded {
  std::uint32_t point = 0;
  std::size_t length = 0;
};
Decoded decode_utf8(std::string_view in) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(in[i]); };
  const unsigned char lead = b(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (n == 0 || lead > 0xF4 || in.size() < n) return {};
  std::uint32_t c = lead & (0x7F >> n);
  for (std::size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return {};
    c = c << 6 | (b(i) & 0x3F);
  }
  constexpr std::uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return {};
  return {c, n};
}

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
        put_utf8(c, out);
        i += 2;
        continue;
      }
    }
    if (SINGLE[b] != NONE) {
      put_utf8(SINGLE[b], out);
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
    const Decoded d = decode_utf8(utf8.substr(i));
    const std::uint16_t code = d.length != 0 ? bytes_of(d.point) : NONE;
    if (code != NONE) {
      if (code > 0xFF) out += char(code >> 8);
      out += char(code & 0xFF);
      i += d.length;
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
