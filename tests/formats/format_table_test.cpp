// One table over the rows of the table of formats: what a row's writer
// writes, its reader reads back to the same puzzle, for every format that
// does both.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.h"
#include "formats/formats.h"
#include "formats/interchange_support.h"
#include "formats/picture_support.h"
#include "test_support.h"

namespace {

// Reads `bytes` as a file of the row's first extension, choosing among the
// rows of that extension as the driver does.
Result<Puzzles> read_back(const Format& f, std::string_view bytes) {
  const std::string name =
      "T" + std::string(f.extensions.substr(0, f.extensions.find(' ')));
  const std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
  return read_source(name.c_str(), &raw).got;
}

}  // namespace

TEST(FormatTable, EveryRowThatWritesReadsItsOwnOutputBack) {
  Puzzle lander;
  draw(lander, LANDER);
  lander.hint = "Lander";
  int seen = 0;
  for (const Format& f : all_formats()) {
    if (!f.reads() || !f.writes()) continue;
    SCOPED_TRACE(f.name);
    ++seen;
    Sink out(f.out_mode, "T");
    ASSERT_TRUE(static_cast<bool>(f.write(lander, out)));
    const Result<Puzzles> got = read_back(f, out.bytes());
    ASSERT_TRUE(static_cast<bool>(got)) << shown(got.fault());
    ASSERT_EQ(1u, got->size());
    const Puzzle& p = got->front();
    EXPECT_EQ(5, p.rows);
    EXPECT_EQ(5, p.cols);
    for (int r = 0; r < 5; ++r)
      EXPECT_EQ(LANDER_ROWS[r],
                std::vector<int>(p.row_clues[r].begin(),
                                 p.row_clues[r].begin() +
                                     std::ptrdiff_t(runs_in(p.row_clues[r]))));
    for (int c = 0; c < 5; ++c)
      EXPECT_EQ(LANDER_COLS[c],
                std::vector<int>(p.col_clues[c].begin(),
                                 p.col_clues[c].begin() +
                                     std::ptrdiff_t(runs_in(p.col_clues[c]))));
    if (p.has_solution) {
      EXPECT_EQ(LANDER, drawn(p));
    }
  }
  EXPECT_GE(seen, 12);  // the player's three and today's formats
}

namespace {

// A row's extensions are matched whole, in any case, each of a row that
// lists several; a part or a longer name is none of them.
TEST(FormatTable, ExtensionsMatchWholeInAnyCase) {
  struct Case {
    std::string_view extension;
    std::string_view row;  // the reader's name, empty for none
  };
  constexpr Case cases[] = {
      {".NNO", "nno"}, {".nmo", "nno"}, {".Nmo", "nno"}, {".NM", ""},
      {".NNOX", ""},   {"NNO", ""},     {".", ""},       {"", ""},
      {".NNO .NMO", ""}, {".dat", "dat-marker"}, {".LGC", "lgc"},
      {".xml", "xml"},  {".PBN", "xml"}, {".ZZZ", ""}, {".ABCDEFGH", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    const Format* f = format_for_extension(c.extension);
    EXPECT_EQ(c.row, f == nullptr ? std::string_view{} : f->name);
  }
}

}  // namespace
