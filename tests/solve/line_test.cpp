#include "solve/line.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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

TEST(SolveLine, FullLengthLineWithFiftyRuns) {
  std::vector<int> runs(50, 1);
  std::string want;
  for (int i = 0; i < 99; ++i) want += i % 2 ? '.' : '#';
  EXPECT_EQ(want, solved(runs, std::string(99, '?')));
  EXPECT_EQ("none", solved(runs, std::string(98, '?')));
  std::vector<int> long_run{100};
  EXPECT_EQ(std::string(100, '#'), solved(long_run, std::string(100, '?')));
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
  }
}
