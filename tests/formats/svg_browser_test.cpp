// Opens written sheets in headless Chromium as a user would: the browser
// takes the file as UTF-8 XML, draws the grid, bands and filled cells where
// the sheet says (checked on a screenshot), and sets every number inside
// its cell (measured by the browser's own layout).

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "formats/browser_support.h"
#include "formats/interchange.h"
#include "formats/picture_support.h"
#include "formats/pictures.h"
#include "formats/reader_support.h"
#include "solve/solve.h"

namespace {

constexpr double PX_PER_MM = 96 / 25.4;  // a CSS millimetre at 96 dpi

// Where the sheet put the grid, read from the file itself.
struct Geometry {
  double left = 0, grid_x = 0, grid_y = 0, cell = 0;
};

double attr(const pugi::xml_node& n, const char* name) {
  return std::strtod(n.attribute(name).value(), nullptr);
}

Geometry geometry_of(const std::string& svg, int rows) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(svg.c_str()));
  const pugi::xml_node bands =
      doc.child("svg").find_child_by_attribute("id", "clue-bands");
  const pugi::xml_node row_band = bands.first_child();
  Geometry g;
  g.left = attr(row_band, "x");
  g.grid_y = attr(row_band, "y");
  g.cell = attr(row_band, "height") / rows;
  g.grid_x = attr(row_band.next_sibling(), "x");
  return g;
}

struct Grey {
  png_uint_32 width = 0, height = 0;
  std::vector<png_byte> pixels;
  int at_mm(double x, double y) const {
    const auto px = static_cast<png_uint_32>(x * PX_PER_MM);
    const auto py = static_cast<png_uint_32>(y * PX_PER_MM);
    return px < width && py < height ? pixels[py * width + px] : -1;
  }
};

Grey load_grey(const std::string& path) {
  Grey g;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return g;
  image.format = PNG_FORMAT_GRAY;
  g.pixels.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, g.pixels.data(), 0, nullptr)) {
    g.width = image.width;
    g.height = image.height;
  }
  png_image_free(&image);
  return g;
}

std::string file_url(const std::string& path) { return "file://" + path; }

TEST(WriteSvgInBrowser, DrawsTheBandsGridAndFilledCellsWhereTheSheetSays) {
  const std::string chromium = find_chromium();
  if (chromium.empty()) GTEST_SKIP() << NO_CHROMIUM;
  TempDir dir;
  draw(puzzle, LANDER);
  puzzle.title = "Lander";
  write_file(dir.file("L_solution.SVG"), written_by(write_svg_solution));
  const Geometry g = geometry_of(read_file(dir.file("L_solution.SVG")), 5);
  run_chromium(
      chromium, dir.file("profile"),
      {"--window-size=794,1123", "--screenshot=" + dir.file("shot.png")},
      file_url(dir.file("L_solution.SVG")));
  const Grey shot = load_grey(dir.file("shot.png"));
  ASSERT_EQ(794u, shot.width) << "no screenshot";

  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 5; ++c) {
      SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
      const int v = shot.at_mm(g.grid_x + (c + 0.5) * g.cell,
                               g.grid_y + (r + 0.5) * g.cell);
      if (LANDER[r][c] == 'X') {
        EXPECT_LT(v, 64);
      } else {
        EXPECT_GT(v, 240);
      }
    }
  }
  // Row 0 has one clue, so the band's first place in it is bare grey.
  const int band = shot.at_mm(g.left + 0.5 * g.cell, g.grid_y + 0.5 * g.cell);
  EXPECT_GT(band, 200);
  EXPECT_LT(band, 245);
  // The grid's left edge is a thick line, also beside a blank cell.
  EXPECT_LT(shot.at_mm(g.grid_x, g.grid_y + 4.5 * g.cell), 128);

  // Ink where the title and a clue stand; none in a blank cell.
  auto ink = [&](double x0, double y0, double x1, double y1) {
    int dark = 0;
    for (double y = y0; y < y1; y += 1 / PX_PER_MM)
      for (double x = x0; x < x1; x += 1 / PX_PER_MM)
        dark += shot.at_mm(x, y) < 128;
    return dark;
  };
  EXPECT_GT(ink(60, 10, 150, 20), 30);  // "Lander"
  EXPECT_GT(
      ink(g.grid_x + g.cell * 1.2, g.grid_y - g.cell * 0.8,  // the "3" above
          g.grid_x + g.cell * 1.8, g.grid_y - g.cell * 0.2),
      5);
  EXPECT_EQ(0, ink(g.grid_x + g.cell * 0.2, g.grid_y + g.cell * 0.2,
                   g.grid_x + g.cell * 0.8, g.grid_y + g.cell * 0.8));
}

// What the browser measured of one text of the sheet.
struct Measured {
  std::string group, text;
  double x = 0, y = 0;                              // where the sheet put it
  double left = 0, top = 0, width = 0, height = 0;  // where it was drawn
};

// The inline sheet in an HTML page whose script writes each text's box
// into the page, for --dump-dom to hand back.
constexpr const char* MEASURE = R"(<script>
const lines = [];
for (const id of ['title', 'row-clues', 'column-clues']) {
  const el = document.getElementById(id);
  for (const t of el.tagName === 'text' ? [el] : el.querySelectorAll('text')) {
    const b = t.getBBox();
    lines.push([id, t.textContent, t.getAttribute('x'), t.getAttribute('y'),
                b.x, b.y, b.width, b.height].join('|'));
  }
}
const pre = document.createElement('pre');
pre.id = 'measured';
pre.textContent = lines.join('\n');
document.body.appendChild(pre);
</script>)";

// The page's text as the dump escapes it, back to the text.
std::string unescaped(std::string s) {
  for (auto [entity, c] :
       {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
    for (std::size_t at; (at = s.find(entity)) != std::string::npos;)
      s.replace(at, std::strlen(entity), c);
  return s;
}

std::vector<Measured> parse_measured(const std::string& dom) {
  std::vector<Measured> out;
  const std::size_t start = dom.find("<pre id=\"measured\">");
  if (start == std::string::npos) return out;
  const std::size_t from = start + 19;
  std::istringstream lines(dom.substr(from, dom.find("</pre>", from) - from));
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> f;
    std::istringstream fields(line);
    for (std::string s; std::getline(fields, s, '|');) f.push_back(s);
    if (f.size() != 8) continue;
    out.push_back({f[0], unescaped(f[1]), std::stod(f[2]), std::stod(f[3]),
                   std::stod(f[4]), std::stod(f[5]), std::stod(f[6]),
                   std::stod(f[7])});
  }
  return out;
}

TEST(WriteSvgInBrowser, ReadsTheSheetAsUtf8AndSetsEveryNumberInsideItsCell) {
  const std::string chromium = find_chromium();
  if (chromium.empty()) GTEST_SKIP() << NO_CHROMIUM;
  // One- to three-digit clues, and a cell small enough for them to matter.
  std::vector<std::string> rows(12, std::string(100, '.'));
  rows[0] = std::string(100, 'X');
  rows[1] =
      std::string(45, 'X') + "." + std::string(45, 'X') + std::string(9, '.');
  for (int r = 2; r < 12; ++r)
    for (int c = r % 2; c < 100; c += 4) rows[r][c] = 'X';
  draw(puzzle, rows);
  puzzle.title = "ねこ & <cat>";
  TempDir dir;
  write_file(dir.file("CAT.SVG"), written_by(write_svg));
  const std::string svg = read_file(dir.file("CAT.SVG"));
  const Geometry g = geometry_of(svg, 12);

  const std::string dom =
      run_chromium(chromium, dir.file("profile"), {"--dump-dom"},
                   file_url(dir.file("CAT.SVG")));
  ASSERT_NE(std::string::npos, dom.find("<svg")) << dom;
  EXPECT_EQ(std::string::npos, dom.find("parsererror")) << dom;
  EXPECT_NE(std::string::npos,
            dom.find("<title>ねこ &amp; &lt;cat&gt;</title>"))
      << dom;

  write_file(
      dir.file("measure.html"),
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>" +
          svg.substr(svg.find("<svg")) + MEASURE + "</body></html>");
  const std::vector<Measured> texts =
      parse_measured(run_chromium(chromium, dir.file("profile"), {"--dump-dom"},
                                  file_url(dir.file("measure.html"))));
  ASSERT_FALSE(texts.empty()) << "nothing measured";
  int clues = 0;
  for (const Measured& t : texts) {
    SCOPED_TRACE(t.group + " " + t.text + " at " + std::to_string(t.x) + "," +
                 std::to_string(t.y));
    EXPECT_GT(t.width, 0);
    EXPECT_GT(t.height, 0);
    if (t.group == "title") {
      EXPECT_EQ("ねこ & <cat>", t.text);
      EXPECT_LT(t.top + t.height, g.grid_y);
      continue;
    }
    ++clues;
    // Inside the cell whose centre the sheet gave, with room on both sides.
    const double row_centre =
        g.grid_y + (std::floor((t.y - g.grid_y) / g.cell) + 0.5) * g.cell;
    EXPECT_LT(t.width, 0.95 * g.cell);
    EXPECT_NEAR(t.x, t.left + t.width / 2, 0.05 * g.cell);
    EXPECT_NEAR(row_centre, t.top + t.height / 2, 0.2 * g.cell);
    EXPECT_GE(t.left, g.left);
  }
  pugi::xml_document doc;
  doc.load_string(svg.c_str());
  int written = 0;
  for (const char* id : {"row-clues", "column-clues"})
    for (pugi::xml_node t :
         doc.child("svg").find_child_by_attribute("id", id).children("text"))
      written += t ? 1 : 0;
  EXPECT_EQ(written, clues);
}

}  // namespace

// ---- Colour
// ------------------------------------------------------------------

namespace {

struct Rgb8 {
  int r = -1, g = -1, b = -1;
};

// The screenshot's pixel under a point of the page, in millimetres.
Rgb8 rgb_at_mm(const std::vector<png_byte>& pixels, png_uint_32 width,
               png_uint_32 height, double x, double y) {
  const auto px = static_cast<png_uint_32>(x * PX_PER_MM);
  const auto py = static_cast<png_uint_32>(y * PX_PER_MM);
  if (px >= width || py >= height) return {};
  const png_byte* at = &pixels[(std::size_t{py} * width + px) * 3];
  return {at[0], at[1], at[2]};
}

}  // namespace

TEST(WriteSvgInBrowser, DrawsColourCellsAndCluesInTheirColours) {
  const std::string chromium = find_chromium();
  if (chromium.empty()) GTEST_SKIP() << NO_CHROMIUM;
  const std::string flag = read_file(fixture("g/colours.g"));
  const std::vector<std::uint8_t> bytes(flag.begin(), flag.end());
  Result<Puzzles> got = read_g(Input{"FLAG.G", bytes, bytes});
  ASSERT_TRUE(static_cast<bool>(got));
  Puzzle p = std::move(got->front());
  copy_solution(solve_clues(p, SolveLimits{}), p);
  Sink sheet(Sink::Mode::Binary);
  ASSERT_TRUE(static_cast<bool>(write_svg_solution(p, sheet)));
  TempDir dir;
  write_file(dir.file("FLAG_solution.SVG"), std::string(sheet.bytes()));
  const Geometry g = geometry_of(std::string(sheet.bytes()), 2);
  run_chromium(
      chromium, dir.file("profile"),
      {"--window-size=794,1123", "--screenshot=" + dir.file("shot.png")},
      file_url(dir.file("FLAG_solution.SVG")));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(
      png_image_begin_read_from_file(&image, dir.file("shot.png").c_str()))
      << "no screenshot";
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(
      png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  const png_uint_32 w = image.width, h = image.height;
  png_image_free(&image);
  // |r.b| over |bbb|: each cell's middle in its colour, the blank white.
  const char* want[2] = {"r.b", "bbb"};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
      const Rgb8 v = rgb_at_mm(pixels, w, h, g.grid_x + (c + 0.5) * g.cell,
                               g.grid_y + (r + 0.5) * g.cell);
      const char k = want[r][c];
      EXPECT_EQ(k == 'r' ? 255 : k == '.' ? 255 : 0, v.r);
      EXPECT_EQ(k == '.' ? 255 : 0, v.g);
      EXPECT_EQ(k == 'b' ? 255 : k == '.' ? 255 : 0, v.b);
    }
  // The first row's clues: the "1" on red at the band's right edge but one.
  const Rgb8 clue = rgb_at_mm(pixels, w, h, g.grid_x - 1.9 * g.cell,
                              g.grid_y + 0.15 * g.cell);
  EXPECT_EQ(255, clue.r);
  EXPECT_EQ(0, clue.g);
}
