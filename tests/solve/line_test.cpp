#include "solve/line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// Lines are written "#" filled, "." blank, "?" unknown.
std::vector<std::uint8_t> cells_of(std::string_view text) {
  std::vector<std::uint8_t> cells;
  for (const char ch : text)
    cells.push_back(ch == '#' ? CAN_FILL : ch == '.' ? CAN_BLANK : UNKNOWN);
  return cells;
}

std::string text_of(const std::vector<std::uint8_t>& cells) {
  std::string text;
  for (const std::uint8_t v : cells)
    text += v == CAN_FILL ? '#' : v == CAN_BLANK ? '.' : '?';
  return text;
}

// What solve_line gives, or "none" when it finds no placement.
std::string solved(std::vector<int> runs, std::string_view line) {
  std::vector<std::uint8_t> cells = cells_of(line);
  if (!solve_line(runs, cells)) return "none";
  return text_of(cells);
}

// Every picture of the line, checked against its runs: the reference.
std::string brute_force(const std::vector<int>& runs,
                        const std::vector<std::uint8_t>& cells) {
  const int n = static_cast<int>(cells.size());
  std::vector<std::uint8_t> seen(n, 0);
  bool any = false;
  for (std::uint32_t bits = 0; bits < (1u << n); ++bits) {
    std::vector<int> got;
    int run = 0;
    bool fits = true;
    for (int i = 0; i <= n; ++i) {
      const bool filled = i < n && ((bits >> i) & 1);
      if (i < n && !(cells[i] & (filled ? CAN_FILL : CAN_BLANK))) fits = false;
      if (filled) {
        ++run;
      } else if (run > 0) {
        got.push_back(run);
        run = 0;
      }
    }
    if (!fits || got != runs) continue;
    any = true;
    for (int i = 0; i < n; ++i)
      seen[i] |= ((bits >> i) & 1) ? CAN_FILL : CAN_BLANK;
  }
  return any ? text_of(seen) : "none";
}

// Runs 0..j-1 fit cells [0, i) for prefix[j][i]: every cell of a run can
// be filled, every other cell blank.
std::vector<std::vector<bool>> prefix_fits(
    const std::vector<int>& runs, const std::vector<std::uint8_t>& cells) {
  const int n = static_cast<int>(cells.size());
  const int k = static_cast<int>(runs.size());
  auto fillable = [&](int from, int to) {
    for (int i = from; i < to; ++i)
      if (!(cells[i] & CAN_FILL)) return false;
    return true;
  };
  std::vector<std::vector<bool>> fits(k + 1, std::vector<bool>(n + 1));
  fits[0][0] = true;
  for (int j = 0; j <= k; ++j)
    for (int i = 1; i <= n; ++i) {
      bool ok = (cells[i - 1] & CAN_BLANK) && fits[j][i - 1];
      const int s = j > 0 ? i - runs[j - 1] : -1;  // run j-1 ending at i-1
      if (!ok && s >= 0 && fillable(s, i))
        ok = s == 0 ? fits[j - 1][0]
                    : (cells[s - 1] & CAN_BLANK) && fits[j - 1][s - 1];
      fits[j][i] = ok;
    }
  return fits;
}

// Every placement weighed over positions and runs, the plain way: the
// reference for both ways of solve_line and for line_starts.
struct Placements {
  bool any = false;
  std::vector<std::uint8_t> cells;        // what some placement allows
  std::vector<std::vector<bool>> starts;  // [run][position]
};

Placements placements(const std::vector<int>& runs,
                      const std::vector<std::uint8_t>& cells) {
  const int n = static_cast<int>(cells.size());
  const int k = static_cast<int>(runs.size());
  const auto before = prefix_fits(runs, cells);
  const auto after =
      prefix_fits(std::vector<int>(runs.rbegin(), runs.rend()),
                  std::vector<std::uint8_t>(cells.rbegin(), cells.rend()));
  auto suffix_fits = [&](int j, int i) { return after[k - j][n - i]; };
  Placements got;
  got.any = before[k][n];
  if (!got.any) return got;
  got.cells.assign(n, 0);
  got.starts.assign(k, std::vector<bool>(n));
  for (int j = 0; j < k; ++j)
    for (int s = 0; s + runs[j] <= n; ++s) {
      const int e = s + runs[j];
      bool ok = s == 0 ? before[j][0]
                       : (cells[s - 1] & CAN_BLANK) && before[j][s - 1];
      ok = ok && (e == n ? suffix_fits(j + 1, n)
                         : (cells[e] & CAN_BLANK) && suffix_fits(j + 1, e + 1));
      for (int i = s; i < e && ok; ++i) ok = cells[i] & CAN_FILL;
      if (!ok) continue;
      got.starts[j][s] = true;
      for (int i = s; i < e; ++i) got.cells[i] |= CAN_FILL;
    }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= k; ++j)
      if ((cells[i] & CAN_BLANK) && before[j][i] && suffix_fits(j, i + 1))
        got.cells[i] |= CAN_BLANK;
  return got;
}

// A line of n cells drawn at random: the runs of a picture of some density,
// and known cells that agree with it, or with it but for one cell, or are
// noise.
struct RandomLine {
  std::vector<int> runs;
  std::vector<std::uint8_t> cells;
};

RandomLine random_line(int n, TestRandom& random) {
  std::vector<bool> picture(n);
  const std::uint32_t density = random(5);  // 0: every other cell
  for (int i = 0; i < n; ++i)
    picture[i] = density == 0 ? i % 2 == 0 : random(8) < 2 * density - 1;
  RandomLine line;
  int run = 0;
  for (int i = 0; i <= n; ++i) {
    if (i < n && picture[i]) {
      ++run;
    } else if (run > 0) {
      line.runs.push_back(run);
      run = 0;
    }
  }
  line.cells.assign(n, UNKNOWN);
  const std::uint32_t known = random(4);
  for (int i = 0; i < n; ++i) {
    if (known == 1 && random(3) == 0)
      line.cells[i] = picture[i] ? CAN_FILL : CAN_BLANK;
    if (known == 2 && random(static_cast<std::uint32_t>(n) / 8 + 2) == 0)
      line.cells[i] = random(2) ? CAN_FILL : CAN_BLANK;
  }
  if (known == 3) {
    const int flip = static_cast<int>(random(static_cast<std::uint32_t>(n)));
    line.cells[flip] = picture[flip] ? CAN_BLANK : CAN_FILL;
  }
  return line;
}

}  // namespace

TEST(SolveLine, ForcedCellsOfKnownLines) {
  struct Case {
    std::vector<int> runs;
    std::string_view line;
    std::string_view want;
  };
  const Case cases[] = {
      {{}, "?????", "....."},            // an empty line
      {{}, "", ""},                      // no cells at all
      {{5}, "?????", "#####"},           // a full line
      {{2, 2}, "?????", "##.##"},        // runs and gaps fill it exactly
      {{3}, "?????", "??#??"},           // the overlap of both ends
      {{4, 1}, "????????", "??##????"},  // overlap of the first run only
      {{3}, ".????", ".?##?"},           // a blank moves the left end
      {{1, 1}, "#???", "#.??"},          // a filled edge starts the first run
      {{2}, "????#?", "...?#?"},         // a filled cell holds the run near it
      {{1, 3}, "???#???", "???##?."},    // only the run of 3 can hold the cell
      {{3}, "?#???#?", "none"},          // no run of 3 covers both
      {{3}, "??", "none"},               // longer than the line
      {{1, 1}, "??", "none"},            // runs and their gap too long
      {{2}, "?.?", "none"},              // the blank splits the only room
      {{1}, "##?", "none"},              // a run longer than its clue
      {{}, "?#?", "none"},               // a filled cell on an empty line
      {{1}, "...", "none"},              // nowhere for the run
      {{2, 1}, "##.#", "##.#"},          // already solved
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line));
    EXPECT_EQ(c.want, solved(c.runs, c.line));
  }
}

TEST(SolveLine, FullLinesOfEveryLength) {
  for (const int n :
       {99, FAST_LINE_CELLS - 1, FAST_LINE_CELLS, FAST_LINE_CELLS + 1, 511,
        MAX_LINE_CELLS - 1, MAX_LINE_CELLS}) {
    SCOPED_TRACE(n);
    // As many runs of one as fit: one picture, or none a cell shorter.
    std::vector<int> ones((n + 1) / 2, 1);
    std::string want;
    for (int i = 0; i < n; ++i) want += i % 2 ? '.' : '#';
    if (n % 2 == 1) {
      EXPECT_EQ(want, solved(ones, std::string(n, '?')));
      EXPECT_EQ("none", solved(ones, std::string(n - 1, '?')));
    }
    EXPECT_EQ(std::string(n, '#'), solved({n}, std::string(n, '?')));
    EXPECT_EQ(std::string(n, '.'), solved({}, std::string(n, '?')));
    // A run of more than half the line fills the middle.
    const int len = n / 2 + 10;
    want = std::string(n - len, '?') + std::string(2 * len - n, '#') +
           std::string(n - len, '?');
    EXPECT_EQ(want, solved({len}, std::string(n, '?')));
    // One filled cell holds the only run of one.
    std::string line(n, '?');
    line[n - 3] = '#';
    want = std::string(n, '.');
    want[n - 3] = '#';
    EXPECT_EQ(want, solved({1}, line));
  }
  // Past the longest line nothing is taken.
  EXPECT_EQ("none", solved({1}, std::string(MAX_LINE_CELLS + 1, '?')));
}

// Both ways of solve_line, and line_starts, on lines of every length that
// matters for either (a word's end, the 128-bit sets' end, the widest set)
// and of lengths at random.
TEST(SolveLine, BothWaysAgreeWithWeighingEveryPlacement) {
  constexpr int lengths[] = {1,   2,   5,   61,  62,  63,  64,  65,  123,
                             124, 125, 126, 127, 128, 129, 189, 190, 191,
                             253, 254, 255, 256, 509, 510, 511, 1000};
  TestRandom random(20);
  int feasible = 0, infeasible = 0, fast = 0;
  for (int trial = 0; trial < 1200; ++trial) {
    const int n = trial % 2 ? lengths[trial / 2 % std::size(lengths)]
                            : 1 + static_cast<int>(random(MAX_LINE_CELLS));
    const RandomLine line = random_line(n, random);
    SCOPED_TRACE(testing::Message() << "trial " << trial << ", " << n
                                    << " cells: " << text_of(line.cells));
    const Placements want = placements(line.runs, line.cells);
    (want.any ? feasible : infeasible)++;
    const std::string want_text = want.any ? text_of(want.cells) : "none";
    std::vector<std::uint8_t> words = line.cells;
    const bool words_ok = solve_line_words(line.runs, words);
    EXPECT_EQ(want_text, words_ok ? text_of(words) : "none");
    if (!words_ok) {
      EXPECT_EQ(line.cells, words);  // left as they were
    }
    if (n <= FAST_LINE_CELLS) {
      ++fast;
      std::vector<std::uint8_t> narrow = line.cells;
      EXPECT_EQ(words_ok, solve_line_fast(line.runs, narrow));
      EXPECT_EQ(words, narrow);
    }
    const int per_run = start_words(n);
    std::vector<std::uint64_t> starts(line.runs.size() * per_run, ~0ull);
    ASSERT_EQ(want.any, line_starts(line.runs, line.cells, starts));
    for (std::size_t j = 0; want.any && j < line.runs.size(); ++j)
      for (int p = 0; p < n; ++p) {
        const bool got = (starts[j * per_run + p / 64] >> (p % 64)) & 1;
        ASSERT_EQ(want.starts[j][p], got) << "run " << j << " at " << p;
      }
  }
  EXPECT_GT(feasible, 300);
  EXPECT_GT(infeasible, 100);
  EXPECT_GT(fast, 300);
}

TEST(SolveLine, AgreesWithEveryPictureOfRandomLines) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 3000; ++trial) {
    const int n = 1 + static_cast<int>(rng() % 12);
    // Runs of a random picture, so most lines have placements...
    std::vector<int> runs;
    int run = 0;
    for (int i = 0; i <= n; ++i) {
      if (i < n && rng() % 2) {
        ++run;
      } else if (run > 0) {
        runs.push_back(run);
        run = 0;
      }
    }
    // ...and known cells that need not agree with that picture.
    std::vector<std::uint8_t> cells(n, UNKNOWN);
    for (std::uint8_t& v : cells) {
      const unsigned roll = rng() % 6;
      if (roll == 0) v = CAN_FILL;
      if (roll == 1) v = CAN_BLANK;
    }
    SCOPED_TRACE(text_of(cells));
    const std::string want = brute_force(runs, cells);
    std::vector<std::uint8_t> got = cells;
    EXPECT_EQ(want, solve_line(runs, got) ? text_of(got) : "none");
    got = cells;
    EXPECT_EQ(want, solve_line_words(runs, got) ? text_of(got) : "none");
  }
}
