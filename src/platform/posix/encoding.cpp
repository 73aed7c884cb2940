// Conversion between Shift_JIS (as Windows code page 932 has it) and UTF-8,
// through the tables generated at build time from the build host's iconv:
// the same bytes as iconv's CP932, without loading its module at run time
// (some 500 KiB and 80 us a run on a UTF-8 console).

#include "platform/platform.h"
#include "platform/cp932/cp932.h"

bool sjis_to_utf8(std::string_view sjis, std::string& utf8, bool stand_in) {
  return cp932::to_utf8(sjis, utf8, stand_in);
}

bool utf8_to_sjis(std::string_view utf8, std::string& sjis, bool stand_in) {
  return cp932::from_utf8(utf8, sjis, stand_in);
}
