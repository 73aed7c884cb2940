// Emptying a puzzle, deriving its clues from the picture, and the check
// that row and column clues describe the same number of cells.

#include "model/puzzle.h"

#include <bit>
#include <cstdint>
#include <cstring>

void reset_puzzle(Puzzle& p) {
  std::memset(p.row_clues, 0, sizeof p.row_clues);
  std::memset(p.col_clues, 0, sizeof p.col_clues);
  std::memset(p.grid, 0, sizeof p.grid);
  p.hint[0] = '\0';
  p.cols = 0;
  p.rows = 0;
  p.col_clue_max = 0;
  p.row_clue_max = 0;
  p.has_solution = 0;
  p.title.clear();
  p.author.clear();
  p.copyright.clear();
  p.licence.clear();
  p.source.clear();
  p.description.clear();
}

namespace {

// The picture as bits, a row of up to 128 cells in two words: deriving
// then goes a run at a time rather than a cell at a time.
struct RowBits {
  std::uint64_t w[2];
};

// Bit i set where byte i of the eight at `cells` is CELL_FILLED: bytes of
// 0 marked exactly, then their top bits gathered into one byte.
std::uint8_t filled_of_eight(const std::uint8_t* cells) {
  std::uint64_t v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, cells, 8);
  } else {
    for (int i = 7; i >= 0; --i) v = v << 8 | cells[i];
  }
  constexpr std::uint64_t LOW7 = 0x7F7F7F7F7F7F7F7FULL;
  v ^= 0x0101010101010101ULL * CELL_FILLED;
  const std::uint64_t zero = ~(((v & LOW7) + LOW7) | v) & ~LOW7;
  return static_cast<std::uint8_t>(((zero >> 7) * 0x0102040810204080ULL) >> 56);
}

RowBits row_bits(const std::uint8_t (&row)[MAX_LINES], int cols) {
  RowBits b{};
  for (int c = 0; c < cols; c += 8) {
    std::uint8_t eight[8] = {};
    const std::uint8_t* cells = row + c;
    if (c + 8 > MAX_LINES) {  // the row's last few bytes
      std::memcpy(eight, cells, static_cast<std::size_t>(MAX_LINES - c));
      cells = eight;
    }
    b.w[c / 64] |= std::uint64_t{filled_of_eight(cells)} << (c % 64);
  }
  if (cols < 64) {
    b.w[0] &= (std::uint64_t{1} << cols) - 1;
    b.w[1] = 0;
  } else if (cols < 128) {
    b.w[1] &= (std::uint64_t{1} << (cols - 64)) - 1;
  }
  return b;
}

// The first set bit at `from` or after, else 128.
int next_set(const RowBits& b, int from) {
  if (from < 64) {
    if (const std::uint64_t x = b.w[0] & (~std::uint64_t{0} << from))
      return std::countr_zero(x);
    from = 64;
  }
  if (from < 128) {
    if (const std::uint64_t x = b.w[1] & (~std::uint64_t{0} << (from - 64)))
      return 64 + std::countr_zero(x);
  }
  return 128;
}

RowBits inverted(const RowBits& b) { return {{~b.w[0], ~b.w[1]}}; }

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

int walk_sum(const std::uint8_t (&line)[MAX_ENTRIES], int max) {
  int sum = 0;
  for (int k = 0; k < max && k < MAX_ENTRIES && line[k] != 0; ++k)
    sum += static_cast<std::int8_t>(line[k]);
  return sum;
}

}  // namespace

int derive_clues(Puzzle& p) {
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
    const RowBits gaps = inverted(b);
    ListMaker row;
    for (int start = next_set(b, 0); start < cols;) {
      const int end = next_set(gaps, start);  // a blank, or the line's end
      row.add(p.row_clues[r], end - start);
      start = next_set(b, end);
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

std::int16_t check_clue_sums(const Puzzle& p) {
  std::uint16_t sum = 0;
  for (int r = 0; r < lines_in_use(p.rows); ++r)
    sum = static_cast<std::uint16_t>(sum + walk_sum(p.row_clues[r], p.row_clue_max));
  for (int c = 0; c < lines_in_use(p.cols); ++c)
    sum = static_cast<std::uint16_t>(sum - walk_sum(p.col_clues[c], p.col_clue_max));
  return static_cast<std::int16_t>(sum);
}
