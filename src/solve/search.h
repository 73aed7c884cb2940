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
  std::vector<std::uint32_t> listed;     // by cell: the pass it was listed in
  std::vector<std::uint32_t> line_seen;  // by line, the same
  std::vector<std::uint32_t> candidates;
  // The cells each way of a cell's last probe set, by value - 1.
  std::vector<std::uint32_t> reach[2];
};

// Tries each unknown cell both ways, pass after pass while a pass learns
// something, or until max_line_solves more lines have been solved.
Outcome probe_cells(Board& b, Solutions& found, long max_line_solves,
                    ProbeState& s);
// Probes the unknown cells of the lines the trail has touched since
// `since`, then those of the lines that probing touched, until a round
// learns nothing.
Outcome probe_touched(Board& b, Solutions& found, std::size_t since,
                      ProbeState& s);
// Depth-first search over cells with propagation at every node.
Outcome search_cells(Board& b, Solutions& found, long max_nodes);
// Depth-first search with probing at every node, restarted after
// restart_unit times a Luby number of failures; TooLarge after max_nodes
// guesses. Takes the probe scores of `s` (probe_cells has filled them).
Outcome search_restarts(Board& b, Solutions& found, long max_nodes,
                        long restart_unit, ProbeState& s);
// Hands the cells still unknown to the SAT solver; TooLarge when the
// instance would pass the bound of the solvers' memory.
Outcome search_sat(Board& b, Solutions& found);
