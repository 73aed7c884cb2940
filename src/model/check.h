// Whether a puzzle's picture and its clue lists describe the same thing,
// for files that carry both.
#pragma once

#include "model/puzzle.h"

// True when every row and column of the grid, within rows x cols, has the
// runs that its clue list gives (the list up to its first 0).
bool picture_gives_clues(const Puzzle& p);
