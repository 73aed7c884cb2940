// The section text reader on a stream already open, for the .TXT look,
// which hands the file over with the bytes it has read.
#pragma once

#include "model/puzzle.h"
#include "platform/platform.h"

// Reads from the start of `in` (a text-mode stream); 0, as read_section_text.
int read_section_text_from(InStream& in, Puzzle& p);
