// The colour solver's benchmark: 13 colour pictures of our own, drawn with
// the shapes that colour puzzles have (flags, rings, shaded blobs, a
// picture of cut cells), and 200 random 20x20 pictures of three colours.
// Each puzzle's processor time is measured alone; the summary gives the
// verdicts, the median, the 99th percentile, the maximum and how many took
// over one second.
//
//   colour_bench [--random N] [--colours K] [--side S]
//
// (K colours, the background counted, S cells a side: the random set).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "solve/colour.h"

namespace {

// Draws colour pictures, reduces them to clues and times the solver on the clues alone. A picture
// comes either from drawn(), which samples a shape function over the grid, from the lattice loop
// in shapes(), or from the random generator. run() passes each one through clues_of() and
// solve_colour_clues(), then prints the verdicts and the spread of times. Cells are stored row by
// row, with 0 as the background and values below the colour count, which includes the background.
struct Picture {
  std::string name;
  int rows = 0;
  int cols = 0;
  int colours = 2;
  std::vector<std::uint8_t> cells;
};

ColourLine runs_of(const std::vector<std::uint8_t>& line) {
  ColourLine runs;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == 0) continue;
    // The test on i keeps the first cell from looking before the line. If the cell before has the
    // same colour, it has already opened a run, so back() exists.
    if (i > 0 && line[i - 1] == line[i])
      ++runs.back().length;
    else
      runs.push_back({1, line[i]});
  }
  return runs;
}

ColourClues clues_of(const Picture& p) {
  ColourClues c;
  c.colours = p.colours;
  for (int r = 0; r < p.rows; ++r)
    c.rows.push_back(runs_of(
        {p.cells.begin() + r * p.cols, p.cells.begin() + (r + 1) * p.cols}));
  for (int col = 0; col < p.cols; ++col) {
    std::vector<std::uint8_t> line;
    // Columns are not contiguous in the cells, so each is gathered with a stride of one row before
    // its runs are counted.
    for (int r = 0; r < p.rows; ++r) line.push_back(p.cells[r * p.cols + col]);
    c.cols.push_back(runs_of(line));
  }
  return c;
}

using Shade = std::function<int(double y, double x)>;  // in [-1, 1]

// Asks the shape function for a colour at each cell's centre and clamps the answer to the palette.
// The cells are pushed in row order, which clues_of() relies on.
Picture drawn(std::string name, int rows, int cols, int colours, Shade f) {
  Picture p{std::move(name), rows, cols, colours, {}};
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // The half puts the sample at the cell's centre: with 25 rows, y runs from -0.96 in the top
      // row through 0 in row 12 to 0.96 at the bottom. Negative y is therefore the upper half.
      const double y = 2.0 * (r + 0.5) / rows - 1;
      const double x = 2.0 * (c + 0.5) / cols - 1;
      p.cells.push_back(std::uint8_t(std::clamp(f(y, x), 0, colours - 1)));
    }
  return p;
}

// Thirteen pictures with the sizes and palettes of published colour
// puzzles: 2 to 6 colours, 15 to 45 cells a side, one of cut cells.
std::vector<Picture> shapes() {
  std::vector<Picture> out;
  // The first test that matches wins, so the stalk lies over the cap and the cap over the nut.
  out.push_back(drawn("acorn", 25, 20, 4, [](double y, double x) {
    if (y < -0.55 && std::abs(x) < 0.12) return 3;  // stalk
    if (y < -0.1 && x * x + (y + 0.25) * (y + 0.25) * 3 < 0.5) return 2;  // cap
    if (x * x / 0.35 + (y - 0.25) * (y - 0.25) / 0.45 < 1) return 1;      // nut
    return 0;
  }));
  // Cut cells: a lattice of diamonds, each edge cell half of two colours.
  {
    Picture p{"alladin-like", 20, 20, 6, {}};
    for (int r = 0; r < 20; ++r)
      for (int c = 0; c < 20; ++c) {
        // u and v count along the two diagonals with a period of 8. r - c goes down to -19, and %
        // would keep the sign; adding 40, a multiple of 8, makes it positive without changing the
        // remainder. Where both are 0, the u test below wins.
        const int u = (r + c) % 8, v = (r - c + 40) % 8;
        int k = 0;
        if (u == 0)
          k = 4;  // "/" cut: two triangles
        else if (v == 0)
          k = 5;  // "\" cut
        else if (u < 4 && v < 4)
          k = 1;
        else if (u >= 4 && v >= 4)
          k = 2;
        else if ((r / 8 + c / 8) % 2 == 0)
          k = 3;
        // These cells skip the clamp in drawn(), so k must stay below the 6 colours declared
        // above.
        p.cells.push_back(std::uint8_t(k));
      }
    out.push_back(p);
  }
  out.push_back(drawn("bird", 30, 30, 5, [](double y, double x) {
    const double body =
        (x + 0.1) * (x + 0.1) / 0.4 + (y - 0.1) * (y - 0.1) / 0.2;
    // The squared distance serves both tests: the inner spot, of radius about 0.14, must be tested
    // before the head of radius 0.3 that encloses it.
    const double head = (x - 0.5) * (x - 0.5) + (y + 0.35) * (y + 0.35);
    if (head < 0.02) return 4;
    if (head < 0.09) return 1;
    if (x > 0.6 && x < 0.85 && std::abs(y + 0.3) < 0.05) return 3;  // beak
    if (body < 1) return y < 0.05 ? 2 : 1;
    if (y > 0.55 && y < 0.65 && std::abs(x) < 0.7) return 3;  // branch
    return 0;
  }));
  out.push_back(drawn("rose", 35, 30, 4, [](double y, double x) {
    const double r = std::hypot(x, y + 0.3);
    const double a = std::atan2(y + 0.3, x);
    if (y > 0.2 && std::abs(x + 0.15 * std::sin(6 * y)) < 0.06) return 3;
    if (y > 0.45 && y < 0.6 && std::abs(x - 0.25) < 0.2) return 3;
    // The sine makes five lobes, with the edge between 0.4 and 0.6 from the centre. Inside, rings
    // a twelfth wide alternate: r = 0.2 gives 2 and colour 2, r = 0.3 gives 3 and colour 1.
    if (r < 0.5 + 0.1 * std::sin(5 * a)) return (int(r * 12) % 2) ? 1 : 2;
    return 0;
  }));
  out.push_back(drawn("space-shuttle", 45, 30, 5, [](double y, double x) {
    const double ax = std::abs(x);
    if (y > 0.75 && ax < 0.25 && y < 0.95) return 4;  // flame
    if (y > -0.85 && y < 0.75 && ax < 0.2 - 0.1 * (y < -0.6)) return 1;  // body
    if (y > -0.75 && y < -0.45 && ax < 0.1) return 3;                 // window
    // The half-width grows from 0.2 at y = 0.2 to 0.86 at y = 0.75.
    if (y > 0.2 && y < 0.75 && ax < 0.2 + (y - 0.2) * 1.2) return 2;  // wings
    return 0;
  }));
  out.push_back(drawn("flag", 15, 24, 4, [](double y, double x) {
    if (x < -0.2 && y < 0)
      return (int((x + 1) * 8 + (y + 1) * 8) % 3 == 0) ? 3 : 2;
    // y + 1 stays below 2, so the product truncates to 0 to 6: seven stripes, with colour 1 at
    // both the top and the bottom.
    return int((y + 1) * 3.5) % 2 == 0 ? 1 : 0;
  }));
  out.push_back(drawn("rings", 30, 30, 3, [](double y, double x) {
    // Rings a seventh wide take the colours 0, 1, 2 in turn, so the background returns in every
    // third ring.
    return int(std::hypot(x, y) * 7) % 3;
  }));
  out.push_back(drawn("tulip", 30, 20, 4, [](double y, double x) {
    if (y > 0 && std::abs(x) < 0.08) return 3;
    if (y > 0.3 && std::abs(x - 0.3 * (y - 0.3)) < 0.2 && x > 0) return 3;
    if (y < 0.05 && y > -0.7 &&
        std::abs(x) < 0.45 - 0.3 * (y + 0.7) * (y + 0.7))
      return 1;
    if (y < -0.7 && y > -0.9 && (int((x + 1) * 6) % 2 == 0) &&
        std::abs(x) < 0.45)
      return 2;
    return 0;
  }));
  out.push_back(drawn("fish", 20, 35, 5, [](double y, double x) {
    if (x > 0.6 && std::abs(y) < (x - 0.55) * 1.2) return 3;  // tail
    if ((x + 0.1) * (x + 0.1) / 0.45 + y * y / 0.35 < 1) {
      if (std::hypot(x + 0.55, y + 0.15) < 0.08) return 4;  // eye
      // Upright stripes 0.2 wide: x = -0.5 gives 2 and so colour 2.
      return int((x + 1) * 5) % 2 ? 1 : 2;
    }
    return 0;
  }));
  out.push_back(drawn("house", 25, 25, 5, [](double y, double x) {
    if (y < -0.1 && std::abs(x) < (y + 0.9) * 0.9) return 2;  // roof
    if (y >= -0.1 && y < 0.9 && std::abs(x) < 0.7) {
      if (y > 0.35 && std::abs(x) < 0.15) return 3;  // door
      // The inner abs folds the picture at the middle, so one test draws a window at 0.42 on
      // either side.
      if (y > 0.05 && y < 0.3 && std::abs(std::abs(x) - 0.42) < 0.12) return 4;
      return 1;
    }
    return y >= 0.9 ? 3 : 0;
  }));
  out.push_back(drawn("sunset", 20, 30, 6, [](double y, double x) {
    // Tested first, so the sea hides the lower half of the disc centred on its edge. Its bands
    // alternate between colours 5 and 4.
    if (y > 0.3) return 5 - (int((y - 0.3) * 6) % 2);  // sea
    if (std::hypot(x, (y - 0.3) * 1.5) < 0.5) return 3;
    return y < -0.4 ? 0 : (y < 0 ? 1 : 2);
  }));
  out.push_back(drawn("checks", 24, 24, 3, [](double y, double x) {
    // Twelve steps over 24 cells make squares of 2 by 2, and neighbouring squares differ by one in
    // u + v, so they never share a colour.
    const int u = int((x + 1) * 6), v = int((y + 1) * 6);
    return (u + v) % 3;
  }));
  out.push_back(drawn("butterfly", 30, 34, 5, [](double y, double x) {
    const double ax = std::abs(x);
    if (ax < 0.05 && std::abs(y) < 0.6) return 4;
    const double wing =
        std::pow(ax - 0.45, 2) / 0.18 + std::pow(y + 0.2 * (y < 0), 2) / 0.35;
    if (wing < 1) return wing < 0.3 ? 3 : (y < 0 ? 1 : 2);
    return 0;
  }));
  return out;
}

std::vector<Picture> random_pictures(int count, int colours, int side) {
  // The fixed seed makes every run time the same pictures. They are drawn in sequence, so a
  // smaller count gives the first of the larger set, if colours and side are unchanged.
  std::mt19937 rng(20270103);
  std::vector<Picture> out;
  for (int i = 0; i < count; ++i) {
    Picture p{"random " + std::to_string(i + 1), side, side, colours, {}};
    for (int k = 0; k < side * side; ++k)
      p.cells.push_back(std::uint8_t(rng() % colours));
    out.push_back(p);
  }
  return out;
}

double cpu_seconds() {
  timespec t{};
  // Counts the processor time of the whole process, all its threads included, and leaves out time
  // spent waiting.
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void run(const char* title, const std::vector<Picture>& pictures, bool each) {
  std::vector<double> ms;
  // Indexed by the numeric value of the verdict, so the enum's order must match the order of the
  // summary: line logic, search, several, none, gave up.
  int verdicts[5] = {0, 0, 0, 0, 0};
  for (const Picture& p : pictures) {
    // Made before the clock is read, so that deriving the clues is not charged to the solver.
    const ColourClues c = clues_of(p);
    const double start = cpu_seconds();
    const SolveResult r = solve_colour_clues(c, nullptr, SolveLimits{});
    const double spent = (cpu_seconds() - start) * 1e3;
    ms.push_back(spent);
    ++verdicts[int(r.verdict)];
    if (each)
      std::printf("  %-14s %2dx%-2d %d colours  %-13s %9.3f ms\n",
                  p.name.c_str(), p.cols, p.rows, p.colours,
                  r.verdict == Verdict::LineSolvable  ? "line logic"
                  : r.verdict == Verdict::NeedsSearch ? "with search"
                  : r.verdict == Verdict::Several     ? "several"
                  : r.verdict == Verdict::None        ? "none"
                                                      : "gave up",
                  spent);
  }
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  const auto at = [&](double q) {
    // Takes a measured value, without interpolation. For thirteen times, 0.5 gives index 6, the
    // middle one, and 0.99 gives index 12, the slowest. The min keeps q = 1 inside the list.
    return sorted[std::min(sorted.size() - 1, std::size_t(q * sorted.size()))];
  };
  const long over =
      std::count_if(ms.begin(), ms.end(), [](double v) { return v > 1000; });
  std::printf(
      "%s: %zu puzzles (%d by line logic, %d with search, %d several, %d none, "
      "%d gave up); processor time per puzzle median %.3f ms, p99 %.3f ms, "
      "max %.3f ms; %ld over 1 s\n",
      title, ms.size(), verdicts[0], verdicts[1], verdicts[2], verdicts[3],
      verdicts[4], at(0.5), at(0.99), sorted.back(), over);
}

}  // namespace

int main(int argc, char** argv) {
  int random = 200, colours = 3, side = 20;
  // Each argument is looked at together with the one after it, so an option at the very end
  // without a value is ignored, as are unknown words.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--random") == 0) random = std::atoi(argv[i + 1]);
    // atoi gives 0 for text that is no number, which the clamp turns into 2 here and into 1 for
    // the side.
    if (std::strcmp(argv[i], "--colours") == 0)
      colours = std::clamp(std::atoi(argv[i + 1]), 2, MAX_COLOURS);
    if (std::strcmp(argv[i], "--side") == 0)
      side = std::clamp(std::atoi(argv[i + 1]), 1, 200);
  }
  run("colour shapes", shapes(), true);
  // Kept in a named string because run() takes a plain pointer, which must stay valid during the
  // call.
  const std::string title = "random " + std::to_string(side) + "x" +
                            std::to_string(side) + ", " +
                            std::to_string(colours) + " colours";
  run(title.c_str(), random_pictures(random, colours, side), false);
  return 0;
}
