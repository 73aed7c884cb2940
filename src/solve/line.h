// Exact solving of one clue line: every placement of its runs is weighed, and
// each cell learns whether it can still be filled and whether it can be blank.
#pragma once

#include <cstdint>
#include <span>

// A cell as the solver knows it: the values it can still take.
inline constexpr std::uint8_t CAN_FILL = 1;
inline constexpr std::uint8_t CAN_BLANK = 2;
inline constexpr std::uint8_t UNKNOWN = CAN_FILL | CAN_BLANK;

// Narrows `cells` (each CAN_FILL, CAN_BLANK or UNKNOWN, at most MAX_LINES)
// to what some placement of `runs` (each 1..cells.size()) allows. Returns
// false, leaving `cells` as they were, when no placement fits.
bool solve_line(std::span<const std::uint8_t> runs,
                std::span<std::uint8_t> cells);

// The start positions run j can take in some placement, as a bit set over
// positions; `starts` has room for one set per run. Same conditions as
// solve_line; false when no placement fits.
using StartSet = std::uint64_t[2];
bool line_starts(std::span<const std::uint8_t> runs,
                 std::span<const std::uint8_t> cells,
                 std::span<StartSet> starts);
