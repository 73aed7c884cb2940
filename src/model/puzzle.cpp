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

// Sixteen bytes at once, compared in one vector operation.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));

// The eight bytes of `ones`, each 0 or 1, as the bits of one byte: each
// byte's bit lands in the top byte of the product, in its own place.
std::uint64_t gather_bits(std::uint64_t ones) {
  return (ones * 0x0102040810204080ULL) >> 56;
}

// Bit i set where cells[i] is CELL_FILLED, for the sixteen at `cells`.
std::uint64_t filled_of_sixteen(const std::uint8_t* cells) {
  Bytes16 v;
  std::memcpy(&v, cells, sizeof v);
  const Bytes16 ones = static_cast<Bytes16>(v == CELL_FILLED) & 1;
  std::uint64_t half[2];
  std::memcpy(half, &ones, sizeof half);
  if constexpr (std::endian::native != std::endian::little) {
    std::uint64_t bits = 0;
    for (int i = 15; i >= 0; --i) bits = bits << 1 | (cells[i] == CELL_FILLED);
    return bits;
  }
  return gather_bits(half[0]) | gather_bits(half[1]) << 8;
}

RowBits row_bits(const std::uint8_t (&row)[MAX_LINES], int cols) {
  RowBits b{};
  for (int c = 0; c < cols; c += 16) {
    std::uint8_t tail[16] = {};
    const std::uint8_t* cells = row + c;
    if (c + 16 > MAX_LINES) {  // the row's last few bytes
      std::memcpy(tail, cells, static_cast<std::size_t>(MAX_LINES - c));
      cells = tail;
    }
    b.w[c / 64] |= filled_of_sixteen(cells) << (c % 64);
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

constexpr std::uint64_t LOW7 = 0x7F7F7F7F7F7F7F7FULL;

// The entries of eight bytes, each a signed byte, added up: biased to
// 0..255, summed in four 16-bit lanes, the lanes summed by one product.
int sum_of_eight(std::uint64_t w) {
  const std::uint64_t biased = w ^ ~LOW7;
  const std::uint64_t pairs = (biased & 0x00FF00FF00FF00FFULL) +
                              ((biased >> 8) & 0x00FF00FF00FF00FFULL);
  return static_cast<int>((pairs * 0x0001000100010001ULL) >> 48) - 8 * 128;
}

// A list's entries up to its first 0, at most `max` of them, eight at a
// time where the table allows.
inline int walk_sum(const std::uint8_t (&line)[MAX_ENTRIES], int max) {
  const int limit = max < MAX_ENTRIES ? max : MAX_ENTRIES;
  int sum = 0;
  int k = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; k + 8 <= limit; k += 8) {
      std::uint64_t w;
      std::memcpy(&w, line + k, 8);
      const std::uint64_t zero = ~(((w & LOW7) + LOW7) | w) & ~LOW7;
      if (zero != 0) {  // the list ends in these eight: only those before
        const int before = std::countr_zero(zero) / 8;
        if (before == 0) return sum;
        return sum + sum_of_eight(w & (~std::uint64_t{0} >> (64 - 8 * before)));
      }
      sum += sum_of_eight(w);
    }
  }
  for (; k < limit && line[k] != 0; ++k) sum += static_cast<std::int8_t>(line[k]);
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

std::int16_t check_clue_sums(const Puzzle& p) {
  std::uint16_t sum = 0;
  for (int r = 0; r < lines_in_use(p.rows); ++r)
    sum = static_cast<std::uint16_t>(sum + walk_sum(p.row_clues[r], p.row_clue_max));
  for (int c = 0; c < lines_in_use(p.cols); ++c)
    sum = static_cast<std::uint16_t>(sum - walk_sum(p.col_clues[c], p.col_clue_max));
  return static_cast<std::int16_t>(sum);
}
