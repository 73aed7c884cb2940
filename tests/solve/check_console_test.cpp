// What --check, --show and --threads print through the built program: the
// grade of a unique puzzle, where two solutions differ, and the progress
// line of a long solve on a terminal.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

const std::vector<std::string> C_LOCALE = {"LC_ALL=C", "PATH=/usr/bin:/bin"};

// A .non file of the picture given as rows of "#" and ".".
std::string non_of_picture(const std::vector<std::string>& picture) {
  const auto runs = [](const std::string& line) {
    std::string out;
    int run = 0;
    for (const char c : line + ".") {
      if (c == '#') {
        ++run;
      } else if (run > 0) {
        out += (out.empty() ? "" : ",") + std::to_string(run);
        run = 0;
      }
    }
    return out.empty() ? std::string("0") : out;
  };
  std::string out = "width " + std::to_string(picture[0].size()) +
                    "\nheight " + std::to_string(picture.size()) + "\n\nrows\n";
  for (const std::string& row : picture) out += runs(row) + "\n";
  out += "\ncolumns\n";
  for (std::size_t c = 0; c < picture[0].size(); ++c) {
    std::string column;
    for (const std::string& row : picture) column += row[c];
    out += runs(column) + "\n";
  }
  return out;
}

std::string random_picture_file(int side, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::string> picture(side, std::string(side, '.'));
  for (std::string& row : picture)
    for (char& cell : row) cell = random() % 2 ? '#' : '.';
  return non_of_picture(picture);
}

RunResult check(const std::string& bytes, std::vector<std::string> args) {
  TempDir dir;
  write_file(dir.file("p.non"), bytes);
  args.push_back("p.non");
  return run_mizuhane(dir.path(), args, {.environment = C_LOCALE});
}

}  // namespace

TEST(CheckConsole, GradeOfAUniquePuzzle) {
  struct Case {
    std::vector<std::string> picture;
    std::string grade;
  };
  const Case cases[] = {
      {{"#...#", "#...#", "#####", ".###.", "..#.."},
       "難しさ:列ごとの推理だけ、"},
      {{".#.###", "..##.#", ".#..#.", "#..###", "#..###", ".#...#"},
       "難しさ:列ごとの推理と "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grade);
    for (const char* threads : {"--threads=1", "--threads=4"}) {
      const RunResult r = check(non_of_picture(c.picture), {"--check", threads});
      EXPECT_EQ(0, r.status) << r.out;
      EXPECT_NE(std::string::npos, r.out.find(sjis(c.grade))) << r.out;
    }
  }
}

// Four cells of the 2 x 2 square in the corner swap; the rest agrees.
TEST(CheckConsole, WhereTwoSolutionsDiffer) {
  const std::string two = non_of_picture({"#...", ".#..", "..##", "..##"});
  RunResult r = check(two, {"--check"});
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos,
            r.out.find(sjis("見つけた二つの解は 4 マス違います(* のマス):\n"
                            "**..\n**..\n..##\n..##\n")))
      << r.out;
  r = check(two, {"--check", "--show"});
  EXPECT_NE(std::string::npos, r.out.find("????....\n????....\n....####\n"))
      << r.out;
  // A unique puzzle shows no difference.
  r = check(non_of_picture({"#.", "##"}), {"--check"});
  EXPECT_EQ(std::string::npos, r.out.find(sjis("見つけた二つの解")));
}

TEST(CheckConsole, ThreadsMustBeACount) {
  for (const char* bad : {"0", "-1", "two", "1.5", ""}) {
    const RunResult r =
        check(non_of_picture({"#"}), {"--check", std::string("--threads=") + bad});
    EXPECT_EQ(2, r.status) << bad;
    EXPECT_EQ(0u, r.out.find(sjis("スレッド数が正しくありません:") + bad))
        << r.out;
  }
}

// A puzzle no stage decides in the time: on a terminal the line tells the
// cells decided of all and the elapsed time; on a pipe nothing is drawn.
TEST(CheckConsole, ProgressLineOnATerminal) {
  SKIP_ON_WINDOWS("pseudo-terminal to run the program on (its console window is tested in platform/win32)");
  TempDir dir;
  write_file(dir.file("big.non"), random_picture_file(100, 26));
  const std::vector<std::string> args = {"--check", "--threads=1",
                                         "--timeout=2.5", "big.non"};
  RunResult r = run_mizuhane(dir.path(), args, {.terminal_columns = 80});
  EXPECT_EQ(1, r.status);
  // The terminal's locale decides the encoding: look for both.
  std::size_t line = r.out.find("/10000 マス");
  if (line == std::string::npos) line = r.out.find(sjis("/10000 マス"));
  ASSERT_NE(std::string::npos, line) << r.out;
  EXPECT_NE(std::string::npos, r.out.find('\r', line));
  r = run_mizuhane(dir.path(), args, {.environment = C_LOCALE});
  EXPECT_EQ(std::string::npos, r.out.find('\r'));
  EXPECT_EQ(std::string::npos, r.out.find(sjis("/10000 マス")));
}

TEST(CheckConsole, ReportCarriesTheGrade) {
  TempDir dir;
  write_file(dir.file("p.non"),
             non_of_picture({"#...#", "#...#", "#####", ".###.", "..#.."}));
  const RunResult r = run_mizuhane(
      dir.path(), {"--check", "--report=run.csv", "p.non"},
      {.environment = C_LOCALE});
  EXPECT_EQ(0, r.status) << r.out;
  const std::string report = read_file(dir.file("run.csv"));
  EXPECT_NE(std::string::npos, report.find("unique, by line logic (")) << report;
  EXPECT_NE(std::string::npos, report.find(" passes)")) << report;
}
