// The answer file writer: the exact bytes of the header and the picture, and
// as the driver writes it, its name beside the puzzle file and its console
// line.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "driver/driver.h"
#include "driver/report.h"
#include "text/text.h"
#include "model/model_helpers.h"
#include "formats/reader_support.h"
#include "test_support.h"

namespace {

// 2 x 3 picture: filled, blank, filled / blank, filled, blank. The blank
// cell holding 1 shows that only CELL_FILLED counts as filled.
void set_cat() {
  // The picture is a global shared by the tests, so it is cleared first; a cell or clue left by an
  // earlier test would otherwise show up here.
  reset_puzzle(puzzle);
  puzzle.rows = 2;
  puzzle.cols = 3;
  puzzle.grid[0][0] = CELL_FILLED;
  puzzle.grid[0][2] = CELL_FILLED;
  puzzle.grid[1][0] = 1;
  puzzle.grid[1][1] = CELL_FILLED;
  puzzle.grid[0][3] = CELL_FILLED;  // beyond cols: not drawn
  puzzle.has_solution = 1;
  set_hint("Cat");
}

// The working directory is moved into the scratch directory because the name passed is a bare one.
// An answer already there is replaced without a question: the console holds just the line naming
// the file.
TEST(WriteAnswer, DrawsThePictureAndReplacesAnOldFile) {
  TempDir dir;
  ScopedChdir cd(dir.path());
  write_file(dir.file("A.ANS"), "old answer\r\n");
  ConsoleCapture cap;
  set_cat();
  EXPECT_EQ(0, write_answer_as("A.ANS", "A.NNO", puzzle));
  EXPECT_EQ(sjis("解答ファイル:A.ANS\n"), cap.out());
  // Each line ends in CR LF, and one empty line parts the header from the picture. Row 0 is
  // filled, blank, filled, so it reads ■□■.
  EXPECT_EQ(sjis(";問題ファイル:A.NNO\r\n;ヒント:Cat\r\n\r\n■□■\r\n□■□\r\n"),
            read_file(dir.file("A.ANS")));
  // Listing the whole directory also proves that no second file is left beside the answer.
  EXPECT_EQ((std::vector<std::string>{"A.ANS"}), dir.list());
}

// An empty hint drops its whole line but keeps the empty line after the header; with 0 rows the
// output stops at that empty line.
TEST(WriteAnswer, LeavesOutWhatTheModelLacks) {
  struct Case {
    const char* hint;
    int rows;
    std::string_view want;
  };
  const Case cases[] = {
      {"", 2, ";問題ファイル:A.NNO\r\n\r\n■□■\r\n□■□\r\n"},
      {"Cat", 0, ";問題ファイル:A.NNO\r\n;ヒント:Cat\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    set_cat();
    set_hint(c.hint);
    // This has to follow set_cat, which sets the row count back to 2.
    puzzle.rows = static_cast<std::int16_t>(c.rows);
    Sink out;
    EXPECT_TRUE(static_cast<bool>(write_answer(to_puzzle(puzzle), "A.NNO", out)));
    EXPECT_EQ(sjis(c.want), out.bytes());
  }
}

// The directory has a dot of its own, which must survive when the extension is replaced. With a
// backslash path the console shows the name as given, while the file lands inside the directory of
// that name.
TEST(WriteAnswer, TakesTheExtensionFromTheFileNamePart) {
  struct Case {
    const char* name;
    const char* shown;  // the answer file's name on the console
    const char* path;   // where it lands
  };
  const Case cases[] = {
      {"A.HTM", "A.ANS", "A.ANS"},
      {"NOEXT", "NOEXT.ANS", "NOEXT.ANS"},
      {"OLD.DIR/X.LPA", "OLD.DIR/X.ANS", "OLD.DIR/X.ANS"},
      {"OLD.DIR\\X.TXT", "OLD.DIR\\X.ANS", "OLD.DIR/X.ANS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedChdir cd(dir.path());
    // The writer does not make directories, as the MISSING case below shows, so this one must
    // exist beforehand.
    ASSERT_EQ(0, mkdir(dir.file("OLD.DIR").c_str(), 0700));
    ConsoleCapture cap;
    set_cat();
    EXPECT_EQ(0, write_answer_as(output_name(c.name, ".ANS"), c.name, puzzle));
    EXPECT_EQ(sjis("解答ファイル:") + c.shown + "\n", cap.out());
    EXPECT_TRUE(path_exists(dir.file(c.path)));
  }
}

// The directory in the path does not exist, so creation fails. The result is 1, the console holds
// the failure text alone, without the line naming the answer file, and nothing is left on disk.
TEST(WriteAnswer, ReportsAFileThatCannotBeCreated) {
  TempDir dir;
  ScopedChdir cd(dir.path());
  ConsoleCapture cap;
  set_cat();
  EXPECT_EQ(1, write_answer_as("MISSING/A.ANS", "MISSING/A.NNO", puzzle));
  EXPECT_EQ(WRITE_FAILED, cap.out());
  EXPECT_EQ(std::vector<std::string>{}, dir.list());
}

}  // namespace

namespace {

// 4 x 3 picture 1100 / 0111 / 1001.
const std::string_view MINIMAL_ANSWER =
    ";問題ファイル:MINIMAL.NNO\r\n\r\n■■□□\r\n□■■■\r\n■□□■\r\n";

// Works on a copy of the fixture, so that the answer lands in the scratch directory. The console
// text is searched, not compared whole, so other lines the run prints do not matter.
TEST(WriteAnswerFromCommandLine, WritesTheSolutionOfAPictureFile) {
  TempDir dir;
  write_file(dir.file("MINIMAL.MLO"), read_file(fixture("mlo/minimal.mlo")));
  const RunResult run = run_mizuhane(dir.path(), {"-a", "-n", "MINIMAL.MLO"});
  EXPECT_EQ(0, run.status);
  EXPECT_NE(std::string::npos, run.out.find(sjis("解答ファイル:MINIMAL.ANS\n")))
      << run.out;
  EXPECT_EQ(sjis(MINIMAL_ANSWER), read_file(dir.file("MINIMAL.ANS")));
}

// The N on standard input declines replacing the puzzle file, which keeps its old bytes. The
// answer is written all the same, over an old one.
TEST(WriteAnswerFromCommandLine, WritesTheAnswerWhenTheOverwriteIsDeclined) {
  TempDir dir;
  write_file(dir.file("MINIMAL.MLO"), read_file(fixture("mlo/minimal.mlo")));
  write_file(dir.file("MINIMAL.NNO"), "kept\r\n");
  write_file(dir.file("MINIMAL.ANS"), "old\r\n");
  const RunResult run =
      run_mizuhane(dir.path(), {"-a", "-n", "MINIMAL.MLO"}, "N");
  EXPECT_EQ("kept\r\n", read_file(dir.file("MINIMAL.NNO")));
  EXPECT_EQ(sjis(MINIMAL_ANSWER), read_file(dir.file("MINIMAL.ANS")));
}

}  // namespace
