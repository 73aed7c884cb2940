// Olšák's colour lines, shared by .g and .mk: a "#d" line opens them, each
// gives an input char, ":", an output char and the colour,
//
//      0:   #FFFFFF   white   the background ("0")
//      a:a  #FF0000   red     clue numbers "3a"; "1" stands for no suffix
//      c:/  red/blue          a cell cut along "/": red left, blue right
//
// and a colour puzzle's clue numbers carry the input char of their colour.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "formats/draft.h"
#include "formats/sink.h"
#include "model/puzzle.h"

struct DeclaredColour {
  char symbol;
  Colour colour;
};

struct ColourLines {
  std::vector<DeclaredColour> declared;  // the background first, once seen
  bool background_declared = false;
};

// One line of the block; a line that is no colour line is passed over.
Status read_colour_line(std::string_view line, ColourLines& out);
// More than one ink declared or used, or a cut cell declared.
bool makes_colour_puzzle(const ColourLines& lines, const Draft& d);
// The palette of the draft from the declarations, and each clue entry's
// ink (its number in d.inks) made its palette index.
Status take_colours(const ColourLines& lines, Draft& d);

// The char each palette entry is written with ("0" the background).
std::vector<char> colour_symbols(const Puzzle& p);
void write_colour_lines(Sink& out, const Puzzle& p,
                        const std::vector<char>& symbols);
// Clue lines with their colours' chars, `empty` for a line of no run.
void write_colour_lists(Sink& out, const std::vector<ClueList>& lines,
                        const std::vector<std::vector<std::uint8_t>>& colours,
                        const std::vector<char>& symbols,
                        std::string_view empty);
