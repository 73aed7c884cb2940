// The locale's variables, read as strings: "ja_JP.UTF-8@variant" is the
// language ja, the territory JP, the codeset UTF-8.

#include "driver/console_locale.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "text/ascii.h"

namespace {

// The first of `names` that is set and not empty, as POSIX reads them.
std::string_view first_set(const Variable& variable,
                           std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const std::string_view value = variable(name);
    if (!value.empty()) return value;
  }
  return {};
}

bool is_japanese(std::string_view value) {
  const std::string_view lang = value.substr(0, value.find_first_of("_.@"));
  return value.empty() || lang == "ja" || lang == "C" || lang == "POSIX";
}

// "UTF-8", "utf8" or "UTF_8" in any case, after the "." when there is one
// ("C.UTF-8") or as the whole value ("UTF-8", as some systems set LC_CTYPE).
bool is_utf8(std::string_view value) {
  if (const std::size_t dot = value.find('.'); dot != std::string_view::npos)
    value.remove_prefix(dot + 1);
  value = value.substr(0, value.find('@'));
  std::string codeset;
  for (char c : value)
    if (c != '-' && c != '_') codeset += ascii_upper(c);
  return codeset == "UTF8";
}

}  // namespace

ConsoleLocale locale_from(const Variable& variable) {
  ConsoleLocale chosen;
  if (!is_japanese(first_set(variable, {"LC_ALL", "LC_MESSAGES", "LANG"})))
    chosen.language = msg::Language::ENGLISH;
  chosen.utf8 = is_utf8(first_set(variable, {"LC_ALL", "LC_CTYPE", "LANG"}));
  return chosen;
}

bool language_named(std::string_view value, msg::Language& out) {
  if (value == "ja") out = msg::Language::JAPANESE;
  else if (value == "en") out = msg::Language::ENGLISH;
  else return false;
  return true;
}

bool encoding_named(std::string_view value, bool& utf8) {
  if (value == "utf-8" || value == "UTF-8" || value == "utf8") utf8 = true;
  else if (value == "sjis" || value == "shift_jis" || value == "cp932")
    utf8 = false;
  else return false;
  return true;
}
