// The built program on pictures: .PBM and .PNG read as puzzles with their
// solution, --to=pbm, png and svg written (byte for byte where the format
// allows), the refusals, and --show on a pipe and on a UTF-8 terminal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/conversion_support.h"
#include "test_support.h"

namespace {

// Clue-only form of the 5 x 5 picture that the tests share, rows first and then columns. The
// picture row 01010 becomes "1 1" and the blank last row "0". The hint is empty because the inputs
// compared with it carry no title.
const std::string LANDER_NNO =
    ";ZOKAN.EXE Ver.1.00\r\nhint:\r\n{\r\n1\r\n3\r\n5\r\n1 1\r\n0\r\n}\r\n"
    "{\r\n1\r\n3\r\n3\r\n3\r\n1\r\n}\r\n";
// Same cells without a title comment, so it is compared only with what comes from the untitled
// grey PNG. The titled output is compared with the fixture instead.
const std::string LANDER_PBM =
    "P1\n5 5\n0 0 1 0 0\n0 1 1 1 0\n1 1 1 1 1\n0 1 0 1 0\n0 0 0 0 0\n";
// Two characters stand for one cell, so five cells make ten columns.
const std::string LANDER_ASCII =
    "....##....\n..######..\n##########\n..##..##..\n..........\n";

// The lines of a converted file with -n and no hint: no hint line.
std::string converted(const std::string& in, const std::string& out) {
  // The blank line that ends a file's report is left to the caller, because an answer-file line or
  // the shown picture can come before it.
  return sjis(conversion_lines(in, 5, 5, "", out));
}

// The three inputs differ in encoding but hold the same cells, so one expected .NNO serves them
// all.
TEST(Pictures, ReadsBothPbmFormsAndPngAsThePuzzleWithItsAnswer) {
  const char* const inputs[][2] = {{"pbm/lander_plain.pbm", "PLAIN.PBM"},
                                   {"pbm/lander_raw.pbm", "RAW.PBM"},
                                   {"png/lander_rgba.png", "ALPHA.PNG"}};
  for (const auto& [from, name] : inputs) {
    SCOPED_TRACE(name);
    TempDir dir;
    write_file(dir.file(name), read_file(fixture(from)));
    const RunResult r = run_mizuhane(dir.path(), {"-n", "-a", name});
    const std::string stem =
        std::string(name).substr(0, std::string(name).find('.'));
    EXPECT_EQ(converted(name, stem + ".NNO") +
                  sjis("解答ファイル:" + stem + ".ANS\n") + "\n",
              r.out);
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(LANDER_NNO, read_file(dir.file(stem + ".NNO")));
    // An .NNO keeps only clues, so the cells themselves are checked in the answer file: the second
    // row, 01110, has to appear as □■■■□.
    EXPECT_NE(std::string::npos,
              read_file(dir.file(stem + ".ANS")).find(sjis("□■■■□")));
  }
}

// The example as .non carries its title into the comment: the picture of
// the example, to the byte. Our own PNG comes back as the same cells.
TEST(Pictures, WritesPbmAndPngThatReadBackByteForByte) {
  TempDir dir;
  write_file(dir.file("LANDER.NON"), read_file(fixture("non/lander.non")));
  RunResult r = run_mizuhane(dir.path(), {"-n", "--to=pbm", "LANDER.NON"});
  EXPECT_EQ(0, r.status) << r.out;
  EXPECT_EQ(read_file(fixture("pbm/lander_plain.pbm")),
            read_file(dir.file("LANDER.PBM")));
  // Through our PNG, whose title chunk carries the name, to the same bytes.
  r = run_mizuhane(dir.path(), {"-n", "--to=png", "LANDER.NON"});
  EXPECT_EQ(0, r.status) << r.out;
  // LANDER.PBM is still there from the first conversion, so -y is needed to replace it without a
  // question.
  r = run_mizuhane(dir.path(), {"-n", "-y", "--to=pbm", "LANDER.PNG"});
  // The hint line shows that the title survived inside the PNG, which is the only input of this
  // run.
  EXPECT_EQ(sjis(conversion_lines("LANDER.PNG", 5, 5, "ヒント：Lander\n",
                                  "LANDER.PBM")) +
                "\n",
            r.out);
  EXPECT_EQ(read_file(fixture("pbm/lander_plain.pbm")),
            read_file(dir.file("LANDER.PBM")));

  // This PNG has no title: the report has no hint line, and the PBM written from it has no
  // comment.
  write_file(dir.file("GREY.PNG"), read_file(fixture("png/lander_grey.png")));
  r = run_mizuhane(dir.path(), {"-n", "--to=pbm", "GREY.PNG"});
  EXPECT_EQ(converted("GREY.PNG", "GREY.PBM") + "\n", r.out);
  EXPECT_EQ(LANDER_PBM, read_file(dir.file("GREY.PBM")));

  r = run_mizuhane(dir.path(), {"-n", "-y", "--to=png", "GREY.PBM"});
  EXPECT_EQ(converted("GREY.PBM", "GREY.PNG") + "\n", r.out);
  const std::string png = read_file(dir.file("GREY.PNG"));
  EXPECT_EQ(0u, png.find("\x89PNG\r\n\x1A\n"));
  // The fixture's bytes cannot come back, since the writer draws a cell as a block of pixels. Only
  // the cells are expected to survive, which the next run checks.
  EXPECT_NE(read_file(fixture("png/lander_grey.png")),
            png);  // 8 pixels a cell now
  // The reader has to find the five cells again in the enlarged picture. Taking one pixel as one
  // cell would give a larger puzzle and a different PBM.
  r = run_mizuhane(dir.path(), {"-n", "-y", "--to=pbm", "GREY.PNG"});
  EXPECT_EQ(LANDER_PBM, read_file(dir.file("GREY.PBM")));
}

TEST(Pictures, WritesTheSheetAndWithAnswersItsSolutionSheet) {
  TempDir dir;
  write_file(dir.file("LANDER.PBM"),
             read_file(fixture("pbm/lander_plain.pbm")));
  RunResult r = run_mizuhane(dir.path(), {"-n", "--to=svg", "LANDER.PBM"});
  EXPECT_EQ(converted("LANDER.PBM", "LANDER.SVG") + "\n", r.out);
  // Without -a there is no second sheet, even though a PBM input brings its solution along.
  EXPECT_EQ((std::vector<std::string>{"LANDER.PBM", "LANDER.SVG"}), dir.list());
  const std::string sheet = read_file(dir.file("LANDER.SVG"));
  EXPECT_EQ(0u, sheet.find("<?xml"));
  EXPECT_EQ(std::string::npos, sheet.find("id=\"solution\""));

  r = run_mizuhane(dir.path(), {"-n", "-y", "-a", "--to=svg", "LANDER.PBM"});
  EXPECT_EQ(0, r.status);
  // Asking for answers leaves the puzzle sheet unchanged to the byte; the solution goes into a
  // file of its own, so the sheet can be handed out without giving it away.
  EXPECT_EQ(sheet, read_file(dir.file("LANDER.SVG")));
  const std::string solution = read_file(dir.file("LANDER_solution.SVG"));
  EXPECT_NE(std::string::npos, solution.find("id=\"solution\""));
  EXPECT_NE(std::string::npos, solution.find(">解答</text>"));
}

TEST(Pictures, RefusesPicturesTooLargeAndPicturesOfUnknownSolutions) {
  TempDir dir;
  write_file(dir.file("BIG.PBM"), "P4\n1640 480\n");
  RunResult r = run_mizuhane(dir.path(), {"-n", "BIG.PBM"});
  EXPECT_EQ(sjis("ファイル:BIG.PBM\n画像が大きすぎます(横 1640 縦 480 ドット)。"
                 "縦横 1000 ドットまでの絵が読めます。\n\n"),
            r.out);
  EXPECT_EQ(1, r.status);

  // A clue-only puzzle is solved first, and one of several solutions
  // makes no picture.
  write_file(dir.file("CLUES.NNO"), LANDER_NNO);
  write_file(dir.file("TWO.NNO"),
             ";ZOKAN.EXE Ver.1.00\r\nhint:\r\n{\r\n1\r\n1\r\n}\r\n{\r\n1\r\n1\r\n}\r\n");
  for (const char* to : {"--to=pbm", "--to=png", "--to=svg"}) {
    SCOPED_TRACE(to);
    const std::string ext = std::string(to).substr(5);
    std::string upper_ext = ext;
    for (char& c : upper_ext) c = char(c - 'a' + 'A');
    const std::vector<std::string> args =
        ext == "svg" ? std::vector<std::string>{"-n", "-y", "-a", to, "CLUES.NNO", "TWO.NNO"}
                     : std::vector<std::string>{"-n", "-y", to, "CLUES.NNO", "TWO.NNO"};
    r = run_mizuhane(dir.path(), args);
    const std::string solved = sjis("問題のサイズ:横 5   縦 5\n解を求めました。解はひとつです。\n");
    EXPECT_NE(std::string::npos, r.out.find(solved)) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("CLUES.NNO -> CLUES." + upper_ext + "\n"));
    EXPECT_NE(std::string::npos,
              r.out.find(sjis("ファイル:TWO.NNO\n問題のサイズ:横 2   縦 2\n"
                              "解が複数あるので画像にできません。\n\n")))
        << r.out;
    EXPECT_EQ(1, r.status);
    EXPECT_TRUE(path_exists(dir.file("CLUES." + upper_ext)));
    EXPECT_FALSE(path_exists(dir.file("TWO." + upper_ext)));
  }
}

// The player's screen limits and its hint question are the player's: a
// modern output of a big puzzle without a hint neither warns nor asks.
TEST(Pictures, ModernOutputsNeitherWarnNorAsk) {
  TempDir dir;
  write_file(dir.file("BIG.MLO"), big_puzzle());
  for (const char* to : {"--to=non", "--to=svg", "--to=png"}) {
    SCOPED_TRACE(to);
    RunResult r = run_mizuhane(dir.path(), {"-y", to, "BIG.MLO"});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(std::string::npos, r.out.find(sjis("注意："))) << r.out;
    EXPECT_EQ(std::string::npos, r.out.find(sjis("ヒントを入力"))) << r.out;
  }
  // The player's format still warns and asks.
  RunResult r = run_mizuhane(dir.path(), {"-y", "BIG.MLO"}, "\n");
  EXPECT_NE(std::string::npos, r.out.find(sjis("注意：")));
  EXPECT_NE(std::string::npos, r.out.find(sjis("ヒントを入力")));
}

TEST(Pictures, ShowsThePictureOrTheCluesOnAPipeInAscii) {
  TempDir dir;
  write_file(dir.file("LANDER.PBM"),
             read_file(fixture("pbm/lander_plain.pbm")));
  RunResult r = run_mizuhane(dir.path(), {"-n", "--show", "LANDER.PBM"});
  EXPECT_EQ(converted("LANDER.PBM", "LANDER.NNO") + LANDER_ASCII + "\n", r.out);

  // The .NNO written by the first run holds clues but no cells. The dots therefore mean unknown
  // cells here, while in the picture above they mean white ones. Row clues are aligned to the
  // right, in a margin as wide as the longest, "1 1".
  r = run_mizuhane(dir.path(), {"-n", "-y", "--show", "LANDER.NNO"});
  EXPECT_NE(std::string::npos, r.out.find("     1 3 3 3 1\n"
                                          "  1  . . . . .\n"
                                          "  3  . . . . .\n"
                                          "  5  . . . . .\n"
                                          "1 1  . . . . .\n"
                                          "  0  . . . . .\n"))
      << r.out;
}

// Runs the program on a pseudo-terminal `columns` wide with a UTF-8 locale;
// line ends reach us as written (no CR added by the terminal).
std::string run_on_terminal(const std::string& dir,
                            const std::vector<std::string>& args, int columns) {
  // The locale is set explicitly so that the result does not depend on the one the tests are run
  // under.
  const std::vector<std::string> utf8 = {"LC_ALL=C.UTF-8",
                                         "PATH=/usr/bin:/bin"};
  return run_mizuhane(dir, args,
                      {.environment = utf8, .terminal_columns = columns})
      .out;
}

TEST(Pictures, ShowsThePictureInBlocksOnAUtf8TerminalWithinItsWidth) {
  SKIP_ON_WINDOWS("pseudo-terminal to run the program on (its console window is tested in platform/win32)");
  TempDir dir;
  write_file(dir.file("LANDER.PBM"),
             read_file(fixture("pbm/lander_plain.pbm")));
  const std::string lines =
      conversion_lines("LANDER.PBM", 5, 5, "", "LANDER.NNO");
  EXPECT_EQ(
      lines + "    ██\n  ██████\n██████████\n  ██  ██\n\n\n",
      run_on_terminal(dir.path(), {"-n", "-y", "--show", "LANDER.PBM"}, 40));
  const std::string narrow =
      run_on_terminal(dir.path(), {"-n", "-y", "--show", "LANDER.PBM"}, 8);
  EXPECT_NE(std::string::npos, narrow.find("\n ▄█▄\n▀█▀█▀\n\n")) << narrow;
}

}  // namespace
