// The colour solver's stages: propagation over a queue of lines, probing
// each open cell with each colour it may take, a depth-first search, the SAT
// stage for a large rest; then the verdict, as the black-and-white solver
// gives it.

#include "solve/colour.h"

#include <algorithm>
#include <bit>
#include <climits>

#include "solve/budget.h"

namespace {

// Work bounds: probing pays to the end on most puzzles, and is cut short on
// large open ones, where each trial costs much; the depth-first search
// hands a large rest to the SAT stage. Work is counted in the line solver's
// table entries, (runs + 1) x (cells + 1) a line.
constexpr long PROBE_WORK = 400000000;
constexpr long SEARCH_NODES = 2000;
constexpr long SEARCH_WORK = 100000000;
constexpr double SAT_SECONDS = 2;  // at least, of the time left

// Cells only lose colours, so the trail of (cell, colours before) is all
// that undoing a trial or a branch needs.
struct Board {
  const ColourClues* clues = nullptr;
  int rows = 0;
  int cols = 0;
  CellSet all = 0;             // every colour of the palette
  std::vector<CellSet> cells;  // r * cols + c
  int open = 0;                // cells with more than one colour left
  std::vector<std::uint32_t> trail_at;
  std::vector<CellSet> trail_was;
  std::vector<int> queue;
  std::vector<std::uint8_t> queued;
  std::vector<CellSet> line;  // one line's cells while it is solved
  long work = 0;
  Budget* budget = nullptr;

  int lines() const { return rows + cols; }
  void set(int at, CellSet v) {
    trail_at.push_back(std::uint32_t(at));
    trail_was.push_back(cells[at]);
    if (std::popcount(cells[at]) > 1 && std::popcount(v) <= 1) --open;
    cells[at] = v;
  }
  std::size_t mark() const { return trail_at.size(); }
  void undo(std::size_t to) {
    while (trail_at.size() > to) {
      const std::uint32_t at = trail_at.back();
      if (std::popcount(cells[at]) <= 1 && std::popcount(trail_was.back()) > 1)
        ++open;
      cells[at] = trail_was.back();
      trail_at.pop_back();
      trail_was.pop_back();
    }
  }
  // False once the time has run out or the callback said stop.
  bool running() {
    budget->decided = static_cast<int>(cells.size()) - open;
    return !budget->out();
  }
};

void enqueue(Board& b, int line) {
  if (b.queued[line]) return;
  b.queued[line] = 1;
  b.queue.push_back(line);
}

void queue_all(Board& b) {
  b.queue.clear();
  b.queued.assign(static_cast<std::size_t>(b.lines()), 0);
  for (int i = 0; i < b.lines(); ++i) enqueue(b, i);
}

enum class Step { Fine, Contradiction, Stopped };

Step solve_line(Board& b, int line) {
  const bool is_row = line < b.rows;
  const int index = is_row ? line : line - b.rows;
  const int length = is_row ? b.cols : b.rows;
  const ColourLine& runs = is_row ? b.clues->rows[index] : b.clues->cols[index];
  b.line.resize(static_cast<std::size_t>(length));
  auto at = [&](int i) {
    return is_row ? index * b.cols + i : i * b.cols + index;
  };
  for (int i = 0; i < length; ++i) b.line[i] = b.cells[at(i)];
  b.work += long(runs.size() + 1) * (length + 1);
  if (!solve_colour_line(runs, b.line)) return Step::Contradiction;
  for (int i = 0; i < length; ++i) {
    if (b.cells[at(i)] == b.line[i]) continue;
    b.set(at(i), b.line[i]);
    if (b.line[i] == 0) return Step::Contradiction;
    enqueue(b, is_row ? b.rows + i : i);
  }
  return Step::Fine;
}

Step propagate(Board& b) {
  std::size_t head = 0;
  while (head < b.queue.size()) {
    if (!b.running()) return Step::Stopped;
    const int line = b.queue[head++];
    b.queued[line] = 0;
    const Step s = solve_line(b, line);
    if (s != Step::Fine) {
      for (std::size_t i = head; i < b.queue.size(); ++i)
        b.queued[b.queue[i]] = 0;
      b.queue.clear();
      return s;
    }
    if (head > 4096 && head * 2 > b.queue.size()) {
      b.queue.erase(b.queue.begin(), b.queue.begin() + std::ptrdiff_t(head));
      head = 0;
    }
  }
  b.queue.clear();
  return Step::Fine;
}

// Narrows one cell and propagates what follows.
Step restrict_cell(Board& b, int at, CellSet keep) {
  b.set(at, b.cells[at] & keep);
  if (b.cells[at] == 0) return Step::Contradiction;
  enqueue(b, at / b.cols);
  enqueue(b, b.rows + at % b.cols);
  return propagate(b);
}

std::vector<std::uint8_t> picture_of(const Board& b) {
  std::vector<std::uint8_t> picture(b.cells.size());
  for (std::size_t i = 0; i < b.cells.size(); ++i)
    picture[i] = static_cast<std::uint8_t>(std::countr_zero(b.cells[i]));
  return picture;
}

struct Found {
  std::vector<std::uint8_t> first;
  bool several = false;
  // Records a complete board; true once there are two pictures.
  bool add(const Board& b) {
    std::vector<std::uint8_t> p = picture_of(b);
    if (first.empty())
      first = std::move(p);
    else if (p != first)
      several = true;
    return several;
  }
};

enum class Outcome {
  Done,
  Exhausted,
  Several,
  Contradiction,
  Stopped,
  TooLarge
};

Outcome outcome_of(Step s) {
  return s == Step::Stopped ? Outcome::Stopped : Outcome::Contradiction;
}

// What probing keeps by cell, stamped with the probe or trial it belongs
// to, which spares clearing: after the trials of one cell, the cells that
// every surviving trial narrowed and the colours those trials left them.
struct ProbeState {
  std::vector<std::uint32_t> probe_stamp, trial_stamp, narrowed;
  std::vector<CellSet> left;
  std::vector<int> touched;
  std::uint32_t probe = 0, trial = 0;
};

// Notes the cells a trial narrowed (its part of the trail) and what it
// left them.
void note_trial(const Board& b, std::size_t from, ProbeState& ps) {
  ++ps.trial;
  for (std::size_t k = from; k < b.trail_at.size(); ++k) {
    const std::uint32_t i = b.trail_at[k];
    if (ps.trial_stamp[i] == ps.trial) continue;
    ps.trial_stamp[i] = ps.trial;
    if (ps.probe_stamp[i] != ps.probe) {
      ps.probe_stamp[i] = ps.probe;
      ps.narrowed[i] = 0;
      ps.left[i] = 0;
      ps.touched.push_back(int(i));
    }
    ++ps.narrowed[i];
    ps.left[i] |= b.cells[i];
  }
}

// Each open cell tried with each of its colours, pass after pass while a
// pass learns something: a colour that contradicts is struck, and so is a
// colour that no surviving trial leaves in some other cell.
Outcome probe(Board& b, Found& found, long max_work) {
  const long stop_at =
      max_work > LONG_MAX - b.work ? LONG_MAX : b.work + max_work;
  ProbeState ps;
  for (auto* v : {&ps.probe_stamp, &ps.trial_stamp, &ps.narrowed})
    v->assign(b.cells.size(), 0);
  ps.left.assign(b.cells.size(), 0);
  for (bool learnt = true; learnt;) {
    learnt = false;
    for (int at = 0; at < int(b.cells.size()); ++at) {
      if (std::popcount(b.cells[at]) < 2) continue;
      if (b.work > stop_at) return Outcome::Done;
      ++ps.probe;
      ps.touched.clear();
      std::uint32_t alive = 0;
      const std::size_t mark = b.mark();
      for (CellSet left = b.cells[at]; left != 0; left &= left - 1) {
        const CellSet colour = left & (~left + 1);
        const Step s = restrict_cell(b, at, colour);
        if (s == Step::Stopped) return Outcome::Stopped;
        if (s == Step::Fine) {
          ++alive;
          if (b.open == 0 && found.add(b)) return Outcome::Several;
          note_trial(b, mark, ps);
        }
        b.undo(mark);
      }
      if (alive == 0) return Outcome::Contradiction;
      bool narrower = false;
      for (int i : ps.touched) {
        if (ps.narrowed[i] != alive || (b.cells[i] & ps.left[i]) == b.cells[i])
          continue;
        b.set(i, b.cells[i] & ps.left[i]);
        enqueue(b, i / b.cols);
        enqueue(b, b.rows + i % b.cols);
        narrower = true;
      }
      if (!narrower) continue;
      learnt = true;
      const Step s = propagate(b);
      if (s != Step::Fine) return outcome_of(s);
    }
  }
  return Outcome::Done;
}

// The open cell with the fewest colours left, the first such one.
int branch_cell(const Board& b) {
  int best = -1;
  int fewest = INT_MAX;
  for (int at = 0; at < int(b.cells.size()); ++at) {
    const int n = std::popcount(b.cells[at]);
    if (n > 1 && n < fewest) {
      best = at;
      fewest = n;
      if (n == 2) break;
    }
  }
  return best;
}

// Without recursion: a branch is the cell, the colours not yet tried and
// the trail's mark before it.
Outcome depth_first(Board& b, Found& found, long& nodes, long max_work) {
  const long stop_at =
      max_work > LONG_MAX - b.work ? LONG_MAX : b.work + max_work;
  struct Branch {
    int at;
    CellSet untried;
    std::size_t mark;
  };
  std::vector<Branch> stack;
  for (;;) {
    const int at = branch_cell(b);
    if (at < 0) {
      if (found.add(b)) return Outcome::Several;
    } else {
      if (--nodes < 0 || b.work > stop_at) return Outcome::TooLarge;
      stack.push_back({at, b.cells[at], b.mark()});
    }
    for (;;) {  // the next colour of the deepest branch with one left
      if (stack.empty()) return Outcome::Exhausted;
      Branch& top = stack.back();
      b.undo(top.mark);
      if (top.untried == 0) {
        stack.pop_back();
        continue;
      }
      const CellSet colour = top.untried & (~top.untried + 1);
      top.untried &= top.untried - 1;
      const Step s = restrict_cell(b, top.at, colour);
      if (s == Step::Stopped) return Outcome::Stopped;
      if (s == Step::Fine) break;
    }
  }
}

// The SAT stage gets a share of the time left: where it does not finish
// in it, probing to the end is the better bet (TooLarge, as for an
// instance past the memory).
Outcome sat_stage(Board& b, Found& found) {
  std::vector<std::uint8_t> first;
  const double left = b.budget->left();
  const double share = std::max(SAT_SECONDS, left / 4);
  switch (colour_sat(*b.clues, b.cells, std::min(left, share), first)) {
    case ColourSat::Unique:
      if (!found.first.empty() && found.first != first) return Outcome::Several;
      found.first = std::move(first);
      return Outcome::Exhausted;
    case ColourSat::Several:
      return Outcome::Several;
    case ColourSat::None:
      return Outcome::Exhausted;
    case ColourSat::Stopped:
      if (b.budget->left() > 0) return Outcome::TooLarge;
      b.budget->stopped = true;
      return Outcome::Stopped;
    case ColourSat::TooLarge:
      return Outcome::TooLarge;
  }
  return Outcome::TooLarge;
}

SolveResult unique(const ColourClues& c, const std::vector<std::uint8_t>& cells,
                   Verdict v) {
  SolveResult result;
  result.verdict = v;
  const int cols = int(c.cols.size());
  result.grid.assign(c.rows.size(), std::vector<std::uint8_t>(c.cols.size()));
  for (std::size_t r = 0; r < c.rows.size(); ++r)
    for (int col = 0; col < cols; ++col)
      result.grid[r][col] = cells[r * cols + col];
  return result;
}

SolveResult conclude(const ColourClues& c, const Found& found, Outcome o) {
  SolveResult result;
  if (o == Outcome::Stopped)
    result.verdict = Verdict::GaveUp;
  else if (o == Outcome::Several || found.several)
    result.verdict = Verdict::Several;
  else if (o == Outcome::Contradiction || found.first.empty())
    result.verdict = Verdict::None;
  else
    result = unique(c, found.first, Verdict::NeedsSearch);
  return result;
}

SolveResult search(Board& b, Found& found) {
  Outcome o = probe(b, found, PROBE_WORK);
  if (o != Outcome::Done) return conclude(*b.clues, found, o);
  long nodes = SEARCH_NODES;
  const std::size_t mark = b.mark();
  o = depth_first(b, found, nodes, SEARCH_WORK);
  if (o == Outcome::TooLarge && !found.several) {
    b.undo(mark);
    o = sat_stage(b, found);
    // Too large or too slow for the SAT solver: probing to the end, which
    // on a large open puzzle finds its pictures sooner than the search
    // does, then the search for what is left.
    if (o == Outcome::TooLarge) {
      b.undo(mark);
      o = probe(b, found, LONG_MAX);
      nodes = LONG_MAX;
      if (o == Outcome::Done) o = depth_first(b, found, nodes, LONG_MAX);
    }
  }
  return conclude(*b.clues, found, o);
}

// Each entry within its line and the palette, and the runs with their
// needed gaps no longer than the line.
bool lines_fit(const std::vector<ColourLine>& lines, int length, int colours) {
  for (const ColourLine& line : lines) {
    long need = 0;
    for (std::size_t k = 0; k < line.size(); ++k) {
      const ColourRun& r = line[k];
      if (r.length < 1 || r.length > length || r.colour < 1 ||
          r.colour >= colours)
        return false;
      need += r.length;
      if (k > 0 && line[k - 1].colour == r.colour) ++need;
    }
    if (need > length) return false;
  }
  return true;
}

// The known picture, when it gives the clues, as the first one found; its
// cells are checked by solving each line held to it.
std::vector<std::uint8_t> known_picture(const ColourClues& c,
                                        const std::vector<std::uint8_t>& pic) {
  const int rows = int(c.rows.size());
  const int cols = int(c.cols.size());
  if (pic.size() != std::size_t(rows) * cols) return {};
  std::vector<CellSet> line;
  for (int i = 0; i < rows + cols; ++i) {
    const bool row = i < rows;
    const int n = row ? cols : rows;
    line.resize(n);
    for (int j = 0; j < n; ++j) {
      const std::uint8_t v = row ? pic[i * cols + j] : pic[j * cols + i - rows];
      if (v >= c.colours) return {};
      line[j] = CellSet(1) << v;
    }
    if (!solve_colour_line(row ? c.rows[i] : c.cols[i - rows], line)) return {};
  }
  return pic;
}

}  // namespace

SolveResult solve_colour_clues(const ColourClues& c,
                               const std::vector<std::uint8_t>* picture,
                               const SolveLimits& limits,
                               const SolveProgress& progress) {
  Budget budget(limits, &progress);
  SolveResult result;
  result.verdict = Verdict::None;
  const int rows = int(c.rows.size());
  const int cols = int(c.cols.size());
  if (c.colours < 2 || c.colours > MAX_COLOURS || rows > MAX_SOLVER_SIDE ||
      cols > MAX_SOLVER_SIDE || !lines_fit(c.rows, cols, c.colours) ||
      !lines_fit(c.cols, rows, c.colours)) {
    result.seconds = budget.seconds();
    return result;
  }
  if (rows == 0 || cols == 0) {
    result.verdict = Verdict::LineSolvable;
    for (const auto* side : {&c.rows, &c.cols})
      for (const ColourLine& line : *side)
        if (!line.empty()) result.verdict = Verdict::None;
    return result;
  }
  Board b;
  b.clues = &c;
  b.rows = rows;
  b.cols = cols;
  b.budget = &budget;
  budget.cells = rows * cols;
  b.all = c.colours >= 32 ? ~CellSet(0) : (CellSet(1) << c.colours) - 1;
  b.cells.assign(std::size_t(rows) * cols, b.all);
  b.open = c.colours > 1 ? rows * cols : 0;
  Found found;
  if (picture != nullptr) found.first = known_picture(c, *picture);
  queue_all(b);
  const Step s = propagate(b);
  if (s == Step::Stopped)
    result.verdict = Verdict::GaveUp;
  else if (s == Step::Contradiction)
    result.verdict = Verdict::None;
  else if (b.open == 0)
    result = unique(c, picture_of(b), Verdict::LineSolvable);
  else
    result = search(b, found);
  result.seconds = budget.seconds();
  return result;
}

bool colour_clues_of(const Puzzle& p, ColourClues& out) {
  if (p.rows < 0 || p.cols < 0 || p.rows > MAX_SOLVER_SIDE ||
      p.cols > MAX_SOLVER_SIDE || p.palette.size() > std::size_t(MAX_COLOURS))
    return false;
  out.colours = std::max(2, int(p.palette.size()));
  auto take = [](const std::vector<ClueList>& clues,
                 const std::vector<std::vector<std::uint8_t>>& colours,
                 int count, std::vector<ColourLine>& lines) {
    lines.assign(std::size_t(count), {});
    for (std::size_t i = 0; i < lines.size() && i < clues.size(); ++i)
      for (std::size_t k = 0; k < runs_in(clues[i]); ++k)
        lines[i].push_back({clues[i][k], clue_colour(colours, i, k)});
  };
  take(p.row_clues, p.row_colours, p.rows, out.rows);
  take(p.col_clues, p.col_colours, p.cols, out.cols);
  return true;
}

SolveResult solve_colour_puzzle(const Puzzle& p, bool use_picture,
                                const SolveLimits& limits,
                                const SolveProgress& progress) {
  ColourClues c;
  if (!colour_clues_of(p, c)) {
    SolveResult none;
    none.verdict = Verdict::None;
    return none;
  }
  std::vector<std::uint8_t> picture;
  if (use_picture) {
    picture.resize(p.grid.size());
    for (int r = 0; r < p.rows; ++r)
      for (int col = 0; col < p.cols; ++col)
        picture[std::size_t(r) * p.cols + col] =
            static_cast<std::uint8_t>(cell_colour(p, r, col));
  }
  return solve_colour_clues(c, use_picture ? &picture : nullptr, limits,
                            progress);
}

bool is_colour_picture_of(const SolveResult& r, const Puzzle& p) {
  if (!is_unique(r.verdict)) return false;
  for (int row = 0; row < int(r.grid.size()); ++row)
    for (int col = 0; col < int(r.grid[row].size()); ++col)
      if (r.grid[row][col] != cell_colour(p, row, col)) return false;
  return true;
}

void copy_colour_solution(const SolveResult& r, Puzzle& p) {
  if (!is_unique(r.verdict)) return;
  for (int row = 0; row < int(r.grid.size()); ++row)
    for (int col = 0; col < int(r.grid[row].size()); ++col)
      set_colour_cell(p, row, col, r.grid[row][col]);
  p.has_solution = true;
}
