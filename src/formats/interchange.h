// Entry points of the interchange formats shared with today's solvers and
// puzzle sites: .non, webpbn XML, .nin, and Olšák's .mk and .g.
#pragma once

#include <vector>

#include "model/puzzle.h"

int read_non(const char* name, Puzzle& p);
int write_non(const char* name, const Puzzle& p);

// A puzzleset: every puzzle of the file, in order.
int read_pbn_xml_set(const char* name, std::vector<Puzzle>& out);
// The first puzzle of the set, for callers that take one.
int read_pbn_xml(const char* name, Puzzle& p);
int write_pbn_xml(const char* name, const Puzzle& p);

int read_nin(const char* name, Puzzle& p);
int write_nin(const char* name, const Puzzle& p);

int read_mk(const char* name, Puzzle& p);
int write_mk(const char* name, const Puzzle& p);

int read_g(const char* name, Puzzle& p);
int write_g(const char* name, const Puzzle& p);
