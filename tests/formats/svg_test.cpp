// The .SVG sheet as an XML document: an A4 page, the clues beside and above
// the grid in reading order, a thick line every five cells, the title as
// UTF-8 text, and the solution sheet's filled cells.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "formats/picture_support.h"
#include "formats/pictures.h"
#include "formats/reader_support.h"

namespace {

// A missing attribute gives an empty string, which strtod turns into 0, and a unit after the
// digits is ignored.
double number(const pugi::xml_node& n, const char* attribute) {
  return std::strtod(n.attribute(attribute).value(), nullptr);
}

// One written sheet with its parsed tree. The svg node is only a handle into doc, so it lives no
// longer than doc does, and an xml_document cannot be copied, which is why load takes a Sheet by
// reference.
struct Sheet {
  std::string bytes;
  pugi::xml_document doc;
  pugi::xml_node svg;
  double grid_x = 0, grid_y = 0, cell = 0;

  // Looks among the direct children of the root only. An absent id gives an empty node, which
  // tests as false and can still be asked for text or attributes.
  pugi::xml_node by_id(const char* id) const {
    return svg.find_child_by_attribute("id", id);
  }
  // The grid's corner and cell size, from the grey bands beside and above it.
  void measure(int rows) {
    // Relies on order: the row band must be the first child and the column band the one after it.
    // The row band shares the grid's top edge and the column band its left edge.
    const pugi::xml_node row_band = by_id("clue-bands").first_child();
    const pugi::xml_node col_band = row_band.next_sibling();
    grid_x = number(col_band, "x");
    grid_y = number(row_band, "y");
    // The row band is as tall as the grid, so rows must be the puzzle's own count and not 0; every
    // position worked out later is divided by this size.
    cell = number(row_band, "height") / rows;
  }
};

// Must return void for ASSERT_TRUE to compile; a failed one leaves load, not the calling test.
// Calling it again on the same Sheet replaces the document, the root handle and the measurements.
void load(Sheet& s, WriterFn writer, int rows) {
  s.bytes = written_by(writer, Sink::Mode::Binary);
  ASSERT_TRUE(s.doc.load_string(s.bytes.c_str())) << s.bytes;
  s.svg = s.doc.child("svg");
  ASSERT_TRUE(s.svg);
  s.measure(rows);
}

// The clue texts of each row (by their cell's line) in the order they stand.
std::map<int, std::string> lines_of(const pugi::xml_node& group, double start,
                                    double cell, const char* along,
                                    const char* across) {
  // Sorted by position on the page, so the order of the elements in the file does not matter here;
  // a multimap keeps two texts that share a position.
  std::map<int, std::multimap<double, std::string>> found;
  for (pugi::xml_node t : group.children("text")) {
    const int line = static_cast<int>((number(t, across) - start) / cell);
    found[line].emplace(number(t, along), t.text().get());
  }
  std::map<int, std::string> out;
  for (const auto& [line, texts] : found)
    for (const auto& [at, text] : texts)
      out[line] += (out[line].empty() ? "" : " ") + text;
  return out;
}

TEST(WriteSvg, PrintsTheExampleOnAnA4PageWithItsCluesBesideAndAboveTheGrid) {
  draw(puzzle, LANDER);
  puzzle.title = "Lander";
  Sheet s;
  load(s, write_svg, 5);
  // Position 0 means the declaration opens the file, with no byte order mark before it, and the
  // root follows on the next line.
  EXPECT_EQ(0u,
            s.bytes.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
  EXPECT_EQ(std::string::npos, s.bytes.find('\r'));
  EXPECT_STREQ("210mm", s.svg.attribute("width").value());
  EXPECT_STREQ("297mm", s.svg.attribute("height").value());
  // The same numbers as the width and height in millimetres, so one unit of any coordinate is one
  // millimetre.
  EXPECT_STREQ("0 0 210 297", s.svg.attribute("viewBox").value());
  EXPECT_STREQ("Lander", s.svg.child("title").text().get());
  EXPECT_STREQ("Lander", s.by_id("title").text().get());

  const pugi::xml_node rows = s.by_id("row-clues");
  const pugi::xml_node cols = s.by_id("column-clues");
  // Rows are told apart by y and read along x; the columns below swap the two. The empty last row
  // must print a "0", or key 4 would be missing.
  EXPECT_EQ((std::map<int, std::string>{
                {0, "1"}, {1, "3"}, {2, "5"}, {3, "1 1"}, {4, "0"}}),
            lines_of(rows, s.grid_y, s.cell, "x", "y"));
  EXPECT_EQ((std::map<int, std::string>{
                {0, "1"}, {1, "3"}, {2, "3"}, {3, "3"}, {4, "1"}}),
            lines_of(cols, s.grid_x, s.cell, "y", "x"));
  for (pugi::xml_node t : rows.children("text"))
    EXPECT_LT(number(t, "x"), s.grid_x);
  for (pugi::xml_node t : cols.children("text"))
    EXPECT_LT(number(t, "y"), s.grid_y);
  // The last clue of a line stands next to the grid.
  EXPECT_DOUBLE_EQ(s.grid_x - s.cell / 2, number(rows.last_child(), "x"));
  EXPECT_FALSE(s.by_id("solution"));
}

TEST(WriteSvg, ColumnListsEndAtTheGridWhateverTheirLength) {
  draw(puzzle, {"X.X", "...", "X.X", "..X"});
  Sheet s;
  load(s, write_svg, 4);
  std::map<int, std::vector<double>> heights;
  for (pugi::xml_node t : s.by_id("column-clues").children("text"))
    heights[static_cast<int>((number(t, "x") - s.grid_x) / s.cell)].push_back(
        number(t, "y"));
  // The middle column has no filled cell but still counts, as its 0 is printed.
  ASSERT_EQ(3u, heights.size());
  EXPECT_EQ(2u, heights[0].size());  // 1 1
  EXPECT_EQ(1u, heights[1].size());  // 0
  EXPECT_EQ(2u, heights[2].size());  // 1 2
  // back() is the last text in file order, so this also needs each column's clues written from top
  // to bottom. The single 0 must stand as low as the last clue of the two longer lists.
  EXPECT_DOUBLE_EQ(heights[0].back(), heights[1].back());
  EXPECT_DOUBLE_EQ(heights[1].back(), heights[2].back());
  EXPECT_LT(heights[0].front(), heights[0].back());
}

// The coordinates of the vertical lines ("M x y V ...") of a path.
std::set<long> verticals(const char* d, double grid_x, double cell) {
  // Takes each M as the start of a line and keeps its distance from the grid's left edge in cells.
  std::set<long> at;
  std::string path = d;
  for (std::size_t i = path.find('M'); i != std::string::npos;
       i = path.find('M', i + 1)) {
    double x = 0, y = 0;
    char dir = 0;
    // %c skips no blanks, so the direction letter must follow y at once; horizontal lines fail the
    // test for V.
    if (std::sscanf(path.c_str() + i, "M%lf %lf%c", &x, &y, &dir) == 3 &&
        dir == 'V')
      at.insert(std::lround((x - grid_x) / cell));
  }
  return at;
}

TEST(WriteSvg, DrawsEveryFifthLineAndTheEdgesThick) {
  draw(puzzle, std::vector<std::string>(7, "X..........X"));
  Sheet s;
  load(s, write_svg, 7);
  const pugi::xml_node lines = s.by_id("lines");
  const pugi::xml_node thin = lines.find_child_by_attribute("class", "thin");
  const pugi::xml_node thick = lines.find_child_by_attribute("class", "thick");
  EXPECT_EQ((std::set<long>{0, 5, 10, 12}),
            verticals(thick.attribute("d").value(), s.grid_x, s.cell));
  EXPECT_EQ((std::set<long>{1, 2, 3, 4, 6, 7, 8, 9, 11}),
            verticals(thin.attribute("d").value(), s.grid_x, s.cell));
  EXPECT_GT(number(thick, "stroke-width"), 2 * number(thin, "stroke-width"));
}

// Every text and line stays on the page, which turns sideways when that
// gives the cells more room.
TEST(WriteSvg, FitsEveryPuzzleOnThePageTurningItForWidePuzzles) {
  struct Case {
    int rows, cols;
    const char* width;
  };
  const Case cases[] = {{10, 100, "297mm"},
                        {100, 10, "210mm"},
                        {100, 100, "210mm"},
                        {1, 1, "210mm"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols));
    std::vector<std::string> rows(c.rows, std::string(c.cols, '.'));
    // Row r starts at column r % 2, a chessboard in which every run is 1 long: a line of 100 cells
    // has 50 clues, both across and down.
    for (int r = 0; r < c.rows; ++r)
      for (int col = r % 2; col < c.cols; col += 2)
        rows[r][col] = 'X';  // the longest lists
    draw(puzzle, rows);
    Sheet s;
    load(s, write_svg, c.rows);
    EXPECT_STREQ(c.width, s.svg.attribute("width").value());
    // strtod stops at "mm", so "297mm" gives exactly 297 and the comparison below picks 210 as the
    // height.
    const double page_w =
        std::strtod(s.svg.attribute("width").value(), nullptr);
    const double page_h = page_w == 297 ? 210 : 297;
    EXPECT_GT(s.cell, 1.0);
    for (const char* group : {"row-clues", "column-clues"}) {
      for (pugi::xml_node t : s.by_id(group).children("text")) {
        ASSERT_GT(number(t, "x"), 0);
        ASSERT_LT(number(t, "x"), page_w);
        ASSERT_GT(number(t, "y"), 0);
        ASSERT_LT(number(t, "y"), page_h);
      }
    }
    // The grid's far edges may touch the page's edge but not pass it.
    EXPECT_LE(s.grid_x + c.cols * s.cell, page_w);
    EXPECT_LE(s.grid_y + c.rows * s.cell, page_h);
  }
}

TEST(WriteSvg, ShowsTheTitleOrHintAsUtf8TextThatXmlCanHold) {
  struct Case {
    std::string title;
    std::string hint;  // Shift_JIS
    std::string shown;
  };
  // In turn: the hint is converted when there is no title; a title wins over the hint and its
  // markup characters survive parsing; a tab becomes a space and the control character 1, which
  // XML 1.0 forbids, is dropped; each of three invalid bytes becomes its own replacement
  // character; with neither text there is no title.
  const Case cases[] = {
      {"", "\x82\xCB\x82\xB1", "ねこ"},
      {"a<b & \"c\" 'd'>", "ignored", "a<b & \"c\" 'd'>"},
      {"tab\there\x01", "", "tab here"},
      {"bad \xFF\xC0\x80 bytes", "", "bad \uFFFD\uFFFD\uFFFD bytes"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    draw(puzzle, LANDER);
    puzzle.title = c.title;
    // Cuts a long hint to the field and ends it with a zero; "%s" keeps a percent sign in it from
    // being read as a conversion.
    std::snprintf(puzzle.hint, HINT_BYTES, "%s", c.hint.c_str());
    Sheet s;
    load(s, write_svg, 5);
    EXPECT_EQ(c.shown, s.svg.child("title").text().get());
    EXPECT_EQ(c.shown, s.by_id("title").text().get());
    // An absent element also reads as empty text, so only this line shows that the heading is left
    // out altogether.
    EXPECT_EQ(c.shown.empty(), !s.by_id("title"));
  }
}

TEST(WriteSvg, SqueezesATitleTooLongForThePage) {
  draw(puzzle, LANDER);
  puzzle.title = std::string(20, 'x');
  Sheet s;
  load(s, write_svg, 5);
  EXPECT_FALSE(s.by_id("title").attribute("textLength"));
  puzzle.title = repeat("長", 40);
  // The earlier document is gone after this, so the title has to be looked up afresh.
  load(s, write_svg, 5);
  EXPECT_STREQ("186", s.by_id("title").attribute("textLength").value());
}

TEST(WriteSvgSolution, FillsTheCellsOfTheSolutionOneRectangleARun) {
  draw(puzzle, LANDER);
  puzzle.title = "Lander";
  Sheet s;
  load(s, write_svg_solution, 5);
  EXPECT_EQ("Lander（解答）", std::string(s.by_id("title").text().get()));
  // Starts blank and is painted from the rectangles, to be compared with the picture itself.
  std::vector<std::string> filled(5, ".....");
  int rects = 0;
  for (pugi::xml_node r : s.by_id("solution").children("rect")) {
    ++rects;
    const int row =
        static_cast<int>(std::lround((number(r, "y") - s.grid_y) / s.cell));
    const int col =
        static_cast<int>(std::lround((number(r, "x") - s.grid_x) / s.cell));
    // A width of n cells stands for a run of n. Rounding absorbs the small errors of decimal
    // coordinates, which truncation could turn into one cell less.
    const int n = static_cast<int>(std::lround(number(r, "width") / s.cell));
    EXPECT_DOUBLE_EQ(s.cell, number(r, "height"));
    // at() throws for a rectangle outside the grid, which fails the test instead of writing past
    // the strings.
    for (int k = 0; k < n; ++k) filled.at(row).at(col + k) = 'X';
  }
  // The rows hold 1, 1, 1, 2 and 0 runs; a rectangle for each cell would make 11.
  EXPECT_EQ(5, rects);
  EXPECT_EQ(LANDER, filled);
  // The clues stay, so the sheet checks a solution worked on paper.
  EXPECT_TRUE(s.by_id("row-clues").first_child());
}

TEST(WriteSvg, SaysWhenTheFileCannotBeWritten) {
  draw(puzzle, LANDER);
  TempDir dir;
  // Has to exist before the write, or the message would go to the real console.
  ConsoleCapture cap;
  EXPECT_EQ(1, write_as(dir.file("NO/S.SVG"), *format_named("svg"),
                        WriterRole::PUZZLE, puzzle));
  EXPECT_EQ(WRITE_FAILED, cap.out());
}

}  // namespace
