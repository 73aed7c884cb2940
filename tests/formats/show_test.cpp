// The terminal rendering: the solution in block characters or "#" and ".",
// narrower forms as the terminal narrows, and the clue grid of a puzzle
// whose solution is not known.

#include "formats/show.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/picture_support.h"
#include "test_support.h"

namespace {

struct Case {
  bool utf8;
  int columns;
  std::string want;
};

void expect_renders(const Puzzle& p, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.utf8 ? "UTF-8, " : "ASCII, ") +
                 std::to_string(c.columns));
    EXPECT_EQ(c.want, render_for_terminal(p, c.utf8, c.columns));
  }
}

// Two columns a cell while they fit, then half blocks (two rows a line),
// then quarter blocks (2 x 2 cells a character), then cut at the right.
TEST(RenderForTerminal, DrawsTheSolutionInBlocksOnUtf8NarrowingAsNeeded) {
  Puzzle p;
  draw(p, LANDER);
  expect_renders(p,
                 {
                     {true, 80, "    ██\n  ██████\n██████████\n  ██  ██\n\n"},
                     {true, 10, "    ██\n  ██████\n██████████\n  ██  ██\n\n"},
                     {true, 0, "    ██\n  ██████\n██████████\n  ██  ██\n\n"},
                     {true, 9, " ▄█▄\n▀█▀█▀\n\n"},
                     {true, 5, " ▄█▄\n▀█▀█▀\n\n"},
                     {true, 4, "▗▙\n▜▜▘\n\n"},
                     {true, 2, "▗▙\n▜▜\n\n"},
                 });
}

TEST(RenderForTerminal, DrawsTheSolutionInHashesAndDotsElsewhere) {
  Puzzle p;
  draw(p, LANDER);
  expect_renders(
      p, {
             {false, 80,
              "....##....\n..######..\n##########\n..##..##..\n..........\n"},
             {false, -1,
              "....##....\n..######..\n##########\n..##..##..\n..........\n"},
             {false, 9, "..#..\n.###.\n#####\n.#.#.\n.....\n"},
             {false, 3, "..#\n.##\n###\n.#.\n...\n"},
         });
}

// The column clues stack above their columns, ending at the grid; the
// row clues stand right-aligned before it; an empty line shows 0.
TEST(RenderForTerminal, ShowsTheClueGridWhenTheSolutionIsNotKnown) {
  Puzzle p;
  draw(p, LANDER);
  p.has_solution = 0;
  const std::string wide =
      "     1 3 3 3 1\n"
      "  1  . . . . .\n"
      "  3  . . . . .\n"
      "  5  . . . . .\n"
      "1 1  . . . . .\n"
      "  0  . . . . .\n";
  // Too wide with a blank between columns: one-digit clues go without it.
  const std::string narrow =
      "    13331\n"
      "  1 .....\n"
      "  3 .....\n"
      "  5 .....\n"
      "1 1 .....\n"
      "  0 .....\n";
  expect_renders(
      p, {{false, 80, wide},
          {true, 80, wide},
          {false, 13, narrow},
          {true, 6, "    13\n  1 ..\n  3 ..\n  5 ..\n1 1 ..\n  0 ..\n"}});
}

TEST(RenderForTerminal, WidensTheColumnsForLongerNumbers) {
  std::vector<std::string> rows(11, "X..");
  rows[0] = rows[2] = "X.X";
  Puzzle p;
  draw(p, rows);
  p.has_solution = 0;
  EXPECT_EQ(
      "            1\n"
      "     11  0  1\n"
      "1 1   .  .  .\n"
      "  1   .  .  .\n"
      "1 1   .  .  .\n" +
          repeat("  1   .  .  .\n", 8),
      render_for_terminal(p, false, 80));
}

TEST(RenderForTerminal, WritesOnlyAsciiWithoutUtf8AndNothingWiderThanAsked) {
  std::vector<std::string> rows(100, std::string(100, '.'));
  for (int i = 0; i < 100; ++i) rows[i][i] = rows[i][(i * 3) % 100] = 'X';
  Puzzle p;
  draw(p, rows);
  for (bool known : {true, false}) {
    p.has_solution = known;
    for (int columns : {1, 20, 49, 50, 80, 99, 100, 199, 200, 400}) {
      for (bool utf8 : {true, false}) {
        SCOPED_TRACE(std::to_string(columns) + (utf8 ? " UTF-8" : " ASCII") +
                     (known ? " picture" : " clues"));
        const std::string text = render_for_terminal(p, utf8, columns);
        std::size_t at = 0;
        for (std::size_t end; (end = text.find('\n', at)) != std::string::npos;
             at = end + 1) {
          int width = 0;  // every glyph written is one column wide
          for (std::size_t i = at; i < end; ++i)
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++width;
          ASSERT_LE(width, columns);
        }
        EXPECT_EQ(text.size(), at);  // every line ends with LF
        if (!utf8) {
          for (char c : text)
            ASSERT_EQ(0, static_cast<unsigned char>(c) & 0x80);
        }
      }
    }
  }
}

}  // namespace
