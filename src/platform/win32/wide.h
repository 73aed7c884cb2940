// Between the host layer's Windows files: the program's names are the
// Shift_JIS bytes of code page 932, as on the Japanese disks its files come
// from; Windows is spoken to in UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace platform_detail {

constexpr unsigned SHIFT_JIS = 932;
constexpr unsigned UTF8 = 65001;

// Bytes of `code_page` as UTF-16; an undecodable byte becomes U+FFFD or
// the code page's own stand-in, so a name that cannot be had finds nothing.
std::wstring widen(std::string_view bytes, unsigned code_page = SHIFT_JIS);
// UTF-16 as bytes of `code_page`; a character it has no form for becomes
// "?" (no best fit: another character would name another file).
std::string narrow(std::wstring_view text, unsigned code_page = SHIFT_JIS);

// A name of ours as a path for the wide-character API.
inline std::wstring host_path(std::string_view name) { return widen(name); }

}  // namespace platform_detail
