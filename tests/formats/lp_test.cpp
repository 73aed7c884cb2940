/*
 * Runs the LP reader and writer on a stored 5 by 5 example, on edited copies of it and on one
 * small picture. Reads fill the shared puzzle, which the checks then inspect, and the writer takes
 * its input from that same record, so a write test must load or set it first. The edits are text
 * replacements and depend on the example's exact wording.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "formats/interchange_support.h"

namespace {

// From the table, as the driver finds it (not at start-up: the table may
// not be built yet).
const Format& LP() { return *format_named("lp"); }
const std::string LANDER = read_file(fixture("lp/lander.lp"));

// The example's lines in the reverse order, the size kept first.
std::string reversed_blocks() {
  // Each entry keeps its line feed, so entries can be joined in any order; text after the last
  // line feed would be dropped.
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = LANDER.find('\n', at)) != std::string::npos;
       at = end + 1)
    lines.push_back(LANDER.substr(at, end - at + 1));
  std::string out = lines[0] + lines[1];
  // The comparison comes before the decrement: with 12 lines i runs from 11 down to 2, which
  // leaves out the two size lines already copied.
  for (std::size_t i = lines.size(); i-- > 2;) out += lines[i];
  return out;
}

}  // namespace

TEST(ReadLp, ExampleAndItsVariants) {
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"as written", LANDER},
      {"CR LF", replaced(LANDER, "\n", "\r\n")},
      {"blocks in any order", reversed_blocks()},
      {"no colon after the line number",
       replaced(replaced(LANDER, "row_3:", "row_3"), "column_5:", "column_5")},
      {"the other words of other files",
       replaced(replaced(LANDER, "number_of_clusters:", "number_of_tiles:"),
                "sizes:", "width(s):")},
      {"words on any line, tabs between",
       replaced(replaced(LANDER, " sizes:", "\n\tsizes:"), "row_4:", "\nrow_4:\n")},
      {"blank lines and a byte-order mark",
       "\xEF\xBB\xBF\n" + replaced(LANDER, "\n", "\n\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(0, read_as("T.LP", c.text, LP().read));
    // The format carries clues only, so no solution picture is expected.
    EXPECT_TRUE(is_lander(false));
  }
}

TEST(ReadLp, Refusals) {
  struct Case {
    const char* what;
    std::string text;
    const std::string& said;
  };
  // Renaming row_5 to row_4 both repeats a row and leaves one out. The text 1001 wide still has
  // only five columns, yet the size message is expected, so the limit must be tested before
  // missing lines are reported.
  const Case cases[] = {
      {"a line given twice",
       replaced(LANDER, "row_5: number_of_clusters: 0", "row_4: number_of_clusters: 0"),
       CONTENT_WRONG},
      {"a line not given", LANDER.substr(0, LANDER.rfind("column_5")),
       CONTENT_WRONG},
      {"a row past the size", replaced(LANDER, "row_5:", "row_6:"), CONTENT_WRONG},
      {"fewer run lengths than the count",
       replaced(LANDER, "clusters: 2 sizes: 1 1", "clusters: 3 sizes: 1 1"),
       CONTENT_WRONG},
      {"the size under another keyword", replaced(LANDER, "number_of_rows:", "rows:"),
       CONTENT_WRONG},
      {"a stray word", LANDER + "end\n", CONTENT_WRONG},
      {"a side of 0", replaced(LANDER, "rows: 5", "rows: 0"), CONTENT_WRONG},
      {"1001 wide", replaced(LANDER, "columns: 5", "columns: 1001"),
       too_big(1001, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int rc = 0;
    EXPECT_EQ(c.said, said_reading("T.LP", c.text, LP().read, rc));
    EXPECT_EQ(1, rc);
  }
}

TEST(WriteLp, ExampleComesBackByteForByte) {
  ASSERT_EQ(0, read_as("T.LP", LANDER, LP().read));
  EXPECT_EQ(LANDER, written_by(LP().write, Sink::Mode::Binary));
  // Lists derived from a picture carry a counted 0 behind; it is not written.
  reset_puzzle(puzzle);
  // Row 1 and column 1 hold one square each; the other two lines are empty and must give a count
  // of 0 with nothing after "sizes:".
  set_picture({"#.", ".."});
  derive_clues(puzzle);
  EXPECT_EQ(
      "number_of_rows: 2\nnumber_of_columns: 2\n"
      "row_1: number_of_clusters: 1 sizes: 1\n"
      "row_2: number_of_clusters: 0 sizes:\n"
      "column_1: number_of_clusters: 1 sizes: 1\n"
      "column_2: number_of_clusters: 0 sizes:\n",
      written_by(LP().write, Sink::Mode::Binary));
}
