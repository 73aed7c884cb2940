// The three .LGC layouts, each a row of the table of formats, and the
// picture's cell reader with its plain twin.
#pragma once

#include <cstdint>
#include <span>

#include "formats/formats.h"
#include "formats/sheet.h"
#include "model/puzzle.h"

// Picture layout: bids when line 1 holds two sizes and the cell lines are
// all there (or the sizes are beyond the tables, which it refuses).
int sniff_lgc_picture(const Input& in);
Result<Puzzles> read_lgc_picture(const Input& in);
Status read_lgc_picture_sheet(const Input& in, Sheet& out);
// Plain clue layout: bids when line 1 holds two runs of digits.
int sniff_lgc_clues(const Input& in);
Result<Puzzles> read_lgc_clues(const Input& in);
Status read_lgc_clues_sheet(const Input& in, Sheet& out);
// Titled clue layout: a title, two size lines, the clue lists; it takes
// whatever the others leave.
int sniff_lgc_titled(const Input& in);
Result<Puzzles> read_lgc_titled(const Input& in);
Status read_lgc_titled_sheet(const Input& in, Sheet& out);

// The p.rows x p.cols cell lines after line 1 into the grid, many at a
// time; false when the text ends before the last cell's line end.
bool read_lgc_cells(std::span<const std::uint8_t> text, Sheet& p);
// The same a line and a pattern scan at a time: what read_lgc_cells must do.
bool read_lgc_cells_plain(std::span<const std::uint8_t> text, Sheet& p);
