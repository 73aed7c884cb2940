// Opens a written page in headless Chromium, as a user would open it, and
// checks that the browser decodes the JIS text instead of showing escapes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/report.h"
#include "text/text.h"
#include "model/model_helpers.h"
#include "formats/browser_support.h"
#include "test_support.h"

namespace {

TEST(WriteHtmlInBrowser, ShowsTheHintAndBlankCellsWithoutEscapes) {
  const std::string chromium = find_chromium();
  if (chromium.empty()) GTEST_SKIP() << NO_CHROMIUM;
  TempDir dir;
  {
    ScopedChdir cd(dir.path());
    reset_puzzle(puzzle);
    puzzle.rows = 3;
    puzzle.cols = 3;
    set_lists(puzzle.row_clues, {{2}, {2}, {1, 1}});
    set_lists(puzzle.col_clues, {{1, 1}, {2}, {2}});
    puzzle.col_clue_max = 2;
    set_hint("\x82\xCB\x82\xB1");  // neko
    ASSERT_EQ(0, write_as("CAT.HTM", *format_named("htm"), WriterRole::PUZZLE,
                          puzzle));
  }
  const std::string dom = run_chromium(chromium, dir.file("profile"), {"--dump-dom"},
                                       "file://" + dir.file("CAT.HTM"));
  ASSERT_NE(std::string::npos, dom.find("<table")) << dom;
  EXPECT_NE(std::string::npos, dom.find("hint:ねこ</h2>")) << dom;
  EXPECT_NE(std::string::npos, dom.find("<td>\u3000</td>")) << dom;
  EXPECT_EQ(std::string::npos, dom.find('\x1B')) << dom;
  EXPECT_EQ(std::string::npos, dom.find("$B")) << dom;
  EXPECT_EQ(std::string::npos, dom.find("(B")) << dom;
}

}  // namespace
