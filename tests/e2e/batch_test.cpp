// Batches through the built program: an output folder, a walked tree, the
// summary, quiet and verbose runs, the report, and the progress line.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "driver/archive_support.h"
#include "e2e/conversion_support.h"
#include "test_support.h"

namespace {

using Names = std::vector<std::string>;

const std::string FISH = read_file(sample("fish.non"));
const std::string SMILE = read_file(sample("smile.nno"));

// A small tree: two puzzles at the top, one two folders down, a file no
// reader takes, and a hidden one.
void make_tree(const TempDir& dir) {
  mkdir(dir.file("tree").c_str(), 0755);
  mkdir(dir.file("tree/sub").c_str(), 0755);
  mkdir(dir.file("tree/sub/deep").c_str(), 0755);
  write_file(dir.file("tree/b.non"), FISH);
  write_file(dir.file("tree/a.nno"), SMILE);
  write_file(dir.file("tree/sub/deep/c.non"), FISH);
  write_file(dir.file("tree/sub/notes.doc"), "not a puzzle");
  write_file(dir.file("tree/.hidden.non"), FISH);
}

}  // namespace

TEST(Batch, RecursiveWalkInNameOrderIntoAnOutputFolder) {
  TempDir dir;
  make_tree(dir);
  RunResult r = run_mizuhane(dir.path(), {"-y", "-n", "-R", "-o", "out", "tree"});
  EXPECT_EQ(0, r.status) << r.out;
  const std::size_t a = r.out.find(sjis("ファイル:TREE/A.NNO\n"));
  const std::size_t b = r.out.find(sjis("ファイル:TREE/B.NON\n"));
  const std::size_t c = r.out.find(sjis("ファイル:TREE/SUB/DEEP/C.NON\n"));
  ASSERT_NE(std::string::npos, a) << r.out;
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_NE(std::string::npos, r.out.find("TREE/SUB/DEEP/C.NON -> out/sub/deep/C.NNO\n"));
  EXPECT_NE(std::string::npos, r.out.find(sjis(batch_summary(3, 0, 0))));
  // The folders below the named one are kept, the inputs untouched.
  EXPECT_EQ((Names{"A.NNO", "B.NNO", "sub"}), entries_of(dir.file("out")));
  EXPECT_EQ(SMILE, read_file(dir.file("out/A.NNO")));
  EXPECT_TRUE(path_exists(dir.file("out/sub/deep/C.NNO")));
  EXPECT_EQ((Names{"a.nno", "b.non", "sub"}), entries_of(dir.file("tree")));
  EXPECT_FALSE(path_exists(dir.file("out/.HIDDEN.NNO")));
}

TEST(Batch, AFolderWithoutRecursionOrWithNothingToConvertIsSaid) {
  TempDir dir;
  mkdir(dir.file("empty").c_str(), 0755);
  write_file(dir.file("empty/readme.doc"), "x");
  RunResult r = run_mizuhane(dir.path(), {"-y", "empty"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(sjis("ファイル:EMPTY.\nempty はフォルダです。-R を付けると中のファイルを変換します。\n\n"),
            r.out);
  r = run_mizuhane(dir.path(), {"-y", "-R", "empty"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(sjis("ファイル:EMPTY.\nempty には変換できるファイルがありません。\n\n"), r.out);
}

TEST(Batch, OutputFolderIsMadeAndClashesStillCount) {
  TempDir dir;
  write_file(dir.file("x.non"), FISH);
  write_file(dir.file("x.g"), read_file(sample("fish.g")));
  RunResult r = run_mizuhane(dir.path(), {"-y", "-n", "--output-dir=made/here", "x.non", "x.g"});
  EXPECT_EQ(1, r.status);
  EXPECT_TRUE(path_exists(dir.file("made/here/X.NNO")));
  EXPECT_NE(std::string::npos,
            r.out.find(sjis("made/here/X.NNO は x.non から書き込んだファイルと同じなので、"
                            "書き込みません。\n")))
      << r.out;
  EXPECT_FALSE(path_exists(dir.file("X.NNO")));
}

TEST(Batch, QuietShowsOnlyFailuresAndTheSummary) {
  TempDir dir;
  write_file(dir.file("a.non"), FISH);
  write_file(dir.file("b.non"), "width 3\nheight\n");
  RunResult r = run_mizuhane(dir.path(), {"-y", "-n", "-q", "a.non", "b.non"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(sjis("ファイル:B.NON\nファイルの内容が違うようです\n\n" +
                 batch_summary(1, 1, 0, {{"B.NON", "ファイルの内容が違うようです\n"}})),
            r.out);
}

TEST(Batch, VerboseAddsWhereTheReaderStopped) {
  TempDir dir;
  write_file(dir.file("b.non"), "width 3\nheight\n");
  RunResult quiet = run_mizuhane(dir.path(), {"-y", "-n", "b.non"});
  RunResult verbose = run_mizuhane(dir.path(), {"-y", "-n", "-v", "b.non"});
  EXPECT_EQ(1, verbose.status);
  // The same messages, and one indented line more under the fault.
  EXPECT_GT(verbose.out.size(), quiet.out.size());
  EXPECT_NE(std::string::npos, verbose.out.find(sjis("ファイルの内容が違うようです\n  ")))
      << verbose.out;
}

TEST(Batch, ReportReadsBackAsCsvAndJson) {
  TempDir dir;
  write_file(dir.file("a.non"), FISH);
  write_file(dir.file("b.non"), "width 3\nheight\n");
  RunResult r = run_mizuhane(dir.path(), {"-y", "-n", "--report=run.csv", "a.non", "b.non"});
  EXPECT_EQ(1, r.status);
  const std::string csv = read_file(dir.file("run.csv"));
  EXPECT_EQ("input,member,puzzle,layout,width,height,verdict,outputs,error,reason\r\n"
            "a.non,,,non,8,5,,A.NNO,,\r\n",
            csv.substr(0, csv.find("b.non")));
  EXPECT_NE(std::string::npos, csv.find("b.non,,,non,,,,,content,")) << csv;

  r = run_mizuhane(dir.path(), {"-y", "-n", "--check", "--report=run.json", "a.non"});
  const std::string json = read_file(dir.file("run.json"));
  EXPECT_NE(std::string::npos, json.find("\"input\": \"a.non\", \"layout\": \"non\", "
                                         "\"width\": 8, \"height\": 5, \"verdict\": "))
      << json;
  EXPECT_EQ('[', json.front());
  EXPECT_EQ("]\n", json.substr(json.size() - 2));

  r = run_mizuhane(dir.path(), {"--report=run.txt", "a.non"});
  EXPECT_EQ(2, r.status);
  // Listed, not looked up: Windows drops a trailing dot from a name it opens.
  const std::vector<std::string> names = dir.list();
  EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), "A.NNO."));
}

// The question of the first file holds the batch past a second, so the
// line comes after it; a pipe never gets it.
TEST(Batch, ProgressLineOnATerminalOnly) {
  SKIP_ON_WINDOWS("pseudo-terminal to run the program on (its console window is tested in platform/win32)");
  TempDir dir;
  write_file(dir.file("a.non"), FISH);
  write_file(dir.file("b.non"), FISH);
  write_file(dir.file("A.NNO"), "old");
  const std::vector<std::string> args = {"-n", "a.non", "b.non"};
  {
    RunningMizuhane run(dir.path(), args, {.terminal_columns = 80});
    ASSERT_TRUE(run.read_until("(Y/N)"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    run.feed("y");
    const RunResult r = run.finish();
    EXPECT_EQ(0, r.status);
    // The terminal's locale decides the encoding: look for both.
    std::size_t line = r.out.find("1 / 2 個  1 秒");
    if (line == std::string::npos) line = r.out.find(sjis("1 / 2 個  1 秒"));
    ASSERT_NE(std::string::npos, line) << r.out;
    EXPECT_NE(std::string::npos, r.out.find('\r', line));  // wiped before the next
  }
  write_file(dir.file("A.NNO"), "old");
  RunResult pipe = run_mizuhane(dir.path(), args, "y");
  EXPECT_EQ(std::string::npos, pipe.out.find('\r'));
  EXPECT_EQ(std::string::npos, pipe.out.find(sjis("1 / 2 個")));
}

// "-" reads one puzzle from standard input and writes it to standard
// output; the console goes to standard error.
TEST(Batch, StandardInputToStandardOutput) {
  TempDir dir;
  RunResult r = run_mizuhane(dir.path(), {"--from=non", "--to=non", "-"}, FISH);
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_TRUE(dir.list().empty());  // nothing written but to standard output
  write_file(dir.file("fish.non"), FISH);  // the same conversion in place
  ASSERT_EQ(0, run_mizuhane(dir.path(), {"-y", "-n", "--to=non", "fish.non"}).status);
  EXPECT_EQ(read_file(dir.file("fish.non")), r.out);
  EXPECT_EQ(sjis("ファイル:-\n問題のサイズ:横 8   縦 5\n\n"), r.err);
  r = run_mizuhane(dir.path(), {"--to=non", "-"}, FISH);
  EXPECT_EQ(2, r.status);
  EXPECT_NE(std::string::npos, r.err.find(sjis("--from=形式 が要ります")));
}

// A name holding ESC ] 0 ; ... BEL would retitle the terminal it is shown
// on: there its control bytes show as "?", while a pipe gets the bytes.
TEST(Batch, ControlBytesOfANameShowAsQuestionMarksOnATerminal) {
  SKIP_ON_WINDOWS("pseudo-terminal to run the program on (its console window is tested in platform/win32)");
  TempDir dir;
  const std::string name = "a\x1B]0;owned\x07.non";
  write_file(dir.file(name), FISH);
  RunResult tty = run_mizuhane(dir.path(), {"-y", "-n", name}, {.terminal_columns = 80});
  EXPECT_EQ(0, tty.status);
  EXPECT_EQ(std::string::npos, tty.out.find('\x1B'));
  EXPECT_NE(std::string::npos, tty.out.find("A?]0;OWNED?.NON")) << tty.out;
  RunResult pipe = run_mizuhane(dir.path(), {"-y", "-n", name});
  EXPECT_NE(std::string::npos, pipe.out.find("A\x1B]0;OWNED\x07.NON"));
}

// An archive file is read a block at a time: members after several blocks
// of others, passed over or read, come out whole.
TEST(Batch, ArchiveLargerThanAReadBlockConvertsEveryMember) {
  TempDir dir;
  const std::string big(300000, 'x');
  write_file(dir.file("big.lzh"),
             lzh({{.level = 0, .name = "notes.doc", .data = big},
                  {.level = 0, .name = "fish.non", .data = FISH},
                  {.level = 0, .name = "padding.doc", .data = big},
                  {.level = 0, .name = "smile.nno", .data = SMILE}}));
  const RunResult r = run_mizuhane(dir.path(), {"-y", "-n", "big.lzh"});
  EXPECT_EQ(0, r.status) << r.out;
  EXPECT_FALSE(read_file(dir.file("big/FISH.NNO")).empty()) << r.out;
  EXPECT_EQ(SMILE, read_file(dir.file("big/SMILE.NNO")));
}

// A 7z archive's directory is at its end: reading it goes there and back,
// in a file held whole and in one read a block at a time.
TEST(Batch, SevenZipArchivesConvertSmallOrLarge) {
  TempDir dir;
  std::mt19937 random(7);  // noise that packs to no less than itself
  std::string noise(400000, '\0');
  for (char& c : noise) c = static_cast<char>(random() >> 24);
  write_file(dir.file("small.7z"), seven_zip({{"fish.non", FISH}}));
  write_file(dir.file("large.7z"),
             seven_zip({{"noise.doc", noise}, {"fish.non", FISH}, {"smile.nno", SMILE}}));
  ASSERT_GT(read_file(dir.file("large.7z")).size(), noise.size());
  const RunResult r = run_mizuhane(dir.path(), {"-y", "-n", "small.7z", "large.7z"});
  EXPECT_EQ(0, r.status) << r.out;
  EXPECT_FALSE(read_file(dir.file("small/FISH.NNO")).empty()) << r.out;
  EXPECT_FALSE(read_file(dir.file("large/FISH.NNO")).empty()) << r.out;
  EXPECT_EQ(SMILE, read_file(dir.file("large/SMILE.NNO")));
}

// An archive's members are converted into a folder named after it, keeping
// their folders; a member that would leave that folder and a bomb are
// refused, the archive itself untouched.
TEST(Batch, ArchivesConvertIntoAFolderOfTheirOwn) {
  TempDir dir;
  const std::string zipped =
      zip({stored("fish.non", FISH), stored("sub/smile.nno", SMILE),
           stored("../evil.non", FISH), stored("notes.doc", "x"),
           compressed("bomb.non", std::string(40u << 20, '0'))});
  write_file(dir.file("old.zip"), zipped);
  write_file(dir.file("old.lzh"),
             lzh({{.level = 0, .name = "fish.non", .data = FISH},
                  {.level = 1, .name = "a.nno", .data = SMILE, .folder = std::string("deep\xFF", 5)}}));
  RunResult r = run_mizuhane(dir.path(), {"-y", "-n", "old.zip", "old.lzh"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(zipped, read_file(dir.file("old.zip")));
  EXPECT_EQ(read_file(dir.file("old/FISH.NNO")).empty(), false) << r.out;
  EXPECT_EQ(SMILE, read_file(dir.file("old/sub/SMILE.NNO")));
  EXPECT_FALSE(path_exists(dir.file("EVIL.NNO")));
  EXPECT_FALSE(path_exists(dir.file("old/BOMB.NNO")));
  EXPECT_NE(std::string::npos,
            r.out.find(sjis("ファイル:OLD.ZIP/../EVIL.NON\nフォルダの外を指す名前なので取り出しません。\n")))
      << r.out;
  EXPECT_NE(std::string::npos, r.out.find(sjis("ファイル:OLD.ZIP/BOMB.NON\n")));
  EXPECT_EQ(SMILE, read_file(dir.file("old/deep/A.NNO")));
  // Under -o the archive's folder goes there.
  r = run_mizuhane(dir.path(), {"-y", "-n", "-o", "out", "old.lzh"});
  EXPECT_EQ(0, r.status) << r.out;
  EXPECT_TRUE(path_exists(dir.file("out/old/FISH.NNO")));
}
