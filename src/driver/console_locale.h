// The console's language and encoding, chosen the way Linux programs choose
// them from the locale's variables, read as plain strings (no installed
// locale is needed), then the command line's --lang= and --encoding=.
#pragma once

#include <functional>
#include <string_view>

#include "messages/messages.h"

struct ConsoleLocale {
  msg::Language language = msg::Language::JAPANESE;
  bool utf8 = false;
};

// Gives a variable's value, empty when it is not set.
using Variable = std::function<std::string_view(const char* name)>;

// Language from LC_ALL, else LC_MESSAGES, else LANG: "ja...", "C", "POSIX"
// or nothing say Japanese, anything else English. Encoding from LC_ALL,
// else LC_CTYPE, else LANG: a UTF-8 codeset says UTF-8, anything else (or
// nothing) Shift_JIS.
ConsoleLocale locale_from(const Variable& variable);

// What a --lang= or --encoding= value chooses; false for a value neither
// knows.
bool language_named(std::string_view value, msg::Language& out);
bool encoding_named(std::string_view value, bool& utf8);
