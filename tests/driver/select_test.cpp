// Reader choice by extension and by a .TXT file's first line, the shared
// error messages, and the writer's output name and overwrite question.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "driver/driver.h"
#include "driver/report.h"
#include "text/text.h"
#include "formats/reader_support.h"
#include "model/model_helpers.h"
#include "test_support.h"

namespace {

// Both fixtures are read once at program start, before a test changes the working directory
// through ScopedChdir.
const std::string CUP_NNO = read_file(fixture("nno/cup.nno"));
const std::string CUP_TXT = read_file(fixture("fquiz/cup.txt"));

// A section text file that the section reader accepts as it stands.
constexpr std::string_view SECTIONS =
    "[YokoSection]\r\n 1 1\r\n 2\r\n 2\r\n[TateSection]\r\n 2\r\n 2\r\n 1 1\r\n";

const std::string UNSUPPORTED = sjis("サポートしていないファイルです。\n");

}  // namespace

// The extension is what follows the last dot of the file-name part.
TEST(SelectReader, WholeExtensionOfTheFilePartPicksTheReader) {
  TempDir dir;
  ScopedChdir here(dir.path());
  write_file("x.txt", CUP_TXT);
  // Asked for below as MY.CUP.TXT, so on a case-sensitive host that case passes only if the lookup
  // ignores case.
  write_file("my.cup.txt", CUP_TXT);
  write_file("X.NMO", CUP_NNO);
  mkdir("OLD.DIR", 0755);
  write_file("OLD.DIR/X.NNO", CUP_NNO);
  // X.NNO.BAK counts as BAK, and the dot in OLD.DIR is not taken for an extension. The refused
  // names have no file behind them, yet the expected text is the unsupported message and not the
  // open error: the extension is judged first.
  for (const char* name : {"X.TX", "X.", "X.PUZZLE", "X.NNO.BAK", "X.NMO", "x.txt",
                           "OLD.DIR/X.NNO", "MY.CUP.TXT"}) {
    SCOPED_TRACE(name);
    ConsoleCapture cap;
    // A refused name must leave 0 rows and not this 80, so the puzzle is cleared even when no
    // reader runs; the cup fixture has 3.
    puzzle.rows = 80;  // left from an earlier file
    std::string_view n(name);
    bool known = n == "X.NMO" || n == "x.txt" || n == "OLD.DIR/X.NNO" ||
                 n == "MY.CUP.TXT";
    EXPECT_EQ(known ? 0 : 1, select_reader(name, puzzle));
    EXPECT_EQ(known ? "" : UNSUPPORTED, cap.out());
    EXPECT_EQ(known ? 3 : 0, puzzle.rows);
  }
}

TEST(ReadPuzzles, FirstNonEmptyLineOfATxtFileChoosesTheLayout) {
  // A line that does not begin with an exact "[TateSection]" or
  // "[YokoSection]" goes to the FQUIZ reader, which refuses these files; the
  // section reader would have read every one of them.
  struct Case {
    std::string bytes;
    bool sections;
  };
  // Blank lines before the header are skipped, and either section may come first. substr(13) drops
  // the 13 characters of "[YokoSection]", so that case starts with the line "[YokoSection] 15":
  // text after the closing bracket does not change the choice. Another letter case, a leading
  // space or a shortened name does.
  const Case cases[] = {
      {std::string(SECTIONS), true},
      {"\r\n\n\r\n" + std::string(SECTIONS), true},
      {"[TateSection]\r\n 2\r\n 2\r\n 1 1\r\n[YokoSection]\r\n 1 1\r\n 2\r\n 2\r\n", true},
      {"[YokoSection] 15" + std::string(SECTIONS).substr(13), true},
      {"[tatesection]\r\n" + std::string(SECTIONS), false},
      {" [TateSection]\r\n" + std::string(SECTIONS), false},
      {"[Tate]\r\n" + std::string(SECTIONS), false},
      {"", false},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    // Every case reuses the name P.TXT, so only the content can make the results differ.
    write_file(dir.file("P.TXT"), c.bytes);
    ConsoleCapture cap;
    Puzzles set;
    EXPECT_EQ(c.sections ? 0 : 1, read_puzzles(dir.file("P.TXT").c_str(), set));
    EXPECT_EQ(c.sections ? "" : CONTENT_WRONG, cap.out());
  }

  // The FQUIZ layout must also be recognised after a leading empty line.
  write_file(dir.file("P.TXT"), "\r\n" + CUP_TXT);
  ConsoleCapture cap;
  Puzzles set;
  ASSERT_EQ(0, read_puzzles(dir.file("P.TXT").c_str(), set));
  ASSERT_EQ(1u, set.size());
  EXPECT_EQ("Cup", std::string(set[0].hint));
  // The same capture has been open since the successful read, so the comparison below also shows
  // that read printed nothing.
  EXPECT_EQ(1, read_puzzles(dir.file("NONE.TXT").c_str(), set));
  EXPECT_EQ(OPEN_FAILED, cap.out());
}

// One capture collects all three calls, so the comparison fixes the order and the single line
// break after each message.
TEST(ReportError, PrintsTheMessageOfItsCodeAsOneLine) {
  ConsoleCapture cap;
  EXPECT_EQ(1, report_error(ERR_OPEN));
  EXPECT_EQ(1, report_error(ERR_CONTENT));
  EXPECT_EQ(1, report_error(ERR_WRITE));
  EXPECT_EQ(sjis("ファイルが開けません\nファイルの内容が違うようです\n"
                 "ファイルが書き込めません\n"),
            cap.out());
}

TEST(OutputName, ExtensionReplacedInTheFileNamePart) {
  struct Case {
    std::string name, want;
    std::string_view format;
  };
  // The names go through working_name first, which is why lower-case input gives upper-case
  // results. In "old.dir/x" the only dot belongs to the folder, so .TXT is added after X and
  // nothing is cut off.
  const Case cases[] = {
      {"a.b.nno", "A.B.NNO", "nno"},  // the last dot's extension is replaced
      {"my.fish.non", "MY.FISH.TXT", "txt"},
      {"old.dir/x", "OLD.DIR/X.TXT", "txt"},
      {"x", "X.LPA", "lpa"},
      {"x.nno", "X.HTM", "htm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, output_name(working_name(c.name),
                                  format_named(c.format)->out_extension));
  }
}

TEST(WriteAs, ReportsAnOutputThatCannotBeCreated) {
  TempDir dir;
  reset_puzzle(puzzle);
  // A single filled cell is enough, since each write has to fail on its path and not on the
  // puzzle.
  set_picture({"#"});
  derive_clues(puzzle);
  puzzle.has_solution = 1;  // for the picture formats
  for (const Format& f : all_formats()) {
    if (!f.writes()) continue;
    SCOPED_TRACE(f.name);
    ConsoleCapture cap;
    // The folder MISSING is never made, so no format can create its file there.
    const std::string name =
        dir.file("MISSING/X") + std::string(f.out_extension);
    EXPECT_EQ(1, write_as(name, f, WriterRole::PUZZLE, puzzle));
    EXPECT_EQ(WRITE_FAILED, cap.out());
  }
  // A failed write must leave nothing behind, neither the folder nor a partial file.
  EXPECT_EQ(std::vector<std::string>{}, dir.list());
}

TEST(SelectWriter, OverwriteQuestion) {
  TempDir dir;
  ScopedChdir here(dir.path());
  reset_puzzle(puzzle);

  const std::string question = sjis("同名のファイルがあります。上書きしていいですか？(Y/N)");
  write_file("A.NNO", "old");
  // N, Escape and the end of input all decline. The key is echoed after the question and a line
  // break follows, even when there was no key to echo.
  for (std::string_view key : {"n", "\x1B", ""}) {
    ConsoleCapture cap(key);
    std::string name = "A.NNO";
    EXPECT_EQ(WRITE_DECLINED, select_writer(name, default_format(), WriterRole::PUZZLE, puzzle, false));
    EXPECT_EQ(question + std::string(key) + "\n", cap.out());
    EXPECT_EQ("old", read_file("A.NNO"));
  }
  {
    ConsoleCapture cap("Y");
    std::string name = "A.NNO";
    EXPECT_EQ(0, select_writer(name, default_format(), WriterRole::PUZZLE, puzzle, false));
    EXPECT_EQ(question + "Y\n", cap.out());
    EXPECT_NE("old", read_file("A.NNO"));
  }
  // The accepted overwrite above replaced the content, so the old text is put back before the last
  // case.
  write_file("A.NNO", "old");
  // The waiting "n" would decline if the question were asked. With the last argument true it is
  // not: nothing is printed and the file is replaced.
  ConsoleCapture cap("n");
  std::string name = "A.NNO";
  EXPECT_EQ(0, select_writer(name, default_format(), WriterRole::PUZZLE, puzzle, true));
  EXPECT_EQ("", cap.out());
  EXPECT_NE("old", read_file("A.NNO"));
}
