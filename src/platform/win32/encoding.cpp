// Conversion between Shift_JIS (code page 932) and UTF-8 through Windows'
// own tables, with the few extra forms the C library's CP932 on Linux also
// accepts, so both builds turn the same text into the same bytes.

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/win32/wide.h"
#include "text/ascii.h"
#include "text/sjis.h"
#include "text/utf8.h"

namespace {

// Characters that have a Shift_JIS form only through the Linux table: the
// look-alikes that Windows maps elsewhere.
struct Extra {
  char32_t code;
  std::uint16_t sjis;
};
constexpr Extra EXTRA_FORMS[] = {
    {0x00A2, 0x8191}, {0x00A3, 0x8192}, {0x00A5, 0x005C}, {0x00AC, 0x81CA},
    {0x2014, 0x815C}, {0x2016, 0x8161}, {0x203E, 0x007E}, {0x2212, 0x817C},
    {0x301C, 0x8160},
};

// Bytes that Windows decodes but the Linux table has no character for.
bool undefined_single(unsigned char c) {
  return c == 0x80 || c == 0xA0 || c >= 0xFD;
}

// One Shift_JIS character (one or two bytes) as UTF-16, or 0 when the
// table has none.
wchar_t decode_one(const char* bytes, int size) {
  wchar_t w[2];
  const int n = MultiByteToWideChar(platform_detail::SHIFT_JIS, MB_ERR_INVALID_CHARS,
                                    bytes, size, w, 2);
  return n == 1 ? w[0] : 0;
}

// One UTF-16 character as Shift_JIS bytes, or false when it has no form.
bool encode_one(char32_t c, std::string& out) {
  for (const Extra& e : EXTRA_FORMS) {
    if (e.code != c) continue;
    if (e.sjis > 0xFF) out += char(e.sjis >> 8);
    out += char(e.sjis & 0xFF);
    return true;
  }
  if (c >= 0x10000) return false;  // Shift_JIS has nothing past the BMP
  const wchar_t w = wchar_t(c);
  char buf[4];
  BOOL lost = FALSE;
  const int n = WideCharToMultiByte(platform_detail::SHIFT_JIS, WC_NO_BEST_FIT_CHARS,
                                    &w, 1, buf, sizeof buf, nullptr, &lost);
  if (n <= 0 || lost) return false;
  out.append(buf, std::size_t(n));
  return true;
}

// The common case in two calls: text of which Windows' table and the
// Linux one agree on every byte, converted whole. False when it holds a
// byte that needs the character-by-character way.
bool whole_sjis_to_utf8(std::string_view sjis, std::string& utf8) {
  for (char c : sjis)
    if (undefined_single(static_cast<unsigned char>(c))) return false;
  const int size = int(sjis.size());
  const int n = MultiByteToWideChar(platform_detail::SHIFT_JIS, MB_ERR_INVALID_CHARS,
                                    sjis.data(), size, nullptr, 0);
  if (n <= 0) return false;
  std::wstring wide(std::size_t(n), L'\0');
  MultiByteToWideChar(platform_detail::SHIFT_JIS, MB_ERR_INVALID_CHARS, sjis.data(), size,
                      wide.data(), n);
  utf8 = platform_detail::narrow(wide, platform_detail::UTF8);
  return true;
}

// The same the other way: every character has its form in Windows' table
// and none is one of the extra forms.
bool whole_utf8_to_sjis(std::string_view utf8, std::string& sjis) {
  const int size = int(utf8.size());
  const int n = MultiByteToWideChar(platform_detail::UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                    size, nullptr, 0);
  if (n <= 0) return false;
  std::wstring wide(std::size_t(n), L'\0');
  MultiByteToWideChar(platform_detail::UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size,
                      wide.data(), n);
  for (wchar_t w : wide) {
    if (w >= 0xD800 && w <= 0xDFFF) return false;
    for (const Extra& e : EXTRA_FORMS)
      if (e.code == char32_t(w)) return false;
  }
  BOOL lost = FALSE;
  const int m = WideCharToMultiByte(platform_detail::SHIFT_JIS, WC_NO_BEST_FIT_CHARS, wide.data(),
                                    n, nullptr, 0, nullptr, &lost);
  if (m <= 0 || lost) return false;
  sjis.resize(std::size_t(m));
  WideCharToMultiByte(platform_detail::SHIFT_JIS, WC_NO_BEST_FIT_CHARS, wide.data(), n,
                      sjis.data(), m, nullptr, nullptr);
  return true;
}

}  // namespace

bool sjis_to_utf8(std::string_view sjis, std::string& utf8, bool stand_in) {
  if (is_ascii(sjis)) {
    utf8.assign(sjis);
    return true;
  }
  if (whole_sjis_to_utf8(sjis, utf8)) return true;
  utf8.clear();
  bool clean = true;
  for (std::size_t i = 0; i < sjis.size();) {
    const unsigned char b = static_cast<unsigned char>(sjis[i]);
    if (b < 0x80) {
      utf8 += char(b);
      ++i;
      continue;
    }
    const int size = is_lead_byte(b) && i + 1 < sjis.size() ? 2 : 1;
    const wchar_t w =
        undefined_single(b) || (size == 1 && is_lead_byte(b)) ? 0 : decode_one(&sjis[i], size);
    if (w != 0) {
      append_utf8(utf8, w);
      i += std::size_t(size);
      continue;
    }
    // A byte with no character: one "?" for it, and on with the next.
    clean = false;
    if (!stand_in) return false;
    utf8 += '?';
    ++i;
  }
  return clean;
}

bool utf8_to_sjis(std::string_view utf8, std::string& sjis, bool stand_in) {
  if (is_ascii(utf8)) {
    sjis.assign(utf8);
    return true;
  }
  if (whole_utf8_to_sjis(utf8, sjis)) return true;
  sjis.clear();
  bool clean = true;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t length = 1;
    const long c = decode_utf8(utf8, i, length);
    i += length;
    if (c >= 0 && encode_one(char32_t(c), sjis)) continue;
    clean = false;
    if (!stand_in) return false;
    sjis += '?';
    // The rest of a character that is none goes with its "?".
    while (c < 0 && i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
      ++i;
  }
  return clean;
}
