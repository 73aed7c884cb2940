// The console of the built program on a pseudo-terminal and on pipes: the
// locale's language (Japanese or English) and encoding (UTF-8 messages out
// and a typed hint in, or the Shift_JIS bytes), --lang= and --encoding= to
// choose either, and file names shown as the bytes they are.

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
const std::string ASKED_EN =
    "File: A.MLO\nPuzzle size: width 4   height 3\n"
    "Type a hint, please. (at most 24 full-width or 48 ASCII characters)\n"
    "A.MLO -> A.NNO\n";
const std::string PROMPT = "ヒントを入力してください。(最大全角２４文字)\n";
const std::string REFUSED =
    "ヒントに Shift_JIS で書けない文字があります。もう一度入力してください。\n";

}  // namespace

// On a UTF-8 terminal the messages are UTF-8 and the typed hint, UTF-8 on
// the way in, is stored in Shift_JIS; a line with a character that
// Shift_JIS has no form for is refused and the hint asked for again.
TEST(Utf8Terminal, ShowsUtf8AndStoresTheTypedHintInShiftJis) {
  SKIP_ON_WINDOWS("pseudo-terminal to run the program on (its console window is tested in platform/win32)");
  struct Case {
    std::vector<std::string> typed;
    std::string stored;
  };
  const Case cases[] = {
      {{"星の子\n"}, sjis("星の子")},
      {{"a😀b ①\n", "①\n"}, sjis("①")},
      {{"\n"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed[0]);
    TempDir dir;
    write_file(dir.file("a.mlo"), SMALL);
    std::vector<Step> steps;
    for (const std::string& line : c.typed) steps.push_back({"文字)\n", line});
    RunResult s = on_terminal(dir.path(), {"-y", "a.mlo"}, UTF8, steps);
    ASSERT_FALSE(s.hung) << s.out;
    EXPECT_EQ(0, s.status);
    std::string refusals;
    for (std::size_t i = 1; i < c.typed.size(); ++i) refusals += REFUSED + PROMPT;
    const std::size_t arrow = ASKED.find("A.MLO ->");
    EXPECT_EQ(ASKED.substr(0, arrow) + refusals + ASKED.substr(arrow) + "\n",
              s.out);
    EXPECT_EQ(small_nno(c.stored), read_file(dir.file("A.NNO")));
  }
}

// Through a pipe too a UTF-8 locale gets UTF-8, and the hint comes in as
// UTF-8; a refused line is followed by the next one, and when input ends
// after it the hint stays empty.
TEST(Utf8Pipe, StoresTheTypedHintInShiftJis) {
  struct Case {
    std::string input;
    int refusals;
    std::string stored;
  };
  const Case cases[] = {
      {"さかな\n", 0, sjis("さかな")},
      {"a😀b\nさかな\n", 1, sjis("さかな")},
      {"😀\n", 1, ""},
      {"\xFF\n\xE3\x81\n星", 2, sjis("星")},  // bytes that are no UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    TempDir dir;
    write_file(dir.file("a.mlo"), SMALL);
    RunResult s = through_pipes(dir.path(), {"-y", "a.mlo"},
                                {"LANG=ja_JP.UTF-8", "PATH=/usr/bin:/bin"},
                                c.input);
    ASSERT_FALSE(s.hung) << s.out;
    EXPECT_EQ(0, s.status);
    std::string refusals;
    for (int i = 0; i < c.refusals; ++i) refusals += REFUSED + PROMPT;
    const std::size_t arrow = ASKED.find("A.MLO ->");
    EXPECT_EQ(ASKED.substr(0, arrow) + refusals + ASKED.substr(arrow) + "\n",
              s.out);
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

// The locale chooses the language and the encoding, on a terminal and on a
// pipe alike; --lang= and --encoding= choose either over it, wherever they
// stand.
TEST(ConsoleLocale, LanguageAndEncodingOnTerminalsAndPipes) {
  SKIP_ON_WINDOWS("pseudo-terminal to run the program on (its console window is tested in platform/win32)");
  struct Case {
    Names env;
    Names options;
    bool english;
    bool utf8;
  };
  const Case cases[] = {
      {{"LANG=ja_JP.UTF-8"}, {}, false, true},
      {{"LANG=en_US.UTF-8"}, {}, true, true},
      {{"LANG=C.UTF-8"}, {}, false, true},
      {{"LANG=C"}, {}, false, false},
      {{"LANG=ja_JP.SJIS"}, {}, false, false},
      {{}, {}, false, false},
      {{"LC_ALL=C", "LANG=en_US.UTF-8"}, {}, false, false},
      {{"LANG=en_US.UTF-8", "LC_MESSAGES=ja_JP.UTF-8"}, {}, false, true},
      {{"LANG=en_US.UTF-8"}, {"--lang=ja"}, false, true},
      {{"LANG=C"}, {"--lang=en"}, true, false},
      {{"LANG=ja_JP.UTF-8"}, {"--encoding=sjis"}, false, false},
      {{"LANG=ja_JP.SJIS"}, {"--encoding=utf-8"}, false, true},
      {{"LANG=ja_JP.SJIS"}, {"--lang=en", "--encoding=utf-8"}, true, true},
  };
  for (const Case& c : cases) {
    for (bool terminal : {true, false}) {
      std::string trace = terminal ? "terminal:" : "pipe:";
      for (const std::string& v : c.env) trace += " " + v;
      for (const std::string& o : c.options) trace += " " + o;
      SCOPED_TRACE(trace);
      TempDir dir;
      write_file(dir.file("a.mlo"), SMALL);
      Names env = c.env;
      env.push_back("PATH=/usr/bin:/bin");
      Names args = {"-y", "a.mlo"};
      args.insert(args.end(), c.options.begin(), c.options.end());
      const std::string shown = (c.english ? ASKED_EN : ASKED) + "\n";
      const std::string want = c.utf8 ? shown : sjis(shown);
      const std::string hint = c.utf8 ? "星" : sjis("星");
      const std::string prompt_end = c.english ? "characters)\n" : "文字)\n";
      RunResult s =
          terminal
              ? on_terminal(dir.path(), args, env,
                            {{c.utf8 ? prompt_end : sjis(prompt_end), hint + "\n"}})
              : through_pipes(dir.path(), args, env, hint + "\n");
      ASSERT_FALSE(s.hung) << s.out;
      EXPECT_EQ(0, s.status);
      EXPECT_EQ(want, s.out);
      EXPECT_EQ(small_nno(sjis("星")), read_file(dir.file("A.NNO")));
    }
  }
}

// The usage text and --help in English name the program, not a DOS prompt;
// in Japanese under a UTF-8 locale they are the Shift_JIS text in UTF-8, so
// a pager shows them whole.
TEST(ConsoleLocale, UsageAndHelpInBothLanguages) {
  TempDir dir;
  const Names c = {"LC_ALL=C"};
  const Names en = {"LANG=en_US.UTF-8"};
  const Names ja = {"LANG=ja_JP.UTF-8"};
  const RunResult usage_en = through_pipes(dir.path(), {}, en);
  EXPECT_EQ(0, usage_en.status);
  EXPECT_TRUE(usage_en.out.starts_with(
      "<<< Nonogram file converter Version 1.05 >>>\n\n"))
      << usage_en.out;
  EXPECT_NE(std::string::npos,
            usage_en.out.find("Usage:\nmizuhane  <switches> file names\n"));
  EXPECT_NE(std::string::npos, usage_en.out.find("-t\tSaves in FQUIZ text format.\n"));
  EXPECT_EQ(std::string::npos, usage_en.out.find("C:\\>"));
  for (const Names* env : {&c, &en, &ja})
    EXPECT_EQ(through_pipes(dir.path(), {"-?"}, *env).out,
              through_pipes(dir.path(), {}, *env).out);

  const RunResult help_c = through_pipes(dir.path(), {"--help"}, c);
  const RunResult help_ja = through_pipes(dir.path(), {"--help"}, ja);
  const RunResult help_en = through_pipes(dir.path(), {"--help"}, en);
  EXPECT_EQ(sjis(help_ja.out), help_c.out);
  EXPECT_NE(std::string::npos, help_c.out.find(sjis("--lang=ja|en\t画面の言語を指定します。\n")));
  EXPECT_NE(std::string::npos, help_en.out.find("--lang=ja|en\tThe language of the screen.\n"));
  EXPECT_NE(std::string::npos, help_en.out.find("\nFormats: nno txt lpa htm"));
  for (const RunResult* r : {&help_c, &help_ja, &help_en}) EXPECT_EQ(0, r->status);
}

// A value neither override knows is refused in the language chosen so far.
TEST(ConsoleLocale, RefusesUnknownValues) {
  TempDir dir;
  struct Case {
    Names args;
    Names env;
    std::string want;
  };
  const Case cases[] = {
      {{"--lang=fr", "a.mlo"}, {"LC_ALL=C"},
       sjis("その言語は使えません:fr\n使い方は mizuhane --help で表示します。\n")},
      {{"--lang=fr", "a.mlo"}, {"LANG=en_US.UTF-8"},
       "Unknown language: fr\nmizuhane --help shows how to use it.\n"},
      {{"--encoding=latin1", "--lang=en"}, {"LC_ALL=C"},
       "Unknown encoding: latin1\nmizuhane --help shows how to use it.\n"},
      {{"--bogus", "--lang=en"}, {"LC_ALL=C"},
       "Unknown option: --bogus\nmizuhane --help shows how to use it.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const RunResult r = through_pipes(dir.path(), c.args, c.env);
    EXPECT_EQ(2, r.status);
    EXPECT_EQ(c.want, r.out);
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

// The files never follow the locale: every format is written the same
// under an English UTF-8 console as under the C locale.
TEST(ConsoleLocale, FilesAreTheSameInEveryLocale) {
  const std::string puzzle = read_file(sample("hoshi.puz"));
  ASSERT_FALSE(puzzle.empty());
  for (const char* format : {"nno", "txt", "lpa", "htm", "non", "xml", "nin",
                             "mk", "g", "cwd", "lp", "pbm", "png", "svg"}) {
    SCOPED_TRACE(format);
    std::vector<std::string> written[2];
    std::vector<std::string> bytes[2];
    int run = 0;
    for (const Names& env : {PLAIN_C, Names{"LANG=en_US.UTF-8", "PATH=/usr/bin:/bin"}}) {
      TempDir dir;
      write_file(dir.file("hoshi.puz"), puzzle);
      const RunResult r = through_pipes(
          dir.path(), {"-y", "-n", "-a", std::string("--to=") + format, "hoshi.puz"},
          env);
      EXPECT_EQ(0, r.status) << r.out;
      written[run] = dir.list();
      for (const std::string& name : written[run])
        bytes[run].push_back(read_file(dir.file(name)));
      ++run;
    }
    EXPECT_EQ(written[0], written[1]);
    EXPECT_EQ(bytes[0], bytes[1]);
    EXPECT_GT(written[0].size(), 1u);
  }
}
