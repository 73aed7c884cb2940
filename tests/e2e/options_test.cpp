// The long options, the exit status and files that hold no puzzle, through
// the built program in a scratch directory.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/conversion_support.h"
#include "test_support.h"

namespace {

const std::string CUP = read_file(fixture("nno/cup.nno"));

std::string usage() { return read_file(fixture("driver/usage.txt")); }

const std::string SEE_HELP = sjis("使い方は mizuhane --help で表示します。\n");

}  // namespace

TEST(LongOptions, HelpAndVersionExitZero) {
  TempDir dir;
  RunResult r = run_mizuhane(dir.path(), {"--help"});
  EXPECT_EQ(0, r.status);
  // The usage text, then the long options and every --to= name.
  EXPECT_EQ(0u, r.out.find(usage().substr(0, usage().size() - 1)));
  EXPECT_NE(std::string::npos, r.out.find("--solve\t"));
  EXPECT_NE(std::string::npos, r.out.find(" nno txt lpa htm"));
  r = run_mizuhane(dir.path(), {"--version"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("mizuhane 1.05\n", r.out);
}

TEST(LongOptions, MistakesAreUsageErrorsThatConvertNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"a.nno", "--frobnicate"}, "不明なオプションです:--frobnicate\n"},
      {{"--help=yes", "a.nno"}, "不明なオプションです:--help=yes\n"},
      {{"--to=doc", "a.nno"}, "その形式には変換できません:doc\n"},
      {{"--to=puz", "a.nno"}, "その形式には変換できません:puz\n"},  // read only
      {{"--encoding=latin1", "a.nno"}, "その文字コードは使えません:latin1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    TempDir dir;
    write_file(dir.file("a.nno"), CUP);
    RunResult r = run_mizuhane(dir.path(), c.args);
    EXPECT_EQ(2, r.status);
    EXPECT_EQ(sjis(c.message) + SEE_HELP, r.out);
    EXPECT_EQ((std::vector<std::string>{"a.nno"}), dir.list());
  }
}

TEST(LongOptions, ToChoosesTheWriterAndTheLastChoiceWins) {
  TempDir dir;
  write_file(dir.file("a.nmo"), CUP);
  RunResult r =
      run_mizuhane(dir.path(), {"-y", "-n", "--to=lpa", "-t", "a.nmo"});
  EXPECT_EQ(0, r.status);
  EXPECT_TRUE(path_exists(dir.file("A.TXT")));
  r = run_mizuhane(dir.path(),
                   {"-y", "-n", "-t", "--to=TXT", "a.nmo", "--to=htm"});
  EXPECT_EQ(0, r.status);
  EXPECT_TRUE(path_exists(dir.file("A.HTM")));
  // --to=txt writes what -t writes.
  TempDir other;
  write_file(other.file("a.nmo"), CUP);
  run_mizuhane(other.path(), {"-n", "--to=txt", "a.nmo"});
  EXPECT_EQ(read_file(dir.file("A.TXT")), read_file(other.file("A.TXT")));
}

TEST(LongOptions, EverythingAfterTheDoubleDashIsAName) {
  TempDir dir;
  write_file(dir.file("-y.nmo"), CUP);
  RunResult r = run_mizuhane(dir.path(), {"-n", "--", "-y.nmo"});
  EXPECT_EQ(0, r.status);
  EXPECT_NE(std::string::npos, r.out.find(sjis("ファイル:-Y.NMO\n")));
  EXPECT_TRUE(path_exists(dir.file("-Y.NNO")));
  // Without it "-y.nmo" is the switch -y and no name is left.
  r = run_mizuhane(dir.path(), {"-n", "-y.nmo"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(usage(), r.out);
}

TEST(ExitStatus, OneWhenAnyFileFailsZeroWhenTheUserDeclines) {
  TempDir dir;
  write_file(dir.file("a.nmo"), CUP);
  write_file(dir.file("bad.puz"), "junk\r\n");
  EXPECT_EQ(0, run_mizuhane(dir.path(), {"-n", "a.nmo"}).status);
  // A.NNO exists now: "n" declines its replacement, which is no failure.
  RunResult r = run_mizuhane(dir.path(), {"-n", "a.nmo"}, "n");
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(1,
            run_mizuhane(dir.path(), {"-y", "-n", "a.nmo", "bad.puz"}).status);
  EXPECT_EQ(1, run_mizuhane(dir.path(), {"-y", "-n", "missing.nmo"}).status);
  EXPECT_EQ(1, run_mizuhane(dir.path(), {"-y", "-n", "a.xyz"}).status);
}

// A file that a reader takes but that holds no puzzle (no rows or no
// columns) is refused right after its name, and nothing is written.
TEST(EmptyPuzzle, RefusedInsteadOfWritten) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* shown;
  };
  const Case cases[] = {
      {"notes.nno", "my notes\r\n", "NOTES.NNO"},
      {"empty.nno", "", "EMPTY.NNO"},
      {"empty.nmo", "", "EMPTY.NMO"},
      {"empty.qst", "", "EMPTY.QST"},
      {"zero.qst", "0 5\r\n", "ZERO.QST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_file(dir.file(c.name), c.bytes);
    RunResult r = run_mizuhane(dir.path(), {"-y", "-n", "-a", c.name});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(refused_lines(c.shown), r.out);
    EXPECT_EQ((std::vector<std::string>{c.name}), dir.list());
  }
  // Trimmed to nothing by -s is still a puzzle: a blank 2 x 2 one.
  TempDir dir;
  write_file(dir.file("blank.qst"), "2 2\r\n0\r\n0\r\n0\r\n0\r\n");
  RunResult r = run_mizuhane(dir.path(), {"-y", "-n", "-s", "blank.qst"});
  EXPECT_EQ(0, r.status);
  EXPECT_TRUE(path_exists(dir.file("BLANK.NNO")));
}
