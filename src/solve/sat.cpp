// The SAT search for the cells propagation left open. Each run of a line
// gets order variables over the starts it can still take ("starts at or
// after the t-th of them"); consecutive runs keep their gap; a cell is
// filled exactly when some run covers it. The first model found is blocked
// over the open cells and the solver asked again for a second. A few
// solvers with different options race on the instance.

#include <algorithm>
#include <atomic>
#include <cadical.hpp>
#include <chrono>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "solve/search.h"

namespace {

// Builds the clauses, simplifying those that meet the constant true_var_,
// and keeps them until send(). Cells are variables 1..cells while the
// encoder works; the solver gets them numbered after every other variable,
// so that its first decisions fall on cells: faster on hard puzzles.
class Encoder {
 public:
  explicit Encoder(const Board& b) : b_(b), cells_(b.rows * b.cols) {
    next_var_ = cells_ + 1;
    true_var_ = next_var_++;
    clause({true_var_});
  }
  bool encode_line(int line);
  void block(const std::vector<std::uint8_t>& picture);
  void unit_cell(int r, int c, bool filled) {
    clause({filled ? cell_var(r, c) : -cell_var(r, c)});
  }
  // The clauses so far in the solver's numbering, each ended by 0.
  std::vector<int> take() {
    for (int& lit : pending_) lit = lit == 0 ? 0 : solver_lit(lit);
    return std::move(pending_);
  }
  int solver_cell(int r, int c) const { return solver_lit(cell_var(r, c)); }
  std::size_t literals() const { return pending_.size(); }

 private:
  struct Run {
    int len = 0;
    int count = 0;         // starts it can take
    std::vector<int> pos;  // those starts, ascending
    int first_var = 0;     // of "start >= pos[t]", t = 1..count-1
  };
  int cell_var(int r, int c) const { return r * b_.cols + c + 1; }
  int solver_lit(int lit) const {
    const int v = lit < 0 ? -lit : lit;
    const int to = v <= cells_ ? v + (next_var_ - 1 - cells_) : v - cells_;
    return lit < 0 ? -to : to;
  }
  int ge(const Run& run, int t) const {  // "start >= pos[t]"
    if (t <= 0) return true_var_;
    if (t >= run.count) return -true_var_;
    return run.first_var + t - 1;
  }
  static int first_at_least(const Run& run, int p) {
    return static_cast<int>(
        std::lower_bound(run.pos.begin(), run.pos.end(), p) - run.pos.begin());
  }
  template <typename Lits>
  void clause(const Lits& lits);
  void clause(std::initializer_list<int> lits) {
    clause<std::initializer_list<int>>(lits);
  }
  void encode_runs(Run* runs, int k);
  void encode_cover(const Run* runs, int k, int line, int length);

  const Board& b_;
  const int cells_;
  int next_var_;
  int true_var_;
  std::vector<Run> runs_;              // of one line
  std::vector<std::uint64_t> starts_;  // of one line, as line_starts gives
  std::vector<int> lits_;
  std::vector<int> pending_;  // clauses not yet sent, each ended by 0
};

template <typename Lits>
void Encoder::clause(const Lits& lits) {
  for (const int lit : lits)
    if (lit == true_var_) return;
  for (const int lit : lits)
    if (lit != -true_var_) pending_.push_back(lit);
  pending_.push_back(0);
}

bool Encoder::encode_line(int line) {
  const int length = b_.line_length(line);
  const std::span<const int> lens = b_.line_runs(line);
  const int k = static_cast<int>(lens.size());
  const int words = start_words(length);
  starts_.resize(static_cast<std::size_t>(k * words));
  if (!line_starts(lens,
                   {b_.line_cells(line), static_cast<std::size_t>(length)},
                   starts_))
    return false;
  if (runs_.size() < lens.size()) runs_.resize(lens.size());
  Run* const runs = runs_.data();
  for (int j = 0; j < k; ++j) {
    Run& run = runs[j];
    run.len = lens[j];
    run.pos.clear();
    for (int p = 0; p < length; ++p)
      if ((starts_[j * words + (p >> 6)] >> (p & 63)) & 1) run.pos.push_back(p);
    run.count = static_cast<int>(run.pos.size());
    run.first_var = next_var_;
    next_var_ += run.count - 1;
  }
  encode_runs(runs, k);
  encode_cover(runs, k, line, length);
  return true;
}

void Encoder::encode_runs(Run* runs, int k) {
  for (int j = 0; j < k; ++j) {
    const Run& run = runs[j];
    for (int t = 1; t + 1 < run.count; ++t)
      clause({-ge(run, t + 1), ge(run, t)});
    if (j + 1 == k) continue;
    const Run& next = runs[j + 1];
    for (int t = 0; t < run.count; ++t)
      clause({-ge(run, t),
              ge(next, first_at_least(next, run.pos[t] + run.len + 1))});
  }
}

void Encoder::encode_cover(const Run* runs, int k, int line, int length) {
  const bool is_row = line < b_.rows;
  const int index = is_row ? line : line - b_.rows;
  for (int x = 0; x < length; ++x) {
    const int cell = is_row ? cell_var(index, x) : cell_var(x, index);
    lits_.assign(1, -cell);
    for (int j = 0; j < k; ++j) {
      const Run& run = runs[j];
      const int a = first_at_least(run, x - run.len + 1);
      const int e = first_at_least(run, x + 1);
      if (a == e) continue;  // no start of this run covers x
      const int from = ge(run, a);
      const int until = -ge(run, e);
      clause({-from, -until, cell});
      if (from == true_var_ || until == true_var_) {
        lits_.push_back(from == true_var_ ? until : from);
      } else {
        const int z = next_var_++;  // run j covers x
        clause({-z, from});
        clause({-z, until});
        lits_.push_back(z);
      }
    }
    clause(lits_);
  }
}

void Encoder::block(const std::vector<std::uint8_t>& picture) {
  lits_.clear();
  for (int r = 0; r < b_.rows; ++r)
    for (int c = 0; c < b_.cols; ++c) {
      if (b_.cell(r, c) != UNKNOWN) {
        if (b_.cell(r, c) != picture[r * b_.cols + c])
          return;  // excluded already
        continue;
      }
      const int v = cell_var(r, c);
      lits_.push_back(picture[r * b_.cols + c] == CAN_FILL ? -v : v);
    }
  clause(lits_);
}

// A line with a cell still unknown; the others are fixed by their units.
bool line_open(const Board& b, int line) {
  const std::uint8_t* cells = b.line_cells(line);
  const int length = b.line_length(line);
  for (int i = 0; i < length; ++i)
    if (cells[i] == UNKNOWN) return true;
  return false;
}

// One solver of the portfolio: its options, and what it found.
struct Worker {
  const char* configuration;  // CaDiCaL's named set of options, or null
  std::vector<std::pair<const char*, int>> options;
  int answer = 0;  // 10 enough pictures, 20 every picture found, 0 stopped
  std::vector<std::vector<bool>> pictures;  // by open cell
  std::unique_ptr<CaDiCaL::Solver> solver;
  std::size_t held_bytes = 0;  // its instance, counted in the budget
  std::size_t learnt_bytes = 0;  // its learnt clauses, counted the same
};

// What the workers share: the instance, the open cells, and the flag that
// stops them all once one has the answer or the budget ran out.
struct Shared {
  const std::vector<int>* clauses;
  std::vector<int> open;  // solver variables of the open cells
  std::size_t wanted;  // pictures that make the answer: 1 when one is known
  std::atomic<bool> stop{false};
  Budget* budget;
};

// The first worker runs on the caller's thread and alone looks at the
// budget, whose clock and callback are not shared. Working alone, it also
// pauses at `alone_until`.
struct StopTerminator : CaDiCaL::Terminator {
  Shared* shared;
  bool watches_budget;
  bool alone = false;
  Budget::Clock::time_point alone_until;
  StopTerminator(Shared* s, bool w) : shared(s), watches_budget(w) {}
  bool terminate() override {
    if (shared->stop.load(std::memory_order_relaxed)) return true;
    if (watches_budget && shared->budget->check()) {
      shared->stop = true;
      return true;
    }
    return alone && Budget::Clock::now() >= alone_until;
  }
};

// The SAT solver's process grows by about 80 bytes a literal of its
// instance (measured on random 100x100 puzzles, against 50 counted by its
// own tables). The
// racing solvers' instances together take at most half the memory bound,
// the rest left to what they learn (the budget counts it); an instance
// past that for one solver is left to the depth-first search.
constexpr std::size_t BYTES_PER_LITERAL = 80;

// A learnt clause as the SAT solver's process grows by it: its header,
// watches and literals, and what the allocator adds.
constexpr std::size_t CLAUSE_BYTES = 96;
constexpr std::size_t LITERAL_BYTES = 8;
// The solver deletes most of its learnt clauses at intervals; the count
// keeps three quarters of what it had after every LEARNT_PERIOD clauses,
// which stays above the process measured on 40x40 and 100x100 puzzles.
constexpr int LEARNT_PERIOD = 10000;

// Counts the conflicts of a solver, one for every clause it learns, for
// the progress line, and what the clauses take; takes none of them.
struct ConflictCounter : CaDiCaL::Learner {
  Budget* budget;
  std::size_t& learnt_bytes;  // the worker's, counted in the budget
  int learnt = 0;
  ConflictCounter(Budget* b, std::size_t& bytes) : budget(b), learnt_bytes(bytes) {}
  bool learning(int size) override {
    budget->conflicts.fetch_add(1, std::memory_order_relaxed);
    const std::size_t bytes =
        CLAUSE_BYTES + LITERAL_BYTES * static_cast<std::size_t>(size);
    learnt_bytes += bytes;
    budget->held_bytes.fetch_add(bytes, std::memory_order_relaxed);
    if (++learnt == LEARNT_PERIOD) {
      learnt = 0;
      const std::size_t deleted = learnt_bytes / 4;
      learnt_bytes -= deleted;
      budget->held_bytes.fetch_sub(deleted, std::memory_order_relaxed);
    }
    return false;
  }
  void learn(int) override {}
};

// Finds a picture, blocks it over the open cells and looks for a second;
// called again after a pause, it goes on where it stopped.
void run_worker(Shared& shared, Worker& w, StopTerminator& stop) {
  if (!w.solver) {
    w.held_bytes = shared.clauses->size() * BYTES_PER_LITERAL;
    shared.budget->held_bytes += w.held_bytes;
    w.solver = std::make_unique<CaDiCaL::Solver>();
    if (w.configuration != nullptr) w.solver->configure(w.configuration);
    for (const auto& [name, value] : w.options) w.solver->set(name, value);
    for (const int lit : *shared.clauses) w.solver->add(lit);
  }
  CaDiCaL::Solver& solver = *w.solver;
  ConflictCounter counter(shared.budget, w.learnt_bytes);
  solver.connect_terminator(&stop);
  solver.connect_learner(&counter);
  while (true) {
    const int answer = solver.solve();
    if (answer != 10 && answer != 20) break;  // stopped
    if (answer == 20) {
      w.answer = 20;
      break;
    }
    std::vector<bool> picture(shared.open.size());
    for (std::size_t i = 0; i < picture.size(); ++i)
      picture[i] = solver.val(shared.open[i]) > 0;
    for (std::size_t i = 0; i < picture.size(); ++i)
      solver.add(picture[i] ? -shared.open[i] : shared.open[i]);
    solver.add(0);
    w.pictures.push_back(std::move(picture));
    if (w.pictures.size() == shared.wanted) {
      w.answer = 10;
      break;
    }
  }
  solver.disconnect_terminator();
  solver.disconnect_learner();
  if (w.answer != 0) shared.stop = true;
}

void end_worker(Shared& shared, Worker& w) {
  w.solver.reset();
  shared.budget->held_bytes -= w.held_bytes + w.learnt_bytes;
  w.held_bytes = w.learnt_bytes = 0;
}

void run_helper(Shared& shared, Worker& w) {
  StopTerminator stop(&shared, false);
  run_worker(shared, w, stop);
  end_worker(shared, w);  // on its own thread, whose memory it is
}

}  // namespace

constexpr std::chrono::milliseconds ALONE{100};


// Solvers differing only in their options take very different times on
// the same hard instance; a few of them in parallel, the first to finish
// giving the answer, cut the long tail.
Outcome search_sat(Board& b, Solutions& found) {
  const std::size_t most_literals =
      b.budget->memory_bytes / 2 / BYTES_PER_LITERAL;
  Encoder e(b);
  for (int line = 0; line < b.lines(); ++line) {
    if (line_open(b, line) && !e.encode_line(line))
      return Outcome::Contradiction;
    if (e.literals() > most_literals) return Outcome::TooLarge;
    if (b.budget->out()) return Outcome::Stopped;
  }
  for (int r = 0; r < b.rows; ++r)
    for (int c = 0; c < b.cols; ++c)
      if (b.cell(r, c) != UNKNOWN) e.unit_cell(r, c, b.cell(r, c) == CAN_FILL);
  if (found.have_first()) e.block(found.first);
  const std::vector<int> clauses = e.take();
  if (clauses.size() > most_literals) return Outcome::TooLarge;
  Shared shared;
  shared.clauses = &clauses;
  shared.budget = b.budget;
  shared.wanted = found.have_first() ? 1 : 2;
  for (int r = 0; r < b.rows; ++r)
    for (int c = 0; c < b.cols; ++c)
      if (b.cell(r, c) == UNKNOWN) shared.open.push_back(e.solver_cell(r, c));
  // The first, alone on one thread, without the preprocessing and
  // inprocessing that pay on large industrial instances: on these its
  // slowest cases are several times faster.
  Worker workers[] = {
      {"plain", {}, 0, {}, {}, 0, 0},
      {nullptr, {{"walk", 0}, {"phase", 0}}, 0, {}, {}, 0, 0},
      {nullptr, {}, 0, {}, {}, 0, 0},
      {nullptr, {{"walk", 0}}, 0, {}, {}, 0, 0},
      {nullptr, {{"seed", 1}}, 0, {}, {}, 0, 0},
      {nullptr, {{"walk", 0}, {"phase", 0}, {"seed", 1}}, 0, {}, {}, 0, 0},
      {nullptr, {{"walk", 0}, {"phase", 0}, {"stable", 0}}, 0, {}, {}, 0, 0},
      {nullptr, {{"walk", 0}, {"seed", 1}}, 0, {}, {}, 0, 0},
      {nullptr, {{"phase", 0}}, 0, {}, {}, 0, 0},
  };
  const std::size_t racers = std::min(
      {std::size(workers), static_cast<std::size_t>(b.budget->threads),
       most_literals / std::max<std::size_t>(clauses.size(), 1)});
  // Most instances take the first solver a few milliseconds; the others
  // start only when it has not finished by then.
  StopTerminator stop(&shared, true);
  stop.alone = racers > 1;
  stop.alone_until = Budget::Clock::now() + ALONE;
  run_worker(shared, workers[0], stop);
  if (workers[0].answer == 0 && !shared.stop) {
    stop.alone = false;
    std::vector<std::thread> threads;
    // A host that gives no more threads leaves the race to those it gave.
    for (std::size_t i = 1; i < racers; ++i) {
      try {
        threads.emplace_back(run_helper, std::ref(shared), std::ref(workers[i]));
      } catch (const std::system_error&) {
        break;
      }
    }
    run_worker(shared, workers[0], stop);
    for (std::thread& t : threads) t.join();
  }
  end_worker(shared, workers[0]);
  const Worker* winner = nullptr;
  for (const Worker& w : workers)
    if (w.answer != 0) {
      winner = &w;
      break;
    }
  if (winner == nullptr) return Outcome::Stopped;
  // A found picture counts with the one known before, as search does.
  for (const std::vector<bool>& picture : winner->pictures) {
    const std::size_t mark = b.trail.size();
    std::size_t i = 0;
    for (int r = 0; r < b.rows; ++r)
      for (int c = 0; c < b.cols; ++c)
        if (b.cell(r, c) == UNKNOWN)
          board_set(b, r, c, picture[i++] ? CAN_FILL : CAN_BLANK);
    found.add(b);
    board_undo(b, mark);
    board_clear_queue(b);  // the picture needs no propagation
    if (found.several) return Outcome::Several;
  }
  return Outcome::Exhausted;
}
