// The line solver over bit sets of positions. The line gets a blank cell at
// each end; head[j] holds the positions i such that cells [0, i) can take
// runs 0..j-1 with cell i-1 blank, tail[j] those such that cells [i, end)
// can take runs j..k-1 with cell i blank. A run can start at s when
// head[j] has s, its cells can be filled and tail[j+1] has its end.
//
// The steps are written once over a set type: one 128-bit integer where the
// padded line fits in it, else an array of 64-bit words with the integer
// operators the steps use (a sum carries from word to word).

#include "solve/line.h"

#include <vector>

namespace {

using Narrow = unsigned __int128;  // positions 0..FAST_LINE_CELLS+2
constexpr int FAST_RUNS = (FAST_LINE_CELLS + 1) / 2;  // most runs that fit

// A set of 64 * W positions, position p at bit p % 64 of word p / 64.
template <int W>
struct Wide {
  std::uint64_t w[W] = {};

  Wide& operator|=(const Wide& b) {
    for (int i = 0; i < W; ++i) w[i] |= b.w[i];
    return *this;
  }
  Wide& operator&=(const Wide& b) {
    for (int i = 0; i < W; ++i) w[i] &= b.w[i];
    return *this;
  }
  friend Wide operator|(Wide a, const Wide& b) { return a |= b; }
  friend Wide operator&(Wide a, const Wide& b) { return a &= b; }
  friend Wide operator^(Wide a, const Wide& b) {
    for (int i = 0; i < W; ++i) a.w[i] ^= b.w[i];
    return a;
  }
  friend Wide operator+(Wide a, const Wide& b) {
    std::uint64_t carry = 0;
    for (int i = 0; i < W; ++i) {
      const std::uint64_t sum = a.w[i] + b.w[i];
      const std::uint64_t with_carry = sum + carry;
      carry = (sum < b.w[i]) | (with_carry < sum);
      a.w[i] = with_carry;
    }
    return a;
  }
  friend Wide operator<<(const Wide& a, int d) {
    Wide r;
    const int q = d >> 6, m = d & 63;
    for (int i = W - 1; i >= q; --i) {
      std::uint64_t v = a.w[i - q] << m;
      if (m != 0 && i - q > 0) v |= a.w[i - q - 1] >> (64 - m);
      r.w[i] = v;
    }
    return r;
  }
  friend Wide operator>>(const Wide& a, int d) {
    Wide r;
    const int q = d >> 6, m = d & 63;
    for (int i = 0; i + q < W; ++i) {
      std::uint64_t v = a.w[i + q] >> m;
      if (m != 0 && i + q + 1 < W) v |= a.w[i + q + 1] << (64 - m);
      r.w[i] = v;
    }
    return r;
  }
};

void set_bit(Narrow& b, int i) { b |= Narrow{1} << i; }
bool has_bit(Narrow b, int i) { return (b >> i) & 1; }
void set_low(Narrow& b, int m) { b = (Narrow{1} << m) - 1; }  // 0..m-1
std::uint64_t word(Narrow b, int i) {
  return static_cast<std::uint64_t>(b >> (64 * i));
}
void add_word(Narrow& b, int i, std::uint64_t v) { b |= Narrow{v} << (64 * i); }

template <int W>
void set_bit(Wide<W>& b, int i) {
  b.w[i >> 6] |= std::uint64_t{1} << (i & 63);
}
template <int W>
bool has_bit(const Wide<W>& b, int i) {
  return (b.w[i >> 6] >> (i & 63)) & 1;
}
template <int W>
void set_low(Wide<W>& b, int m) {
  for (int i = 0; i < W; ++i) {
    const int left = m - 64 * i;
    b.w[i] = left >= 64  ? ~std::uint64_t{0}
             : left <= 0 ? 0
                         : (std::uint64_t{1} << left) - 1;
  }
}
template <int W>
std::uint64_t word(const Wide<W>& b, int i) {
  return b.w[i];
}
template <int W>
void add_word(Wide<W>& b, int i, std::uint64_t v) {
  b.w[i] |= v;
}

// Seeds spread to higher positions while `allowed` holds: a position is
// reached when it is a seed, or allowed with the position below reached.
template <typename Bits>
Bits spread_up(Bits seeds, Bits allowed) {
  allowed |= seeds;
  return (((allowed + seeds) ^ allowed) & allowed) | seeds;
}

// The same toward lower positions: allowed with the position above reached.
Narrow spread_down(Narrow seeds, Narrow allowed) {
  for (int d = 1; d < 128; d <<= 1) {
    seeds |= allowed & (seeds >> d);
    allowed &= allowed >> d;
  }
  return seeds;
}

std::uint64_t spread_down_word(std::uint64_t seeds, std::uint64_t allowed) {
  for (int d = 1; d < 64; d <<= 1) {
    seeds |= allowed & (seeds >> d);
    allowed &= allowed >> d;
  }
  return seeds;
}

// Word by word from the top, each word's highest position seeded when the
// lowest of the word above was reached.
template <int W>
Wide<W> spread_down(Wide<W> seeds, const Wide<W>& allowed) {
  std::uint64_t above = 0;
  for (int i = W - 1; i >= 0; --i) {
    const std::uint64_t in = seeds.w[i] | (allowed.w[i] & (above << 63));
    seeds.w[i] = spread_down_word(in, allowed.w[i]);
    above = seeds.w[i] & 1;
  }
  return seeds;
}

// Runs each 1..cells long, with their gaps within the line.
bool runs_fit(std::span<const int> runs, std::size_t cells) {
  long need = -1;
  for (const int len : runs) {
    if (len < 1) return false;
    need += len + 1;
    if (need > static_cast<long>(cells)) return false;
  }
  return true;
}

// Word w of a set holds the positions [64w, 64w + 64); of those, the
// cells' (position p is cell p - 1) are [cells_from(w), cells_to(n, w)).
int cells_from(int w) { return w == 0 ? 1 : 64 * w; }
int cells_to(int n, int w) { return n + 1 < 64 * w + 64 ? n + 1 : 64 * w + 64; }

// Word w of the set of cells that can take the value `can`.
std::uint64_t cells_word(std::span<const std::uint8_t> cells, int w,
                         std::uint8_t can) {
  const int n = static_cast<int>(cells.size());
  std::uint64_t bits = 0;
  const int to = cells_to(n, w);
  for (int p = cells_from(w); p < to; ++p)
    bits |= std::uint64_t{(cells[p - 1] & can) != 0} << (p & 63);
  return bits;
}

template <typename Bits>
struct LineBits {
  int n = 0;  // cells of the line; the ends are positions 0 and n + 1
  int k = 0;
  const int* len = nullptr;
  Bits* fits;  // k sets: where run j's cells can all be filled
  Bits* head;  // k + 1 sets
  Bits* tail;  // k + 1 sets

  // `store` has room for 3k + 2 sets.
  LineBits(std::span<const int> runs, int cells, Bits* store)
      : n(cells),
        k(static_cast<int>(runs.size())),
        len(runs.data()),
        fits(store),
        head(store + runs.size()),
        tail(store + 2 * runs.size() + 1) {}
  bool run(std::span<const std::uint8_t> cells);
  // The starts of run j in some placement, as positions of the padded line.
  Bits starts(int j) const {
    return head[j] & fits[j] & (tail[j + 1] >> len[j]);
  }
};

template <typename Bits>
bool LineBits<Bits>::run(std::span<const std::uint8_t> cells) {
  // Locals: for the compiler a store through fits, head or tail might
  // change a member of the same type, and spread_down's steps over `allowed`
  // would be redone for every run.
  Bits blank_ok{};
  Bits fill_ok{};
  set_bit(blank_ok, 0);
  set_bit(blank_ok, n + 1);
  for (int w = 0; 64 * w <= n; ++w) {  // a word at a time: no wide shifts
    add_word(blank_ok, w, cells_word(cells, w, CAN_BLANK));
    add_word(fill_ok, w, cells_word(cells, w, CAN_FILL));
  }
  Bits end{};  // every position 0..n+2
  set_low(end, n + 3);
  for (int j = 0; j < k; ++j) {
    Bits f = fill_ok;
    for (int t = 1; t < len[j]; ++t) f &= fill_ok >> t;
    fits[j] = f;
  }
  const Bits after_blank = (blank_ok << 1) & end;
  Bits first{};
  set_bit(first, 0);
  head[0] = spread_up(first, after_blank);
  for (int j = 1; j <= k; ++j) {
    const int l = len[j - 1];
    head[j] = spread_up(((head[j - 1] & fits[j - 1]) << (l + 1)) & after_blank,
                        after_blank);
  }
  Bits last{};
  set_bit(last, n + 2);
  tail[k] = spread_down(last, blank_ok);
  for (int j = k - 1; j >= 0; --j) {
    const Bits seeds = blank_ok & ((fits[j] & (tail[j + 1] >> len[j])) >> 1);
    tail[j] = spread_down(seeds, blank_ok);
  }
  return has_bit(head[k], n + 2);
}

// Works the line out on sets of type Bits and hands it to `use`; false
// when no placement fits.
template <typename Bits, typename Use>
bool work_line(std::span<const int> runs, std::span<const std::uint8_t> cells,
               Bits* store, Use& use) {
  LineBits<Bits> line(runs, static_cast<int>(cells.size()), store);
  if (!line.run(cells)) return false;
  use(line);
  return true;
}

template <typename Use>
bool on_fast(std::span<const int> runs, std::span<const std::uint8_t> cells,
             Use& use) {
  if (cells.size() > FAST_LINE_CELLS || !runs_fit(runs, cells.size()))
    return false;
  Narrow store[3 * FAST_RUNS + 2];
  return work_line(runs, cells, store, use);
}

template <int W, typename Use>
bool on_wide(std::span<const int> runs, std::span<const std::uint8_t> cells,
             Use& use) {
  std::vector<Wide<W>> store(3 * runs.size() + 2);
  return work_line(runs, cells, store.data(), use);
}

// The fewest words that hold the padded line's n + 3 positions.
template <typename Use>
bool on_words(std::span<const int> runs, std::span<const std::uint8_t> cells,
              Use& use) {
  static_assert(MAX_LINE_CELLS + 3 <= 16 * 64);
  const std::size_t n = cells.size();
  if (n > MAX_LINE_CELLS || !runs_fit(runs, n)) return false;
  if (n + 3 <= 2 * 64) return on_wide<2>(runs, cells, use);
  if (n + 3 <= 4 * 64) return on_wide<4>(runs, cells, use);
  if (n + 3 <= 8 * 64) return on_wide<8>(runs, cells, use);
  return on_wide<16>(runs, cells, use);
}

template <typename Use>
bool on_line(std::span<const int> runs, std::span<const std::uint8_t> cells,
             Use& use) {
  return cells.size() <= FAST_LINE_CELLS ? on_fast(runs, cells, use)
                                         : on_words(runs, cells, use);
}

// What some placement allows each cell.
template <typename Bits>
void narrow_cells(const LineBits<Bits>& line, std::span<std::uint8_t> cells) {
  Bits filled{};
  Bits blank{};
  for (int j = 0; j < line.k; ++j) {
    const Bits at = line.starts(j);
    Bits covered = at;
    for (int t = 1; t < line.len[j]; ++t) covered |= at << t;
    filled |= covered;
    blank |= (line.head[j] >> 1) & line.tail[j];
  }
  blank |= (line.head[line.k] >> 1) & line.tail[line.k];
  const int n = line.n;  // a local: the stores into cells could be line.n
  for (int w = 0; 64 * w <= n; ++w) {  // a word at a time, as in run
    const std::uint64_t f = word(filled, w);
    const std::uint64_t b = word(blank, w);
    const int to = cells_to(n, w);
    for (int p = cells_from(w); p < to; ++p)
      cells[p - 1] &= static_cast<std::uint8_t>(
          ((f >> (p & 63)) & 1) * CAN_FILL | ((b >> (p & 63)) & 1) * CAN_BLANK);
  }
}

}  // namespace

bool solve_line(std::span<const int> runs, std::span<std::uint8_t> cells) {
  auto narrow = [&](const auto& line) { narrow_cells(line, cells); };
  return on_line(runs, cells, narrow);
}

bool solve_line_fast(std::span<const int> runs, std::span<std::uint8_t> cells) {
  auto narrow = [&](const auto& line) { narrow_cells(line, cells); };
  return on_fast(runs, cells, narrow);
}

bool solve_line_words(std::span<const int> runs,
                      std::span<std::uint8_t> cells) {
  auto narrow = [&](const auto& line) { narrow_cells(line, cells); };
  return on_words(runs, cells, narrow);
}

bool line_starts(std::span<const int> runs, std::span<const std::uint8_t> cells,
                 std::span<std::uint64_t> starts) {
  if (cells.size() > MAX_LINE_CELLS) return false;
  const int words = start_words(static_cast<int>(cells.size()));
  if (starts.size() < runs.size() * words) return false;
  auto copy = [&](const auto& line) {
    for (int j = 0; j < line.k; ++j) {
      const auto at = line.starts(j) >> 1;  // the line's own positions
      for (int w = 0; w < words; ++w) starts[j * words + w] = word(at, w);
    }
  };
  return on_line(runs, cells, copy);
}
