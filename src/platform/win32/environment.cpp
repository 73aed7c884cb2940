// The environment, as the driver reads the locale's variables from it.
// Windows sets none of them: there LANG, when unset, stands for the
// user's own language and the console's code page ("ja_JP.UTF-8" under
// 65001, "en_US.SJIS" otherwise), so that the driver's one rule serves
// both hosts.

#include <windows.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace {

std::string windows_locale() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  std::string lang = "ja_JP";
  if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) > 0) {
    lang.clear();
    for (const wchar_t* c = name; *c != 0; ++c)
      lang += *c == L'-' ? '_' : static_cast<char>(*c & 0x7F);
  }
  UINT page = GetConsoleOutputCP();
  if (page == 0) page = GetACP();  // no console: the system's code page
  return lang + (page == CP_UTF8 ? ".UTF-8" : ".SJIS");
}

}  // namespace

std::string_view environment_value(const char* name) {
  if (const char* value = std::getenv(name); value != nullptr && *value != 0)
    return value;
  if (std::string_view(name) != "LANG") return {};
  static const std::string lang = windows_locale();
  return lang;
}
