// The pictures found, and the depth-first search: a cell of the most nearly
// solved line is tried filled, then blank, with propagation at every node,
// until two different pictures are found or the tree is exhausted.

#include "solve/search.h"

bool Solutions::differs(const Board& b) const {
  for (int r = 0; r < b.rows; ++r)
    for (int c = 0; c < b.cols; ++c)
      if (first[r * b.cols + c] != b.cell(r, c)) return true;
  return false;
}

namespace {

void take_cells(const Board& b, std::vector<std::uint8_t>& cells) {
  cells.resize(static_cast<std::size_t>(b.rows * b.cols));
  for (int r = 0; r < b.rows; ++r)
    for (int c = 0; c < b.cols; ++c) cells[r * b.cols + c] = b.cell(r, c);
}

}  // namespace

bool Solutions::add(const Board& b) {
  if (!have_first()) {
    take_cells(b, first);
  } else if (!several && differs(b)) {
    take_cells(b, second);
    several = true;
  }
  return several;
}

namespace {

struct Frame {
  std::size_t mark;  // trail size before the cell was set
  int r;
  int c;
  bool second;  // the cell is on its second value
};

// The first unknown cell of the line with the fewest unknown cells.
void pick_cell(const Board& b, int& r, int& c) {
  int best = b.rows + b.cols + 1;
  r = c = -1;
  for (int i = 0; i < b.rows; ++i) {
    const std::uint8_t* row = b.line_cells(i);
    int open = 0, at = -1;
    for (int j = 0; j < b.cols; ++j)
      if (row[j] == UNKNOWN && open++ == 0) at = j;
    if (open > 0 && open < best) best = open, r = i, c = at;
  }
  for (int j = 0; j < b.cols; ++j) {
    const std::uint8_t* col = b.line_cells(b.rows + j);
    int open = 0, at = -1;
    for (int i = 0; i < b.rows; ++i)
      if (col[i] == UNKNOWN && open++ == 0) at = i;
    if (open > 0 && open < best) best = open, r = at, c = j;
  }
}

}  // namespace

Outcome search_cells(Board& b, Solutions& found, long max_nodes) {
  const std::size_t root = b.trail.size();
  std::vector<Frame> stack;
  bool ok = true;
  for (long nodes = 0;; ++nodes) {
    if (b.budget->stopped) break;
    if (ok && b.unknown == 0) {
      if (found.add(b)) break;
      ok = false;
    }
    if (ok) {
      if (nodes >= max_nodes) break;
      Frame f{b.trail.size(), 0, 0, false};
      pick_cell(b, f.r, f.c);
      stack.push_back(f);
      ++b.branches;
      b.budget->depth = static_cast<int>(stack.size());
      board_set(b, f.r, f.c, CAN_FILL);
      ok = board_propagate(b);
      continue;
    }
    while (!stack.empty() && stack.back().second) stack.pop_back();
    if (stack.empty()) break;
    Frame& f = stack.back();
    board_undo(b, f.mark);
    f.second = true;
    ++b.branches;
    b.budget->depth = static_cast<int>(stack.size());
    board_set(b, f.r, f.c, CAN_BLANK);
    ok = board_propagate(b);
  }
  const bool exhausted = stack.empty() && !ok;
  board_undo(b, root);
  b.budget->depth = 0;
  if (b.budget->stopped) return Outcome::Stopped;
  if (found.several) return Outcome::Several;
  return exhausted ? Outcome::Exhausted : Outcome::TooLarge;
}
