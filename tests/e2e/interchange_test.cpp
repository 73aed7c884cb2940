// The interchange formats through the built program: --to= choices, the
// solution and title travelling, puzzlesets into numbered outputs, and the
// refusals as the user sees them.

#include <gtest/gtest.h>

#include <string>

#include "e2e/conversion_support.h"
#include "test_support.h"

namespace {

// Read during static initialisation, before any test body runs, so it cannot depend on set-up done
// in a test.
const std::string LANDER_NON = read_file(fixture("non/lander.non"));

std::string hint_line(const std::string& hint) {
  return "ヒント：" + hint + "\n";
}

}  // namespace

TEST(InterchangeCli, ExampleToEveryTextFormat) {
  struct Case {
    const char* to;
    const char* out;
    std::string want;
  };
  // The wanted bytes are the fixtures of the same puzzle in each format. `--to=G` also checks that
  // the format name may be given in upper case; a later test uses `--to=g`.
  const Case cases[] = {
      {"--to=nin", "LANDER.NIN", read_file(fixture("nin/lander.nin"))},
      {"--to=mk", "LANDER.MK", read_file(fixture("mk/lander.mk"))},
      {"--to=G", "LANDER.G", read_file(fixture("g/lander.g"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    TempDir dir;
    write_file(dir.file("lander.non"), LANDER_NON);
    RunResult r = run_mizuhane(dir.path(), {c.to, "-y", "lander.non"});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(
        sjis(conversion_lines("LANDER.NON", 5, 5, hint_line("Lander"), c.out) +
             "\n"),
        r.out);
    EXPECT_EQ(c.want, read_file(dir.file(c.out)));
  }
}

TEST(InterchangeCli, XmlExampleBackToXmlWithItsAnswer) {
  TempDir dir;
  // With XML content under the name .pbn, the output LANDER.XML has a name of its own, and
  // comparing it with the source fixture checks the round trip byte for byte.
  write_file(dir.file("lander.pbn"), read_file(fixture("pbn_xml/lander.xml")));
  RunResult r = run_mizuhane(dir.path(), {"--to=xml", "-a", "lander.pbn"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(sjis(conversion_lines("LANDER.PBN", 5, 5, hint_line("Lander"),
                                  "LANDER.XML") +
                 "解答ファイル:LANDER.ANS\n\n"),
            r.out);
  EXPECT_EQ(read_file(fixture("pbn_xml/lander.xml")),
            read_file(dir.file("LANDER.XML")));
  EXPECT_TRUE(path_exists(dir.file("LANDER.ANS")));
}

TEST(InterchangeCli, OldPlayerFileToNonAndBack) {
  TempDir dir;
  write_file(dir.file("smile.nno"), read_file(sample("smile.nno")));
  RunResult r = run_mizuhane(dir.path(), {"--to=non", "smile.nno"});
  EXPECT_EQ(0, r.status);
  const std::string non = read_file(dir.file("SMILE.NON"));
  EXPECT_EQ(0u,
            non.find("title \"smile\"\nwidth 8\nheight 8\n\nrows\n4\n1,1\n"));
  EXPECT_EQ(std::string::npos, non.find('\r'));

  write_file(dir.file("SMILE.NNO"),
             "");  // the copy back must differ from nothing
  // Without a --to= option the output is a .NNO, and -y lets it replace the empty file.
  r = run_mizuhane(dir.path(), {"-y", "SMILE.NON"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(read_file(sample("smile.nno")), read_file(dir.file("SMILE.NNO")));
}

TEST(InterchangeCli, PuzzlesetIntoNumberedOutputs) {
  TempDir dir;
  write_file(dir.file("two.xml"),
             read_file(fixture("pbn_xml/two_puzzles.xml")));
  RunResult r = run_mizuhane(dir.path(), {"--to=non", "two.xml"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(
      sjis("ファイル:TWO.XML\n1 問目\n問題のサイズ:横 2   縦 2\nヒント：Dot\n"
           "TWO.XML -> TWO_1.NON\n\n2 問目\n問題のサイズ:横 1   縦 "
           "2\nヒント：Bar\n"
           "TWO.XML -> TWO_2.NON\n\n"),
      r.out);
  // The goal runs row by row: 0100 in a 2 x 2 puzzle is 01 over 00, which gives the row clues 1
  // and 0 and the column clues 0 and 1.
  EXPECT_EQ(
      "catalogue \"Two in one\"\ntitle \"Dot\"\nwidth 2\nheight "
      "2\n\nrows\n1\n0\n\ncolumns\n0\n1\n"
      "\ngoal \"0100\"\n",
      read_file(dir.file("TWO_1.NON")));
  EXPECT_TRUE(path_exists(dir.file("TWO_2.NON")));
}

TEST(InterchangeCli, RefusalsSayWhy) {
  struct Case {
    const char* file;
    std::string bytes;
    std::string said;
  };
  // Starts at the width line, leaving out whatever precedes it. The last case keeps these clues
  // but swaps the goal for one with every square filled.
  const std::string body = LANDER_NON.substr(LANDER_NON.find("width"));
  // The .nin is one column past the limit of 1000 and has a single clue line after its sizes, so
  // the size must be refused before the lack of clue lines is.
  const Case cases[] = {
      {"c.non", read_file(fixture("non/colour_letters.non")),
       "カラーの問題（２色以上）は扱えません。\n"},
      {"t.xml", "<puzzleset><puzzle type=\"triddler\"/></puzzleset>",
       "トリドラーや三角マスの問題は扱えません。\n"},
      {"w.nin", "1001 1\n1\n",
       "縦横１０００マスを超える問題は扱えません（横 1001 縦 1）。\n"},
      {"p.non",
       body.substr(0, body.find("goal")) +
           "goal \"1111111111111111111111111\"\n",
       "解答の絵と数字が合いません。変換作業を中止します。\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    write_file(dir.file(c.file), c.bytes);
    RunResult r = run_mizuhane(dir.path(), {c.file});
    std::string upper = c.file;
    for (char& ch : upper)
      ch = (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch;
    // No size line is expected: these files are refused before the program gets as far as showing
    // one.
    EXPECT_EQ(sjis("ファイル:" + upper + "\n" + c.said + "\n"), r.out);
    EXPECT_EQ(1u, dir.list().size());  // nothing written
  }
}

TEST(InterchangeCli, CluesThatDoNotAddUpAreTheSumChecksToRefuse) {
  TempDir dir;
  // Rows 1 and 1 make 2 filled squares, columns 2 and 1 make 3. The layout itself can be read, so
  // the size is shown before the refusal.
  write_file(dir.file("s.nin"), "2 2\n1\n1\n2\n1\n");
  RunResult r = run_mizuhane(dir.path(), {"s.nin"});
  EXPECT_EQ(sjis("ファイル:S.NIN\n問題のサイズ:横 2   縦 2\n"
                 "問題にミスがあります。変換作業を中止します。\n\n"),
            r.out);
}

namespace {

// A 512 x 512 picture of smooth shapes, as a .non with its goal.
std::string big_non() {
  constexpr int N = 512;
  std::string goal;
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) {
      const int dx = c - 256, dy = r - 256;
      const bool disc = dx * dx + dy * dy < 200 * 200;
      const bool bars = (r / 16) % 3 == 0 && c > 40 && c < 470;
      // The shapes are combined by exclusive or, so a bar is cut out of the disc and drawn outside
      // it. At the centre, row 256, 256 / 16 = 16 is no multiple of 3, so there is no bar and the
      // square is filled; at row 240 in the same column, 240 / 16 = 15 gives a bar and an empty
      // square.
      goal += (disc != bars) ? '1' : '0';
    }
  // Only the sizes and the goal are written, so the clues have to be worked out from the picture.
  return "width 512\nheight 512\ngoal \"" + goal + "\"\n";
}

}  // namespace

// Today's formats hold puzzles past the old 100 cells a side: a 512 x 512
// one goes through each of them and back with its clues unchanged; the
// player's .NNO refuses it with its own message.
TEST(InterchangeCli, A512By512PuzzleGoesThroughEveryModernFormat) {
  TempDir dir;
  write_file(dir.file("big.non"), big_non());
  RunResult r = run_mizuhane(dir.path(), {"-y", "-n", "--to=non", "big.non"});
  ASSERT_EQ(0, r.status) << r.out;
  // From here on big.non is the program's own output, with the clue blocks that the later results
  // are compared with.
  const std::string first = read_file(dir.file("big.non"));  // written in place
  for (const char* to : {"xml", "png", "svg"}) {
    SCOPED_TRACE(to);
    r = run_mizuhane(dir.path(), {"-y", "-n", std::string("--to=") + to, "big.non"});
    ASSERT_EQ(0, r.status) << r.out;
  }
  for (const char* back : {"BIG.XML", "BIG.PNG"}) {
    SCOPED_TRACE(back);
    // A fresh directory makes sure BIG.NON can only come from the XML or PNG file being read back.
    TempDir again;
    write_file(again.file(back), read_file(dir.file(back)));
    r = run_mizuhane(again.path(), {"-y", "-n", "--to=non", back});
    ASSERT_EQ(0, r.status) << r.out;
    const std::string non = read_file(again.file("BIG.NON"));
    // The clue blocks are the same; the texts may differ.
    EXPECT_EQ(first.substr(first.find("width")), non.substr(non.find("width")));
  }
  EXPECT_NE(std::string::npos, read_file(dir.file("BIG.SVG")).find("<svg"));
  r = run_mizuhane(dir.path(), {"-y", "-n", "big.non"});
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.out.find(sjis("縦横１００マスを超える問題は扱えません。\n")))
      << r.out;
  EXPECT_FALSE(path_exists(dir.file("BIG.NNO")));
}

TEST(InterchangeCli, ColourPuzzleGoesToColourFormatsOnly) {
  const std::string flag = read_file(fixture("g/colours.g"));
  const std::string refused =
      "この形式は白黒の問題だけを書けます。カラーの問題は書けません。\n";
  for (const char* to :
       {"--to=nno", "--to=non", "--to=nin", "--to=pbm", "-t"}) {
    SCOPED_TRACE(to);
    TempDir dir;
    write_file(dir.file("flag.g"), flag);
    RunResult r = run_mizuhane(dir.path(), {to, "--solve", "flag.g"});
    EXPECT_EQ(1, r.status);
    // The size is shown because the file itself can be read; it is the black-and-white target that
    // is refused.
    EXPECT_EQ(
        sjis("ファイル:FLAG.G\n問題のサイズ:横 3   縦 2\n" + refused + "\n"),
        r.out);
    EXPECT_EQ(1u, dir.list().size());  // nothing written
  }
  // To XML with its solution, and from there back to .g.
  TempDir dir;
  write_file(dir.file("flag.g"), flag);
  ASSERT_EQ(0,
            run_mizuhane(dir.path(), {"--to=xml", "--solve", "flag.g"}).status);
  const std::string xml = read_file(dir.file("FLAG.XML"));
  EXPECT_NE(std::string::npos,
            xml.find("<line><count color=\"red\">1</count><count "
                     "color=\"blue\">1</count></line>"));
  // One character a square: r0b is red, empty, blue, which agrees with the counts red 1, blue 1
  // above.
  EXPECT_NE(std::string::npos, xml.find("|r0b|\n|bbb|\n"));
  write_file(dir.file("back.xml"), xml);
  ASSERT_EQ(0, run_mizuhane(dir.path(), {"--to=g", "back.xml"}).status);
  std::string back = flag.substr(0, flag.size() - 2);  // no closing ":"
  // The way back writes the colour's own letter after the colon where the fixture has a capital.
  // Both finds must succeed, since replace() throws std::out_of_range for npos.
  back.replace(back.find("r:R"), 3, "r:r");
  back.replace(back.find("b:B"), 3, "b:b");
  EXPECT_EQ(back, read_file(dir.file("BACK.G")));
}
