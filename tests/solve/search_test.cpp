#include "solve/search.h"

#include <gtest/gtest.h>

#include <memory>

#include "solve/solve.h"
#include "solve/solve_support.h"

namespace {

// More than any test here needs, and within a long of 32 bits (Windows).
constexpr long NO_LIMIT = long{1} << 30;

// A board of p's clues after propagation; false when that failed.
struct Propagated {
  Budget budget{SolveLimits{}, nullptr};
  std::unique_ptr<Board> board = std::make_unique<Board>();
  bool ok = false;

  explicit Propagated(const Puzzle& p) {
    ClueLists rows, cols;
    if (!clue_lists_of(p, rows, cols) || !board_from_clues(rows, cols, *board))
      return;
    board->budget = &budget;
    board_queue_all(*board);
    ok = board_propagate(*board);
  }
};

// What a complete search says, as a number of pictures up to 2.
int pictures_found(Outcome o, const Solutions& found) {
  if (o == Outcome::Several) return 2;
  // Any other outcome, such as TooLarge, is a test failure, because a search cut short proves no
  // count.
  EXPECT_EQ(Outcome::Exhausted, o);
  return found.have_first() ? 1 : 0;
}

// Every cell the board knows agrees with every picture in `pictures`.
void expect_agrees(const Board& b,
                   const std::vector<std::vector<std::uint32_t>>& pictures) {
  for (const auto& rows : pictures)
    for (int r = 0; r < b.rows; ++r)
      for (int c = 0; c < b.cols; ++c) {
        if (b.cell(r, c) == UNKNOWN) continue;
        const std::uint8_t want = ((rows[r] >> c) & 1) ? CAN_FILL : CAN_BLANK;
        ASSERT_EQ(want, b.cell(r, c)) << r << "," << c;
      }
}

}  // namespace

// Both complete searches, the depth-first one and the SAT one, from the
// board propagation leaves, against counting every picture.
TEST(Search, BothSearchesCountLikeBruteForce) {
  std::mt19937 rng(3);
  int seen[3] = {};
  for (int trial = 0; trial < 200; ++trial) {
    auto p = random_puzzle(4 + trial % 4, 4 + trial / 4 % 4, rng);
    if (trial % 4 == 0) std::swap(p->col_clues[0], p->col_clues[1]);
    SCOPED_TRACE(trial);
    const int want = PictureCounter(*p).count(2);
    ++seen[want];
    for (const bool sat : {false, true}) {
      Propagated prop(*p);
      if (!prop.ok) {
        EXPECT_EQ(0, want);
        break;
      }
      Solutions found;
      if (prop.board->unknown == 0) {
        found.add(*prop.board);
        EXPECT_EQ(1, want);
        break;
      }
      const Outcome o = sat ? search_sat(*prop.board, found)
                            : search_cells(*prop.board, found, NO_LIMIT);
      EXPECT_EQ(want, pictures_found(o, found))
          << (sat ? "sat" : "depth-first");
    }
  }
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
}

TEST(Search, ExcludingAKnownPicture) {
  auto p = puzzle_of({"#..", ".#.", "..#"});  // all six permutations fit
  for (const bool sat : {false, true}) {
    SCOPED_TRACE(sat ? "sat" : "depth-first");
    Propagated prop(*p);
    ASSERT_TRUE(prop.ok);
    Solutions found;
    found.first.assign(9, CAN_BLANK);
    for (int i = 0; i < 3; ++i) found.first[i * 3 + i] = CAN_FILL;
    const Outcome o = sat ? search_sat(*prop.board, found)
                          : search_cells(*prop.board, found, NO_LIMIT);
    EXPECT_EQ(Outcome::Several, o);
  }
  auto q =
      puzzle_of({".#.###", "..##.#", ".#..#.", "#..###", "#..###", ".#...#"});
  Propagated prop(*q);
  ASSERT_TRUE(prop.ok);
  Solutions found;
  ASSERT_EQ(Outcome::Exhausted, search_sat(*prop.board, found));
  EXPECT_EQ(Outcome::Exhausted,
            search_sat(*prop.board, found));  // the picture is blocked
}

TEST(Search, NodeLimitStopsTheDepthFirstSearch) {
  std::mt19937 rng(1);
  auto p = random_puzzle(30, 30, rng);
  Propagated prop(*p);
  ASSERT_TRUE(prop.ok);
  ASSERT_GT(prop.board->unknown, 0);
  const int unknown = prop.board->unknown;
  Solutions found;
  EXPECT_EQ(Outcome::TooLarge, search_cells(*prop.board, found, 1));
  EXPECT_EQ(unknown, prop.board->unknown);  // the board is as it was
}

// What probing fixes holds in every picture.
TEST(ProbeCells, FixesOnlyWhatEveryPictureHas) {
  std::mt19937 rng(9);
  for (int trial = 0; trial < 200; ++trial) {
    auto p = random_puzzle(5 + trial % 3, 5 + trial / 3 % 3, rng);
    SCOPED_TRACE(trial);
    PictureCounter counter(*p);
    const int pictures = counter.count(1000);
    ASSERT_LT(pictures, 1000);
    Propagated prop(*p);
    ASSERT_TRUE(prop.ok);
    expect_agrees(*prop.board, counter.pictures());
    Solutions found;
    auto state = std::make_unique<ProbeState>();
    const Outcome o = probe_cells(*prop.board, found, NO_LIMIT, *state);
    EXPECT_EQ(pictures > 1 && o == Outcome::Several ? Outcome::Several
                                                    : Outcome::Done,
              o);
    expect_agrees(*prop.board, counter.pictures());
  }
}

// Once probing is done, no unknown cell has a value that propagation
// refutes.
TEST(ProbeCells, LeavesNoValueThatFails) {
  std::mt19937 rng(4);
  for (int trial = 0; trial < 40; ++trial) {
    auto p = random_puzzle(20 + trial % 11, 20 + trial / 11 % 11, rng);
    SCOPED_TRACE(trial);
    Propagated prop(*p);
    ASSERT_TRUE(prop.ok);
    Board& b = *prop.board;
    Solutions found;
    auto state = std::make_unique<ProbeState>();
    if (probe_cells(b, found, NO_LIMIT, *state) != Outcome::Done) continue;
    for (int r = 0; r < b.rows; ++r)
      for (int c = 0; c < b.cols; ++c) {
        if (b.cell(r, c) != UNKNOWN) continue;
        for (const std::uint8_t v : {CAN_FILL, CAN_BLANK}) {
          const std::size_t mark = b.trail.size();
          board_set(b, r, c, v);
          EXPECT_TRUE(board_propagate(b)) << r << "," << c << " as " << int{v};
          board_undo(b, mark);
        }
      }
  }
}
