// Colour puzzles in the pictures: the sheet, the PNG and the terminal draw
// each cell and clue in its colour, and cut cells as their two triangles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/interchange.h"
#include "formats/pictures.h"
#include "formats/show.h"
#include "solve/solve.h"
#include "test_support.h"

namespace {

Puzzle solved_fixture(const char* name) {
  const std::string text = read_file(fixture(name));
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  Result<Puzzles> got = read_g(Input{"T.G", bytes, bytes});
  EXPECT_TRUE(static_cast<bool>(got));
  if (!got) return Puzzle{};
  Puzzle p = std::move(got->front());
  copy_solution(solve_clues(p, SolveLimits{}), p);
  EXPECT_TRUE(p.has_solution);
  return p;
}

std::string written(WriterFn writer, const Puzzle& p) {
  Sink out(Sink::Mode::Binary);
  EXPECT_TRUE(static_cast<bool>(writer(p, out)));
  return std::string(out.bytes());
}

std::size_t count(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos;
       ++at)
    ++n;
  return n;
}

}  // namespace

TEST(WriteSvgColour, CluesOnTheirColourCellsInTheirs) {
  const Puzzle flag = solved_fixture("g/colours.g");
  const std::string sheet = written(write_svg, flag);
  // Every clue stands on its colour: three red, five blue; no cell is drawn.
  EXPECT_EQ(2u, count(sheet, "fill=\"#FF0000\""));
  EXPECT_EQ(5u, count(sheet, "fill=\"#0000FF\""));
  // White digits on both, dark as they are.
  EXPECT_EQ(7u, count(sheet, "<g fill=\"white\">"));
  const std::string solution = written(write_svg_solution, flag);
  // The cells too: red once, blue twice (one run of three is one shape).
  EXPECT_EQ(3u, count(solution, "fill=\"#FF0000\""));
  EXPECT_EQ(7u, count(solution, "fill=\"#0000FF\""));
  EXPECT_NE(std::string::npos,
            solution.find("width=\"24\" height=\"8\" fill=\"#0000FF\""));
}

TEST(WriteSvgColour, CutCellsAreTwoTriangles) {
  const Puzzle roof = solved_fixture("g/triangles.g");
  const std::string solution = written(write_svg_solution, roof);
  const std::size_t at = solution.find("<g id=\"solution\">");
  ASSERT_NE(std::string::npos, at);
  const std::string cells = solution.substr(at, solution.find("</g>", at) - at);
  // Four cut cells, two triangles each; the six black cells in two runs.
  EXPECT_EQ(8u, count(cells, "<path"));
  EXPECT_EQ(2u, count(cells, "<rect"));
}

TEST(WritePngColour, ComesBackAsTheSameColourPuzzle) {
  const Puzzle flag = solved_fixture("g/colours.g");
  const std::string png = written(write_png, flag);
  const std::vector<std::uint8_t> bytes(png.begin(), png.end());
  Result<Puzzles> back = read_png(Input{"F.PNG", bytes, bytes});
  ASSERT_TRUE(static_cast<bool>(back));
  const Puzzle& p = back->front();
  ASSERT_EQ(3u, p.palette.size());
  EXPECT_EQ((Rgb{255, 255, 255}), p.palette[0].rgb);  // the lightest
  EXPECT_EQ(flag.colours, p.colours);
  EXPECT_EQ(flag.row_clues, p.row_clues);
  EXPECT_EQ(flag.col_colours, p.col_colours);
}

TEST(ShowColour, LettersOrTheColoursThemselves) {
  const Puzzle roof = solved_fixture("g/triangles.g");
  EXPECT_EQ("..llrr..\nllaaaarr\naaaaaaaa\n",
            render_for_terminal(roof, false, 80));
  EXPECT_EQ("..llrr..\nllaaaarr\naaaaaaaa\n",
            render_for_terminal(roof, true, 0));
  const std::string drawn = render_for_terminal(roof, true, 80);
  EXPECT_NE(std::string::npos, drawn.find("\x1b[38;2;0;0;0m\u2588\x1b[0m"));
  // "/" white left, black right: the upper left triangle on black.
  EXPECT_NE(std::string::npos,
            drawn.find("\x1b[38;2;255;255;255m\x1b[48;2;0;0;0m\u25E4"));
  Puzzle clues = roof;
  clues.has_solution = false;
  EXPECT_EQ(
      "          1l 1l 1r 1r\n"
      "          1a 2a 2a 1a\n"
      "   1l 1r   .  .  .  .\n"
      "1l 2a 1r   .  .  .  .\n"
      "      4a   .  .  .  .\n",
      render_for_terminal(clues, false, 80));
}
