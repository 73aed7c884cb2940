#include "solve/solve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "solve/corpus_reader.h"
#include "solve/solve_support.h"
#include "test_support.h"

namespace {

SolveResult solve(const Puzzle& p, double seconds = 60) {
  return solve_clues(p, SolveLimits{seconds});
}

// The grid of p's own picture, as a result holds it.
std::vector<std::vector<std::uint8_t>> picture_of(const Puzzle& p) {
  std::vector<std::vector<std::uint8_t>> grid(
      p.rows, std::vector<std::uint8_t>(p.cols));
  for (int r = 0; r < p.rows; ++r)
    for (int c = 0; c < p.cols; ++c)
      grid[r][c] = cell_filled(p, r, c) ? CELL_FILLED : 0;
  return grid;
}

// A puzzle of clue lists alone.
std::unique_ptr<Puzzle> clues_of(
    std::initializer_list<std::initializer_list<int>> rows,
    std::initializer_list<std::initializer_list<int>> cols) {
  auto p = std::make_unique<Puzzle>();
  size_puzzle(*p, static_cast<int>(rows.size()), static_cast<int>(cols.size()));
  int i = 0;
  for (const auto& runs : rows) p->row_clues[i++] = ClueList(runs);
  i = 0;
  for (const auto& runs : cols) p->col_clues[i++] = ClueList(runs);
  return p;
}

// No solver stage comes near deciding this in the tests' time.
std::unique_ptr<Puzzle> hard_puzzle() {
  std::mt19937 rng(5);
  return random_puzzle(MAX_LINES, MAX_LINES, rng);
}

}  // namespace

TEST(SolveClues, LineSolvablePictureComesBack) {
  auto p = puzzle_of({"#...#", "#...#", "#####", ".###.", "..#.."});
  const SolveResult r = solve(*p);
  EXPECT_EQ(Verdict::LineSolvable, r.verdict);
  EXPECT_EQ(picture_of(*p), r.grid);
}

TEST(SolveClues, UniquePictureThatNeedsSearch) {
  auto p =
      puzzle_of({".#.###", "..##.#", ".#..#.", "#..###", "#..###", ".#...#"});
  // Counting up to 2 proves the picture unique without the solver, so the expected verdict does
  // not rest on the code under test.
  ASSERT_EQ(1, PictureCounter(*p).count(2));
  const SolveResult r = solve(*p);
  EXPECT_EQ(Verdict::NeedsSearch, r.verdict);
  EXPECT_EQ(picture_of(*p), r.grid);
}

TEST(SolveClues, SeveralPictures) {
  auto diagonal = puzzle_of({"#.", ".#"});
  EXPECT_EQ(Verdict::Several, solve(*diagonal).verdict);
  EXPECT_TRUE(solve(*diagonal).grid.empty());
  // Every row and column holds 50 runs of one; both checkerboards fit.
  auto checkers = std::make_unique<Puzzle>();
  size_puzzle(*checkers, 100, 100);
  for (int r = 0; r < 100; ++r)
    for (int c = 0; c < 100; ++c)
      set_cell(*checkers, r, c, (r + c) % 2 == 0);
  derive_clues(*checkers);
  EXPECT_EQ(Verdict::Several, solve(*checkers).verdict);
}

TEST(SolveClues, NoPictureThoughTheSumsAgree) {
  // A full top row leaves the last column's run of two nowhere to go.
  auto p = clues_of({{3}, {}, {1}}, {{1}, {1}, {2}});
  ASSERT_TRUE(clue_sums_agree(*p));
  const SolveResult r = solve(*p);
  EXPECT_EQ(Verdict::None, r.verdict);
  EXPECT_TRUE(r.grid.empty());
}

TEST(SolveClues, RefusesCluesNoPictureCanHave) {
  struct Case {
    const char* what;
    std::unique_ptr<Puzzle> p;
  };
  Case cases[] = {
      {"run longer than its line", clues_of({{4}, {}}, {{1}, {1}, {1}})},
      {"runs and gaps longer than the line",
       clues_of({{1, 1}, {}}, {{1}, {1}})},
      {"row and column totals differ", clues_of({{1}, {1}}, {{2}, {1}})},
      {"entry negative in the model's reading", clues_of({{200}}, {{200}})},
      {"no rows, and a column with a run", clues_of({}, {{}, {1}})},
      {"no columns, and a row with a run", clues_of({{2}, {}}, {})},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Verdict::None, solve(*c.p).verdict);
  }
  auto p = clues_of({{}}, {{}});
  for (const std::int16_t bad : {-1, 1001, 32767}) {
    SCOPED_TRACE(bad);
    p->rows = bad;
    EXPECT_EQ(Verdict::None, solve(*p).verdict);
    p->rows = 1;
    p->cols = bad;
    EXPECT_EQ(Verdict::None, solve(*p).verdict);
    p->cols = 1;
  }
}

// A blank puzzle trimmed to nothing: its one picture is the empty one.
TEST(SolveClues, NoRowsOrNoColumnsGiveTheEmptyPicture) {
  for (auto& p : {clues_of({}, {}), clues_of({}, {{}, {}}), clues_of({{}, {}}, {})}) {
    SCOPED_TRACE(testing::Message() << p->rows << "x" << p->cols);
    const SolveResult r = solve(*p);
    EXPECT_EQ(Verdict::LineSolvable, r.verdict);
    EXPECT_TRUE(picture_is_unique(*p, SolveLimits{60}));
    // Cleared first, so the 1 below can only come from copy_solution, which has no cell to copy.
    p->has_solution = 0;
    copy_solution(r, *p);
    EXPECT_EQ(1, p->has_solution);
  }
}

TEST(SolveClues, AgreesWithCountingEveryPicture) {
  std::mt19937 rng(11);
  std::set<Verdict> seen;
  for (int trial = 0; trial < 300; ++trial) {
    auto p = random_puzzle(3 + trial % 4, 3 + trial / 4 % 4, rng);
    // Some puzzles get one row's clue from another row: often no picture.
    if (trial % 3 == 0) {
      p->row_clues[0] = p->row_clues[1];
      if (!clue_sums_agree(*p)) continue;
    }
    SCOPED_TRACE(trial);
    const int pictures = PictureCounter(*p).count(2);
    const SolveResult r = solve(*p);
    seen.insert(r.verdict);
    if (pictures == 0) {
      EXPECT_EQ(Verdict::None, r.verdict);
    } else if (pictures == 2) {
      EXPECT_EQ(Verdict::Several, r.verdict);
    } else {
      EXPECT_TRUE(is_unique(r.verdict));
      EXPECT_TRUE(fits_clues(*p, r.grid));
    }
  }
  EXPECT_EQ(4u, seen.size());  // every decided verdict came up
}

TEST(SolveClues, TinyTimeLimitGivesUp) {
  auto p = hard_puzzle();
  const SolveResult r = solve(*p, 1e-6);
  EXPECT_EQ(Verdict::GaveUp, r.verdict);
  EXPECT_TRUE(r.grid.empty());
}

TEST(SolveClues, AnyLimitIsABound) {
  auto p = puzzle_of({"#...#", "#...#", "#####", ".###.", "..#.."});
  // A limit too large for a clock's range has to act as a long one, not wrap round into the past.
  for (const double seconds : {1e300, HUGE_VAL})
    EXPECT_EQ(Verdict::LineSolvable, solve(*p, seconds).verdict) << seconds;
  // Zero, negative and NaN all have to mean no time. An easy puzzle might be decided before the
  // limit is looked at, so the hard one is used.
  for (const double seconds : {0.0, -1.0, std::nan("")})
    EXPECT_EQ(Verdict::GaveUp, solve(*hard_puzzle(), seconds).verdict)
        << seconds;
}

TEST(SolveClues, ProgressCallbackStopsTheWork) {
  auto p = hard_puzzle();
  int calls = 0;
  SolveStatus seen;
  const SolveResult r =
      solve_clues(*p, SolveLimits{}, [&](const SolveStatus& status) {
        ++calls;
        seen = status;
        return false;
      });
  EXPECT_EQ(Verdict::GaveUp, r.verdict);
  EXPECT_EQ(1, calls);
  EXPECT_EQ(p->rows * p->cols, seen.cells);
  EXPECT_GE(seen.cells_known, 0);
  EXPECT_LE(seen.cells_known, seen.cells);
  EXPECT_GT(seen.seconds, 0.0);
}

TEST(CheckPicture, TheOnlyPicture) {
  auto p =
      puzzle_of({".#.###", "..##.#", ".#..#.", "#..###", "#..###", ".#...#"});
  const SolveResult r = check_picture(*p, SolveLimits{});
  EXPECT_EQ(Verdict::NeedsSearch, r.verdict);
  EXPECT_EQ(picture_of(*p), r.grid);
  EXPECT_TRUE(picture_is_unique(*p, SolveLimits{}));
}

TEST(CheckPicture, AnotherPictureFits) {
  auto p = puzzle_of({"#..", ".#.", "..#"});
  EXPECT_EQ(Verdict::Several, check_picture(*p, SolveLimits{}).verdict);
  EXPECT_FALSE(picture_is_unique(*p, SolveLimits{}));
}

TEST(CheckPicture, PictureBreakingTheCluesIsNoHelp) {
  auto p = puzzle_of({"#...#", "#...#", "#####", ".###.", "..#.."});
  const auto solution = picture_of(*p);
  // Row 0 now reads ##..#, runs 2 and 1, against a clue of 1 1. The check then has to solve the
  // clues and return their picture, and the stored one no longer counts as the unique picture.
  set_cell(*p, 0, 1, true);  // the clues stay those of the picture before
  const SolveResult r = check_picture(*p, SolveLimits{});
  EXPECT_EQ(Verdict::LineSolvable, r.verdict);
  EXPECT_EQ(solution, r.grid);
  EXPECT_FALSE(picture_is_unique(*p, SolveLimits{}));
  auto diagonal = puzzle_of({"#.", ".#"});
  set_cell(*diagonal, 0, 0, false);
  EXPECT_EQ(Verdict::Several, check_picture(*diagonal, SolveLimits{}).verdict);
}

TEST(CheckPicture, TinyTimeLimitGivesUp) {
  auto p = hard_puzzle();
  EXPECT_EQ(Verdict::GaveUp, check_picture(*p, SolveLimits{1e-6}).verdict);
  // False covers an undecided puzzle too, so it does not prove that another picture exists.
  EXPECT_FALSE(picture_is_unique(*p, SolveLimits{1e-6}));
}

TEST(CopySolution, SetsTheGridAndMarksItKnown) {
  auto p = puzzle_of({"#...#", "#...#", "#####", ".###.", "..#.."});
  const SolveResult r = solve(*p);
  auto q = puzzle_of({"#...#", "#...#", "#####", ".###.", "..#.."});
  std::fill(q->grid.begin(), q->grid.end(), std::uint8_t{0});
  q->has_solution = false;
  copy_solution(r, *q);
  EXPECT_EQ(1, q->has_solution);
  EXPECT_EQ(picture_of(*p), picture_of(*q));
  auto untouched = clues_of({{1}}, {{1}});
  copy_solution(SolveResult{}, *untouched);
  EXPECT_EQ(0, untouched->has_solution);
}

TEST(SolveCorpus, DecidesEveryPuzzle) {
  const std::string root = corpus("");
  if (!std::filesystem::is_directory(root)) GTEST_SKIP() << no_corpus();
  const std::set<std::string> several = {"data001.nin", "data083.nin",
                                         "data084.nin", "data087.nin"};
  int puzzles = 0;
  int unique_count = 0;
  auto p = std::make_unique<Puzzle>();
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(root)) {
    const std::string path = entry.path().string();
    const std::string ext = entry.path().extension().string();
    if (ext != ".non" && ext != ".nin") continue;
    SCOPED_TRACE(path);
    ASSERT_TRUE(corpus_reader::read_puzzle(path, *p));
    ++puzzles;
    const SolveResult r = solve(*p);
    const std::string name = entry.path().filename().string();
    if (several.count(name) != 0) {
      EXPECT_EQ(Verdict::Several, r.verdict);
      continue;
    }
    ASSERT_TRUE(is_unique(r.verdict)) << static_cast<int>(r.verdict);
    ++unique_count;
    EXPECT_TRUE(fits_clues(*p, r.grid));
    if (p->has_solution) {
      EXPECT_EQ(picture_of(*p), r.grid);
      EXPECT_TRUE(picture_is_unique(*p, SolveLimits{}));
    }
    if (name == "webpbn-06574-forever.non") {
      EXPECT_EQ(Verdict::NeedsSearch, r.verdict);
    } else if (name == "webpbn-00001-dancer.non") {
      EXPECT_EQ(Verdict::LineSolvable, r.verdict);
    }
  }
  EXPECT_EQ(207, puzzles);
  EXPECT_EQ(203, unique_count);
}

// A random 30x30 picture whose SAT search runs past the time the first
// solver works alone, so that the racing solvers decide it.
std::unique_ptr<Puzzle> raced_puzzle() {
  std::mt19937 rng(30);
  // Each discarded puzzle takes 30 * 30 = 900 draws, so this skips 382500 numbers. Any change to
  // how random_puzzle draws gives another puzzle, which may no longer reach the race.
  for (int i = 0; i < 425; ++i) random_puzzle(30, 30, rng);
  return random_puzzle(30, 30, rng);
}

TEST(SolveClues, RacingSolversDecideAndStop) {
  auto p = raced_puzzle();
  EXPECT_EQ(Verdict::Several, solve(*p).verdict);
  EXPECT_EQ(Verdict::Several, check_picture(*p, SolveLimits{}).verdict);
  // The race starts at about 0.1 s and has taken at least 0.58 s to end:
  // the third call (0.3 s) stops it midway.
  int calls = 0;
  const SolveResult r = solve_clues(
      *p, SolveLimits{}, [&](const SolveStatus&) { return ++calls < 3; });
  EXPECT_EQ(Verdict::GaveUp, r.verdict);
  EXPECT_EQ(3, calls);
}

namespace {

// The clue lists of a picture given by `filled(r, c)`.
template <typename Filled>
void clue_lists(int rows, int cols, Filled filled, ClueLists& row_clues,
                ClueLists& col_clues) {
  row_clues.clear();
  col_clues.clear();
  for (int r = 0; r < rows; ++r)
    row_clues.push_back(runs_in(cols, [&](int c) { return filled(r, c); }));
  for (int c = 0; c < cols; ++c)
    col_clues.push_back(runs_in(rows, [&](int r) { return filled(r, c); }));
}

}  // namespace

// Past the model's tables: lines of hundreds of runs, up to the solver's
// largest side.
TEST(SolveLines, PicturesLargerThanTheModelHolds) {
  ClueLists rows, cols;
  // Every even row and column holds runs of one in every other cell: 500
  // runs a line, which fix every cell.
  auto grid = [](int r, int c) { return r % 2 == 0 && c % 2 == 0; };
  clue_lists(MAX_SOLVER_SIDE - 1, MAX_SOLVER_SIDE - 1, grid, rows, cols);
  SolveResult r = solve_lines(rows, cols, SolveLimits{});
  ASSERT_EQ(Verdict::LineSolvable, r.verdict);
  ASSERT_EQ(rows.size(), r.grid.size());
  for (int row = 0; row < MAX_SOLVER_SIDE - 1; ++row)
    for (int col = 0; col < MAX_SOLVER_SIDE - 1; ++col)
      ASSERT_EQ(grid(row, col) ? CELL_FILLED : 0, r.grid[row][col]);
  // One diagonal pair of cells far from the corner: its mirror fits too.
  auto pair = [](int r, int c) {
    return (r == 150 && c == 200) || (r == 151 && c == 201);
  };
  clue_lists(300, 250, pair, rows, cols);
  EXPECT_EQ(Verdict::Several, solve_lines(rows, cols, SolveLimits{}).verdict);
  std::vector<std::uint8_t> picture(300 * 250);
  picture[150 * 250 + 200] = picture[151 * 250 + 201] = 1;
  EXPECT_EQ(Verdict::Several,
            check_lines(rows, cols, picture, SolveLimits{}).verdict);
}

TEST(SolveLines, RefusesSizesAndEntriesNoPictureCanHave) {
  const ClueLists blank(MAX_SOLVER_SIDE);
  EXPECT_EQ(Verdict::LineSolvable,
            solve_lines(blank, blank, SolveLimits{}).verdict);
  const ClueLists too_many(MAX_SOLVER_SIDE + 1);
  EXPECT_EQ(Verdict::None, solve_lines(too_many, blank, SolveLimits{}).verdict);
  EXPECT_EQ(Verdict::None, solve_lines(blank, too_many, SolveLimits{}).verdict);
  for (const int bad : {0, -1, 4}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(
        Verdict::None,
        solve_lines({{bad}, {}, {}}, {{}, {}, {bad}}, SolveLimits{}).verdict);
  }
  // A picture of the wrong size is no help.
  const SolveResult r =
      check_lines({{1}}, {{1}}, std::vector<std::uint8_t>(2), SolveLimits{});
  EXPECT_EQ(Verdict::LineSolvable, r.verdict);
}

// The grade says which stage reached the picture; a probing-only puzzle
// needs no guess.
TEST(SolveClues, GradeNamesTheStageThatSufficed) {
  const SolveResult lines =
      solve(*puzzle_of({"#...#", "#...#", "#####", ".###.", "..#.."}));
  EXPECT_EQ(Grade::Lines, lines.grade);
  EXPECT_GE(lines.passes, 2);
  EXPECT_EQ(0, lines.probes);
  // Line logic stalls on this one; probing alone finishes it.
  const SolveResult probing = solve(
      *puzzle_of({".#.###", "..##.#", ".#..#.", "#..###", "#..###", ".#...#"}));
  EXPECT_EQ(Verdict::NeedsSearch, probing.verdict);
  EXPECT_EQ(Grade::Probing, probing.grade);
  EXPECT_GT(probing.probes, 0);
  EXPECT_EQ(0, probing.branches);
}

// Four cells of a 2 x 2 square swap between the two pictures.
TEST(SolveClues, SeveralPicturesShowWhereTheyDiffer) {
  auto p = puzzle_of({"#...", ".#..", "..##", "..##"});
  const SolveResult r = solve(*p);
  ASSERT_EQ(Verdict::Several, r.verdict);
  ASSERT_EQ(16u, r.differs.size());
  ASSERT_EQ(16u, r.first_picture.size());
  const std::vector<std::uint8_t> differs = {1, 1, 0, 0, 1, 1, 0, 0,
                                             0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(differs, r.differs);
  // Both solutions agree outside the square: the fixed block stays filled.
  EXPECT_EQ(1, r.first_picture[10]);
  EXPECT_EQ(1, r.first_picture[15]);
  // Knowing one picture, the other is found and the same cells differ.
  const SolveResult checked = check_picture(*p, SolveLimits{});
  EXPECT_EQ(differs, checked.differs);
  EXPECT_TRUE(solve(*puzzle_of({"#."})).differs.empty());
}

// One thread and the default race reach the same verdicts.
TEST(SolveClues, OneThreadAgreesWithTheDefault) {
  std::mt19937 rng(26);
  std::vector<std::unique_ptr<Puzzle>> table;
  table.push_back(puzzle_of({"#.", ".#"}));
  table.push_back(clues_of({{3}, {}, {1}}, {{1}, {1}, {2}}));
  table.push_back(
      puzzle_of({".#.###", "..##.#", ".#..#.", "#..###", "#..###", ".#...#"}));
  for (int i = 0; i < 12; ++i) table.push_back(random_puzzle(20, 20, rng));
  table.push_back(raced_puzzle());
  for (const auto& p : table) {
    const SolveResult one = solve_clues(*p, SolveLimits{.threads = 1});
    const SolveResult all = solve_clues(*p, SolveLimits{});
    EXPECT_EQ(all.verdict, one.verdict);
    EXPECT_EQ(all.grid, one.grid);
  }
}

// A puzzle too hard to decide gives up within the memory bound, the
// default one and a small one that leaves the SAT solvers out.
TEST(SolveClues, HardPuzzleStaysWithinTheMemoryBound) {
  auto p = hard_puzzle();
  for (const std::size_t bound : {SOLVE_MEMORY_BYTES, std::size_t{2} << 20}) {
    const SolveResult r =
        solve_clues(*p, SolveLimits{.seconds = 0.5, .memory_bytes = bound});
    EXPECT_EQ(Verdict::GaveUp, r.verdict);
    EXPECT_GT(r.peak_bytes, 0u);
    EXPECT_LE(r.peak_bytes, bound);
  }
}
