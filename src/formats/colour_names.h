// Colour names and RGB values as today's formats write them: "#RRGGBB",
// "#RGB" or bare hex digits, and the common X11 names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/puzzle.h"

// The RGB of a name or hex value, any case; nothing for one not known.
std::optional<Rgb> rgb_of(std::string_view name);
// A colour of a palette from its name: "black/orange" (or "\") is a cell
// cut along that diagonal, the name left of the cut its left triangle.
// Nothing when a part is not known.
std::optional<Colour> colour_named(std::string_view name);
// A colour of one piece.
Colour plain_colour(std::string_view name, Rgb rgb, char symbol = 0);
// Whether text on the colour reads better in white than in black.
bool is_dark(Rgb rgb);
// The colour a cell of colour `c` shows on the whole: a cut cell's halves
// mixed.
Rgb overall_rgb(const Colour& c);
// "#RRGGBB", upper case.
std::string hex_of(Rgb rgb);
// Six hex digits, lower case, as webpbn writes them.
std::string hex_digits(Rgb rgb);
