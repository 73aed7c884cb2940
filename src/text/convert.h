// Shift_JIS (code page 932) to UTF-8 and back, which the core needs for the
// titles of today's formats. The host layer gives the conversion (its own
// code page 932 tables: iconv's CP932 on POSIX); the core only declares it.
#pragma once

#include <string>
#include <string_view>

// False when some byte sequence has no form in the other encoding; with
// `stand_in` such a sequence becomes "?" and the rest is converted, else
// `out` is left incomplete.
bool sjis_to_utf8(std::string_view sjis, std::string& out, bool stand_in = false);
bool utf8_to_sjis(std::string_view utf8, std::string& out, bool stand_in = false);
