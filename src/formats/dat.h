// The four .DAT layouts, each a row of the table of formats. One probe of
// the first line is the sniffer of all four: the row it names bids 1, the
// others 0.
#pragma once

#include "formats/formats.h"

// The marker form of .NNO (first byte "X"): the .NNO reader takes it.
int sniff_dat_marker(const Input& in);
// Picture layout: the file's own name, "cols, rows", a character picture.
int sniff_dat_picture(const Input& in);
Result<Puzzles> read_dat_picture(const Input& in);
Status read_dat_picture_sheet(const Input& in, Sheet& out);
// Clue-text layout: a hint, "x=" and "y=" lines, the clue lines.
int sniff_dat_clue_text(const Input& in);
Result<Puzzles> read_dat_clue_text(const Input& in);
Status read_dat_clue_text_sheet(const Input& in, Sheet& out);
// Binary layout: 16-bit sizes, counted clue records, a byte per cell.
int sniff_dat_binary(const Input& in);
Result<Puzzles> read_dat_binary(const Input& in);
Status read_dat_binary_sheet(const Input& in, Sheet& out);
