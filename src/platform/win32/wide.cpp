// UTF-16 to and from the program's bytes, through Windows' own tables.

#include "platform/win32/wide.h"

#include <windows.h>

namespace platform_detail {

std::wstring widen(std::string_view bytes, unsigned code_page) {
  std::wstring out;
  // The API treats a length of zero as an error, so empty input returns before the call.
  if (bytes.empty()) return out;
  const int size = static_cast<int>(bytes.size());
  // This call only measures. The explicit size means no terminator is counted: bytes 41 82 A0 in
  // code page 932 give n = 2.
  const int n = MultiByteToWideChar(code_page, 0, bytes.data(), size, nullptr, 0);
  if (n <= 0) return out;
  out.resize(static_cast<std::size_t>(n));
  MultiByteToWideChar(code_page, 0, bytes.data(), size, out.data(), n);
  return out;
}

std::string narrow(std::wstring_view text, unsigned code_page) {
  std::string out;
  if (text.empty()) return out;
  const int size = static_cast<int>(text.size());
  // UTF-8 takes neither flag nor default character.
  const DWORD flags = code_page == UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  // list_folder and resolve_name search the result for this "?", which no Windows file name can
  // contain.
  const char* stand_in = code_page == UTF8 ? nullptr : "?";
  const int n = WideCharToMultiByte(code_page, flags, text.data(), size, nullptr,
                                    0, stand_in, nullptr);
  if (n <= 0) return out;
  out.resize(static_cast<std::size_t>(n));
  WideCharToMultiByte(code_page, flags, text.data(), size, out.data(), n,
                      stand_in, nullptr);
  return out;
}

}  // namespace platform_detail
