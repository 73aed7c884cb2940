// The command line, the pipeline's messages and the overwrite question,
// through the built program in a scratch directory.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "e2e/conversion_support.h"
#include "test_support.h"

namespace {

const std::string CUP = read_file(fixture("nno/cup.nno"));

std::string usage() { return read_file(fixture("driver/usage.txt")); }

// Builds the Shift_JIS console text for one converted CUP puzzle, which is 3 by 3 with a hint
// line. It leaves out the empty line that closes each file, so callers add "\n" themselves, or put
// the overwrite question in between first.
std::string converted(const std::string& in, const std::string& out,
                      const std::string& hint = "Cup") {
  return sjis(conversion_lines(in, 3, 3, "ヒント：" + hint + "\n", out));
}

}  // namespace

TEST(CommandLine, UsageAndExitStatus) {
  TempDir dir;
  RunResult r = run_mizuhane(dir.path(), {});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(usage(), r.out);
  EXPECT_EQ("", r.err);
  write_file(dir.file("A.NNO"), CUP);
  // A bare "?" and a name starting with "?" must count as a call for help, not as a file pattern.
  // The first case shows that "-?" wins even after a name that could be converted.
  for (auto args : {std::vector<std::string>{"A.NNO", "-?"}, {"?"}, {"?X.PUZ"}}) {
    r = run_mizuhane(dir.path(), args);
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(usage(), r.out);
  }
  // Switches without a file name also print the usage but end with status 1, unlike the empty
  // command line above, which ends with 0.
  r = run_mizuhane(dir.path(), {"-t", "-y"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(usage(), r.out);
  // None of the runs above may have written a file: the input placed there is still the only
  // entry.
  EXPECT_EQ((std::vector<std::string>{"A.NNO"}), dir.list());
}

TEST(CommandLine, ConvertsWithSwitchesAnywhere) {
  TempDir dir;
  write_file(dir.file("cup.nmo"), CUP);
  // ("-" alone names standard input now, so it is no ignored switch.)
  RunResult r = run_mizuhane(dir.path(), {"cup.nmo", "-x", "/Y"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(converted("CUP.NMO", "CUP.NNO") + "\n", r.out);
  EXPECT_EQ(CUP, read_file(dir.file("CUP.NNO")));
}

TEST(CommandLine, FailedFilesStillGetTheirEmptyLine) {
  TempDir dir;
  // This B.NNO lies beside the missing sub.dir, so a program that dropped the directory part would
  // find it and wrongly succeed. The other two names are never created, which shows that an
  // unsupported extension is reported without the file having to exist.
  write_file(dir.file("B.NNO"), CUP);
  RunResult r = run_mizuhane(dir.path(), {"abc", "x.puzzle", "sub.dir/b.nno", "-y"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(sjis("ファイル:ABC.\nサポートしていないファイルです。\n\n"
                 "ファイル:X.PUZZLE\nサポートしていないファイルです。\n\n"
                 "ファイル:SUB.DIR/B.NNO\nファイルが開けません\n\n" +
                 batch_summary(0, 3, 0,
                               {{"ABC.", "サポートしていないファイルです。\n"},
                                {"X.PUZZLE", "サポートしていないファイルです。\n"},
                                {"SUB.DIR/B.NNO", "ファイルが開けません\n"}})),
            r.out);
}

TEST(CommandLine, DirectoryPartsKeepTheirOwnDots) {
  TempDir dir;
  mkdir(dir.file("old.dir").c_str(), 0755);
  write_file(dir.file("old.dir/x.nmo"), CUP);
  RunResult r = run_mizuhane(dir.path(), {"old.dir/x.nmo"});
  EXPECT_EQ(converted("OLD.DIR/X.NMO", "OLD.DIR/X.NNO") + "\n", r.out);
  EXPECT_EQ(CUP, read_file(dir.file("old.dir/X.NNO")));
  // Cutting the path at its first dot instead of the last part's dot would turn old.dir/x.nmo into
  // OLD.NNO.
  EXPECT_FALSE(path_exists(dir.file("OLD.NNO")));
}

TEST(CommandLine, WildcardsKeepTheirDirectoryAndSortByName) {
  TempDir dir;
  mkdir(dir.file("sub").c_str(), 0755);
  write_file(dir.file("sub/b.nmo"), CUP);
  write_file(dir.file("sub/A.NMO"), CUP);
  write_file(dir.file("sub/.hidden.nmo"), CUP);
  // The pattern is in capitals with a backslash, while the folder and one of the files are in
  // lower case. Matching must ignore case, the output keeps the backslash, and A comes before B
  // although b.nmo was created first. The hidden file would raise the summary's count to 3.
  RunResult r = run_mizuhane(dir.path(), {"-y", "SUB\\*.NMO"});
  EXPECT_EQ(converted("SUB\\A.NMO", "SUB\\A.NNO") + "\n" +
                converted("SUB\\B.NMO", "SUB\\B.NNO") + "\n" +
                sjis(batch_summary(2, 0, 0)),
            r.out);
  EXPECT_EQ(CUP, read_file(dir.file("sub/A.NNO")));
  EXPECT_EQ(CUP, read_file(dir.file("sub/B.NNO")));
}

// A pattern that matches nothing says so in one line, and the run fails,
// whether or not other names were given.
TEST(CommandLine, APatternMatchingNothingIsNamed) {
  TempDir dir;
  write_file(dir.file("a.nmo"), CUP);
  const std::string none = sjis("*.ZZZ に合うファイルがありません。\n");
  RunResult alone = run_mizuhane(dir.path(), {"-y", "*.ZZZ"});
  EXPECT_EQ(1, alone.status);
  EXPECT_EQ(none, alone.out);
  RunResult beside = run_mizuhane(dir.path(), {"-y", "*.ZZZ", "a.nmo"});
  EXPECT_EQ(1, beside.status);
  EXPECT_EQ(none + converted("A.NMO", "A.NNO") + "\n", beside.out);  // one file
}

TEST(CommandLine, HundredNamesFillTheList) {
  TempDir dir;
  std::vector<std::string> args;
  // The list holds 100 names, so P0 to P99 fill it and P100 is the one left out.
  for (int i = 0; i < 101; ++i) {
    std::string name = "P" + std::to_string(i) + ".NMO";
    write_file(dir.file(name), CUP);
    args.push_back(name);
  }
  args.push_back("-t");  // past the full list: still a switch for every file
  RunResult r = run_mizuhane(dir.path(), args);
  EXPECT_EQ(1, r.status);  // a name was left out
  const std::string too_many = sjis("扱うファイルが多すぎます。\n");
  EXPECT_EQ(0u, r.out.find(too_many));
  // Searching from offset 1 skips the message found at the very start, so this fails if it is
  // printed a second time.
  EXPECT_EQ(std::string::npos, r.out.find(too_many, 1));
  EXPECT_TRUE(path_exists(dir.file("P99.TXT")));
  EXPECT_FALSE(path_exists(dir.file("P100.TXT")));
  // A .NNO here would mean that the trailing -t was lost and the default format used.
  EXPECT_FALSE(path_exists(dir.file("P0.NNO")));
}

TEST(OverwriteQuestion, AnswersFromStandardInput) {
  struct Case { std::string input; bool replaced; };
  // Only y or Y replaces the file. The last case is input that ends before a key arrives, which
  // counts as a refusal.
  const Case cases[] = {{"y", true}, {"Y", true}, {"n", false}, {"\n", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    TempDir dir;
    write_file(dir.file("cup.nmo"), CUP);
    write_file(dir.file("cup.nno"), "old");
    RunResult r = run_mizuhane(dir.path(), {"CUP.NMO"}, c.input);
    // The key is echoed as typed, so Enter adds a newline of its own before the two that follow,
    // while ended input echoes nothing.
    std::string key = c.input.empty() ? "" : c.input.substr(0, 1);
    EXPECT_EQ(converted("CUP.NMO", "CUP.NNO") +
                  sjis("同名のファイルがあります。上書きしていいですか？(Y/N)") + key +
                  "\n\n",
              r.out);
    EXPECT_EQ(c.replaced ? CUP : "old", read_file(dir.file("cup.nno")));
    // The target exists in lower case though the console shows CUP.NNO. The list must still hold
    // two names, so an accepted answer writes into the existing file instead of adding one in
    // capitals.
    EXPECT_EQ((std::vector<std::string>{"cup.nmo", "cup.nno"}), dir.list());
  }
}

TEST(OverwriteQuestion, ConvertingAFileOntoItself) {
  TempDir dir;
  write_file(dir.file("X.NNO"), CUP);
  // Input and target are the same file, so the puzzle has to be read before the target is emptied,
  // or its contents would be lost.
  RunResult r = run_mizuhane(dir.path(), {"x.nno"}, "Y");
  EXPECT_NE(std::string::npos, r.out.find(sjis("上書きしていいですか？(Y/N)Y\n")));
  EXPECT_EQ(CUP, read_file(dir.file("X.NNO")));
}

TEST(Pipeline, HintAskedWhenMissing) {
  TempDir dir;
  write_file(dir.file("N.NMO"), "{\n1\n}\n{\n1\n}\n");
  // Of the typed line only "Moon" is stored: the leading blanks go, and so does everything from
  // the semicolon on, with the blank before it.
  RunResult r = run_mizuhane(dir.path(), {"N.NMO"}, "  Moon ; typed\n");
  EXPECT_EQ(sjis("ファイル:N.NMO\n問題のサイズ:横 1   縦 1\n"
                 "ヒントを入力してください。(最大全角２４文字)\nN.NMO -> N.NNO\n\n"),
            r.out);
  EXPECT_EQ(";ZOKAN.EXE Ver.1.00\r\nhint:Moon\r\n{\r\n1\r\n}\r\n{\r\n1\r\n}\r\n",
            read_file(dir.file("N.NNO")));

  // -n leaves the hint empty without asking; -y is needed because the first run already made
  // N.NNO.
  r = run_mizuhane(dir.path(), {"-n", "-y", "N.NMO"});
  EXPECT_EQ(std::string::npos, r.out.find(sjis("ヒントを入力")));
  EXPECT_NE(std::string::npos, read_file(dir.file("N.NNO")).find("hint:\r\n"));
}

TEST(Pipeline, ClueSumMismatchStopsTheFile) {
  TempDir dir;
  // The row clues add up to 2 and the column clues to 1. The size is still printed, since it comes
  // before this check, but no hint line or output follows.
  write_file(dir.file("M.NMO"), "hint:x\n{\n2\n}\n{\n1\n}\n");
  RunResult r = run_mizuhane(dir.path(), {"M.NMO"});
  EXPECT_EQ(sjis("ファイル:M.NMO\n問題のサイズ:横 1   縦 1\n"
                 "問題にミスがあります。変換作業を中止します。\n\n"),
            r.out);
  EXPECT_FALSE(path_exists(dir.file("M.NNO")));
}

namespace {

// 35 rows of one cell in the first of 20 columns: too tall, no blank row.
std::string tall_puzzle() {
  std::string text = "hint:tall\n{\n";
  for (int i = 0; i < 35; ++i) text += "1\n";
  // The first column's 35 matches the 35 rows of 1, so the puzzle passes the clue sum check and
  // reaches the size check. The loop below starts at 1 because this column is already written.
  text += "}\n{\n35\n";
  for (int i = 1; i < 20; ++i) text += "0\n";
  return text + "}\n";
}

}  // namespace

TEST(Pipeline, TooLargeWarnsWithoutC) {
  TempDir dir;
  write_file(dir.file("T.NMO"), tall_puzzle());
  RunResult r = run_mizuhane(dir.path(), {"T.NMO"});
  EXPECT_NE(std::string::npos, r.out.find(sjis("注意：大きすぎて ZOKAN.EXE で使えません。\n")));
  EXPECT_TRUE(path_exists(dir.file("T.NNO")));
  EXPECT_EQ(std::string::npos, read_file(dir.file("T.NNO")).find("rotate=1"));

  r = run_mizuhane(dir.path(), {"-r", "-y", "T.NMO"});  // -r alone: no mark
  EXPECT_NE(std::string::npos, r.out.find(sjis("問題のサイズ:横 35   縦 20\n")));
  EXPECT_EQ(std::string::npos, r.out.find(sjis("注意")));
  EXPECT_EQ(std::string::npos, read_file(dir.file("T.NNO")).find("rotate=1"));

  // Trimming removes the 19 blank columns and leaves 1 by 35, still too tall. Rotated, it is a
  // single row of 35, which is why the row block holds just that one clue.
  r = run_mizuhane(dir.path(), {"-c", "-y", "T.NMO"});  // trimming is not enough
  EXPECT_NE(std::string::npos, r.out.find(sjis("大きすぎるので９０度回転しました。\n")));
  EXPECT_NE(std::string::npos, read_file(dir.file("T.NNO")).find("hint:tall\r\nrotate=1\r\n{\r\n35\r\n}"));
}

TEST(Pipeline, TrimsBlankMarginsToFitWithC) {
  TempDir dir;
  std::string text = "hint:trim\n{\n0\n";
  // With the blank rows at both ends this makes 34 rows. Cutting those two leaves 32, which fits
  // without rotation. The console still reports 34, the size as read.
  for (int i = 0; i < 32; ++i) text += "1\n";
  write_file(dir.file("S.NMO"), text + "0\n}\n{\n32\n}\n");
  RunResult r = run_mizuhane(dir.path(), {"-c", "S.NMO"});
  EXPECT_EQ(sjis("ファイル:S.NMO\n問題のサイズ:横 1   縦 34\n余分なスペースをカットしました。\n"
                 "ヒント：trim\nS.NMO -> S.NNO\n\n"),
            r.out);
  std::string nno = read_file(dir.file("S.NNO"));
  EXPECT_EQ(std::string::npos, nno.find("rotate=1"));
  EXPECT_EQ(std::string::npos, nno.find("{\r\n0\r\n"));
}

TEST(Pipeline, RotatesWhenTrimmingIsNotEnough) {
  TempDir dir;
  std::string text = "hint:wide\n{\n";
  // Every cell is filled, 35 rows of 20 and 20 columns of 35, both 700, so there is no margin to
  // cut and only rotation can help.
  for (int i = 0; i < 35; ++i) text += "20\n";
  text += "}\n{\n";
  for (int i = 0; i < 20; ++i) text += "35\n";
  write_file(dir.file("W.NMO"), text + "}\n");
  RunResult r = run_mizuhane(dir.path(), {"-c", "W.NMO"});
  EXPECT_NE(std::string::npos, r.out.find(sjis("大きすぎるので９０度回転しました。\n")));
  EXPECT_NE(std::string::npos, read_file(dir.file("W.NNO")).find("hint:wide\r\nrotate=1\r\n"));

  text = "{\n";
  // At 50 by 50, turning the puzzle changes nothing. With -c such a file is refused and not
  // written, whereas without -c a puzzle that is too large is written with a warning.
  for (int i = 0; i < 50; ++i) text += "50\n";
  text += "}\n{\n";
  for (int i = 0; i < 50; ++i) text += "50\n";
  write_file(dir.file("H.NMO"), text + "}\n");
  r = run_mizuhane(dir.path(), {"-c", "-n", "H.NMO"});
  EXPECT_EQ(sjis("ファイル:H.NMO\n問題のサイズ:横 50   縦 50\n"
                 "大きすぎて ZOKAN.EXE で使えません。\n\n"),
            r.out);
  EXPECT_FALSE(path_exists(dir.file("H.NNO")));
}

TEST(Pipeline, ReadOnlyTargetCannotBeWritten) {
  TempDir dir;
  write_file(dir.file("R.NMO"), CUP);
  write_file(dir.file("R.NNO"), "old");
  chmod(dir.file("R.NNO").c_str(), 0444);
  RunResult r = run_mizuhane(dir.path(), {"R.NMO"}, "y");
  // The failure shows up only after the question has been answered with y, and the old contents
  // must survive it.
  EXPECT_NE(std::string::npos, r.out.find(sjis("(Y/N)y\nファイルが書き込めません\n")));
  EXPECT_EQ("old", read_file(dir.file("R.NNO")));
}

TEST(CommandLine, OnlyTheSecondCharacterCountsAndTheLastFormatWins) {
  struct Case {
    std::vector<std::string> args;
    std::string output;
  };
  const Case cases[] = {
      {{"-t", "-l", "A.NMO"}, "A.LPA"},
      {{"A.NMO", "/T"}, "A.TXT"},
      {{"-hy", "-l", "-h", "A.NMO"}, "A.HTM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    TempDir dir;
    write_file(dir.file("A.NMO"), CUP);
    RunResult r = run_mizuhane(dir.path(), c.args);
    EXPECT_EQ(converted("A.NMO", c.output) + "\n", r.out);
    EXPECT_TRUE(path_exists(dir.file(c.output)));
    // Just the input and one output: a format overridden by a later switch must not be written as
    // well.
    EXPECT_EQ(2u, dir.list().size());
  }
  // "-ty" asks for FQUIZ text only: the "y" is not -y, so the question comes.
  TempDir dir;
  write_file(dir.file("A.NMO"), CUP);
  write_file(dir.file("A.TXT"), "old");
  RunResult r = run_mizuhane(dir.path(), {"-ty", "A.NMO"});
  EXPECT_EQ(converted("A.NMO", "A.TXT") +
                sjis("同名のファイルがあります。上書きしていいですか？(Y/N)\n\n"),
            r.out);
  EXPECT_EQ("old", read_file(dir.file("A.TXT")));
}

TEST(CommandLine, PatternThatFillsTheListEndsTheArguments) {
  TempDir dir;
  for (int i = 0; i < 150; ++i) {
    char name[16];
    // The zero padding makes name order equal number order, so the 100 names kept are P000 to
    // P099. Unpadded, P10 would sort before P2.
    std::snprintf(name, sizeof name, "P%03d.NMO", i);
    write_file(dir.file(name), CUP);
  }
  RunResult r = run_mizuhane(dir.path(), {"-y", "*.NMO", "-t"});
  EXPECT_EQ(1, r.status);  // fifty names were left out
  const std::string too_many = sjis("扱うファイルが多すぎます。\n");
  EXPECT_EQ(0u, r.out.find(too_many + converted("P000.NMO", "P000.TXT") + "\n"));
  EXPECT_EQ(std::string::npos, r.out.find(too_many, 1));
  EXPECT_TRUE(path_exists(dir.file("P099.TXT")));
  EXPECT_FALSE(path_exists(dir.file("P100.TXT")));
  EXPECT_FALSE(path_exists(dir.file("P000.NNO")));

  // A "-?" anywhere still shows the usage and converts nothing.
  r = run_mizuhane(dir.path(), {"*.NMO", "-?"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(usage(), r.out);
}

TEST(Pipeline, AnswerWrittenWhenTheOverwriteIsDeclined) {
  TempDir dir;
  write_file(dir.file("S.MLO"), read_file(fixture("mlo/minimal.mlo")));
  write_file(dir.file("S.NNO"), "old");
  // -n keeps the hint question away, so the single "n" on standard input reaches the overwrite
  // question. Declining it protects S.NNO only; the answer file asked for with -a is still written
  // afterwards.
  RunResult r = run_mizuhane(dir.path(), {"-a", "-n", "S.MLO"}, "n");
  EXPECT_EQ(sjis("ファイル:S.MLO\n問題のサイズ:横 4   縦 3\nS.MLO -> S.NNO\n"
                 "同名のファイルがあります。上書きしていいですか？(Y/N)n\n"
                 "解答ファイル:S.ANS\n\n"),
            r.out);
  EXPECT_EQ("old", read_file(dir.file("S.NNO")));
  EXPECT_EQ(worked_picture_answer("S", ""), read_file(dir.file("S.ANS")));
}
