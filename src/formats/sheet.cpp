// The player's tables: emptying a sheet, deriving its clues from the
// picture a run at a time, and the way to and from the model.

#include "formats/sheet.h"

#include "formats/formats.h"

#include "text/fast.h"

#include <bit>
#include <cstdint>
#include <algorithm>
#include <cstring>

void reset_sheet(Sheet& p) {
  std::memset(p.row_clues, 0, sizeof p.row_clues);
  std::memset(p.col_clues, 0, sizeof p.col_clues);
  std::memset(p.grid, 0, sizeof p.grid);
  p.hint[0] = '\0';
  p.cols = 0;
  p.rows = 0;
  p.col_clue_max = 0;
  p.row_clue_max = 0;
  p.has_solution = 0;
  static_cast<PuzzleTexts&>(p) = PuzzleTexts{};
}

namespace {

// The picture as bits, a row of up to 128 cells in two words: deriving
// then goes a run at a time rather than a cell at a time.
struct RowBits {
  std::uint64_t w[2];
};


RowBits row_bits(const std::uint8_t (&row)[MAX_LINES], int cols) {
  RowBits b{};
  for (int c = 0; c < cols; c += 16) {
    std::uint8_t tail[16] = {};
    const std::uint8_t* cells = row + c;
    if (c + 16 > MAX_LINES) {  // the row's last few bytes
      std::memcpy(tail, cells, static_cast<std::size_t>(MAX_LINES - c));
      cells = tail;
    }
    b.w[c / 64] |= fast::marked_cells_16(cells, CELL_FILLED) << (c % 64);
  }
  if (cols < 64) {
    b.w[0] &= (std::uint64_t{1} << cols) - 1;
    b.w[1] = 0;
  } else if (cols < 128) {
    b.w[1] &= (std::uint64_t{1} << (cols - 64)) - 1;
  }
  return b;
}

bool bit(const RowBits& b, int i) { return (b.w[i / 64] >> (i % 64)) & 1; }

// A line's clue list as it is made: every run a blank cell or the line's
// end closes is stored, and a line whose last cell is blank ends with a
// stored 0 that counts as an entry, as the player's own files count it.
// Entries past the table are counted but not stored.
struct ListMaker {
  int k = 0;
  void add(std::uint8_t (&out)[MAX_ENTRIES], int run) {
    if (k < MAX_ENTRIES) out[k] = static_cast<std::uint8_t>(run);
    ++k;
  }
};

// Calls `f(i)` for every set bit of `x`, lowest first, as index base + i.
template <typename F>
void for_each_bit(std::uint64_t x, int base, F f) {
  while (x != 0) {
    f(base + std::countr_zero(x));
    x &= x - 1;
  }
}

}  // namespace

int derive_clues(Sheet& p) {
  const int rows = lines_in_use(p.rows);
  const int cols = lines_in_use(p.cols);
  if (rows == 0 || cols == 0) return 0;  // no line has a cell
  // Rows from each row's bits, run by run; columns from the changes
  // between one row's bits and the next: a cell filled below a blank one
  // opens a column's run, a blank below a filled one closes it.
  ListMaker col[MAX_LINES];
  int opened_at[MAX_LINES];
  RowBits above{};
  for (int r = 0; r < rows; ++r) {
    const RowBits b = row_bits(p.grid[r], cols);
    ListMaker row;
    // Where a cell differs from the one to its left (left of the first is
    // blank): the edges alternate, a run's first cell then the blank (or
    // the line's end) after it, so each pair is one run.
    const RowBits edges{
        {b.w[0] ^ (b.w[0] << 1), b.w[1] ^ (b.w[1] << 1 | b.w[0] >> 63)}};
    int start = -1;
    for (int w = 0; w < 2; ++w) {
      for_each_bit(edges.w[w], 64 * w, [&](int edge) {
        if (start < 0) {
          start = edge;
        } else {
          row.add(p.row_clues[r], edge - start);
          start = -1;
        }
      });
    }
    if (!bit(b, cols - 1)) row.add(p.row_clues[r], 0);
    raise_max(p.row_clue_max, row.k);
    for (int w = 0; w < 2; ++w) {
      for_each_bit(b.w[w] & ~above.w[w], 64 * w, [&](int c) { opened_at[c] = r; });
      for_each_bit(above.w[w] & ~b.w[w], 64 * w,
                   [&](int c) { col[c].add(p.col_clues[c], r - opened_at[c]); });
    }
    above = b;
  }
  for (int c = 0; c < cols; ++c) {
    col[c].add(p.col_clues[c], bit(above, c) ? rows - opened_at[c] : 0);
    raise_max(p.col_clue_max, col[c].k);
  }
  return 0;
}

namespace {

// A list's runs before its first 0, at most `max` of them, as signed bytes.
long long walk_sum(const ClueLine& line, int max) {
  return fast::sum_to_zero(line, std::size_t(std::clamp(max, 0, MAX_ENTRIES)));
}

}  // namespace

bool clue_sums_agree(const Sheet& s) {
  long long sum = 0;
  for (int r = 0; r < lines_in_use(s.rows); ++r) sum += walk_sum(s.row_clues[r], s.row_clue_max);
  for (int c = 0; c < lines_in_use(s.cols); ++c) sum -= walk_sum(s.col_clues[c], s.col_clue_max);
  return sum == 0;
}

Result<Puzzles> puzzles_of(SheetReaderFn read, const Input& in) {
  Sheet s;
  if (Status got = read(in, s); !got) return got.fault();
  return one_puzzle(to_puzzle(s));
}

Status via_sheet(SheetWriterFn write, const Puzzle& p, Sink& out) {
  Sheet s;
  if (Status held = to_sheet(p, s); !held) return held;
  return write(s, out);
}

Puzzle to_puzzle(const Sheet& s) {
  Puzzle p;
  p.hint.assign(hint_text(s));
  size_puzzle(p, s.rows, s.cols);
  // Up to the last entry stored: a 0 before it ends the list but keeps
  // what stands behind it for the player's own writers.
  const auto list_of = [](const ClueLine& line, ClueList& out) {
    // Most lists end at their first 0 with nothing behind it: one search
    // and one comparison with zeros, before a walk back from the end.
    static constexpr ClueLine NONE{};
    const auto* first_zero =
        static_cast<const std::uint8_t*>(std::memchr(line, 0, MAX_ENTRIES));
    int n = first_zero == nullptr ? MAX_ENTRIES : int(first_zero - line);
    if (std::memcmp(line + n, NONE, std::size_t(MAX_ENTRIES - n)) != 0) {
      n = MAX_ENTRIES;
      while (n > 0 && line[n - 1] == 0) --n;
    }
    out.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) out[std::size_t(k)] = static_cast<std::int8_t>(line[k]);
  };
  for (std::size_t r = 0; r < p.row_clues.size(); ++r) list_of(s.row_clues[r], p.row_clues[r]);
  for (std::size_t c = 0; c < p.col_clues.size(); ++c) list_of(s.col_clues[c], p.col_clues[c]);
  for (int r = 0; r < p.rows && !p.grid.empty(); ++r)
    std::memcpy(&p.grid[std::size_t(r) * p.cols], s.grid[r], std::size_t(p.cols));
  p.row_clue_max = s.row_clue_max;
  p.col_clue_max = s.col_clue_max;
  p.rotated = s.rotated != 0;
  p.has_solution = s.has_solution != 0;
  static_cast<PuzzleTexts&>(p) = s;
  return p;
}

Status to_sheet(const Puzzle& p, Sheet& s) {
  if (!size_within_tables(p.rows, p.cols)) return Fault::of(FaultKind::SIZE);
  for (const auto* side : {&p.row_clues, &p.col_clues})
    for (const ClueList& line : *side)
      if (line.size() > static_cast<std::size_t>(MAX_ENTRIES))
        return Fault::of(FaultKind::LIST_LONG);
  reset_sheet(s);
  const std::size_t hint = std::min(p.hint.size(), std::size_t(HINT_BYTES - 1));
  std::memcpy(s.hint, p.hint.data(), hint);
  s.hint[hint] = '\0';
  s.rows = static_cast<std::int16_t>(p.rows);
  s.cols = static_cast<std::int16_t>(p.cols);
  const auto store = [](const ClueList& list, ClueLine& line) {
    for (std::size_t k = 0; k < list.size(); ++k)
      line[k] = static_cast<std::uint8_t>(list[k]);  // the low eight bits
  };
  for (std::size_t r = 0; r < p.row_clues.size(); ++r) store(p.row_clues[r], s.row_clues[r]);
  for (std::size_t c = 0; c < p.col_clues.size(); ++c) store(p.col_clues[c], s.col_clues[c]);
  for (int r = 0; r < p.rows && !p.grid.empty(); ++r)
    std::memcpy(s.grid[r], &p.grid[std::size_t(r) * p.cols], std::size_t(p.cols));
  s.row_clue_max = static_cast<std::int16_t>(p.row_clue_max);
  s.col_clue_max = static_cast<std::int16_t>(p.col_clue_max);
  s.rotated = p.rotated ? 1 : 0;
  s.has_solution = p.has_solution ? 1 : 0;
  static_cast<PuzzleTexts&>(s) = p;
  return {};
}
