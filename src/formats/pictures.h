// What the picture files (.PBM, .PNG) and the .SVG sheet share, and their
// entry points: pictures are read from their bytes as they stand.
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

// Whether a picture of this size fits the model, or the fault that says
// why not. Sizes beyond it are refused, never scaled down.
Status picture_size_fits(long long width, long long height);
// Whether the solution is known, or the fault that says it is not.
Status picture_has_solution(const Puzzle& p);

// Dark pixels are filled cells (clues derived); written from the solution
// only.
Result<Puzzles> read_pbm(const Input& in);
Result<Puzzles> read_png(const Input& in);
Status write_pbm(const Puzzle& p, Sink& out);
Status write_png(const Puzzle& p, Sink& out);
// The .SVG sheet to print, and with -a its solution sheet.
Status write_svg(const Puzzle& p, Sink& out);
Status write_svg_solution(const Puzzle& p, Sink& out);
