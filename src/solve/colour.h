// The colour solver: lines whose runs each carry a colour, cells that hold
// a set of the colours still possible. The same stages and verdicts as the
// black-and-white solver: propagation, probing, search, SAT.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/puzzle.h"
#include "solve/solve.h"

struct ColourRun {
  int length = 0;
  int colour = 1;  // 1..colours-1; 0 is the background
};
using ColourLine = std::vector<ColourRun>;

struct ColourClues {
  int colours = 2;  // palette size, the background counted
  std::vector<ColourLine> rows;
  std::vector<ColourLine> cols;
};

// Bit c set: colour c is still possible in the cell.
using CellSet = std::uint32_t;
static_assert(MAX_COLOURS <= 32);

// Every placement of the runs within cells that allow them: each cell is
// narrowed to the colours some placement gives it. Two neighbouring runs of
// one colour need a background cell between them, of two colours none.
// False when no placement fits (the cells are then left as they were).
bool solve_colour_line(std::span<const ColourRun> runs,
                       std::span<CellSet> cells);

// The verdict on the clues; `picture` (rows * cols colour indexes), when
// given, is one known picture of them. The result's grid holds colour
// indexes.
SolveResult solve_colour_clues(const ColourClues& clues,
                               const std::vector<std::uint8_t>* picture,
                               const SolveLimits& limits,
                               const SolveProgress& progress = {});

// A colour puzzle's clues as the solver takes them; false when the size or
// an entry is outside its tables.
bool colour_clues_of(const Puzzle& p, ColourClues& out);

// The model's entries for colour puzzles, called by solve.cpp's own.
SolveResult solve_colour_puzzle(const Puzzle& p, bool use_picture,
                                const SolveLimits& limits,
                                const SolveProgress& progress);
bool is_colour_picture_of(const SolveResult& r, const Puzzle& p);
void copy_colour_solution(const SolveResult& r, Puzzle& p);

// What the SAT stage finds for the cells still open (`cells`, the board's
// sets, rows * cols): one picture (then in `first`), several, none, the
// time out first, or an instance past the memory it may take.
enum class ColourSat { Unique, Several, None, Stopped, TooLarge };
ColourSat colour_sat(const ColourClues& clues, std::span<const CellSet> cells,
                     double seconds_left, std::vector<std::uint8_t>& first);
