// Entry points of the interchange formats shared with today's solvers and
// puzzle sites: .non, webpbn XML, .nin, and Olšák's .mk and .g. Each reads
// the file's bytes as they stand.
#pragma once

#include "formats/formats.h"
#include "model/puzzle.h"

Result<Puzzles> read_non(const Input& in);
Status write_non(const Puzzle& p, Sink& out);

// A puzzleset: every puzzle of the file, in order.
Result<Puzzles> read_pbn_xml(const Input& in);
Status write_pbn_xml(const Puzzle& p, Sink& out);

Result<Puzzles> read_nin(const Input& in);
Status write_nin(const Puzzle& p, Sink& out);

Result<Puzzles> read_mk(const Input& in);
Status write_mk(const Puzzle& p, Sink& out);

Result<Puzzles> read_g(const Input& in);
Status write_g(const Puzzle& p, Sink& out);
