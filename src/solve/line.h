// Exact solving of one clue line: every placement of its runs is weighed, and
// each cell learns whether it can still be filled and whether it can be blank.
#pragma once

#include <cstdint>
#include <span>

// A cell as the solver knows it: the values it can still take.
inline constexpr std::uint8_t CAN_FILL = 1;
inline constexpr std::uint8_t CAN_BLANK = 2;
inline constexpr std::uint8_t UNKNOWN = CAN_FILL | CAN_BLANK;

// The longest line taken. Lines of up to FAST_LINE_CELLS cells are worked
// on in one 128-bit integer per set of positions, longer ones in arrays of
// 64-bit words: the same steps, with results the same.
inline constexpr int MAX_LINE_CELLS = 1000;
inline constexpr int FAST_LINE_CELLS = 124;  // the padded line in 127 bits

// Narrows `cells` (each CAN_FILL, CAN_BLANK or UNKNOWN, at most
// MAX_LINE_CELLS) to what some placement of `runs` (each 1..cells.size())
// allows. Returns false, leaving `cells` as they were, when no placement
// fits.
bool solve_line(std::span<const int> runs, std::span<std::uint8_t> cells);

// The two ways solve_line takes, for the test that weighs one against the
// other: the 128-bit one (lines of up to FAST_LINE_CELLS cells) and the one
// of words (every line).
bool solve_line_fast(std::span<const int> runs, std::span<std::uint8_t> cells);
bool solve_line_words(std::span<const int> runs, std::span<std::uint8_t> cells);

// Words of one run's set of starts for a line of `cells` cells.
inline int start_words(int cells) { return (cells + 63) / 64; }

// The start positions run j can take in some placement: bit p of word
// j * start_words(n) + p / 64 of `starts`, which holds a set per run. Same
// conditions as solve_line; false when no placement fits.
bool line_starts(std::span<const int> runs, std::span<const std::uint8_t> cells,
                 std::span<std::uint64_t> starts);
