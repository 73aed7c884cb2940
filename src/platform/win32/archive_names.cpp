// The locale while libarchive reads member names. The Windows C runtime
// this program links has no UTF-8 locale, so libarchive keeps its "C"
// rules: names stored in an old code page come through as their bytes, as
// on POSIX; a name stored as Unicode keeps the characters up to U+00FF.

#include <cstdint>

#include "platform/platform.h"

std::uintptr_t archive_names_begin() { return 0; }
void archive_names_end(std::uintptr_t) {}
