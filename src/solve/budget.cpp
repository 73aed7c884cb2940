// The budget's clock and its look at the memory held: see budget.h.

#include "solve/budget.h"

#include <algorithm>

Budget::Budget(const SolveLimits& limits, const SolveProgress* callback)
    : progress(callback != nullptr && *callback ? callback : nullptr),
      memory_bytes(limits.memory_bytes) {
  const double seconds = limits.seconds;
  // Beyond a year the limit would overflow the clock's count; NaN is 0.
  constexpr double YEAR = 365.0 * 24 * 3600;
  const auto limit = std::chrono::duration<double>(
      seconds > 0 ? (seconds < YEAR ? seconds : YEAR) : 0);
  deadline = start + std::chrono::duration_cast<Clock::duration>(limit);
  next_report = start + std::chrono::milliseconds(100);
}

bool Budget::check() {
  if (stopped) return true;
  const Clock::time_point now = Clock::now();
  if (now >= deadline) stopped = true;
  // Giving up before the memory runs out.
  peak_bytes = std::max(peak_bytes, held_bytes.load(std::memory_order_relaxed));
  if (peak_bytes > memory_bytes) stopped = true;
  if (!stopped && progress != nullptr && now >= next_report) {
    next_report = now + std::chrono::milliseconds(100);
    SolveStatus status;
    status.cells_known = decided;
    status.cells = cells;
    status.depth = depth;
    status.conflicts = conflicts.load(std::memory_order_relaxed);
    status.seconds = std::chrono::duration<double>(now - start).count();
    if (!(*progress)(status)) stopped = true;
  }
  return stopped;
}

double Budget::seconds() const {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Budget::left() const {
  return std::chrono::duration<double>(deadline - Clock::now()).count();
}
