// LGC files in each layout and QST files, converted by the built program to
// every output format.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/conversion_support.h"
#include "test_support.h"

namespace {

// Ends the last line with CR LF too, as the byte-for-byte comparisons with .NNO files need; an
// empty list gives an empty string.
std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// What the program shows for one file up to its output name (UTF-8); an
// empty `hint` means the file had none and one was asked for.
std::string dialogue(const std::string& in, const std::string& out, int cols,
                     int rows, const std::string& hint) {
  // The prompt and the hint line both bring their own line end, because conversion_lines() adds
  // none after them.
  return conversion_lines(in, cols, rows, hint.empty() ? HINT_PROMPT : "ヒント：" + hint + "\n",
                          out);
}

}  // namespace

TEST(ClueImportsB, SamplesGiveTheSameTurtle) {
  // Seven row clues come first, then fifteen column clues; each block adds up to 50 squares. A row
  // with nothing filled is written as 0.
  const std::string turtle = crlf({";ZOKAN.EXE Ver.1.00",
                                   "hint:Kame",
                                   "{",
                                   "0",
                                   "5",
                                   "9",
                                   "11 2",
                                   "15",
                                   "2 2",
                                   "2 2",
                                   "}",
                                   "{",
                                   "1",
                                   "2",
                                   "5",
                                   "5",
                                   "4",
                                   "4",
                                   "4",
                                   "4",
                                   "4",
                                   "5",
                                   "5",
                                   "2",
                                   "1",
                                   "2",
                                   "2",
                                   "}"});
  struct Case {
    std::string file, in, base, hint;  // hint: the file's own, if any
    bool answer;                       // only the picture holds the solution
  };
  // An empty hint makes the program ask, so those files take the typed Kame; kame_titled.lgc shows
  // its own hint instead.
  const Case cases[] = {
      {"kame.lgc", "KAME.LGC", "KAME", "", true},
      {"kame_clues.lgc", "KAME_CLUES.LGC", "KAME_CLUES", "", false},
      {"kame_titled.lgc", "KAME_TITLED.LGC", "KAME_TITLED", "カメ", false},
      {"kame.qst", "KAME.QST", "KAME", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    write_file(dir.file(c.file), read_file(sample(c.file)));
    // All the runs get the same typed line and -a, so differences in hints and answer files come
    // from the input alone.
    RunResult r = run_mizuhane(dir.path(), {"-a", c.file}, "Kame\n");
    EXPECT_EQ(0, r.status);
    std::string shown = dialogue(c.in, c.base + ".NNO", 15, 7, c.hint);
    if (c.answer) shown += "解答ファイル:" + c.base + ".ANS\n";
    EXPECT_EQ(sjis(shown + "\n"), r.out);
    std::string want = turtle;
    // The .NNO holds the hint in Shift_JIS while `c.hint` is UTF-8, so it is converted before it
    // replaces the four bytes of Kame.
    if (!c.hint.empty()) want.replace(want.find("Kame"), 4, sjis(c.hint));
    EXPECT_EQ(want, read_file(dir.file(c.base + ".NNO")));
    EXPECT_EQ(c.answer, path_exists(dir.file(c.base + ".ANS")));
  }
}

TEST(ClueImportsB, WorkedExamplesWriteEveryFormatAsTheirNnoDoes) {
  // Every output format must come out byte for byte as that of a .NMO
  // holding the same puzzle.
  const std::string cat = crlf({";ZOKAN.EXE Ver.1.00", "hint:Cat", "{", "2",
                                "2", "1 1", "}", "{", "1 1", "2", "2", "}"});
  // The clues of the 4 x 3 worked picture: rows 2, 3 and 1 1 against columns 1 1, 2, 1 and 2,
  // seven squares either way. `cat` is a 3 x 3 puzzle of six squares.
  const std::string labels =
      crlf({";ZOKAN.EXE Ver.1.00", "hint:Cat", "{", "2", "3", "1 1", "}", "{",
            "1 1", "2", "1", "2", "}"});
  struct Case {
    std::string fixture, file, reference;
  };
  const Case cases[] = {
      {"lgc/picture.lgc", "in.lgc", cat},
      {"lgc/clues.lgc", "in.lgc", cat},
      {"lgc/titled.lgc", "in.lgc", cat},
      {"lgc/clues_space_separated.lgc", "in.lgc", cat},
      {"qst/labels.qst", "in.qst", labels},
  };
  struct Format {
    const char* option;
    const char* ext;
  };
  const Format formats[] = {
      {"-y", ".NNO"}, {"-t", ".TXT"}, {"-l", ".LPA"}, {"-h", ".HTM"}};
  for (const Case& c : cases) {
    for (const Format& f : formats) {
      SCOPED_TRACE(c.fixture + " " + f.option);
      TempDir dir;
      TempDir ref_dir;  // the same name in both: the page shows it
      write_file(dir.file(c.file), read_file(fixture(c.fixture)));
      write_file(ref_dir.file("in.nmo"), c.reference);
      // The typed Cat serves the files without a hint of their own; the reference run below is
      // given no input, as its .NMO has the line hint:Cat.
      RunResult r = run_mizuhane(dir.path(), {"-y", f.option, c.file}, "Cat\n");
      EXPECT_EQ(0, r.status);
      RunResult ref = run_mizuhane(ref_dir.path(), {"-y", f.option, "in.nmo"});
      EXPECT_EQ(0, ref.status);
      const std::string out = std::string("IN") + f.ext;
      const std::string got = read_file(dir.file(out));
      // Without this check two outputs that both read as empty would count as equal.
      EXPECT_FALSE(got.empty());
      EXPECT_EQ(read_file(ref_dir.file(out)), got);
      // One side has to be a std::string: two const char pointers would be compared by address,
      // not by text.
      if (f.ext == std::string(".NNO")) {
        // Ties the comparison to a literal; otherwise a mistake common to both runs would go
        // unnoticed.
        EXPECT_EQ(c.reference, got);
      }
    }
  }
}

TEST(ClueImportsB, LgcThatFitsNoLayoutIsRefused) {
  TempDir dir;
  write_file(dir.file("bad.lgc"), "Cat\r\nno sizes\r\n");
  RunResult r = run_mizuhane(dir.path(), {"bad.lgc"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(refused_lines("BAD.LGC"), r.out);
  // The directory keeps the name as created, in lower case, while the message shows it in upper
  // case.
  EXPECT_EQ((std::vector<std::string>{"bad.lgc"}), dir.list());
}
