// The blocks that several of the player's formats share: a fixed number of
// clue lists, one per line, counting every line or only the lines that hold
// digits; and a picture drawn with one character.
#pragma once

#include <cstdint>
#include <string_view>

#include "formats/sheet.h"
#include "text/cursor.h"
#include "text/text.h"

// Reads `count` lines (at most 199 bytes each) into lines[0..count), split at
// `delims`, raising `max` by each line's entry count. At the end of the file
// a line reads as empty and stores nothing. A count of 0 or less reads none.
void read_clue_block(Cursor& in, std::uint8_t (*lines)[MAX_ENTRIES], int count,
                     std::int16_t& max, std::string_view delims = CLUE_DELIMS);

// Reads `count` lists from the lines that hold an ASCII digit, passing the
// others over; every byte that is not a digit separates numbers. False when
// the file runs out first: what was read stays, the missing lists empty.
bool read_digit_block(Cursor& in, std::uint8_t (*lines)[MAX_ENTRIES], int count,
                      std::int16_t& max);

// The row lists, then, unless the file ran out, the column lists, each a
// digit block of the puzzle's size.
void read_digit_clues(Cursor& in, Sheet& p);

// Reads the puzzle's rows as picture lines: `mark` is a filled cell, any
// other byte (or a line the file lacks) blank. A filled cell makes the
// picture the solution.
void read_picture_block(Cursor& in, Sheet& p, char mark);
