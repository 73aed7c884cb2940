// The solver's stages in order: propagation, probing, a short depth-first
// search, and the SAT search for what is left; then the verdict.

#include "solve/solve.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <span>
#include <thread>

#include "solve/colour.h"
#include "solve/search.h"

namespace {

// Work bounds of the cheaper stages. Probing to the end pays on most
// puzzles; the depth-first search only saves building a SAT instance for
// a small rest, and thrashes where the rest is large.
constexpr long PROBE_LINE_SOLVES = 200000;
constexpr long SEARCH_NODES = 50;

static_assert(MAX_SOLVER_SIDE <= MAX_LINE_CELLS);

// The picture's runs against the board's clue runs, line by line.
bool line_matches(const Board& b, int line, const std::uint8_t* cells,
                  int length) {
  const std::span<const int> runs = b.line_runs(line);
  std::size_t k = 0;
  int run = 0;
  for (int i = 0; i <= length; ++i) {
    if (i < length && cells[i] == CAN_FILL) {
      ++run;
      continue;
    }
    if (run == 0) continue;
    if (k >= runs.size() || runs[k] != run) return false;
    ++k;
    run = 0;
  }
  return k == runs.size();
}

// A picture (rows * cols cells, nonzero filled) as board cells, or nothing
// when it breaks the clues.
std::vector<std::uint8_t> board_picture(
    const std::vector<std::uint8_t>& picture, const Board& b) {
  const std::size_t size = static_cast<std::size_t>(b.rows * b.cols);
  if (picture.size() != size) return {};
  std::vector<std::uint8_t> cells(size);
  std::vector<std::uint8_t> column(static_cast<std::size_t>(b.rows));
  for (std::size_t i = 0; i < size; ++i)
    cells[i] = picture[i] != 0 ? CAN_FILL : CAN_BLANK;
  for (int r = 0; r < b.rows; ++r)
    if (!line_matches(b, r, &cells[r * b.cols], b.cols)) return {};
  for (int c = 0; c < b.cols; ++c) {
    for (int r = 0; r < b.rows; ++r) column[r] = cells[r * b.cols + c];
    if (!line_matches(b, b.rows + c, column.data(), b.rows)) return {};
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

std::vector<std::uint8_t> difference(const Solutions& found) {
  std::vector<std::uint8_t> cells(found.first.size(), 0);
  if (found.second.size() != cells.size()) return {};
  for (std::size_t i = 0; i < cells.size(); ++i)
    cells[i] = found.first[i] != found.second[i] ? 1 : 0;
  return cells;
}

// The verdict once a stage has ended the work.
SolveResult conclude(const Board& b, const Solutions& found, Outcome o) {
  SolveResult result;
  if (o == Outcome::Stopped) {
    result.verdict = Verdict::GaveUp;
  } else if (o == Outcome::Several || found.several) {
    result.verdict = Verdict::Several;
    result.differs = difference(found);
    if (!result.differs.empty())
      for (const std::uint8_t cell : found.first)
        result.first_picture.push_back(cell == CAN_FILL ? 1 : 0);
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
    SolveResult result = conclude(b, found, Outcome::Exhausted);
    result.grade = Grade::Probing;
    return result;
  }
  o = search_cells(b, found, SEARCH_NODES);
  if (o == Outcome::TooLarge) o = search_sat(b, found);
  // An instance too large for the SAT solver leaves the rest of the time
  // to the depth-first search.
  if (o == Outcome::TooLarge) o = search_cells(b, found, LONG_MAX);
  SolveResult result = conclude(b, found, o);
  result.grade = Grade::Search;
  return result;
}

// A puzzle of no rows or no columns (a blank one trimmed to nothing) has
// one picture, the empty one, unless a line of it asks for a run.
SolveResult without_cells(const ClueLists& rows, const ClueLists& cols) {
  SolveResult result;
  result.verdict = Verdict::LineSolvable;
  for (const ClueLists* lines : {&rows, &cols})
    for (const std::vector<int>& clue : *lines)
      if (!clue.empty()) result.verdict = Verdict::None;
  return result;
}

SolveResult run(const ClueLists& rows, const ClueLists& cols,
                const std::vector<std::uint8_t>* picture,
                const SolveLimits& limits, const SolveProgress& progress) {
  if (rows.empty() || cols.empty()) return without_cells(rows, cols);
  Budget budget(limits, &progress);
  budget.threads = limits.threads > 0 ? limits.threads : default_solve_threads();
  auto board = std::make_unique<Board>();
  Board& b = *board;
  SolveResult result;
  result.verdict = Verdict::None;
  b.budget = &budget;
  if (board_from_clues(rows, cols, b)) {
    budget.cells = b.rows * b.cols;
    Solutions found;
    if (picture != nullptr) found.first = board_picture(*picture, b);
    board_queue_all(b);
    const bool ok = board_propagate(b);
    const long passes = b.passes;
    budget.decided = budget.cells - b.unknown;
    if (!ok)
      result.verdict = budget.stopped ? Verdict::GaveUp : Verdict::None;
    else if (b.unknown == 0)
      result = unique(b, cells_of(b), Verdict::LineSolvable);
    else
      result = search(b, found);
    result.passes = passes;
    result.probes = b.probes;
    result.branches = b.branches;
    result.conflicts = budget.conflicts;
  }
  result.seconds = budget.seconds();
  result.peak_bytes = std::max(budget.peak_bytes, budget.held_bytes.load());
  return result;
}

// p's picture within its size, row after row, 1 filled.
std::vector<std::uint8_t> picture_of(const Puzzle& p) {
  std::vector<std::uint8_t> picture(p.grid.size());
  for (std::size_t i = 0; i < p.grid.size(); ++i)
    picture[i] = p.grid[i] == CELL_FILLED ? 1 : 0;
  return picture;
}

// Clue lists of a size outside the model's tables: none at all would be
// taken for an empty picture.
SolveResult unholdable() {
  SolveResult result;
  result.verdict = Verdict::None;
  return result;
}

}  // namespace

int default_solve_threads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(std::min(cores, 4u));
}

SolveResult solve_lines(const ClueLists& rows, const ClueLists& cols,
                        const SolveLimits& limits,
                        const SolveProgress& progress) {
  return run(rows, cols, nullptr, limits, progress);
}

SolveResult check_lines(const ClueLists& rows, const ClueLists& cols,
                        const std::vector<std::uint8_t>& picture,
                        const SolveLimits& limits,
                        const SolveProgress& progress) {
  return run(rows, cols, &picture, limits, progress);
}

bool clue_lists_of(const Puzzle& p, ClueLists& rows, ClueLists& cols) {
  if (p.rows < 0 || p.cols < 0 || p.rows > MAX_SOLVER_SIDE ||
      p.cols > MAX_SOLVER_SIDE)
    return false;
  rows.assign(p.row_clues.begin(), p.row_clues.end());
  cols.assign(p.col_clues.begin(), p.col_clues.end());
  rows.resize(static_cast<std::size_t>(p.rows));
  cols.resize(static_cast<std::size_t>(p.cols));
  for (auto* side : {&rows, &cols})
    for (std::vector<int>& line : *side) line.resize(runs_in(line));
  return true;
}

SolveResult solve_clues(const Puzzle& p, const SolveLimits& limits,
                        const SolveProgress& progress) {
  if (is_colour(p)) return solve_colour_puzzle(p, false, limits, progress);
  ClueLists rows, cols;
  if (!clue_lists_of(p, rows, cols)) return unholdable();
  return solve_lines(rows, cols, limits, progress);
}

SolveResult check_picture(const Puzzle& p, const SolveLimits& limits,
                          const SolveProgress& progress) {
  if (is_colour(p)) return solve_colour_puzzle(p, true, limits, progress);
  ClueLists rows, cols;
  if (!clue_lists_of(p, rows, cols)) return unholdable();
  return check_lines(rows, cols, picture_of(p), limits, progress);
}

bool is_picture_of(const SolveResult& r, const Puzzle& p) {
  if (is_colour(p)) return is_colour_picture_of(r, p);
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
  if (is_colour(p)) return copy_colour_solution(r, p);
  if (!is_unique(r.verdict)) return;
  for (int row = 0; row < static_cast<int>(r.grid.size()); ++row)
    for (int col = 0; col < static_cast<int>(r.grid[row].size()); ++col)
      set_cell(p, row, col, r.grid[row][col] == CELL_FILLED);
  p.has_solution = true;
}
