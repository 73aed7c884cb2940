// The puzzle as text for the terminal (--show): the solution as a picture
// when it is known, else the clue grid.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/puzzle.h"

// The lines to print, each ended by LF. `utf8`: block characters, else
// "#" and "." only. No line is wider than `columns` terminal columns
// (0 or less: not a terminal, taken as 80); what does not fit is cut at
// the right.
std::string render_for_terminal(const Puzzle& p, bool utf8, int columns);

// A picture of p's size (`picture` row after row, 1 filled) with the cells
// where `differs` is 1 marked: "?" or a shaded block. Same width rules.
std::string render_differences(const Puzzle& p,
                               std::span<const std::uint8_t> picture,
                               std::span<const std::uint8_t> differs,
                               bool utf8, int columns);
