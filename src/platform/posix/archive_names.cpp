// The thread's locale while libarchive reads member names: UTF-8, whatever
// the process has.

#include <clocale>
#include <cstdint>

#include "platform/platform.h"

namespace {

struct Held {
  locale_t utf8;
  locale_t old;
};

}  // namespace

std::uintptr_t archive_names_begin() {
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  if (utf8 == locale_t{}) return 0;
  return reinterpret_cast<std::uintptr_t>(new Held{utf8, uselocale(utf8)});
}

void archive_names_end(std::uintptr_t token) {
  if (token == 0) return;
  Held* held = reinterpret_cast<Held*>(token);
  uselocale(held->old);
  freelocale(held->utf8);
  delete held;
}
