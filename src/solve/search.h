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
  std::vector<std::uint8_t> second;  // the first different one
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
  Stopped,   // the budget ran out
  TooLarge,  // the search gave up for a stronger stage, or SAT for memory
};

// What probing keeps between its probes, by cell (Board::at, r * cols + c).
// Entries carry the pass or probe they belong to, which spares clearing;
// probe_cells sizes the tables for its board.
struct ProbeState {
  std::uint32_t pass = 0;
  std::vector<std::uint32_t> implied[2];  // by value - 1
  std::uint32_t stamp_now = 0;
  std::vector<std::uint32_t> stamp;
  std::vector<std::uint8_t> value;
  std::vector<std::uint32_t> agreed;
};

// Tries each unknown cell both ways, pass after pass while a pass learns
// something, or until max_line_solves more lines have been solved.
Outcome probe_cells(Board& b, Solutions& found, long max_line_solves,
                    ProbeState& s);
// Depth-first search over cells with propagation at every node.
Outcome search_cells(Board& b, Solutions& found, long max_nodes);
// Hands the cells still unknown to the SAT solver; TooLarge when the
// instance would pass the bound of the solvers' memory.
Outcome search_sat(Board& b, Solutions& found);
