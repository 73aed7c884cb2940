// The line solver: a pass from each end over (runs placed, cells used), then
// every run at every start is kept when both passes meet around it.

#include "solve/line.h"

#include <cstring>

#include "model/puzzle.h"

namespace {

constexpr int MAX_CELLS = MAX_LINES + 1;  // the line and a blank cell after it

// head[j][i]: cells [0, i) hold runs 0..j-1, and cell i-1 (when i > 0) is
// blank. tail[j][i]: cells [i, n] hold runs j..k-1. Cell n is a blank added
// behind the line so that every run is followed by a blank.
struct LineDp {
  int n = 0;
  int k = 0;
  const std::uint8_t* len = nullptr;
  bool blank_ok[MAX_CELLS + 1];
  int not_fill[MAX_CELLS + 2];  // cells in [0, i) that cannot be filled
  bool head[MAX_ENTRIES + 1][MAX_CELLS + 1];
  bool tail[MAX_ENTRIES + 1][MAX_CELLS + 2];

  bool fits(int s, int l) const {
    return s >= 0 && s + l <= n && not_fill[s + l] == not_fill[s];
  }
  // Run j at start s, with the blank after it, inside some placement.
  bool placed(int j, int s) const {
    const int l = len[j];
    return head[j][s] && fits(s, l) && blank_ok[s + l] && tail[j + 1][s + l + 1];
  }
  bool run(std::span<const std::uint8_t> runs, std::span<const std::uint8_t> cells);
  void fill_head();
  void fill_tail();
};

bool LineDp::run(std::span<const std::uint8_t> runs, std::span<const std::uint8_t> cells) {
  n = static_cast<int>(cells.size());
  k = static_cast<int>(runs.size());
  if (n > MAX_LINES || k > MAX_ENTRIES) return false;
  len = runs.data();
  int need = -1;
  for (int j = 0; j < k; ++j) {
    if (len[j] < 1) return false;
    need += len[j] + 1;
  }
  if (need > n) return false;
  not_fill[0] = 0;
  for (int i = 0; i < n; ++i) {
    blank_ok[i] = (cells[i] & CAN_BLANK) != 0;
    not_fill[i + 1] = not_fill[i] + ((cells[i] & CAN_FILL) ? 0 : 1);
  }
  blank_ok[n] = true;
  not_fill[n + 1] = not_fill[n] + 1;
  fill_head();
  fill_tail();
  return tail[0][0];
}

void LineDp::fill_head() {
  const int cells = n + 1;
  head[0][0] = true;
  for (int j = 1; j <= k; ++j) head[j][0] = false;
  for (int i = 1; i <= cells; ++i) {
    const bool blank = blank_ok[i - 1];
    head[0][i] = blank && head[0][i - 1];
    for (int j = 1; j <= k; ++j) {
      const int s = i - 1 - len[j - 1];
      head[j][i] = blank && (head[j][i - 1] || (fits(s, len[j - 1]) && head[j - 1][s]));
    }
  }
}

void LineDp::fill_tail() {
  const int cells = n + 1;
  for (int j = 0; j < k; ++j) tail[j][cells] = false;
  tail[k][cells] = true;
  for (int i = cells - 1; i >= 0; --i) {
    const bool blank = blank_ok[i];
    tail[k][i] = blank && tail[k][i + 1];
    for (int j = 0; j < k; ++j) {
      const int e = i + len[j];
      tail[j][i] = (blank && tail[j][i + 1]) ||
                   (fits(i, len[j]) && blank_ok[e] && tail[j + 1][e + 1]);
    }
  }
}

}  // namespace

bool solve_line(std::span<const std::uint8_t> runs, std::span<std::uint8_t> cells) {
  static thread_local LineDp dp;
  if (!dp.run(runs, cells)) return false;
  const int n = dp.n;
  int cover[MAX_CELLS + 1] = {};  // runs starting minus runs ending, by cell
  for (int j = 0; j < dp.k; ++j)
    for (int s = 0; s + dp.len[j] <= n; ++s)
      if (dp.placed(j, s)) {
        ++cover[s];
        --cover[s + dp.len[j]];
      }
  int open = 0;
  for (int c = 0; c < n; ++c) {
    open += cover[c];
    bool blank = false;
    for (int j = 0; j <= dp.k && !blank; ++j) blank = dp.head[j][c + 1] && dp.tail[j][c + 1];
    cells[c] &= static_cast<std::uint8_t>((open > 0 ? CAN_FILL : 0) | (blank ? CAN_BLANK : 0));
  }
  return true;
}

bool line_starts(std::span<const std::uint8_t> runs, std::span<const std::uint8_t> cells,
                 std::span<StartSet> starts) {
  static thread_local LineDp dp;
  if (starts.size() < runs.size() || !dp.run(runs, cells)) return false;
  for (int j = 0; j < dp.k; ++j) {
    starts[j][0] = starts[j][1] = 0;
    for (int s = 0; s + dp.len[j] <= dp.n; ++s)
      if (dp.placed(j, s)) starts[j][s >> 6] |= std::uint64_t{1} << (s & 63);
  }
  return true;
}
