// The console of the built program on a pseudo-terminal and on pipes: UTF-8
// on a terminal whose locale is UTF-8 (messages out, a typed hint in), the
// Shift_JIS bytes everywhere else, --encoding= to force either, and file
// names shown as the bytes they are.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace {

using Names = std::vector<std::string>;

// Something to type once `wait_for` has been shown; with `raw`, only once
// the terminal is in raw mode (the key of the overwrite question: keys
// typed before it are thrown away).
struct Step {
  std::string wait_for;
  std::string type;
  bool raw = false;
};

// Runs the program in `dir` on a new pseudo-terminal as its standard input
// and output (no echo, LF not turned into CR LF, 80 columns), with `env` as
// its whole environment, typing as `steps` say.
RunResult on_terminal(const std::string& dir, const Names& args,
                      const Names& env, const std::vector<Step>& steps) {
  RunningMizuhane p(dir, args, {.environment = env, .terminal_columns = 80});
  for (const Step& step : steps) {
    if (!p.read_until(step.wait_for)) break;
    if (step.raw) p.wait_for_raw_mode();
    p.feed(step.type);
  }
  return p.finish();
}

// The same with standard input and output on pipes, `input` fed at once.
RunResult through_pipes(const std::string& dir, const Names& args,
                        const Names& env, std::string_view input = {}) {
  return run_mizuhane(dir, args, {.input = input, .environment = env});
}

const Names UTF8 = {"LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin"};
const Names PLAIN_C = {"LC_ALL=C", "PATH=/usr/bin:/bin"};

const std::string SMALL = read_file(fixture("mlo/minimal.mlo"));  // no hint

// The small puzzle as .NNO with `hint` (Shift_JIS).
std::string small_nno(const std::string& hint) {
  return ";ZOKAN.EXE Ver.1.00\r\nhint:" + hint +
         "\r\n{\r\n2\r\n3\r\n1 1\r\n}\r\n{\r\n1 1\r\n2\r\n1\r\n2\r\n}\r\n";
}

// What the console shows for A.MLO when the hint is asked for, in UTF-8.
const std::string ASKED =
    "ファイル:A.MLO\n問題のサイズ:横 4   縦 3\n"
    "ヒントを入力してください。(最大全角２４文字)\nA.MLO -> A.NNO\n";

}  // namespace

// On a UTF-8 terminal the messages are UTF-8 and the typed hint, UTF-8 on
// the way in, is stored in Shift_JIS; a character Shift_JIS has no form for
// is stored as "?".
TEST(Utf8Terminal, ShowsUtf8AndStoresTheTypedHintInShiftJis) {
  SKIP_ON_WINDOWS("pseudo-terminal to run the program on (its console window is tested in platform/win32)");
  struct Case {
    std::string typed, stored;
  };
  const Case cases[] = {
      {"星の子\n", sjis("星の子")},
      {"a😀b ①\n", "a?b " + sjis("①")},
      {"\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TempDir dir;
    write_file(dir.file("a.mlo"), SMALL);
    RunResult s = on_terminal(dir.path(), {"-y", "a.mlo"}, UTF8,
                              {{"(最大全角２４文字)\n", c.typed}});
    ASSERT_FALSE(s.hung) << s.out;
    EXPECT_EQ(0, s.status);
    EXPECT_EQ(ASKED + "\n", s.out);
    EXPECT_EQ(small_nno(c.stored), read_file(dir.file("A.NNO")));
  }
}

// The overwrite question comes in UTF-8 too, and its key is read raw.
TEST(Utf8Terminal, AsksTheOverwriteQuestionInUtf8) {
  SKIP_ON_WINDOWS("pseudo-terminal to run the program on (its console window is tested in platform/win32)");
  for (const char* key : {"y", "n", "は"}) {
    SCOPED_TRACE(key);
    TempDir dir;
    write_file(dir.file("a.mlo"), SMALL);
    write_file(dir.file("A.NNO"), "old");
    const std::string question =
        "同名のファイルがあります。上書きしていいですか？(Y/N)";
    RunResult s =
        on_terminal(dir.path(), {"-n", "a.mlo"}, UTF8, {{question, key, true}});
    ASSERT_FALSE(s.hung) << s.out;
    const bool yes = std::string(key) == "y";
    EXPECT_EQ(0, s.status);  // a declined replacement is no failure
    EXPECT_EQ("ファイル:A.MLO\n問題のサイズ:横 4   縦 3\nA.MLO -> A.NNO\n" +
                  question + key + "\n\n",
              s.out);
    EXPECT_EQ(yes ? small_nno("") : "old", read_file(dir.file("A.NNO")));
  }
}

// Everywhere else the console is Shift_JIS as it always was: a terminal in
// another locale, and pipes and files whatever the locale; --encoding=
// forces either way. A locale that is not installed still says UTF-8 by
// its name.
TEST(ConsoleBytes, Utf8OnlyOnAUtf8TerminalUnlessChosen) {
  SKIP_ON_WINDOWS("pseudo-terminal to run the program on (its console window is tested in platform/win32)");
  struct Case {
    const char* what;
    bool terminal;
    Names env;
    Names options;
    bool utf8;
  };
  const Case cases[] = {
      {"C locale, terminal", true, PLAIN_C, {}, false},
      {"UTF-8 locale, pipe", false, UTF8, {}, false},
      {"not installed, terminal",
       true,
       {"LANG=ja_JP.UTF-8", "LC_ALL="},
       {},
       true},
      {"not installed, EUC", true, {"LANG=ja_JP.eucJP"}, {}, false},
      {"forced sjis, terminal", true, UTF8, {"--encoding=sjis"}, false},
      {"forced utf-8, pipe", false, PLAIN_C, {"--encoding=utf-8"}, true},
  };
  const std::string utf8_text = ASKED + "\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir.file("a.mlo"), SMALL);
    Names args = c.options;
    for (const char* a : {"-y", "a.mlo"}) args.push_back(a);
    const std::string prompt_end = c.utf8 ? "文字)\n" : sjis("文字)\n");
    const std::string hint = c.utf8 ? "星" : sjis("星");
    RunResult s =
        c.terminal
            ? on_terminal(dir.path(), args, c.env, {{prompt_end, hint + "\n"}})
            : through_pipes(dir.path(), args, c.env, hint + "\n");
    ASSERT_FALSE(s.hung) << s.out;
    EXPECT_EQ(0, s.status);
    EXPECT_EQ(c.utf8 ? utf8_text : sjis(utf8_text), s.out);
    EXPECT_EQ(small_nno(sjis("星")), read_file(dir.file("A.NNO")));
  }
}

// A file name is shown as the bytes it is, also amid UTF-8 messages: ソ.mlo
// (83 5C) keeps its Shift_JIS bytes, a name in UTF-8 its UTF-8.
TEST(Utf8Terminal, ShowsFileNamesAsTheirBytes) {
  SKIP_ON_WINDOWS("pseudo-terminal to run the program on (its console window is tested in platform/win32)");
  for (const std::string& stem : {std::string("\x83\x5C"), std::string("星")}) {
    SCOPED_TRACE(stem);
    TempDir dir;
    write_file(dir.file(stem + ".mlo"), SMALL);
    RunResult s =
        on_terminal(dir.path(), {"-y", "-n", stem + ".mlo"}, UTF8, {});
    ASSERT_FALSE(s.hung) << s.out;
    EXPECT_EQ(0, s.status);
    EXPECT_EQ("ファイル:" + stem + ".MLO\n問題のサイズ:横 4   縦 3\n" + stem +
                  ".MLO -> " + stem + ".NNO\n\n",
              s.out);
    EXPECT_EQ(small_nno(""), read_file(dir.file(stem + ".NNO")));
  }
}
