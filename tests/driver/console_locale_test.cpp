// The console's language and encoding from the locale's variables.

#include "driver/console_locale.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Vars = std::map<std::string, std::string>;

// Feeds locale_from from a map instead of the process environment, so the cases neither depend on
// the host's variables nor change them. A name missing from the map answers with an empty view,
// just as one mapped to "" does, so locale_from cannot tell unset from empty here.
ConsoleLocale from(const Vars& vars) {
  return locale_from([&](const char* name) -> std::string_view {
    const auto it = vars.find(name);
    return it == vars.end() ? std::string_view() : std::string_view(it->second);
  });
}

constexpr msg::Language JA = msg::Language::JAPANESE;
constexpr msg::Language EN = msg::Language::ENGLISH;

}  // namespace

TEST(LocaleFrom, ReadsTheVariablesInTheirOrder) {
  struct Case {
    Vars vars;
    msg::Language language;
    bool utf8;
  };
  // In the rows that set LANG alone, the language and the encoding are judged separately: C.UTF-8
  // keeps the Japanese of plain C but turns UTF-8 on, while de_DE.utf8@euro gives English and
  // still UTF-8, whatever follows the "@".
  const Case cases[] = {
      {{}, JA, false},
      {{{"LANG", "C"}}, JA, false},
      {{{"LANG", "POSIX"}}, JA, false},
      {{{"LANG", "C.UTF-8"}}, JA, true},
      {{{"LANG", "ja_JP.UTF-8"}}, JA, true},
      {{{"LANG", "ja_JP.SJIS"}}, JA, false},
      {{{"LANG", "ja_JP.eucJP"}}, JA, false},
      {{{"LANG", "ja"}}, JA, false},
      {{{"LANG", "en_US.UTF-8"}}, EN, true},
      {{{"LANG", "de_DE.utf8@euro"}}, EN, true},
      {{{"LANG", "fr_FR.ISO-8859-1"}}, EN, false},
      {{{"LANG", "Cx"}}, EN, false},  // not the C locale
      // LC_ALL outweighs everything; empty counts as not set.
      {{{"LC_ALL", "C"}, {"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "en_US.UTF-8"}},
       JA, false},
      {{{"LC_ALL", ""}, {"LANG", "en_GB.UTF-8"}}, EN, true},
      // Then the language from LC_MESSAGES, the encoding from LC_CTYPE.
      {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "ja_JP.SJIS"}}, EN, false},
      {{{"LC_CTYPE", "ja_JP.UTF-8"}, {"LANG", "en_US.ISO-8859-1"}}, EN, true},
      {{{"LC_CTYPE", "UTF-8"}}, JA, true},
      {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LC_CTYPE", "C"}, {"LANG", "en_US.UTF-8"}},
       JA, false},
  };
  for (const Case& c : cases) {
    std::string trace;
    // The map sorts its keys, so the trace lists the variables by name and not in the order of the
    // row.
    for (const auto& [name, value] : c.vars) trace += name + "=" + value + " ";
    SCOPED_TRACE(trace);
    const ConsoleLocale got = from(c.vars);
    EXPECT_EQ(c.language, got.language);
    EXPECT_EQ(c.utf8, got.utf8);
  }
}

TEST(LocaleFrom, NamesTheOverridesValues) {
  msg::Language language = JA;
  EXPECT_TRUE(language_named("en", language));
  EXPECT_EQ(EN, language);
  EXPECT_TRUE(language_named("ja", language));
  EXPECT_EQ(JA, language);
  EXPECT_FALSE(language_named("fr", language));
  bool utf8 = false;
  for (const char* name : {"utf-8", "UTF-8", "utf8"}) {
    // Set to the opposite of the expected value before each name, so a call that returned true
    // without storing anything would fail.
    utf8 = false;
    EXPECT_TRUE(encoding_named(name, utf8)) << name;
    EXPECT_TRUE(utf8) << name;
  }
  for (const char* name : {"sjis", "shift_jis", "cp932"}) {
    utf8 = true;
    EXPECT_TRUE(encoding_named(name, utf8)) << name;
    EXPECT_FALSE(utf8) << name;
  }
  EXPECT_FALSE(encoding_named("latin1", utf8));
}
