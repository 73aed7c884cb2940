// The .NNO reader on a stream already open, for the .DAT probe, which
// hands its marker files over with the bytes it has read. The bytes
// themselves go to read_nno (formats.h).
#pragma once

#include "model/puzzle.h"
#include "platform/platform.h"

// Reads from the start of `in` (a text-mode stream); 0, as read_nno.
int read_nno_from(InStream& in, Puzzle& p);
