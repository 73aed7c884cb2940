// The HTML page writer: exact bytes of the page, the hint in JIS, the
// escaped title and hint, and the table's row and column blocks.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "driver/driver.h"
#include "driver/report.h"
#include "text/text.h"
#include "model/model_helpers.h"
#include "formats/reader_support.h"
#include "test_support.h"

namespace {

const std::string E = "\x1B$B";  // into JIS
const std::string A = "\x1B(B";  // back to ASCII
const std::string G = "<TD>" + E + "!!" + A + "</TD>";  // one grid cell

// The page written for the file `name`.
std::string write_page(const char* name = "P.HTM") {
  return written_by(write_html, name);
}

std::string between(const std::string& page, std::string_view from,
                    std::string_view to) {
  const std::size_t start = page.find(from);
  if (start == std::string::npos) return "<missing " + std::string(from) + ">";
  const std::size_t begin = start + from.size();
  return page.substr(begin, page.find(to, begin) - begin);
}

std::string hint_line(const std::string& page) {
  return between(page, "<BODY BGCOLOR=\"#FFF0E0\" TEXT=\"#101010\">\r\n",
                 "\r\n<TABLE BORDER>");
}

std::string table_body(const std::string& page) {
  return between(page, "<TABLE BORDER>\r\n", "</TABLE>\r\n");
}

// 3 x 3, rows 2; 2; 1 1, columns 1 1; 2; 2, hint "neko" in Shift_JIS.
void set_cat() {
  reset_puzzle(puzzle);
  puzzle.rows = 3;
  puzzle.cols = 3;
  set_lists(puzzle.row_clues, {{2}, {2}, {1, 1}});
  set_lists(puzzle.col_clues, {{1, 1}, {2}, {2}});
  puzzle.row_clue_max = 2;
  puzzle.col_clue_max = 2;
  set_hint("\x82\xCB\x82\xB1");
}

TEST(WriteHtml, WritesTheCatPageExactly) {
  ConsoleCapture cap;
  set_cat();
  EXPECT_EQ(read_file(fixture("html/cat.htm")), write_page("CAT.HTM"));
  EXPECT_EQ("", cap.out());
}

TEST(WriteHtml, WritesTheHintInJisAndEscaped) {
  struct Case {
    std::string hint;
    std::string line;
  };
  const Case cases[] = {
      {"", "<H2>hint:</H2>"},
      {"Cat", "<H2>hint:Cat</H2>"},
      // One escape pair per run of double-byte characters.
      {"ab\x82\xCB" "c", "<H2>hint:ab" + E + "$M" + A + "c</H2>"},
      {"\x82\xCB" "a\x82\xB1", "<H2>hint:" + E + "$M" + A + "a" + E + "$3" + A + "</H2>"},
      // Half-width katakana stay raw 8-bit bytes outside JIS mode.
      {"\x82\xCB\xB6\xB7", "<H2>hint:" + E + "$M" + A + "\xB6\xB7</H2>"},
      {"<b>&\"x\"", "<H2>hint:&lt;b&gt;&amp;&quot;x&quot;</H2>"},
      {"\x82\xCB<", "<H2>hint:" + E + "$M" + A + "&lt;</H2>"},
      // A lead byte cut from its pair must not take the "<" of "</H2>".
      {"ab\x82", "<H2>hint:ab\x82</H2>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hint);
    set_cat();
    set_hint(c.hint);
    EXPECT_EQ(c.line, hint_line(write_page()));
  }
}

TEST(WriteHtml, EscapesTheTitleButKeepsItShiftJis) {
  set_cat();
  // 0x81 takes the "<" after it as its second byte, so that "<" is not a
  // character of its own and stays as it is.
  const std::string page = write_page("R&D\x82\xCB\x81<.HTM");
  EXPECT_EQ("R&amp;D\x82\xCB\x81<.HTM", between(page, "<TITLE>", "</TITLE>"));
  EXPECT_EQ(
      "<HTML>\r\n<HEAD>\r\n"
      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
      "charset=ISO-2022-JP\">\r\n<TITLE>",
      page.substr(0, page.find("<TITLE>") + 7));
}

TEST(WriteHtml, LaysOutRowAndColumnBlocks) {
  struct Case {
    const char* what;
    int rows, cols, col_clue_max;
    std::initializer_list<std::initializer_list<int>> row_lists, col_lists;
    std::string body;
  };
  const Case cases[] = {
      {"no rows: the column block opens the table", 0, 2, 1, {}, {{1}, {2}},
       "<TD> 1</TD><TD> 2</TD>\r\n"},
      {"no column clues: the table ends on the last <TR>", 1, 2, 0, {{2}}, {},
       G + G + "<TD>2</TD>\r\n<TR>\r\n"},
      {"wide numbers, an empty row, a row cut at its 0, entries behind a "
       "column's 0, surplus clue rows",
       3, 2, 4, {{12, 100}, {}, {1, 0, 1}}, {{3, 0, 2}, {12}},
       G + G + "<TD>12</TD><TD>100</TD>\r\n<TR>\r\n" +
       G + G + "\r\n<TR>\r\n" +
       G + G + "<TD>1</TD>\r\n<TR>\r\n"
       "<TD> 3</TD><TD>12</TD>\r\n<TR>\r\n"
       "<TD> </TD><TD> </TD>\r\n<TR>\r\n"
       "<TD> 2</TD><TD> </TD>\r\n<TR>\r\n"
       "<TD> </TD><TD> </TD>\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_puzzle(puzzle);
    puzzle.rows = static_cast<std::int16_t>(c.rows);
    puzzle.cols = static_cast<std::int16_t>(c.cols);
    puzzle.col_clue_max = static_cast<std::int16_t>(c.col_clue_max);
    set_lists(puzzle.row_clues, c.row_lists);
    set_lists(puzzle.col_clues, c.col_lists);
    EXPECT_EQ(c.body, table_body(write_page()));
  }
}

TEST(WriteHtml, StopsAFullRowListAfterFiftyEntries) {
  reset_puzzle(puzzle);
  puzzle.rows = 1;
  for (auto& entry : puzzle.row_clues[0]) entry = 7;
  puzzle.row_clues[1][0] = 9;  // the next line must not be read on
  std::string want;
  for (int k = 0; k < MAX_ENTRIES; ++k) want += "<TD>7</TD>";
  EXPECT_EQ(want + "\r\n<TR>\r\n", table_body(write_page()));
}

}  // namespace

namespace {

TEST(WriteHtmlFromCommandLine, ConvertsAPuzzleWithOptionH) {
  TempDir dir;
  write_file(dir.file("CUP.NNO"), read_file(fixture("nno/cup.nno")));
  const RunResult run = run_mizuhane(dir.path(), {"-h", "CUP.NNO"});
  EXPECT_EQ(0, run.status);
  EXPECT_NE(std::string::npos, run.out.find("CUP.NNO -> CUP.HTM\n")) << run.out;
  const std::string page = read_file(dir.file("CUP.HTM"));
  EXPECT_EQ("CUP.HTM", between(page, "<TITLE>", "</TITLE>"));
  EXPECT_EQ("<H2>hint:Cup</H2>", hint_line(page));
  EXPECT_EQ(G + G + G + "<TD>1</TD><TD>1</TD>\r\n<TR>\r\n" +
            G + G + G + "\r\n<TR>\r\n" +
            G + G + G + "<TD>3</TD>\r\n<TR>\r\n"
            "<TD> 1</TD><TD> 1</TD><TD> 1</TD>\r\n<TR>\r\n"
            "<TD> 1</TD><TD> </TD><TD> 1</TD>\r\n",
            table_body(page));
}

}  // namespace
