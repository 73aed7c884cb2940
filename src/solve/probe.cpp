// Probing: each unknown cell is set filled, then blank, with propagation. A
// way that fails fixes the cell the other way; cells both ways agree on are
// fixed too. Pictures met on the way are recorded.

#include "solve/search.h"

namespace {

std::uint8_t value_at(const Board& b, std::uint32_t at) { return b.by_row[at]; }

// Sets one way of a probe and propagates; false when it fails.
bool try_way(Board& b, int r, int c, std::uint8_t v, Solutions& found) {
  board_set(b, r, c, v);
  if (!board_propagate(b)) return false;
  if (b.unknown == 0) found.add(b);
  return true;
}

// Marks the values a way implied after its own cell (trail from `mark`):
// probing one of them in this pass would find a subset of the same cells
// and so no contradiction.
void mark_implied(const Board& b, std::size_t mark, ProbeState& s) {
  for (std::size_t i = mark; i < b.trail.size(); ++i) {
    const std::uint32_t at = b.trail[i];
    s.implied[value_at(b, at) - 1][at] = s.pass;
  }
}

// Remembers what the filled way set, to compare with the blank way.
void remember_way(const Board& b, std::size_t mark, ProbeState& s) {
  ++s.stamp_now;
  for (std::size_t i = mark; i < b.trail.size(); ++i) {
    const std::uint32_t at = b.trail[i];
    s.value[at] = value_at(b, at);
    s.stamp[at] = s.stamp_now;
  }
}

// The cells the blank way set to the same value as the filled way.
void collect_agreed(const Board& b, std::size_t mark, ProbeState& s) {
  for (std::size_t i = mark; i < b.trail.size(); ++i) {
    const std::uint32_t at = b.trail[i];
    if (s.stamp[at] == s.stamp_now && s.value[at] == value_at(b, at))
      s.agreed.push_back(at);
  }
}

// One probe of cell (r, c). The board ends with what the probe forced
// applied and propagated, or unchanged when it forced nothing.
Outcome probe_one(Board& b, int r, int c, Solutions& found, ProbeState& s,
                  bool& learnt) {
  const int cell = b.at(r, c);
  const std::size_t mark = b.trail.size();
  // A value an earlier probe of this pass implied cannot fail.
  const bool fill_tried = s.implied[CAN_FILL - 1][cell] != s.pass;
  bool fill_ok = true;
  if (fill_tried) {
    fill_ok = try_way(b, r, c, CAN_FILL, found);
    remember_way(b, mark, s);
    if (fill_ok) mark_implied(b, mark + 1, s);
    board_undo(b, mark);
    if (b.budget->stopped) return Outcome::Stopped;
  }
  if (fill_ok && s.implied[CAN_BLANK - 1][cell] == s.pass) return Outcome::Done;
  const bool blank_ok = try_way(b, r, c, CAN_BLANK, found);
  const Outcome end = b.budget->stopped       ? Outcome::Stopped
                      : found.several         ? Outcome::Several
                      : !fill_ok && !blank_ok ? Outcome::Contradiction
                                              : Outcome::Done;
  if (end != Outcome::Done) {
    board_undo(b, mark);
    return end;
  }
  if (!fill_ok) {  // the blank way stands as it is
    learnt = true;
    return Outcome::Done;
  }
  s.agreed.clear();
  if (blank_ok) mark_implied(b, mark + 1, s);
  if (blank_ok && fill_tried) collect_agreed(b, mark + 1, s);
  board_undo(b, mark);
  if (blank_ok && s.agreed.empty()) return Outcome::Done;
  if (blank_ok) {
    for (const std::uint32_t at : s.agreed)
      board_set(b, static_cast<int>(at) / b.cols, static_cast<int>(at) % b.cols,
                s.value[at]);
  } else {
    board_set(b, r, c, CAN_FILL);
  }
  learnt = true;
  if (!board_propagate(b))
    return b.budget->stopped ? Outcome::Stopped : Outcome::Contradiction;
  return Outcome::Done;
}

}  // namespace

Outcome probe_cells(Board& b, Solutions& found, long max_line_solves,
                    ProbeState& s) {
  const std::size_t cells = static_cast<std::size_t>(b.rows * b.cols);
  if (s.stamp.size() != cells) {
    for (std::vector<std::uint32_t>& v : s.implied) v.assign(cells, 0);
    s.stamp.assign(cells, 0);
    s.value.assign(cells, 0);
  }
  const long limit = b.line_solves + max_line_solves;
  bool learnt = true;
  while (learnt && b.unknown > 0) {
    learnt = false;
    ++s.pass;
    for (int r = 0; r < b.rows; ++r)
      for (int c = 0; c < b.cols; ++c) {
        if (b.cell(r, c) != UNKNOWN) continue;
        if (b.line_solves > limit) return Outcome::Done;
        ++b.probes;
        const Outcome o = probe_one(b, r, c, found, s, learnt);
        b.budget->decided = b.rows * b.cols - b.unknown;
        if (o != Outcome::Done) return o;
        if (b.unknown == 0)
          return found.add(b) ? Outcome::Several : Outcome::Done;
      }
  }
  return Outcome::Done;
}
