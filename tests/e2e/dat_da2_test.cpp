// .DAT in its layouts and .DA2 through the built program: the puzzle file,
// the answer file, and the files the readers refuse.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "e2e/conversion_support.h"
#include "test_support.h"

namespace {

// Every worked example holds the same 4 x 3 picture and clues.
struct Example {
  const char* fixture;
  const char* arg;   // as typed
  const char* file;  // the working name
  const char* hint;  // "" for none
  bool answer;       // the file holds the picture
};

constexpr Example kExamples[] = {
    {"dat/picture_sample.dat", "sample.dat", "SAMPLE.DAT", "", true},
    {"dat/clue_text_sample.dat", "sample.dat", "SAMPLE.DAT", "Sample", false},
    {"dat/binary_sample.dat", "sample.dat", "SAMPLE.DAT", "", true},
    {"da2/sample.da2", "sample.da2", "SAMPLE.DA2", "Sample", true},
};

TEST(PictureImportsB, WorkedExamplesConvert) {
  for (const Example& e : kExamples) {
    SCOPED_TRACE(e.fixture);
    TempDir dir;
    write_file(dir.file(e.arg), read_file(fixture(e.fixture)));
    const std::string hint = e.hint;
    const std::string file = e.file;
    // With -n a file without a hint brings up no prompt, so the expected text for it has nothing
    // between the size and the conversion line.
    RunResult r = run_mizuhane(dir.path(), {"-n", "-a", e.arg});
    EXPECT_EQ(0, r.status);
    const std::string shown_hint = hint.empty() ? "" : "ヒント：" + hint + "\n";
    std::string want = conversion_lines(file, 4, 3, shown_hint, "SAMPLE.NNO");
    if (e.answer) want += "解答ファイル:SAMPLE.ANS\n";
    // The text stays UTF-8 until this one sjis() call; worked_picture_answer() returns text
    // already converted and must not be passed through it again.
    EXPECT_EQ(sjis(want + "\n"), r.out);
    EXPECT_EQ(worked_picture_nno(hint), read_file(dir.file("SAMPLE.NNO")));
    // For a file of clues alone the answer file must read back as empty text, since -a has no
    // picture to write.
    EXPECT_EQ(e.answer ? worked_picture_answer("SAMPLE", hint) : "",
              read_file(dir.file("SAMPLE.ANS")));
  }
}

// The picture's first line holds its bare name; a directory on the command
// line or in a wildcard must not hide it.
TEST(PictureImportsB, PictureInAnotherDirectoryIsRecognised) {
  for (const char* arg : {"puz/sample.dat", "puz/*.dat"}) {
    SCOPED_TRACE(arg);
    TempDir dir;
    ASSERT_EQ(0, mkdir(dir.file("puz").c_str(), 0755));
    write_file(dir.file("puz/sample.dat"),
               read_file(fixture("dat/picture_sample.dat")));
    RunResult r = run_mizuhane(dir.path(), {"-n", "-a", arg});
    EXPECT_EQ(0, r.status);
    // The directory is shown in upper case too, but the outputs land in the existing lower-case
    // puz, as the read below checks.
    EXPECT_EQ(sjis("ファイル:PUZ/SAMPLE.DAT\n問題のサイズ:横 4   縦 3\n"
                   "PUZ/SAMPLE.DAT -> PUZ/SAMPLE.NNO\n"
                   "解答ファイル:PUZ/SAMPLE.ANS\n\n"),
              r.out);
    EXPECT_EQ(worked_picture_answer("PUZ/SAMPLE", ""), read_file(dir.file("puz/SAMPLE.ANS")));
  }
}

// A picture as wide as the model keeps its rows in place all the way to the
// answer file.
TEST(PictureImportsB, HundredColumnPictureKeepsItsRows) {
  TempDir dir;
  std::string text = "WIDE.DAT\r\n100, 3\r\n";
  std::string squares;
  for (int r = 0; r < 3; ++r) {
    std::string line(100, '0');
    // Row 0 marks column 99, row 1 column 98 and row 2 column 97, so a row that is cut or shifted
    // no longer matches the expected squares.
    line[99 - r] = '#';
    text += line + "\r\n";
    for (int c = 0; c < 100; ++c) squares += c == 99 - r ? "■" : "□";
    squares += "\r\n";
  }
  write_file(dir.file("wide.dat"), text);
  RunResult r = run_mizuhane(dir.path(), {"-n", "-a", "wide.dat"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(sjis(";問題ファイル:WIDE.NNO\r\n\r\n" + squares),
            read_file(dir.file("WIDE.ANS")));
}

TEST(PictureImportsB, RefusedFilesWriteNothing) {
  struct Case {
    const char* file;
    std::string bytes;
  };
  // Besides the empty file there are two worked examples cut short, at 44 and 42 bytes, and a
  // picture of 101 columns, one past the 100 accepted above. The names are upper case already, so
  // one string serves as file name, argument and shown name.
  const Case cases[] = {
      {"EMPTY.DAT", ""},
      {"CUT.DAT", read_file(fixture("dat/binary_sample.dat")).substr(0, 44)},
      {"CUT.DA2", read_file(fixture("da2/sample.da2")).substr(0, 42)},
      {"HUGE.DAT", "HUGE.DAT\r\n101, 1\r\n#\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    write_file(dir.file(c.file), c.bytes);
    RunResult r = run_mizuhane(dir.path(), {"-n", "-a", c.file});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(refused_lines(c.file), r.out);
    // Listing the whole directory catches a partly written .NNO or .ANS as well as any other stray
    // file.
    EXPECT_EQ(std::vector<std::string>{c.file}, dir.list());
  }
}

TEST(PictureImportsB, SamplesConvert) {
  struct Sample {
    const char* name;
    const char* stem;
    bool answer;
  };
  const Sample samples[] = {{"yacht.dat", "YACHT", true},
                            {"yacht_clues.dat", "YACHT_CLUES", false},
                            {"yacht_marker.dat", "YACHT_MARKER", false},
                            {"yacht_bin.dat", "YACHT_BIN", true},
                            {"yacht.da2", "YACHT", true}};
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.name);
    TempDir dir;
    write_file(dir.file(s.name),
               read_file(sample(s.name)));
    RunResult r = run_mizuhane(dir.path(), {"-n", "-a", s.name});
    EXPECT_EQ(0, r.status);
    EXPECT_NE(std::string::npos,
              r.out.find(sjis("問題のサイズ:横 8   縦 7\n")));
    EXPECT_EQ(std::string::npos, r.out.find(sjis("問題にミスがあります。")));
    // The first block of a .NNO holds the rows: seven clues for the height of 7, the 8 filling the
    // whole width.
    EXPECT_NE(std::string::npos,
              read_file(dir.file(std::string(s.stem) + ".NNO"))
                  .find("{\r\n1\r\n2\r\n3\r\n4\r\n1\r\n8\r\n6\r\n}\r\n"));
    EXPECT_EQ(s.answer, path_exists(dir.file(std::string(s.stem) + ".ANS")));
  }
}

}  // namespace
