// MLO, PLG and LAD pictures through the built program: the puzzle file and
// the answer file that a conversion with -a writes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/conversion_support.h"
#include "test_support.h"

namespace {

// The three worked examples hold the same 4 x 3 picture and clues.
struct Example {
  const char* fixture;
  const char* file;
  const char* hint;  // as shown on the console; "" for none
};

constexpr Example kExamples[] = {
    {"mlo/minimal.mlo", "MINIMAL.MLO", ""},
    {"plg/minimal.plg", "MINIMAL.PLG", ""},
    {"lad/minimal.lad", "MINIMAL.LAD", "Sample"},
};

TEST(PictureImportsA, WorkedExamplesConvertWithTheirAnswer) {
  for (const Example& e : kExamples) {
    SCOPED_TRACE(e.file);
    TempDir dir;
    write_file(dir.file(e.file), read_file(fixture(e.fixture)));
    const std::string hint = e.hint;
    RunResult r = run_mizuhane(dir.path(), {"-n", "-a", e.file});
    EXPECT_EQ(0, r.status);
    const std::string stem(e.file, 7);
    const std::string shown_hint = hint.empty() ? "" : "ヒント：" + hint + "\n";
    EXPECT_EQ(sjis(conversion_lines(e.file, 4, 3, shown_hint, stem + ".NNO") +
                   "解答ファイル:" + stem + ".ANS\n\n"),
              r.out);
    EXPECT_EQ(worked_picture_nno(hint), read_file(dir.file(stem + ".NNO")));
    EXPECT_EQ(worked_picture_answer(stem, hint), read_file(dir.file(stem + ".ANS")));
  }
}

// A picture as wide as the model keeps its rows in place all the way to the
// answer file.
TEST(PictureImportsA, HundredColumnPictureKeepsItsRows) {
  TempDir dir;
  std::string text = "100\r\n3\r\n";
  std::string squares;
  for (int r = 0; r < 3; ++r) {
    std::string line(100, '0');
    line[r] = '1';
    text += line + "\r\n";
    for (int c = 0; c < 100; ++c) squares += c == r ? "■" : "□";
    squares += "\r\n";
  }
  write_file(dir.file("WIDE.MLO"), text);
  RunResult r = run_mizuhane(dir.path(), {"-n", "-a", "WIDE.MLO"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(sjis(";問題ファイル:WIDE.NNO\r\n\r\n" + squares),
            read_file(dir.file("WIDE.ANS")));
}

TEST(PictureImportsA, SamplesConvert) {
  const char* samples[] = {"fish.mlo", "house.plg", "tree.lad"};
  for (const char* name : samples) {
    SCOPED_TRACE(name);
    TempDir dir;
    write_file(dir.file(name),
               read_file(sample(name)));
    RunResult r = run_mizuhane(dir.path(), {"-n", "-a", name});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(std::string::npos,
              r.out.find(sjis("問題にミスがあります。")));
    std::string stem(name, std::string(name).find('.'));
    for (char& ch : stem) ch = static_cast<char>(ch - 'a' + 'A');
    EXPECT_TRUE(path_exists(dir.file(stem + ".NNO")));
    EXPECT_TRUE(path_exists(dir.file(stem + ".ANS")));
  }
}

}  // namespace
