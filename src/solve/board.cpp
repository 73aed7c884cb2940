// Setting up the board from clue lists, and propagation: lines solved from a
// queue, every newly known cell queueing the line that crosses it.

#include "solve/board.h"

#include <algorithm>
#include <span>

namespace {

// Both copies of the cells, the trail and probing's tables.
constexpr std::size_t BOARD_BYTES_PER_CELL = 24;

// Appends one clue list to the board's runs. False for an entry outside
// 1..length, or runs and gaps longer than the line.
bool take_runs(const std::vector<int>& clue, int length, Board& b,
               long& total) {
  long need = -1;
  for (const int v : clue) {
    if (v < 1 || v > length) return false;
    b.runs.push_back(v);
    need += v + 1;
    total += v;
  }
  b.run_first.push_back(static_cast<int>(b.runs.size()));
  return need <= length;
}

void enqueue(Board& b, int line) {
  if (b.queued[line]) return;
  b.queued[line] = true;
  int tail = b.queue_head + b.queue_size++;
  if (tail >= b.lines()) tail -= b.lines();
  b.queue[tail] = line;
}

int dequeue(Board& b) {
  const int line = b.queue[b.queue_head];
  if (++b.queue_head == b.lines()) b.queue_head = 0;
  --b.queue_size;
  b.queued[line] = false;
  return line;
}

void assign(Board& b, int r, int c, std::uint8_t v) {
  b.by_row[b.at(r, c)] = b.by_col[c * b.rows + r] = v;
  --b.unknown;
  b.trail.push_back(static_cast<std::uint32_t>(b.at(r, c)));
}

// Solves one line and stores what it learnt.
bool solve_board_line(Board& b, int line) {
  ++b.line_solves;
  const bool is_row = line < b.rows;
  const int index = is_row ? line : line - b.rows;
  const int length = b.line_length(line);
  const std::uint8_t* live = b.line_cells(line);
  std::uint8_t* cells = b.scratch.data();
  for (int i = 0; i < length; ++i) cells[i] = live[i];
  if (!solve_line(b.line_runs(line), std::span<std::uint8_t>(cells, length)))
    return false;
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

bool board_from_clues(const std::vector<std::vector<int>>& rows,
                      const std::vector<std::vector<int>>& cols, Board& b) {
  const std::size_t most = MAX_LINE_CELLS;
  if (rows.empty() || rows.size() > most || cols.empty() || cols.size() > most)
    return false;
  b.rows = static_cast<int>(rows.size());
  b.cols = static_cast<int>(cols.size());
  b.runs.clear();
  b.run_first.assign(1, 0);
  long row_total = 0;
  long col_total = 0;
  for (const std::vector<int>& clue : rows)
    if (!take_runs(clue, b.cols, b, row_total)) return false;
  for (const std::vector<int>& clue : cols)
    if (!take_runs(clue, b.rows, b, col_total)) return false;
  const std::size_t cells = rows.size() * cols.size();
  b.by_row.assign(cells, UNKNOWN);
  b.by_col.assign(cells, UNKNOWN);
  b.scratch.assign(std::max(rows.size(), cols.size()), 0);
  b.unknown = b.rows * b.cols;
  b.trail.clear();
  b.trail.reserve(cells);
  b.queue.assign(static_cast<std::size_t>(b.lines()), 0);
  b.queued.assign(static_cast<std::size_t>(b.lines()), 0);
  b.queue_head = b.queue_size = 0;
  if (b.budget != nullptr)
    b.budget->held_bytes += cells * BOARD_BYTES_PER_CELL;
  return row_total == col_total;
}

bool board_set(Board& b, int r, int c, std::uint8_t v) {
  const std::uint8_t old = b.cell(r, c);
  if (old == v) return true;
  if ((old & v) == 0) return false;
  assign(b, r, c, v);
  enqueue(b, r);
  enqueue(b, b.rows + c);
  return true;
}

void board_queue_all(Board& b) {
  for (int line = 0; line < b.lines(); ++line) enqueue(b, line);
}

bool board_propagate(Board& b) {
  b.round_left = 0;
  while (b.queue_size > 0) {
    if (b.round_left == 0) {
      ++b.passes;
      b.round_left = b.queue_size;
    }
    --b.round_left;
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
    const int at = static_cast<int>(b.trail.back());
    b.trail.pop_back();
    const int r = at / b.cols;
    const int c = at % b.cols;
    b.by_row[at] = b.by_col[c * b.rows + r] = UNKNOWN;
    ++b.unknown;
  }
}

// Goes through dequeue so the `queued` flags drop too; a flag left set would make enqueue skip
// that line from then on.
void board_clear_queue(Board& b) {
  while (b.queue_size > 0) dequeue(b);
}
