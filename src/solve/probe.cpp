// Probing: each unknown cell is set filled, then blank, with propagation. A
// way that fails fixes the cell the other way; cells both ways agree on are
// fixed too. Pictures met on the way are recorded.

#include <cstring>

#include "solve/search.h"

namespace {

constexpr std::uint8_t BOTH_WAYS[2] = {CAN_FILL, CAN_BLANK};

// What the first way of a probe set, by cell, stamped so it needs no
// clearing between probes.
struct Seen {
  std::uint8_t value[MAX_LINES * MAX_LINES];
  std::uint32_t stamp[MAX_LINES * MAX_LINES];
  std::uint32_t now = 0;
};

// Sets one way of a probe and propagates; false when it fails.
bool try_way(Board& b, int r, int c, std::uint8_t v, Solutions& found) {
  board_set(b, r, c, v);
  if (!board_propagate(b)) return false;
  if (b.unknown == 0) found.add(b);
  return true;
}

// One probe of cell (r, c). The board ends with the cell's forced
// consequences applied, or unchanged when there are none.
Outcome probe_one(Board& b, int r, int c, Solutions& found, Seen& seen, bool& learnt) {
  const std::size_t mark = b.trail.size();
  const bool fill_ok = try_way(b, r, c, CAN_FILL, found);
  if (b.budget->stopped) return Outcome::Stopped;
  ++seen.now;
  for (std::size_t i = mark; i < b.trail.size(); ++i) {
    const int at = b.trail[i];
    seen.value[at] = b.by_row[at / MAX_LINES][at % MAX_LINES];
    seen.stamp[at] = seen.now;
  }
  board_undo(b, mark);
  const bool blank_ok = try_way(b, r, c, CAN_BLANK, found);
  if (b.budget->stopped) return Outcome::Stopped;
  if (found.several) return Outcome::Several;
  if (!fill_ok && !blank_ok) return Outcome::Contradiction;
  learnt = true;
  if (!fill_ok) return Outcome::Done;  // the blank way stands as it is
  std::vector<std::uint16_t> agreed;
  if (blank_ok)
    for (std::size_t i = mark + 1; i < b.trail.size(); ++i) {
      const int at = b.trail[i];
      if (seen.stamp[at] == seen.now &&
          seen.value[at] == b.by_row[at / MAX_LINES][at % MAX_LINES])
        agreed.push_back(static_cast<std::uint16_t>(at));
    }
  board_undo(b, mark);
  if (blank_ok) {
    learnt = !agreed.empty();
    for (const int at : agreed)
      board_set(b, at / MAX_LINES, at % MAX_LINES, seen.value[at]);
  } else {
    board_set(b, r, c, CAN_FILL);
  }
  if (!board_propagate(b)) return b.budget->stopped ? Outcome::Stopped : Outcome::Contradiction;
  return Outcome::Done;
}

}  // namespace

Outcome probe_cells(Board& b, Solutions& found, long max_line_solves) {
  static thread_local Seen seen;
  const long limit = b.line_solves + max_line_solves;
  bool learnt = true;
  while (learnt && b.unknown > 0) {
    learnt = false;
    for (int r = 0; r < b.rows; ++r)
      for (int c = 0; c < b.cols; ++c) {
        if (b.cell(r, c) != UNKNOWN) continue;
        if (b.line_solves > limit) return Outcome::Done;
        bool now = false;
        const Outcome o = probe_one(b, r, c, found, seen, now);
        if (o != Outcome::Done) return o;
        learnt = learnt || now;
        if (b.unknown == 0) return found.add(b) ? Outcome::Several : Outcome::Done;
      }
  }
  return Outcome::Done;
}
