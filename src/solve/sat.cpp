// The SAT search for the cells propagation left open. Each run of a line
// gets order variables over the starts it can still take ("starts at or
// after the t-th of them"); consecutive runs keep their gap; a cell is
// filled exactly when some run covers it. The first model found is blocked
// over the open cells and the solver asked again for a second.

#include <cadical.hpp>
#include <memory>

#include "solve/search.h"

namespace {

// Stops CaDiCaL when the budget runs out.
struct BudgetTerminator : CaDiCaL::Terminator {
  Budget* budget;
  explicit BudgetTerminator(Budget* b) : budget(b) {}
  bool terminate() override { return budget->check(); }
};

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
  void send(CaDiCaL::Solver& s);
  bool filled(CaDiCaL::Solver& s, int r, int c) const {
    return s.val(solver_lit(cell_var(r, c))) > 0;
  }

 private:
  struct Run {
    int len = 0;
    int count = 0;       // starts it can take
    int pos[MAX_LINES];  // those starts, ascending
    int first_var = 0;   // of "start >= pos[t]", t = 1..count-1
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
    int t = 0;
    while (t < run.count && run.pos[t] < p) ++t;
    return t;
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

void Encoder::send(CaDiCaL::Solver& s) {
  for (const int lit : pending_) s.add(lit == 0 ? 0 : solver_lit(lit));
  pending_.clear();
}

bool Encoder::encode_line(int line) {
  const bool is_row = line < b_.rows;
  const int index = is_row ? line : line - b_.rows;
  const int length = is_row ? b_.cols : b_.rows;
  const std::uint8_t* cells = is_row ? b_.by_row[index] : b_.by_col[index];
  const int k = b_.run_count[line];
  StartSet starts[MAX_ENTRIES];
  if (!line_starts({b_.runs[line], static_cast<std::size_t>(k)},
                   {cells, static_cast<std::size_t>(length)}, starts))
    return false;
  static thread_local Run runs[MAX_ENTRIES];
  for (int j = 0; j < k; ++j) {
    Run& run = runs[j];
    run.len = b_.runs[line][j];
    run.count = 0;
    for (int p = 0; p < length; ++p)
      if ((starts[j][p >> 6] >> (p & 63)) & 1) run.pos[run.count++] = p;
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
  const bool is_row = line < b.rows;
  const std::uint8_t* cells = is_row ? b.by_row[line] : b.by_col[line - b.rows];
  const int length = is_row ? b.cols : b.rows;
  for (int i = 0; i < length; ++i)
    if (cells[i] == UNKNOWN) return true;
  return false;
}

// Copies the model's open cells onto the board, records the picture and
// takes the cells back.
bool record_model(CaDiCaL::Solver& s, const Encoder& e, Board& b,
                  Solutions& found) {
  const std::size_t mark = b.trail.size();
  for (int r = 0; r < b.rows; ++r)
    for (int c = 0; c < b.cols; ++c)
      if (b.cell(r, c) == UNKNOWN)
        board_set(b, r, c, e.filled(s, r, c) ? CAN_FILL : CAN_BLANK);
  found.add(b);
  board_undo(b, mark);
  board_clear_queue(b);  // the model needs no propagation
  return found.several;
}

}  // namespace

Outcome search_sat(Board& b, Solutions& found) {
  Encoder e(b);
  for (int line = 0; line < b.lines(); ++line)
    if (line_open(b, line) && !e.encode_line(line))
      return Outcome::Contradiction;
  for (int r = 0; r < b.rows; ++r)
    for (int c = 0; c < b.cols; ++c)
      if (b.cell(r, c) != UNKNOWN) e.unit_cell(r, c, b.cell(r, c) == CAN_FILL);
  BudgetTerminator stop(b.budget);
  auto solver = std::make_unique<CaDiCaL::Solver>();
  solver->connect_terminator(&stop);
  Outcome o = Outcome::Exhausted;
  for (int round = 0; round < 2 && o == Outcome::Exhausted; ++round) {
    if (found.have_first()) e.block(found.first);
    e.send(*solver);
    const int answer = solver->solve();
    if (answer == 20) break;
    if (answer != 10)
      o = Outcome::Stopped;
    else if (record_model(*solver, e, b, found))
      o = Outcome::Several;
  }
  solver->disconnect_terminator();
  return o;
}
