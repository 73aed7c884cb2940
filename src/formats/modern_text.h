// What the interchange formats and the pictures share in their texts: the
// title beside the Shift_JIS hint, and clue lists written as lines.
#pragma once

#include <string>
#include <string_view>

#include "formats/sink.h"
#include "model/puzzle.h"

// Sets the title and, converted to Shift_JIS, the hint.
void set_title(Puzzle& p, std::string_view utf8);
// The title to write: the puzzle's own, or its hint in UTF-8.
std::string title_of(const Puzzle& p);

// The entries of a clue line joined by `gap`, or `empty` for an empty list.
void write_list(Sink& out, const ClueList& line, char gap,
                std::string_view empty);
// Every line, one a line.
void write_lists(Sink& out, const std::vector<ClueList>& lines, char gap,
                 std::string_view empty);
