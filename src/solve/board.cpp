// Setting up the board from clue lists, and propagation: lines solved from a
// queue, every newly known cell queueing the line that crosses it.

#include "solve/board.h"

#include <span>

// Only a pointer to the callback is kept, so the caller's function must outlive the Budget. An
// empty function counts as no callback.
Budget::Budget(double seconds, const std::function<bool(double)>* callback)
    : progress(callback != nullptr && *callback ? callback : nullptr) {
  // Beyond a year the limit would overflow the clock's count; NaN is 0.
  constexpr double YEAR = 365.0 * 24 * 3600;
  const auto limit = std::chrono::duration<double>(
      seconds > 0 ? (seconds < YEAR ? seconds : YEAR) : 0);
  // `start` is already set by its member initializer. With 0 seconds the deadline equals `start`,
  // so the first look at the clock stops the work.
  deadline = start + std::chrono::duration_cast<Clock::duration>(limit);
  next_report = start + std::chrono::milliseconds(100);
}

bool Budget::check() {
  if (stopped) return true;
  const Clock::time_point now = Clock::now();
  if (now >= deadline) stopped = true;
  // The deadline is tested first, so the callback is not called once time is up. The next report
  // counts from `now`, so a long gap brings one call, not a burst.
  if (!stopped && progress != nullptr && now >= next_report) {
    next_report = now + std::chrono::milliseconds(100);
    if (!(*progress)(board != nullptr ? board->known() : 0.0)) stopped = true;
  }
  return stopped;
}

double Budget::seconds() const {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

namespace {

// Copies one clue list into the board's runs. False for an entry that is
// negative in the model's reading or longer than the line.
bool take_runs(const ClueLine& clue, int length, Board& b, int line,
               int& total) {
  int k = 0;
  // Starts at -1 because k runs need only k - 1 gaps: runs 3 and 2 give -1 + 4 + 3 = 6 cells. An
  // empty clue stays at -1 and fits.
  int need = -1;
  for (; k < MAX_ENTRIES; ++k) {
    const int v = clue_entry(clue, k);
    if (v == 0) break;
    if (v < 0 || v > length) return false;
    b.runs[line][k] = static_cast<std::uint8_t>(v);
    need += v + 1;
    total += v;
  }
  b.run_count[line] = static_cast<std::uint8_t>(k);
  return need <= length;
}

void enqueue(Board& b, int line) {
  if (b.queued[line]) return;
  b.queued[line] = true;
  // The `queued` flag admits a line once at most, so the ring cannot overflow and one subtraction
  // is enough to wrap.
  int tail = b.queue_head + b.queue_size++;
  if (tail >= MAX_BOARD_LINES) tail -= MAX_BOARD_LINES;
  b.queue[tail] = static_cast<std::uint16_t>(line);
}

int dequeue(Board& b) {
  const int line = b.queue[b.queue_head];
  if (++b.queue_head == MAX_BOARD_LINES) b.queue_head = 0;
  --b.queue_size;
  b.queued[line] = false;
  return line;
}

// Expects an UNKNOWN cell: a second assignment would count `unknown` down twice and put the cell
// on the trail twice.
void assign(Board& b, int r, int c, std::uint8_t v) {
  b.by_row[r][c] = b.by_col[c][r] = v;
  --b.unknown;
  b.trail.push_back(static_cast<std::uint16_t>(r * MAX_LINES + c));
}

// Solves one line and stores what it learnt.
bool solve_board_line(Board& b, int line) {
  ++b.line_solves;
  const bool is_row = line < b.rows;
  const int index = is_row ? line : line - b.rows;
  const int length = is_row ? b.cols : b.rows;
  std::uint8_t* live = is_row ? b.by_row[index] : b.by_col[index];
  std::uint8_t cells[MAX_LINES];
  // solve_line narrows its input in place, so it gets a copy; comparing that with `live` shows
  // which cells are new.
  for (int i = 0; i < length; ++i) cells[i] = live[i];
  const std::span<const std::uint8_t> runs(b.runs[line], b.run_count[line]);
  if (!solve_line(runs, std::span<std::uint8_t>(cells, length))) return false;
  // The line itself needs no second pass: what it allows now is what some
  // placement allows.
  for (int i = 0; i < length; ++i) {
    if (cells[i] == live[i]) continue;
    if (is_row) {
      assign(b, index, i, cells[i]);
      enqueue(b, b.rows + i);
    } else {
      assign(b, i, index, cells[i]);
      enqueue(b, i);
    }
  }
  return true;
}

}  // namespace

bool board_from_clues(const Puzzle& p, Board& b) {
  if (p.rows < 1 || p.rows > MAX_LINES || p.cols < 1 || p.cols > MAX_LINES)
    return false;
  b.rows = p.rows;
  b.cols = p.cols;
  int row_total = 0;
  int col_total = 0;
  for (int r = 0; r < b.rows; ++r)
    if (!take_runs(p.row_clues[r], b.cols, b, r, row_total)) return false;
  for (int c = 0; c < b.cols; ++c)
    if (!take_runs(p.col_clues[c], b.rows, b, b.rows + c, col_total))
      return false;
  for (int r = 0; r < b.rows; ++r)
    for (int c = 0; c < b.cols; ++c) b.by_row[r][c] = b.by_col[c][r] = UNKNOWN;
  b.unknown = b.rows * b.cols;
  b.trail.clear();
  b.trail.reserve(static_cast<std::size_t>(b.unknown));
  // Both totals count the same filled cells. Nothing is queued here, so propagation has no work
  // until lines are queued.
  return row_total == col_total;
}

bool board_set(Board& b, int r, int c, std::uint8_t v) {
  const std::uint8_t old = b.by_row[r][c];
  if (old == v) return true;
  // The values are bits: UNKNOWN (3) & CAN_FILL (1) is nonzero and goes on, CAN_BLANK (2) &
  // CAN_FILL is 0 and conflicts.
  if ((old & v) == 0) return false;
  assign(b, r, c, v);
  enqueue(b, r);
  enqueue(b, b.rows + c);
  return true;
}

void board_queue_all(Board& b) {
  for (int line = 0; line < b.lines(); ++line) enqueue(b, line);
}

// On false, cells already set stay on the trail for the caller to undo; `budget->stopped` tells a
// stop from a contradiction.
bool board_propagate(Board& b) {
  while (b.queue_size > 0) {
    if (b.budget != nullptr && b.budget->out()) {
      board_clear_queue(b);
      return false;
    }
    if (!solve_board_line(b, dequeue(b))) {
      board_clear_queue(b);
      return false;
    }
  }
  return true;
}

void board_undo(Board& b, std::size_t mark) {
  while (b.trail.size() > mark) {
    const int at = b.trail.back();
    b.trail.pop_back();
    const int r = at / MAX_LINES;
    const int c = at % MAX_LINES;
    // UNKNOWN is the right value to restore because cells are assigned only from that state.
    b.by_row[r][c] = b.by_col[c][r] = UNKNOWN;
    ++b.unknown;
  }
}

// Goes through dequeue so the `queued` flags drop too; a flag left set would make enqueue skip
// that line from then on.
void board_clear_queue(Board& b) {
  while (b.queue_size > 0) dequeue(b);
}
