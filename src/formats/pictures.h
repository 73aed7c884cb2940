// What the picture files (.PBM, .PNG) and the .SVG sheet share; their entry
// points are declared with the table of formats (formats/formats.h).
#pragma once

#include <string>

#include "formats/formats.h"
#include "model/puzzle.h"

// A PNG of ours draws every cell as a square this many pixels wide, and
// says so in a text chunk, so that reading it back gives the cells again.
inline constexpr int PNG_CELL_PIXELS = 8;

// The name a picture or sheet shows: the title, else the hint, as UTF-8
// that XML can hold (broken sequences and control characters replaced).
std::string picture_title(const Puzzle& p);

// Whether a picture of this size fits the model: true, or false after the
// reason was printed. Sizes beyond it are refused, never scaled down.
bool picture_size_fits(long long width, long long height);
// Whether the solution is known: true, or false after saying it is not.
bool picture_has_solution(const Puzzle& p);
