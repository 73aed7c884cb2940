// The solver's stages in order: propagation, probing, a short depth-first
// search, and the SAT search for what is left; then the verdict.

#include "solve/solve.h"

#include <memory>

#include "solve/search.h"

namespace {

// Work bounds of the cheaper stages. Probing to the end pays on most
// puzzles; the depth-first search only saves building a SAT instance for
// a small rest, and thrashes where the rest is large.
constexpr long PROBE_LINE_SOLVES = 200000;
constexpr long SEARCH_NODES = 50;

// The picture's runs against the board's clue runs, line by line.
bool line_matches(const Board& b, int line, const std::uint8_t* cells,
                  int length) {
  int k = 0;
  int run = 0;
  for (int i = 0; i <= length; ++i) {
    if (i < length && cells[i] == CAN_FILL) {
      ++run;
      continue;
    }
    if (run == 0) continue;
    if (k >= b.run_count[line] || b.runs[line][k] != run) return false;
    ++k;
    run = 0;
  }
  return k == b.run_count[line];
}

// The picture of `p` as board cells, or nothing when it breaks the clues.
std::vector<std::uint8_t> picture_of(const Puzzle& p, const Board& b) {
  std::vector<std::uint8_t> cells(static_cast<std::size_t>(b.rows * b.cols));
  std::uint8_t column[MAX_LINES];
  for (int r = 0; r < b.rows; ++r)
    for (int c = 0; c < b.cols; ++c)
      cells[r * b.cols + c] =
          p.grid[r][c] == CELL_FILLED ? CAN_FILL : CAN_BLANK;
  for (int r = 0; r < b.rows; ++r)
    if (!line_matches(b, r, &cells[r * b.cols], b.cols)) return {};
  for (int c = 0; c < b.cols; ++c) {
    for (int r = 0; r < b.rows; ++r) column[r] = cells[r * b.cols + c];
    if (!line_matches(b, b.rows + c, column, b.rows)) return {};
  }
  return cells;
}

std::vector<std::uint8_t> cells_of(const Board& b) {
  std::vector<std::uint8_t> cells(static_cast<std::size_t>(b.rows * b.cols));
  for (int r = 0; r < b.rows; ++r)
    for (int c = 0; c < b.cols; ++c) cells[r * b.cols + c] = b.cell(r, c);
  return cells;
}

SolveResult unique(const Board& b, const std::vector<std::uint8_t>& cells,
                   Verdict v) {
  SolveResult result;
  result.verdict = v;
  result.grid.assign(b.rows, std::vector<std::uint8_t>(b.cols, 0));
  for (int r = 0; r < b.rows; ++r)
    for (int c = 0; c < b.cols; ++c)
      if (cells[r * b.cols + c] == CAN_FILL) result.grid[r][c] = CELL_FILLED;
  return result;
}

// The verdict once a stage has ended the work.
SolveResult conclude(const Board& b, const Solutions& found, Outcome o) {
  SolveResult result;
  if (o == Outcome::Stopped) {
    result.verdict = Verdict::GaveUp;
  } else if (o == Outcome::Several || found.several) {
    result.verdict = Verdict::Several;
  } else if (o == Outcome::Contradiction || !found.have_first()) {
    result.verdict = Verdict::None;
  } else {
    result = unique(b, found.first, Verdict::NeedsSearch);
  }
  return result;
}

// Everything after propagation, with the board not yet solved.
SolveResult search(Board& b, Solutions& found) {
  auto state = std::make_unique<ProbeState>();
  Outcome o = probe_cells(b, found, PROBE_LINE_SOLVES, *state);
  if (o != Outcome::Done) return conclude(b, found, o);
  if (b.unknown == 0) {
    found.add(b);
    return conclude(b, found, Outcome::Exhausted);
  }
  o = search_cells(b, found, SEARCH_NODES);
  if (o == Outcome::TooLarge) o = search_sat(b, found);
  return conclude(b, found, o);
}

// A puzzle of no rows or no columns (a blank one trimmed to nothing) has
// one picture, the empty one, unless a line of it asks for a run.
SolveResult without_cells(const Puzzle& p) {
  SolveResult result;
  result.verdict = Verdict::LineSolvable;
  for (int r = 0; r < lines_in_use(p.rows); ++r)
    if (p.row_clues[r][0] != 0) result.verdict = Verdict::None;
  for (int c = 0; c < lines_in_use(p.cols); ++c)
    if (p.col_clues[c][0] != 0) result.verdict = Verdict::None;
  return result;
}

SolveResult run(const Puzzle& p, const SolveLimits& limits,
                const SolveProgress& progress, bool with_picture) {
  const bool holdable = p.rows >= 0 && p.rows <= MAX_LINES && p.cols >= 0 &&
                        p.cols <= MAX_LINES;
  if (holdable && (p.rows == 0 || p.cols == 0)) return without_cells(p);
  Budget budget(limits.seconds, &progress);
  auto board = std::make_unique<Board>();
  Board& b = *board;
  SolveResult result;
  result.verdict = Verdict::None;
  if (board_from_clues(p, b)) {
    b.budget = &budget;
    budget.board = &b;
    Solutions found;
    if (with_picture) found.first = picture_of(p, b);
    board_queue_all(b);
    if (!board_propagate(b))
      result.verdict = budget.stopped ? Verdict::GaveUp : Verdict::None;
    else if (b.unknown == 0)
      result = unique(b, cells_of(b), Verdict::LineSolvable);
    else
      result = search(b, found);
  }
  result.seconds = budget.seconds();
  return result;
}

}  // namespace

SolveResult solve_clues(const Puzzle& p, const SolveLimits& limits,
                        const SolveProgress& progress) {
  return run(p, limits, progress, false);
}

SolveResult check_picture(const Puzzle& p, const SolveLimits& limits,
                          const SolveProgress& progress) {
  return run(p, limits, progress, true);
}

bool is_picture_of(const SolveResult& r, const Puzzle& p) {
  if (!is_unique(r.verdict)) return false;
  for (int row = 0; row < static_cast<int>(r.grid.size()); ++row)
    for (int col = 0; col < static_cast<int>(r.grid[row].size()); ++col)
      if ((r.grid[row][col] == CELL_FILLED) != cell_filled(p, row, col))
        return false;
  return true;
}

bool picture_is_unique(const Puzzle& p, const SolveLimits& limits,
                       const SolveProgress& progress) {
  return is_picture_of(check_picture(p, limits, progress), p);
}

void copy_solution(const SolveResult& r, Puzzle& p) {
  if (!is_unique(r.verdict)) return;
  for (int row = 0; row < static_cast<int>(r.grid.size()); ++row)
    for (int col = 0; col < static_cast<int>(r.grid[row].size()); ++col)
      set_cell(p, row, col, r.grid[row][col] == CELL_FILLED);
  p.has_solution = 1;
}
