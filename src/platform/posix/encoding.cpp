// Conversion between Shift_JIS (as Windows code page 932 has it) and UTF-8,
// through the C library's iconv.

#include <iconv.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace {

// One converter per direction, opened on first use and kept for the run.
iconv_t converter(const char* to, const char* from) {
  return iconv_open(to, from);
}

bool convert(iconv_t cd, std::string_view in, std::string& out, bool stand_in,
             bool from_utf8) {
  out.clear();
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  std::size_t left = in.size();
  char buf[1024];
  bool clean = true;
  while (left > 0) {
    char* dst = buf;
    std::size_t room = sizeof buf;
    const std::size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, static_cast<std::size_t>(dst - buf));
    if (r != static_cast<std::size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // A sequence with no form in the target: one "?" stands for it.
    clean = false;
    if (!stand_in) return false;
    out += '?';
    ++src;
    --left;
    while (from_utf8 && left > 0 && (static_cast<unsigned char>(*src) & 0xC0) == 0x80) {
      ++src;
      --left;
    }
  }
  char* dst = buf;
  std::size_t room = sizeof buf;
  iconv(cd, nullptr, nullptr, &dst, &room);
  out.append(buf, static_cast<std::size_t>(dst - buf));
  return clean;
}

}  // namespace

bool sjis_to_utf8(std::string_view sjis, std::string& utf8, bool stand_in) {
  static const iconv_t cd = converter("UTF-8", "CP932");
  return convert(cd, sjis, utf8, stand_in, false);
}

bool utf8_to_sjis(std::string_view utf8, std::string& sjis, bool stand_in) {
  static const iconv_t cd = converter("CP932", "UTF-8");
  return convert(cd, utf8, sjis, stand_in, true);
}
