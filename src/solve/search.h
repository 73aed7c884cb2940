// The stages after propagation, shared by the solver's files: probing, the
// depth-first search and the SAT search, and the pictures they find.
#pragma once

#include <cstdint>
#include <vector>

#include "solve/board.h"

// The pictures found so far: the first one, and whether a different second
// one turned up. A picture known beforehand counts as the first.
struct Solutions {
  std::vector<std::uint8_t> first;  // rows * cols cells, CAN_FILL or CAN_BLANK
  bool several = false;

  bool have_first() const { return !first.empty(); }
  bool differs(const Board& b) const;
  // Records the board's complete picture; true when it makes two.
  bool add(const Board& b);
};

enum class Outcome {
  Done,       // the board holds all that could be learnt
  Exhausted,  // every picture is among those recorded
  Several,    // two different pictures are recorded
  Contradiction,
  Stopped,    // the budget ran out
  TooLarge,   // the search gave up for a stronger stage
};

// Tries each unknown cell both ways and keeps what every way agrees on.
Outcome probe_cells(Board& b, Solutions& found, long max_line_solves);
// Depth-first search over cells with propagation at every node.
Outcome search_cells(Board& b, Solutions& found, long max_nodes);
// Hands the cells still unknown to the SAT solver.
Outcome search_sat(Board& b, Solutions& found);
