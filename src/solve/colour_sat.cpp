// The SAT stage of the colour solver. A cell has one variable per colour
// still possible, exactly one of them true. A run has one variable per start
// the cells still allow, and order variables "starts at p or later" that
// make exactly one start true; a run's start puts its colour in every cell
// it covers and moves the next run's start far enough on (one cell more
// after a run of the same colour); a cell of a colour other than the
// background lies under some run of that colour. The first model is
// blocked over the open cells and the solver asked for a second.

#include <bit>
#include <cadical.hpp>
#include <chrono>

#include "solve/colour.h"

namespace {

// Past this many literals the instance would take more memory than the
// search is worth.
constexpr std::size_t MAX_LITERALS = std::size_t(24) << 20;

class Encoder {
 public:
  Encoder(const ColourClues& c, std::span<const CellSet> cells)
      : c_(c), cells_(cells), cols_(int(c.cols.size())) {
    first_var_.resize(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
      first_var_[i] = next_;
      next_ += std::popcount(cells[i]);
    }
    true_var_ = next_++;
    clause({true_var_});
    for (std::size_t i = 0; i < cells.size(); ++i) exactly_one_cell(i);
  }

  // 0: the colour is no longer possible in the cell.
  int cell_var(std::size_t at, int colour) const {
    const CellSet set = cells_[at];
    if (!(set & (CellSet(1) << colour))) return 0;
    return first_var_[at] + std::popcount(set & ((CellSet(1) << colour) - 1));
  }

  bool encode_line(bool row, int index);
  const std::vector<int>& literals() const { return lits_; }
  std::size_t size() const { return lits_.size(); }

 private:
  void clause(std::initializer_list<int> l) {
    for (int x : l) lits_.push_back(x);
    lits_.push_back(0);
  }
  void exactly_one(const std::vector<int>& vars) {
    for (int v : vars) lits_.push_back(v);
    lits_.push_back(0);
    for (std::size_t i = 0; i < vars.size(); ++i)
      for (std::size_t j = i + 1; j < vars.size(); ++j)
        clause({-vars[i], -vars[j]});
  }
  void exactly_one_cell(std::size_t at) {
    std::vector<int> vars;
    for (int colour = 0; colour < c_.colours; ++colour)
      if (int v = cell_var(at, colour)) vars.push_back(v);
    exactly_one(vars);
  }

  const ColourClues& c_;
  std::span<const CellSet> cells_;
  int cols_;
  std::vector<int> first_var_;
  int next_ = 1;
  int true_var_ = 0;
  std::vector<int> lits_;
};

bool Encoder::encode_line(bool row, int index) {
  const ColourLine& runs = row ? c_.rows[index] : c_.cols[index];
  const int n = row ? cols_ : int(c_.rows.size());
  auto at = [&](int i) {
    return row ? std::size_t(index) * cols_ + i
               : std::size_t(i) * cols_ + index;
  };
  // starts[k][p]: run k starts at p (0 where the cells forbid it);
  // later[k][p]: it starts at p or after, for p up to its last start.
  std::vector<std::vector<int>> starts(runs.size()), later(runs.size());
  auto at_or_after = [&](std::size_t k, int p) {
    return p < int(later[k].size()) ? later[k][p] : -true_var_;
  };
  for (std::size_t k = 0; k < runs.size(); ++k) {
    const int len = runs[k].length;
    const int last = n - len;
    if (last < 0) return false;
    starts[k].assign(last + 1, 0);
    later[k].resize(last + 1);
    for (int p = 0; p <= last; ++p) later[k][p] = next_++;
    bool any = false;
    for (int p = 0; p <= last; ++p) {
      bool ok = true;
      for (int i = p; i < p + len && ok; ++i)
        ok = cell_var(at(i), runs[k].colour) != 0;
      if (!ok) continue;
      any = true;
      starts[k][p] = next_++;
      for (int i = p; i < p + len; ++i)
        clause({-starts[k][p], cell_var(at(i), runs[k].colour)});
    }
    if (!any) return false;
    clause({later[k][0]});
    for (int p = 0; p <= last; ++p) {
      const int here = starts[k][p], after = at_or_after(k, p + 1);
      if (here) {
        clause({-later[k][p], here, after});
        clause({-here, later[k][p]});
        clause({-here, -after});
      } else {
        clause({-later[k][p], after});
      }
      clause({-after, later[k][p]});
    }
  }
  for (std::size_t k = 0; k + 1 < runs.size(); ++k) {
    const int gap = runs[k].colour == runs[k + 1].colour ? 1 : 0;
    for (int p = 0; p < int(starts[k].size()); ++p)
      if (starts[k][p])
        clause({-starts[k][p], at_or_after(k + 1, p + runs[k].length + gap)});
  }
  for (int i = 0; i < n; ++i)
    for (int colour = 1; colour < c_.colours; ++colour) {
      const int v = cell_var(at(i), colour);
      if (!v) continue;
      lits_.push_back(-v);
      for (std::size_t k = 0; k < runs.size(); ++k) {
        if (runs[k].colour != colour) continue;
        const int last = int(starts[k].size()) - 1;
        for (int p = std::max(0, i - runs[k].length + 1);
             p <= std::min(i, last); ++p)
          if (starts[k][p]) lits_.push_back(starts[k][p]);
      }
      lits_.push_back(0);
    }
  return true;
}

struct Deadline : CaDiCaL::Terminator {
  std::chrono::steady_clock::time_point at;
  bool hit = false;
  bool terminate() override {
    hit = hit || std::chrono::steady_clock::now() >= at;
    return hit;
  }
};

}  // namespace

ColourSat colour_sat(const ColourClues& c, std::span<const CellSet> cells,
                     double seconds_left, std::vector<std::uint8_t>& first) {
  first.clear();
  Encoder e(c, cells);
  for (int line = 0; line < int(c.rows.size() + c.cols.size()); ++line) {
    const bool row = line < int(c.rows.size());
    if (!e.encode_line(row, row ? line : line - int(c.rows.size())))
      return ColourSat::None;
    if (e.size() > MAX_LITERALS) return ColourSat::TooLarge;
  }
  if (seconds_left <= 0) return ColourSat::Stopped;
  CaDiCaL::Solver solver;
  solver.set("quiet", 1);
  for (int lit : e.literals()) solver.add(lit);
  Deadline deadline;
  deadline.at = std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(seconds_left));
  solver.connect_terminator(&deadline);
  int answer = solver.solve();
  if (answer == 0) return ColourSat::Stopped;
  if (answer != 10) return ColourSat::None;
  first.assign(cells.size(), 0);
  std::vector<int> blocking;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    for (int colour = 0; colour < c.colours; ++colour) {
      const int v = e.cell_var(i, colour);
      if (v && solver.val(v) > 0) {
        first[i] = static_cast<std::uint8_t>(colour);
        if (std::popcount(cells[i]) > 1) blocking.push_back(-v);
        break;
      }
    }
  }
  for (int lit : blocking) solver.add(lit);
  solver.add(0);
  answer = solver.solve();
  solver.disconnect_terminator();
  if (answer == 0) return ColourSat::Stopped;
  return answer == 10 ? ColourSat::Several : ColourSat::Unique;
}
