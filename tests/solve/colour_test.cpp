/*
 * Checks the colour solver against answers found by other means. Single lines are written as text,
 * turned into sets of allowed colours, solved and turned back. For whole puzzles, random pictures
 * are made into clues, and a brute-force count of the pictures that fit those clues, none, one or
 * several, decides what the full solver and its SAT stage must say. The last tests give it clues
 * that cannot fit, too little time, and one-ink puzzles that the black-and-white solver judges as
 * well. The random seeds are fixed, so a failing round comes back on the next run.
 */
#include "solve/colour.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "solve/corpus_reader.h"
#include "test_support.h"

namespace {

// Lines are written one character a cell: "." background, "a".."c" colours
// 1..3, "?" any of the four. Runs are written "2a 1b".
std::vector<CellSet> cells_of(std::string_view text) {
  // Bit k of a set says that colour k is still possible, with bit 0 for the background: "." is 1,
  // "a" is 2, "b" is 4 and "?" is 15.
  std::vector<CellSet> cells;
  for (const char ch : text)
    cells.push_back(ch == '?'   ? 0xF
                    : ch == '.' ? 1
                                : CellSet(1) << (ch - 'a' + 1));
  return cells;
}

// A known cell as its character, an open one as "?" for all four and as
// the list of what is left ("[.a]") otherwise.
std::string text_of(const std::vector<CellSet>& cells) {
  std::string text;
  for (const CellSet c : cells) {
    // The background has to be taken before the single-colour case, whose formula would give the
    // character before 'a' for bit 0.
    if (c == 1) {
      text += '.';
      continue;
    }
    if (std::popcount(c) == 1) {
      // The set 4 has its only bit at place 2, which gives 'a' + 2 - 1, a "b".
      text += char('a' + std::countr_zero(c) - 1);
      continue;
    }
    if (c == 0xF) {
      text += '?';
      continue;
    }
    text += '[';
    // Lists the colours left in rising order, so the set 3 becomes "[.a]".
    for (int k = 0; k < 4; ++k)
      if (c & (1u << k)) text += k == 0 ? '.' : char('a' + k - 1);
    text += ']';
  }
  return text;
}

ColourLine runs_of(std::string_view text) {
  ColourLine runs;
  int n = 0;
  // Digits build up the length and a letter closes the run, so "12b" gives length 12 in colour 2.
  // Spaces fall through both tests, and an empty text gives a line without runs.
  for (const char ch : text) {
    if (ch >= '0' && ch <= '9') n = n * 10 + (ch - '0');
    if (ch >= 'a' && ch <= 'c') {
      runs.push_back({n, ch - 'a' + 1});
      n = 0;
    }
  }
  return runs;
}

std::string solved(std::string_view runs, std::string_view line) {
  std::vector<CellSet> cells = cells_of(line);
  // The cells are narrowed in place. When no placement fits, their content is not looked at and
  // "none" stands for the whole line.
  if (!solve_colour_line(runs_of(runs), cells)) return "none";
  return text_of(cells);
}

TEST(SolveColourLine, ForcesWhatEveryPlacementAgreesOn) {
  struct Case {
    std::string_view runs, line, want;
  };
  // The wanted text holds, for each cell, the colours it has in at least one placement. For "2a
  // 2b" in five cells the placements are aabb., aa.bb and .aabb, so the second cell is surely a,
  // the fourth surely b, and the middle one can be background, a or b.
  const Case cases[] = {
      // Different colours may touch: the line is full.
      {"2a 3b", "?????", "aabbb"},
      // The same colour needs a gap.
      {"2a 2a", "?????", "aa.aa"},
      {"2a 2a", "????", "none"},
      {"1a 1b 1a", "???", "aba"},
      {"1a 1a 1b", "???", "none"},
      // Overlap of one run, either colour of the neighbours.
      {"3a", "????", "[.a]aa[.a]"},
      {"2a 2b", "?????", "[.a]a[.ab]b[.b]"},
      {"2a 2a", "??????", "[.a]a[.a][.a]a[.a]"},
      // A known cell decides which run lies over it.
      {"1a 1b", "??b?", "[.a][.a]b."},
      {"1a 1b", "b???", "none"},
      {"1a 1b", "?a??", ".a[.b][.b]"},
      // A colour no run has is no cell's.
      {"2b", "?c??", "none"},
      {"", "????", "...."},
      {"", "..a.", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.runs) + " / " + std::string(c.line));
    EXPECT_EQ(c.want, solved(c.runs, c.line));
  }
}

// ---- Whole puzzles against a count of every picture -----------------------

ColourLine line_runs(const std::vector<std::uint8_t>& cells) {
  ColourLine runs;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i] == 0) continue;
    // A cell extends the run only if the cell before has the same colour, so 1 1 2 0 2 gives 2a 1b
    // 1b. A run starts after background or at a change of colour, so runs.back() is never asked of
    // an empty list.
    if (i > 0 && cells[i - 1] == cells[i])
      ++runs.back().length;
    else
      runs.push_back({1, cells[i]});
  }
  return runs;
}

bool same_runs(const ColourLine& a, const ColourLine& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].length != b[i].length || a[i].colour != b[i].colour) return false;
  return true;
}

ColourClues clues_of(const std::vector<std::uint8_t>& pic, int rows, int cols,
                     int colours) {
  ColourClues c;
  // The number includes the background, so the inks are 1 to colours - 1.
  c.colours = colours;
  for (int r = 0; r < rows; ++r)
    c.rows.push_back(
        line_runs({pic.begin() + r * cols, pic.begin() + (r + 1) * cols}));
  for (int col = 0; col < cols; ++col) {
    std::vector<std::uint8_t> line;
    // The picture is stored row by row, so a column takes every cols-th cell.
    for (int r = 0; r < rows; ++r) line.push_back(pic[r * cols + col]);
    c.cols.push_back(line_runs(line));
  }
  return c;
}

// Every row the row clue allows, then every stack of such rows against the
// columns: how many pictures, counted to 2.
int count_pictures(const ColourClues& c) {
  const int rows = int(c.rows.size());
  const int cols = int(c.cols.size());
  std::vector<std::vector<std::vector<std::uint8_t>>> fits(rows);
  std::vector<std::uint8_t> line(cols);
  long total = 1;
  // There are colours to the power of cols possible lines. The tests stay at 6 columns and 4
  // colours or fewer, so at most 4096.
  for (int k = 0; k < cols; ++k) total *= c.colours;
  for (long i = 0; i < total; ++i) {
    long v = i;
    // Reads i as a number in base colours with cell 0 as its lowest digit: with 3 colours, i = 5
    // gives the cells 2, 1, 0 and so on. Each possible line therefore comes up exactly once.
    for (int k = 0; k < cols; ++k, v /= c.colours)
      line[k] = std::uint8_t(v % c.colours);
    for (int r = 0; r < rows; ++r)
      if (same_runs(line_runs(line), c.rows[r])) fits[r].push_back(line);
  }
  int count = 0;
  std::vector<std::uint8_t> pic(rows * cols);
  // A lambda cannot name itself, so it is handed itself as an argument in order to recurse.
  auto stack = [&](auto& self, int r) -> void {
    // Two pictures already prove that the puzzle is not unique, so the search stops there.
    if (count >= 2) return;
    if (r == rows) {
      // The rows fit by construction, so only the columns are left to check, and one wrong column
      // rejects the picture.
      for (int col = 0; col < cols; ++col) {
        std::vector<std::uint8_t> column;
        for (int k = 0; k < rows; ++k) column.push_back(pic[k * cols + col]);
        if (!same_runs(line_runs(column), c.cols[col])) return;
      }
      ++count;
      return;
    }
    for (const auto& f : fits[r]) {
      // Overwrites the row the previous try left, so nothing has to be undone after the recursion.
      std::copy(f.begin(), f.end(), pic.begin() + r * cols);
      self(self, r + 1);
    }
  };
  stack(stack, 0);
  return count;
}

int verdict_count(Verdict v) {
  if (is_unique(v)) return 1;
  // Any other verdict, such as GaveUp, becomes -1, which matches no count and so fails the test.
  return v == Verdict::Several ? 2 : v == Verdict::None ? 0 : -1;
}

TEST(SolveColour, VerdictsMatchCountingEveryPicture) {
  std::mt19937 rng(25);
  int seen[3] = {0, 0, 0};
  for (int round = 0; round < 300; ++round) {
    const int rows = 2 + int(rng() % 5);
    const int cols = 2 + int(rng() % 5);
    const int colours = 2 + int(rng() % 3);
    std::vector<std::uint8_t> pic(rows * cols);
    for (auto& v : pic) v = std::uint8_t(rng() % colours);
    // In a changed round the first run takes the next ink in a ring: with colours 4, 1 becomes 2,
    // 2 becomes 3 and 3 becomes 1. With colours 2 there is one ink and the clue stays as it was.
    ColourClues c = clues_of(pic, rows, cols, colours);
    // Every few rounds a run changes its colour, which mostly leaves none.
    if (round % 4 == 3 && !c.rows[0].empty())
      c.rows[0][0].colour = 1 + c.rows[0][0].colour % (colours - 1);
    // Clues left unchanged come from a real picture and count at least 1, so 0 can only come from
    // the changed rounds.
    const int want = count_pictures(c);
    SCOPED_TRACE(round);
    const SolveResult r = solve_colour_clues(c, nullptr, SolveLimits{});
    ASSERT_EQ(want, verdict_count(r.verdict));
    ++seen[want];
    if (want == 1) {
      // A right verdict could still come with a wrong grid, so the grid is made into clues again
      // and compared with those given.
      std::vector<std::uint8_t> got;
      for (const auto& row : r.grid)
        got.insert(got.end(), row.begin(), row.end());
      const ColourClues back = clues_of(got, rows, cols, colours);
      for (int k = 0; k < rows; ++k)
        EXPECT_TRUE(same_runs(back.rows[k], c.rows[k]));
      for (int k = 0; k < cols; ++k)
        EXPECT_TRUE(same_runs(back.cols[k], c.cols[k]));
      // Knowing the picture changes nothing.
      EXPECT_EQ(r.verdict, solve_colour_clues(c, &got, SolveLimits{}).verdict);
    }
  }
  // The rounds cover all three counts.
  EXPECT_GT(seen[0], 10);
  EXPECT_GT(seen[1], 10);
  EXPECT_GT(seen[2], 10);
}

TEST(SolveColour, SatStageAgreesWithTheSearch) {
  std::mt19937 rng(7);
  for (int round = 0; round < 60; ++round) {
    const int rows = 3 + int(rng() % 4);
    const int cols = 3 + int(rng() % 4);
    std::vector<std::uint8_t> pic(rows * cols);
    for (auto& v : pic) v = std::uint8_t(rng() % 3);
    ColourClues c = clues_of(pic, rows, cols, 3);
    // Every third round swaps ink 1 and 2 in the first column's first run, since 3 - 1 is 2 and 3
    // - 2 is 1. This may leave the puzzle without a solution.
    if (round % 3 == 2 && !c.cols[0].empty())
      c.cols[0][0].colour = 3 - c.cols[0][0].colour;
    // 7 allows the background and both inks in each cell, so the SAT stage gets no help from line
    // solving.
    std::vector<CellSet> open(rows * cols, 7);
    std::vector<std::uint8_t> first;
    const ColourSat s = colour_sat(c, open, 60, first);
    const int want = count_pictures(c);
    SCOPED_TRACE(round);
    EXPECT_EQ(want == 0   ? ColourSat::None
              : want == 1 ? ColourSat::Unique
                          : ColourSat::Several,
              s);
    // In a changed round the original picture no longer fits the clues. In the others it is a
    // solution, so a unique answer must be that picture.
    if (s == ColourSat::Unique && round % 3 != 2) {
      EXPECT_EQ(pic, first);
    }
  }
}

TEST(SolveColour, RefusesRunsOutsideTheirLineOrPalette) {
  ColourClues c;
  c.colours = 3;
  // With three colours the inks are 1 and 2, so 3 is outside the palette although row and column
  // agree on it.
  c.rows = {{{1, 3}}};
  c.cols = {{{1, 3}}};
  EXPECT_EQ(Verdict::None,
            solve_colour_clues(c, nullptr, SolveLimits{}).verdict);
  // A run of two cells cannot lie in a line of one.
  c.rows = {{{2, 1}}};
  c.cols = {{{1, 1}}};
  EXPECT_EQ(Verdict::None,
            solve_colour_clues(c, nullptr, SolveLimits{}).verdict);
  // Ink 2 is the highest allowed, so the same one-cell puzzle is now solved by its lines alone.
  c.rows = {{{1, 2}}};
  c.cols = {{{1, 2}}};
  EXPECT_EQ(Verdict::LineSolvable,
            solve_colour_clues(c, nullptr, SolveLimits{}).verdict);
}

TEST(SolveColour, GivesUpAtTheTimeLimit) {
  // A wide open puzzle: every row and column one cell, any of them.
  ColourClues c;
  c.colours = 3;
  // Any arrangement with one cell in each row and column fits, so no line settles a cell by
  // itself, and with enough time the answer would be several solutions.
  for (int i = 0; i < 30; ++i) {
    c.rows.push_back({{1, 1}});
    c.cols.push_back({{1, 1}});
  }
  EXPECT_EQ(Verdict::GaveUp,
            solve_colour_clues(c, nullptr, SolveLimits{1e-6}).verdict);
}

// Black and white is the colour solver's case of one ink: on every puzzle
// of the corpus it finds what the black-and-white solver finds.
TEST(SolveColour, OneInkAgreesWithTheBlackAndWhiteSolverOnTheCorpus) {
  const std::string root = corpus("");
  if (!std::filesystem::is_directory(root)) GTEST_SKIP() << no_corpus();
  auto p = std::make_unique<Puzzle>();
  int puzzles = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".non" && ext != ".nin") continue;
    SCOPED_TRACE(entry.path().string());
    // Stops at the first file that cannot be read, since the shared puzzle would then not hold
    // that file's clues.
    ASSERT_TRUE(corpus_reader::read_puzzle(entry.path().string(), *p));
    ++puzzles;
    ColourClues c;
    // Each run becomes a run of ink 1, so two neighbours have the same colour and need a gap, as
    // in black and white.
    for (const ClueList& line : p->row_clues) {
      c.rows.emplace_back();
      for (int v : line) c.rows.back().push_back({v, 1});
    }
    for (const ClueList& line : p->col_clues) {
      c.cols.emplace_back();
      for (int v : line) c.cols.back().push_back({v, 1});
    }
    const SolveResult bw = solve_clues(*p, SolveLimits{});
    const SolveResult colour = solve_colour_clues(c, nullptr, SolveLimits{});
    // Checked before the grids, which are worth comparing cell by cell only if the solvers agree
    // on uniqueness.
    ASSERT_EQ(is_unique(bw.verdict), is_unique(colour.verdict));
    EXPECT_EQ(bw.verdict, colour.verdict);
    // The sizes come from the black-and-white grid, so the colour grid must have at least as many
    // rows and columns.
    for (std::size_t r = 0; r < bw.grid.size(); ++r)
      for (std::size_t k = 0; k < bw.grid[r].size(); ++k)
        ASSERT_EQ(bw.grid[r][k] == CELL_FILLED, colour.grid[r][k] == 1);
  }
  // Keeps the test from passing on a folder where few or no puzzles were found.
  EXPECT_GT(puzzles, 200);
}

}  // namespace
