// The exact colour line solver. Two sweeps over (runs placed, cells used):
// from the left, which prefixes can hold the first k runs, told apart by
// whether the prefix ends in background or in run k itself; from the right
// the same for the last runs. A run can stand at s when a prefix ends
// before s and a suffix starts after it, the colours at both seams allowing
// it; every cell takes the colours of the placements that cover it.

#include <algorithm>

#include "solve/colour.h"

namespace {

struct Tables {
  int n = 0;
  int k = 0;
  // (k + 1) x (n + 1) each, [runs][cells]
  std::vector<std::uint8_t> pre_blank, pre_run, suf_blank, suf_run;
  std::vector<int> bad;       // cells in [0, i) without the colour, per slot
  std::vector<int> cover;     // one run's starts as a difference array
  std::vector<int> slot;      // of each run, in `bad`
  std::vector<CellSet> seen;  // the colours some placement gives each cell
  int at(int runs, int cells) const { return runs * (n + 1) + cells; }
};

// Whether run `r` can cover [s, s + len) by the cells alone.
bool fits(const Tables& t, int slot, int s, int len) {
  const int* bad = &t.bad[static_cast<std::size_t>(slot) * (t.n + 1)];
  return s >= 0 && s + len <= t.n && bad[s + len] == bad[s];
}

void count_bad(std::span<const ColourRun> runs, std::span<const CellSet> cells,
               Tables& t, std::vector<int>& slot_of_run) {
  int slot_of_colour[MAX_COLOURS];
  std::fill(std::begin(slot_of_colour), std::end(slot_of_colour), -1);
  int slots = 0;
  slot_of_run.assign(runs.size(), 0);
  t.bad.clear();
  for (std::size_t r = 0; r < runs.size(); ++r) {
    int& slot = slot_of_colour[runs[r].colour];
    slot_of_run[r] = slot >= 0 ? slot : slots;
    if (slot >= 0) continue;
    slot = slots++;
    t.bad.resize(static_cast<std::size_t>(slots) * (t.n + 1), 0);
    int* bad = &t.bad[static_cast<std::size_t>(slot) * (t.n + 1)];
    const CellSet bit = CellSet(1) << runs[r].colour;
    for (int i = 0; i < t.n; ++i)
      bad[i + 1] = bad[i] + ((cells[i] & bit) ? 0 : 1);
  }
}

void sweep_left(std::span<const ColourRun> runs, std::span<const CellSet> cells,
                Tables& t, const std::vector<int>& slot) {
  t.pre_blank[t.at(0, 0)] = 1;
  for (int i = 1; i <= t.n; ++i) {
    const bool blank_ok = cells[i - 1] & 1;
    for (int k = 0; k <= t.k; ++k) {
      if (blank_ok)
        t.pre_blank[t.at(k, i)] =
            t.pre_blank[t.at(k, i - 1)] | t.pre_run[t.at(k, i - 1)];
      if (k == 0) continue;
      const ColourRun& run = runs[k - 1];
      const int s = i - run.length;
      if (!fits(t, slot[k - 1], s, run.length)) continue;
      const bool seam = k >= 2 && runs[k - 2].colour != run.colour;
      t.pre_run[t.at(k, i)] =
          t.pre_blank[t.at(k - 1, s)] | (seam ? t.pre_run[t.at(k - 1, s)] : 0);
    }
  }
}

void sweep_right(std::span<const ColourRun> runs,
                 std::span<const CellSet> cells, Tables& t,
                 const std::vector<int>& slot) {
  t.suf_blank[t.at(t.k, t.n)] = 1;
  for (int i = t.n - 1; i >= 0; --i) {
    const bool blank_ok = cells[i] & 1;
    for (int k = t.k; k >= 0; --k) {
      if (blank_ok)
        t.suf_blank[t.at(k, i)] =
            t.suf_blank[t.at(k, i + 1)] | t.suf_run[t.at(k, i + 1)];
      if (k == t.k) continue;
      const ColourRun& run = runs[k];
      const int e = i + run.length;
      if (!fits(t, slot[k], i, run.length)) continue;
      const bool seam = k + 1 < t.k && runs[k + 1].colour != run.colour;
      t.suf_run[t.at(k, i)] =
          t.suf_blank[t.at(k + 1, e)] | (seam ? t.suf_run[t.at(k + 1, e)] : 0);
    }
  }
}

Tables& tables() {
  thread_local Tables t;
  return t;
}

}  // namespace

bool solve_colour_line(std::span<const ColourRun> runs,
                       std::span<CellSet> cells) {
  Tables& t = tables();
  t.n = static_cast<int>(cells.size());
  t.k = static_cast<int>(runs.size());
  const std::size_t size = static_cast<std::size_t>(t.k + 1) * (t.n + 1);
  for (auto* table : {&t.pre_blank, &t.pre_run, &t.suf_blank, &t.suf_run})
    table->assign(size, 0);
  std::vector<int>& slot = t.slot;
  count_bad(runs, cells, t, slot);
  sweep_left(runs, cells, t, slot);
  if (!t.pre_blank[t.at(t.k, t.n)] && !t.pre_run[t.at(t.k, t.n)]) return false;
  sweep_right(runs, cells, t, slot);

  std::vector<CellSet>& seen = t.seen;
  seen.assign(cells.size(), 0);
  for (int j = 0; j < t.n; ++j)
    for (int k = 0; k <= t.k; ++k)
      if (t.pre_blank[t.at(k, j + 1)] &&
          (t.suf_blank[t.at(k, j + 1)] | t.suf_run[t.at(k, j + 1)])) {
        seen[j] |= 1;
        break;
      }
  t.cover.assign(static_cast<std::size_t>(t.n) + 1, 0);
  for (int k = 0; k < t.k; ++k) {
    const ColourRun& run = runs[k];
    std::fill(t.cover.begin(), t.cover.end(), 0);
    const bool left_seam = k >= 1 && runs[k - 1].colour != run.colour;
    const bool right_seam = k + 1 < t.k && runs[k + 1].colour != run.colour;
    for (int s = 0; s + run.length <= t.n; ++s) {
      const int e = s + run.length;
      if (!fits(t, slot[k], s, run.length)) continue;
      const bool before =
          t.pre_blank[t.at(k, s)] || (left_seam && t.pre_run[t.at(k, s)]);
      const bool after = t.suf_blank[t.at(k + 1, e)] ||
                         (right_seam && t.suf_run[t.at(k + 1, e)]);
      if (!before || !after) continue;
      ++t.cover[s];
      --t.cover[e];
    }
    const CellSet bit = CellSet(1) << run.colour;
    int depth = 0;
    for (int j = 0; j < t.n; ++j) {
      depth += t.cover[j];
      if (depth > 0) seen[j] |= bit;
    }
  }
  for (int j = 0; j < t.n; ++j) cells[j] &= seen[j];
  return true;
}
