// The two clue layouts of .LGC files, which read_lgc falls through to when
// a file is not a picture; each reads the named file from its start.
#pragma once

#include "model/puzzle.h"

// Plain clue layout; hands over to read_lgc_titled when line 1 does not
// hold two runs of digits.
int read_lgc_clues(const char* name, Puzzle& p);
// Titled clue layout: a title, two size lines, the clue lists.
int read_lgc_titled(const char* name, Puzzle& p);
