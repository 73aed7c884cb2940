// UTF-8 decoding and encoding for the interchange formats' texts.

#include "text/utf8.h"

// Converts between bytes and code points, strictly when decoding. decode_utf8 takes the length and
// the least allowed value from the lead byte, then checks the bytes after it. clean_utf8 steps by
// the len it reports, which is 1 on failure, so a walk advances past bad input.
long decode_utf8(std::string_view text, std::size_t i, std::size_t& len) {
  const unsigned char b = static_cast<unsigned char>(text[i]);
  len = 1;
  if (b < 0x80) return b;
  int more;
  long cp;
  long least;
  if (b >= 0xC2 && b <= 0xDF) {
    more = 1, cp = b & 0x1F, least = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    more = 2, cp = b & 0x0F, least = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    more = 3, cp = b & 0x07, least = 0x10000;
  } else {
    return -1;
  }
  // For E3 81 at the end, two bytes remain and more is 2, so the sequence is cut short.
  if (text.size() - i <= std::size_t(more)) return -1;
  for (int k = 1; k <= more; ++k) {
    const unsigned char c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (c & 0x3F);
  }
  // The bytes E0 80 80 give 0, below the least 0x800, hence overlong.
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  len = std::size_t(more) + 1;
  return cp;
}

// U+3042 takes the three-byte branch and becomes E3 81 82.
void append_utf8(std::string& out, long cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::string clean_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t len;
    if (decode_utf8(bytes, i, len) < 0) {
      out += UTF8_REPLACEMENT;
    } else {
      out.append(bytes.substr(i, len));
    }
    i += len;
  }
  return out;
}
