// Shift_JIS and UTF-8 in the browser, whose iconv has no code page 932:
// the tables generated from the build host's iconv stand in for it.

#include "platform/platform.h"
#include "platform/wasm/cp932.h"

bool sjis_to_utf8(std::string_view sjis, std::string& utf8, bool stand_in) {
  return cp932::to_utf8(sjis, utf8, stand_in);
}

bool utf8_to_sjis(std::string_view utf8, std::string& sjis, bool stand_in) {
  return cp932::from_utf8(utf8, sjis, stand_in);
}
