// The nonogram solver: decides whether a puzzle's clues have one picture,
// several or none, and finds the picture when it is the only one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/puzzle.h"

enum class Verdict {
  LineSolvable,  // one picture, found by solving lines alone
  NeedsSearch,   // one picture, found only by trying cells both ways
  Several,       // more than one picture
  None,          // no picture fits the clues
  GaveUp,        // the time limit or the progress callback stopped the work
};

// Whether the verdict is that the clues have exactly one picture.
inline bool is_unique(Verdict v) {
  return v == Verdict::LineSolvable || v == Verdict::NeedsSearch;
}

// The heap one solve may hold before it gives up.
inline constexpr std::size_t SOLVE_MEMORY_BYTES = std::size_t{256} << 20;

// The bound of the work on one puzzle.
struct SolveLimits {
  double seconds = 60;
  // The SAT solvers that may race on one puzzle; 0 takes the default,
  // default_solve_threads().
  int threads = 0;
  std::size_t memory_bytes = SOLVE_MEMORY_BYTES;
};

// The smaller of the machine's cores and 4.
int default_solve_threads();

// How far a solve has got: the cells decided for certain, the depth of the
// depth-first search (0 outside it) and the SAT solvers' conflicts so far.
struct SolveStatus {
  int cells_known = 0;
  int cells = 0;
  int depth = 0;
  long conflicts = 0;
  double seconds = 0;
};

// Called about every 100 ms of work; returning false stops the work with
// the verdict GaveUp.
using SolveProgress = std::function<bool(const SolveStatus& status)>;

// How a unique picture was reached, the hardest step it needed.
enum class Grade {
  Lines,    // line logic alone
  Probing,  // line logic and probing cells both ways
  Search,   // a search that had to guess
};

struct SolveResult {
  Verdict verdict = Verdict::GaveUp;
  // The picture when it is the only one, grid[row][col] CELL_FILLED or 0
  // (a colour puzzle's: the colour index); empty for every other verdict.
  std::vector<std::vector<std::uint8_t>> grid;
  double seconds = 0;  // time spent
  std::size_t peak_bytes = 0;  // the most memory the solve counted held
  // For a unique picture: the grade, the passes over the lines of the
  // first propagation, the cells probed and the guesses of the search
  // (the figures are kept for every verdict).
  Grade grade = Grade::Lines;
  long passes = 0;
  long probes = 0;
  long branches = 0;
  long conflicts = 0;  // of the SAT solver, when it was needed
  // For Several: rows * cols cells row after row, the first picture found
  // (1 filled) and 1 where the second one differs from it.
  std::vector<std::uint8_t> first_picture;
  std::vector<std::uint8_t> differs;
};

// The largest number of rows or columns the solver takes.
inline constexpr int MAX_SOLVER_SIDE = 1000;

// Clue lists, one a line: the runs of the line in order.
using ClueLists = std::vector<std::vector<int>>;

// The solver's own entry: clue lists of rows.size() rows and cols.size()
// columns, rows[r] the runs of row r in order, cols[c] those of column c.
// Every entry is 1..the length of its line; any other entry, or more than
// MAX_SOLVER_SIDE lines a side, gives the verdict None.
SolveResult solve_lines(const ClueLists& rows, const ClueLists& cols,
                        const SolveLimits& limits,
                        const SolveProgress& progress = {});
// The same knowing one picture already, `picture` rows.size() * cols.size()
// cells row after row (nonzero filled), as check_picture does.
SolveResult check_lines(const ClueLists& rows, const ClueLists& cols,
                        const std::vector<std::uint8_t>& picture,
                        const SolveLimits& limits,
                        const SolveProgress& progress = {});

// The clue lists of p as solve_lines takes them; false when p's size is
// outside its tables.
bool clue_lists_of(const Puzzle& p, ClueLists& rows, ClueLists& cols);

SolveResult solve_clues(const Puzzle& p, const SolveLimits& limits,
                        const SolveProgress& progress = {});

// The verdict of p's clues knowing one picture of them already, p.grid: the
// work is then the search for a different one. A picture that breaks the
// clues is no help and the clues are solved as solve_clues does.
SolveResult check_picture(const Puzzle& p, const SolveLimits& limits,
                          const SolveProgress& progress = {});
// True when `r` found the only picture of the clues and it is p.grid.
bool is_picture_of(const SolveResult& r, const Puzzle& p);
// True when p.grid is the only picture of p's clues (false also when the
// limit came first).
bool picture_is_unique(const Puzzle& p, const SolveLimits& limits,
                       const SolveProgress& progress = {});

// Copies the picture of `r` into p's grid and marks the solution known;
// does nothing unless `r` found the only one.
void copy_solution(const SolveResult& r, Puzzle& p);
