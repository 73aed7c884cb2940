// What bounds one solve, whatever its kind of puzzle: the time limit, the
// memory it may hold, and the caller's progress callback.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>

#include "solve/solve.h"

// The time and memory limits and the caller's progress callback; `stopped`
// stays set once any of them said stop.
struct Budget {
  using Clock = std::chrono::steady_clock;
  Clock::time_point start = Clock::now();
  Clock::time_point deadline;
  Clock::time_point next_report;
  const SolveProgress* progress = nullptr;
  std::size_t memory_bytes = SOLVE_MEMORY_BYTES;
  // What the solve holds, as the stages count it: the board's tables and
  // every SAT solver's instance and learnt clauses (added to by the
  // solvers' threads; learnt clauses are counted until their solver ends,
  // though it deletes many on the way).
  std::atomic<std::size_t> held_bytes{0};
  std::size_t peak_bytes = 0;
  int ticks = 0;
  int threads = 1;  // SAT solvers that may race
  // What the progress line tells: cells decided at the root, the depth of
  // the search, the conflicts of every SAT solver.
  int cells = 0;
  int decided = 0;
  int depth = 0;
  std::atomic<long> conflicts{0};
  bool stopped = false;

  Budget(const SolveLimits& limits, const SolveProgress* callback);
  // Counts a step of work; looks at the clock every few dozen steps.
  bool out() {
    if (++ticks < 64) return stopped;
    ticks = 0;
    return check();
  }
  bool check();  // looks at the clock now
  double seconds() const;  // since the start
  double left() const;     // until the deadline
};
