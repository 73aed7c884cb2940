// The line solver over bit sets of positions. The line gets a blank cell at
// each end; head[j] holds the positions i such that cells [0, i) can take
// runs 0..j-1 with cell i-1 blank, tail[j] those such that cells [i, end)
// can take runs j..k-1 with cell i blank. A run can start at s when
// head[j] has s, its cells can be filled and tail[j+1] has its end.

#include "solve/line.h"

#include "model/puzzle.h"

namespace {

using Bits = unsigned __int128;  // positions 0..MAX_LINES+2 of a line
constexpr Bits ONE = 1;

// Seeds spread to higher positions while `allowed` holds: a position is
// reached when it is a seed, or allowed with the position below reached.
Bits spread_up(Bits seeds, Bits allowed) {
  allowed |= seeds;
  return (((allowed + seeds) ^ allowed) & allowed) | seeds;
}

// The same toward lower positions: allowed with the position above reached.
Bits spread_down(Bits seeds, Bits allowed) {
  for (int d = 1; d < 128; d <<= 1) {
    seeds |= allowed & (seeds >> d);
    allowed &= allowed >> d;
  }
  return seeds;
}

struct LineBits {
  int n = 0;  // cells of the line; the ends are positions 0 and n + 1
  int k = 0;
  const std::uint8_t* len = nullptr;
  Bits blank_ok = 0;
  Bits fill_ok = 0;
  Bits end = 0;            // every position 0..n+2
  Bits fits[MAX_ENTRIES];  // where run j's cells can all be filled
  Bits head[MAX_ENTRIES + 1];
  Bits tail[MAX_ENTRIES + 1];

  bool run(std::span<const std::uint8_t> runs,
           std::span<const std::uint8_t> cells);
  // The starts of run j in some placement, as positions of the padded line.
  Bits starts(int j) const {
    return head[j] & fits[j] & (tail[j + 1] >> len[j]);
  }
};

bool LineBits::run(std::span<const std::uint8_t> runs,
                   std::span<const std::uint8_t> cells) {
  n = static_cast<int>(cells.size());
  k = static_cast<int>(runs.size());
  if (n > MAX_LINES || k > MAX_ENTRIES) return false;
  len = runs.data();
  int need = -1;
  for (int j = 0; j < k; ++j) {
    if (len[j] < 1) return false;
    need += len[j] + 1;
  }
  if (need > n) return false;
  blank_ok = ONE | (ONE << (n + 1));
  fill_ok = 0;
  for (int i = 0; i < n; ++i) {
    if (cells[i] & CAN_BLANK) blank_ok |= ONE << (i + 1);
    if (cells[i] & CAN_FILL) fill_ok |= ONE << (i + 1);
  }
  end = (ONE << (n + 3)) - 1;
  for (int j = 0; j < k; ++j) {
    Bits f = fill_ok;
    for (int t = 1; t < len[j]; ++t) f &= fill_ok >> t;
    fits[j] = f;
  }
  const Bits after_blank = (blank_ok << 1) & end;
  head[0] = spread_up(ONE, after_blank);
  for (int j = 1; j <= k; ++j) {
    const int l = len[j - 1];
    head[j] = spread_up(((head[j - 1] & fits[j - 1]) << (l + 1)) & after_blank,
                        after_blank);
  }
  tail[k] = spread_down(ONE << (n + 2), blank_ok);
  for (int j = k - 1; j >= 0; --j) {
    const Bits seeds = blank_ok & ((fits[j] & (tail[j + 1] >> len[j])) >> 1);
    tail[j] = spread_down(seeds, blank_ok);
  }
  return (head[k] >> (n + 2)) & 1;
}

}  // namespace

bool solve_line(std::span<const std::uint8_t> runs,
                std::span<std::uint8_t> cells) {
  LineBits line;
  if (!line.run(runs, cells)) return false;
  Bits filled = 0;
  Bits blank = 0;
  for (int j = 0; j < line.k; ++j) {
    Bits at = line.starts(j);
    Bits covered = at;
    for (int t = 1; t < line.len[j]; ++t) covered |= at << t;
    filled |= covered;
    blank |= (line.head[j] >> 1) & line.tail[j];
  }
  blank |= (line.head[line.k] >> 1) & line.tail[line.k];
  for (int c = 0; c < line.n; ++c) {
    const std::uint8_t can =
        static_cast<std::uint8_t>((((filled >> (c + 1)) & 1) ? CAN_FILL : 0) |
                                  (((blank >> (c + 1)) & 1) ? CAN_BLANK : 0));
    cells[c] &= can;
  }
  return true;
}

bool line_starts(std::span<const std::uint8_t> runs,
                 std::span<const std::uint8_t> cells,
                 std::span<StartSet> starts) {
  LineBits line;
  if (starts.size() < runs.size() || !line.run(runs, cells)) return false;
  for (int j = 0; j < line.k; ++j) {
    const Bits at = line.starts(j) >> 1;  // back to the line's own positions
    starts[j][0] = static_cast<std::uint64_t>(at);
    starts[j][1] = static_cast<std::uint64_t>(at >> 64);
  }
  return true;
}
