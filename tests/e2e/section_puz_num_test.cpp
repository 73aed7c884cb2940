// Section text, .PUZ and .NUM files through the built program: the worked
// examples and the star samples become .NNO files (and the other outputs).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/conversion_support.h"
#include "test_support.h"

namespace {

// The .NNO of the 3 x 3 worked examples, with `hint` after "hint:".
std::string worked_nno(const std::string& hint) {
  return sjis(";ZOKAN.EXE Ver.1.00\r\nhint:" + hint +
              "\r\n{\r\n2\r\n2\r\n1 1\r\n}\r\n{\r\n1 1\r\n2\r\n2\r\n}\r\n");
}

const std::string HOSHI_NNO = sjis(
    ";ZOKAN.EXE Ver.1.00\r\nhint:星\r\n"
    "{\r\n1\r\n1\r\n3\r\n9\r\n7\r\n5\r\n3 3\r\n2 2\r\n}\r\n"
    "{\r\n1 1\r\n2 2\r\n4\r\n5\r\n6\r\n5\r\n4\r\n2 2\r\n1 1\r\n}\r\n");

struct Conversion {
  std::string source;  // the input's bytes
  std::string name;    // as given on the command line
  std::string upper;   // as the program shows it
  std::string typed;   // standard input: the hint typed at the prompt
  std::string shown;   // the hint line or the prompt that is printed
};

std::string converted(const Conversion& c, int cols, int rows, const std::string& out) {
  return sjis(conversion_lines(c.upper, cols, rows, c.shown, out) + "\n");
}

TEST(ClueImportsA, ConvertsWorkedExamples) {
  struct Case {
    Conversion run;
    std::string hint;  // the hint written into the .NNO
  };
  const std::vector<Case> cases = {
      {{read_file(fixture("puz/worked_example.puz")), "neko.puz", "NEKO.PUZ",
        "", "ヒント：ねこ\n"},
       "ねこ"},
      {{read_file(fixture("num/worked_example.num")), "neko.num", "NEKO.NUM",
        "Cat\n", HINT_PROMPT},
       "Cat"},
      {{read_file(fixture("section_text/worked_example.txt")), "neko.txt",
        "NEKO.TXT", "", HINT_PROMPT},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run.name);
    TempDir dir;
    write_file(dir.file(c.run.name), c.run.source);
    RunResult r = run_mizuhane(dir.path(), {c.run.name}, c.run.typed);
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(converted(c.run, 3, 3, "NEKO.NNO"), r.out);
    EXPECT_EQ(worked_nno(c.hint), read_file(dir.file("NEKO.NNO")));
  }
}

TEST(ClueImportsA, ConvertsStarSamplesAlike) {
  const std::string typed = sjis("星\n");
  const std::vector<Conversion> runs = {
      {read_file(sample("hoshi.puz")), "hoshi.puz", "HOSHI.PUZ", "", "ヒント：星\n"},
      {read_file(sample("hoshi.num")), "hoshi.num", "HOSHI.NUM", typed, HINT_PROMPT},
      {read_file(sample("hoshi_sections.txt")), "hoshi.txt", "HOSHI.TXT", typed, HINT_PROMPT},
  };
  for (const Conversion& c : runs) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.source.empty());
    TempDir dir;
    write_file(dir.file(c.name), c.source);
    RunResult r = run_mizuhane(dir.path(), {c.name}, c.typed);
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(converted(c, 9, 8, "HOSHI.NNO"), r.out);
    EXPECT_EQ(HOSHI_NNO, read_file(dir.file("HOSHI.NNO")));
  }
}

// The text and LogicAid outputs carry the same puzzle: read back, they give
// the .NNO of the direct conversion (LogicAid keeps no hint: it is typed).
TEST(ClueImportsA, OtherOutputsReadBackAsSamePuzzle) {
  struct Case {
    std::string option;
    std::string output;
  };
  const std::vector<Case> cases = {{"-t", "HOSHI.TXT"}, {"-l", "HOSHI.LPA"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    TempDir first;
    write_file(first.file("hoshi.puz"), read_file(sample("hoshi.puz")));
    ASSERT_EQ(0, run_mizuhane(first.path(), {c.option, "hoshi.puz"}).status);
    const std::string written = read_file(first.file(c.output));
    ASSERT_FALSE(written.empty());

    TempDir second;
    write_file(second.file(c.output), written);
    RunResult r = run_mizuhane(second.path(), {c.output}, sjis("星\n"));
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(HOSHI_NNO, read_file(second.file("HOSHI.NNO")));
  }
}

TEST(ClueImportsA, WritesHtmlPage) {
  TempDir dir;
  write_file(dir.file("hoshi.num"), read_file(sample("hoshi.num")));
  RunResult r = run_mizuhane(dir.path(), {"-h", "-n", "hoshi.num"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(sjis("ファイル:HOSHI.NUM\n問題のサイズ:横 9   縦 8\nHOSHI.NUM -> "
                 "HOSHI.HTM\n\n"),
            r.out);
  EXPECT_NE(std::string::npos, read_file(dir.file("HOSHI.HTM")).find("<"));
}

TEST(ClueImportsA, RefusedFilesWriteNothing) {
  struct Case {
    std::string bytes;
    std::string name;
    std::string upper;
  };
  const std::vector<Case> cases = {
      {read_file(fixture("puz/header_three_numbers.puz")), "bad.puz",
       "BAD.PUZ"},
      {read_file(fixture("puz/no_final_line_end.puz")), "bad.puz", "BAD.PUZ"},
      {"title\r\n3 3\r\n0200\r\n", "bad.num", "BAD.NUM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_file(dir.file(c.name), c.bytes);
    RunResult r = run_mizuhane(dir.path(), {c.name});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(refused_lines(c.upper), r.out);
    EXPECT_EQ((std::vector<std::string>{c.name}), dir.list());
  }
}

}  // namespace
