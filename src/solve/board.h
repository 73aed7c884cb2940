// The solver's working state: what is known of every cell, the clue runs of
// every line, the lines still to solve, and the budget that bounds the work.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "solve/budget.h"
#include "solve/line.h"
#include "solve/solve.h"

struct Board;

// Lines 0..rows-1 are the rows, rows..rows+cols-1 the columns. Cells only
// go from UNKNOWN to known, so the trail of cells set is all undo needs.
struct Board {
  int rows = 0;
  int cols = 0;
  std::vector<int> runs;       // every line's runs, line after line
  std::vector<int> run_first;  // line i's are [run_first[i], run_first[i+1])
  std::vector<std::uint8_t> by_row;   // the same cells twice, so that every
  std::vector<std::uint8_t> by_col;   // line reads contiguously
  std::vector<std::uint8_t> scratch;  // one line's cells while it is solved
  int unknown = 0;
  std::vector<std::uint32_t> trail;  // r * cols + c of every cell set
  std::vector<int> queue;            // a ring of lines() places
  std::vector<std::uint8_t> queued;  // by line
  int queue_head = 0;
  int queue_size = 0;
  long line_solves = 0;
  long passes = 0;      // rounds of the queue: lines queued by a round's
  int round_left = 0;   // lines are the next round
  long probes = 0;
  long branches = 0;
  Budget* budget = nullptr;

  int lines() const { return rows + cols; }
  std::uint8_t cell(int r, int c) const { return by_row[at(r, c)]; }
  // Where cell (r, c) is in by_row; the trail's number for it.
  int at(int r, int c) const { return r * cols + c; }
  std::span<const int> line_runs(int line) const {
    return std::span<const int>(runs).subspan(
        run_first[line], run_first[line + 1] - run_first[line]);
  }
  int line_length(int line) const { return line < rows ? cols : rows; }
  // The cells of a line in its own order.
  const std::uint8_t* line_cells(int line) const {
    return line < rows ? &by_row[line * cols] : &by_col[(line - rows) * rows];
  }
};

// Takes clue lists (rows[r] the runs of row r, cols[c] those of column c)
// onto a board of unknown cells. False when they cannot describe any
// picture: a size outside 1..MAX_LINE_CELLS, a run that does not fit its
// line, or row and column totals that differ.
bool board_from_clues(const std::vector<std::vector<int>>& rows,
                      const std::vector<std::vector<int>>& cols, Board& b);

// Gives cell (r, c) the value `v` (CAN_FILL or CAN_BLANK) and queues its two
// lines. False when the cell already holds the other value.
bool board_set(Board& b, int r, int c, std::uint8_t v);
void board_queue_all(Board& b);
// Solves queued lines until none is left. False on a contradiction (the
// queue is then emptied) or when the budget stopped the work.
bool board_propagate(Board& b);
void board_clear_queue(Board& b);
// Takes back every cell set after the trail had `mark` entries.
void board_undo(Board& b, std::size_t mark);
