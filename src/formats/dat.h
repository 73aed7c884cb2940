// The three .DAT layouts that read_dat hands a file to after its probe
// (the fourth, the marker form, goes to read_nno). Each opens the file anew
// from its start and meets the reader contract: 0, or 1 after report_error.
#pragma once

#include "model/puzzle.h"

int read_dat_picture(const char* name, Puzzle& p);
int read_dat_clue_text(const char* name, Puzzle& p);
int read_dat_binary(const char* name, Puzzle& p);
