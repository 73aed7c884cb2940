// --solve, --check and --timeout through the built program: the verdict
// lines, what is written, and the exit status.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "e2e/conversion_support.h"
#include "test_support.h"

namespace {

using Lists = std::vector<std::vector<int>>;

// A clue-only .NNO file of the given row and column lists.
std::string nno(const Lists& rows, const Lists& cols,
                const std::string& hint = "X") {
  std::string out = ";ZOKAN.EXE Ver.1.00\r\nhint:" + hint + "\r\n";
  // Rows go out before columns, each list in its own pair of braces, so swapping the two arguments
  // would describe the transposed puzzle.
  for (const Lists* block : {&rows, &cols}) {
    out += "{\r\n";
    for (const std::vector<int>& line : *block) {
      std::string text;
      for (int n : line) text += (text.empty() ? "" : " ") + std::to_string(n);
      // A line without runs is written as "0" rather than left empty, so it still takes up a line
      // and the number of lines keeps giving the puzzle's size.
      out += (text.empty() ? "0" : text) + "\r\n";
    }
    out += "}\r\n";
  }
  return out;
}

// The clue lists of a picture given as rows of "#" and ".".
std::vector<int> runs_of(const std::string& line) {
  std::vector<int> runs;
  int run = 0;
  // The added "." closes a run that touches the right edge: "##.#" gives 2 at its blank and 1 only
  // at the added one. Blank cells that follow a blank find run at 0 and add nothing, so an empty
  // line gives an empty list.
  for (char c : line + ".") {
    if (c == '#') {
      ++run;
    } else if (run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  return runs;
}

// Turns a picture into clues by reading each row as it stands and each column gathered cell by
// cell from top to bottom. The picture needs at least one row, and no row may be shorter than the
// first, whose length sets the number of columns.
std::string nno_of_picture(const std::vector<std::string>& picture) {
  Lists rows, cols;
  for (const std::string& row : picture) rows.push_back(runs_of(row));
  for (std::size_t c = 0; c < picture[0].size(); ++c) {
    std::string column;
    for (const std::string& row : picture) column += row[c];
    cols.push_back(runs_of(column));
  }
  return nno(rows, cols);
}

const std::string CUP = read_file(fixture("nno/cup.nno"));
// One cell in each row and column of a 2 x 2 grid: both diagonals fit, so there are exactly two
// solutions.
const std::string TWO_WAYS = nno({{1}, {1}}, {{1}, {1}});
// The sums agree (4 and 4), but a full top row leaves the last column's
// run of two nowhere to go.
const std::string NO_WAY = nno({{3}, {}, {1}}, {{1}, {1}, {2}});

std::string heading(const std::string& name) {
  return sjis("ファイル:" + name + "\n");
}

}  // namespace

TEST(Solve, OneSolutionBecomesTheAnswer) {
  TempDir dir;
  write_file(dir.file("cup.nmo"), CUP);
  RunResult r = run_mizuhane(dir.path(), {"--solve", "-a", "-n", "cup.nmo"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(sjis("ファイル:CUP.NMO\n問題のサイズ:横 3   縦 3\n"
                 "解を求めました。解はひとつです。\nヒント：Cup\n"
                 "CUP.NMO -> CUP.NNO\n解答ファイル:CUP.ANS\n\n"),
            r.out);
  // Solving must leave the clues alone: the fixture already has the writer's layout and hint, so
  // the output equals it byte for byte.
  EXPECT_EQ(CUP, read_file(dir.file("CUP.NNO")));
  // The rows drawn here give 1 1, nothing and 3, and the columns 1 1, 1 and 1 1.
  EXPECT_EQ(sjis(";問題ファイル:CUP.NNO\r\n;ヒント:Cup\r\n\r\n"
                 "■□■\r\n□□□\r\n■■■\r\n"),
            read_file(dir.file("CUP.ANS")));
}

TEST(Solve, SeveralSolutionsConvertTheCluesAlone) {
  TempDir dir;
  write_file(dir.file("two.nmo"), TWO_WAYS);
  RunResult r = run_mizuhane(dir.path(), {"--solve", "-a", "-n", "two.nmo"});
  EXPECT_EQ(0, r.status);
  EXPECT_NE(std::string::npos,
            r.out.find(sjis("解が複数あるので、解答なしで変換します。\n")));
  // Although -a is given, an ambiguous puzzle still counts as converted: status 0, the same clues
  // written, and no answer file.
  EXPECT_EQ(TWO_WAYS, read_file(dir.file("TWO.NNO")));
  EXPECT_FALSE(path_exists(dir.file("TWO.ANS")));
}

TEST(Solve, ContradictionFailsTheFileAndWritesNothing) {
  TempDir dir;
  write_file(dir.file("no.nmo"), NO_WAY);
  write_file(dir.file("cup.nmo"), CUP);
  // The contradictory file comes first, so the good one after it shows that the batch continues
  // while the exit status still reports the failure.
  RunResult r =
      run_mizuhane(dir.path(), {"--solve", "-n", "no.nmo", "cup.nmo"});
  EXPECT_EQ(1, r.status);
  // Position 0 ties the text to the start of the output, and the blank line straight after the
  // verdict shows that no conversion line was printed for this file.
  EXPECT_EQ(0u, r.out.find(heading("NO.NMO") +
                           sjis("問題のサイズ:横 3   縦 3\n"
                                "ヒントが矛盾していて、解がありません。\n\n")));
  EXPECT_FALSE(path_exists(dir.file("NO.NNO")));
  EXPECT_TRUE(path_exists(dir.file("CUP.NNO")));  // the next file goes on
}

// A blank puzzle that -s trims to nothing has one picture, the empty one,
// as it had before the trim.
TEST(Solve, ABlankPuzzleTrimmedToNothingIsSolvedNotContradictory) {
  TempDir dir;
  // Two rows and two columns, all without runs, are trimmed from 2 x 2 to the 0 x 0 shown below.
  write_file(dir.file("blank.nmo"), nno({{}, {}}, {{}, {}}));
  RunResult r = run_mizuhane(dir.path(), {"--solve", "-s", "-n", "blank.nmo"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(0u, r.out.find(heading("BLANK.NMO") +
                           sjis("問題のサイズ:横 0   縦 0\n"
                                "解を求めました。解はひとつです。\n")))
      << r.out;
  EXPECT_TRUE(path_exists(dir.file("BLANK.NNO")));
  r = run_mizuhane(dir.path(), {"--check", "-s", "blank.nmo"});
  EXPECT_EQ(0, r.status);
  EXPECT_NE(std::string::npos,
            r.out.find(sjis("判定:解はひとつで、列ごとの推理だけで解けます。\n")));
}

TEST(Check, VerdictsWithoutWritingAnything) {
  struct Case {
    std::string bytes;
    std::string verdict;
    // The status is 0 for a single solution, even one that needs trial, and 1 for several
    // solutions or none.
    int status;
  };
  const Case cases[] = {
      {CUP, "判定:解はひとつで、列ごとの推理だけで解けます。\n", 0},
      // One picture, but line logic alone stops short of it.
      {nno_of_picture(
           {"##.#..", ".##.#.", "..##.#", "#.#.#.", ".#....", "..#.##"}),
       "判定:解はひとつですが、解くには試しが要ります。\n", 0},
      {TWO_WAYS, "判定:解が複数あります。\n", 1},
      {NO_WAY, "判定:解がありません。\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.verdict);
    TempDir dir;
    write_file(dir.file("p.nmo"), c.bytes);
    RunResult r = run_mizuhane(dir.path(), {"--check", "p.nmo"});
    EXPECT_EQ(c.status, r.status);
    EXPECT_NE(std::string::npos, r.out.find(sjis(c.verdict))) << r.out;
    // The input must be the only name left, since --check gives its verdict without creating an
    // output.
    EXPECT_EQ((std::vector<std::string>{"p.nmo"}), dir.list());
  }
}

TEST(Check, SaysWhetherAPictureIsTheOnlySolution) {
  struct Case {
    const char* clues;    // .LAD row lists, then column lists
    const char* picture;  // .LAD picture rows, "1" filled
    std::string verdict;
    int status;
  };
  // The first and third cases share clues whose one solution is 10 over 11, so only the picture
  // differs. The second has a diagonal, and the other diagonal fits its clues as well.
  const Case cases[] = {
      {"1\r\n2\r\n2\r\n1\r\n", "10\r\n11\r\n", "絵がただひとつの解です。\n", 0},
      {"1\r\n1\r\n1\r\n1\r\n", "10\r\n01\r\n", "絵のほかにも解があります。\n",
       1},
      {"1\r\n2\r\n2\r\n1\r\n", "11\r\n00\r\n", "絵はヒントに合いません。\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.verdict);
    TempDir dir;
    // Every case is 2 x 2, so one fixed head serves them all and the clues are always four lines,
    // two for rows and two for columns.
    write_file(
        dir.file("p.lad"),
        std::string("LOGART\r\nP\r\n\r\n\r\n2\r\n2\r\n") + c.clues + c.picture);
    RunResult r = run_mizuhane(dir.path(), {"--check", "p.lad"});
    EXPECT_EQ(c.status, r.status) << r.out;
    EXPECT_NE(std::string::npos, r.out.find(sjis(c.verdict))) << r.out;
  }
}

TEST(Check, TimeoutGivesUpInsteadOfHanging) {
  // The fixed seed makes the same 60 x 60 picture on every run, about half filled.
  std::mt19937 random(7);
  std::vector<std::string> picture(60, std::string(60, '.'));
  for (std::string& row : picture)
    for (char& cell : row) cell = random() % 2 ? '#' : '.';
  TempDir dir;
  write_file(dir.file("big.nmo"), nno_of_picture(picture));
  // The limit is a millionth of a second, far too short to decide a grid this size, and running
  // out of time gives status 1.
  RunResult r =
      run_mizuhane(dir.path(), {"--check", "--timeout=0.000001", "big.nmo"});
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos,
            r.out.find(sjis("判定:時間内に判定できませんでした。\n")))
      << r.out;
  // A limit that is not a number is a usage error: status 2 instead of 1, with the message printed
  // before anything about the file.
  r = run_mizuhane(dir.path(), {"--check", "--timeout=soon", "big.nmo"});
  EXPECT_EQ(2, r.status);
  EXPECT_EQ(0u, r.out.find(sjis("秒数が正しくありません:soon\n")));
}

// Colour puzzles get the same verdicts, and the cut cells solve as colours.
TEST(Check, ColourPuzzlesAndCutCells) {
  struct Case {
    const char* file;
    std::string bytes;
    std::string verdict;
    int status;
  };
  const std::string roof = read_file(fixture("g/triangles.g"));
  // Both .g cases share these rows, one "a" cell in each. Columns of one "a" each allow two
  // diagonals, while a column asking for "b" finds none in any row.
  const std::string rows = "#d\n   a:a  red\n   b:b  blue\n: rows\n1a\n1a\n";
  const Case cases[] = {
      {"roof.g", roof, "判定:解はひとつで、列ごとの推理だけで解けます。\n", 0},
      {"flag.xml",
       "<puzzleset><puzzle><color name=\"red\" char=\"r\">f00</color>"
       "<color name=\"blue\" char=\"b\">00f</color><solution><image>"
       "|rb|\n|br|</image></solution></puzzle></puzzleset>",
       "絵がただひとつの解です。\n", 0},
      {"two.g", rows + ": columns\n1a\n1a\n", "判定:解が複数あります。\n", 1},
      {"none.g", rows + ": columns\n1a\n1b\n", "判定:解がありません。\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    write_file(dir.file(c.file), c.bytes);
    RunResult r = run_mizuhane(dir.path(), {"--check", c.file});
    EXPECT_EQ(c.status, r.status) << r.out;
    EXPECT_NE(std::string::npos, r.out.find(sjis(c.verdict))) << r.out;
    // One entry means that only the input is there, so colour puzzles are checked without writing
    // too.
    EXPECT_EQ(1u, dir.list().size());
  }
}
