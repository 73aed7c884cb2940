#include "fuzz/harness.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "driver/driver.h"
#include "driver/report.h"
#include "model/check.h"
#include "solve/solve.h"
#include "text/text.h"
#include "platform/testing.h"

namespace {

Puzzle puzzle;  // one record for every run, as in a batch

// What every writer relies on: a list for each line, a cell for each of
// rows x columns, no side past the model's. (A negative size is allowed:
// some formats take it as it stands, and it holds no line.)
bool model_is_sound() {
  const Puzzle& p = puzzle;
  const bool sound =
      p.rows <= MAX_SIDE && p.cols <= MAX_SIDE &&
      p.row_clues.size() == std::size_t(lines_of(p.rows)) &&
      p.col_clues.size() == std::size_t(lines_of(p.cols)) &&
      p.grid.size() == std::size_t(lines_of(p.rows)) * lines_of(p.cols);
  if (!sound || !is_colour(p)) return sound;
  // A colour puzzle: a colour beside every entry and cell, each within the
  // palette.
  if (p.palette.size() > std::size_t(MAX_COLOURS) ||
      p.row_colours.size() != p.row_clues.size() ||
      p.col_colours.size() != p.col_clues.size() ||
      (!p.colours.empty() && p.colours.size() != p.grid.size()))
    return false;
  for (std::uint8_t c : p.colours)
    if (c >= p.palette.size()) return false;
  for (const auto* side : {&p.row_colours, &p.col_colours})
    for (const auto& line : *side)
      for (std::uint8_t c : line)
        if (c == 0 || c >= p.palette.size()) return false;
  for (std::size_t i = 0; i < p.row_clues.size(); ++i)
    if (p.row_colours[i].size() < runs_in(p.row_clues[i])) return false;
  for (std::size_t i = 0; i < p.col_clues.size(); ++i)
    if (p.col_colours[i].size() < runs_in(p.col_clues[i])) return false;
  return true;
}

// What the solver promises on whatever clues a reader made: a picture it
// calls the only one gives the clues, and is the file's own picture when
// that one gives them too; clues a picture gives are never contradictory.
// A short limit: the fuzzer cannot wait, and a puzzle past it proves
// nothing either way.
int check_solver() {
  const bool own_fits = puzzle.has_solution && picture_gives_clues(puzzle);
  const SolveResult r = solve_clues(puzzle, SolveLimits{0.02});
  if (r.verdict == Verdict::None && own_fits) return UNSOUND_SOLUTION;
  if (!is_unique(r.verdict)) return 0;
  static Puzzle solved;
  solved = puzzle;
  copy_solution(r, solved);
  if (!picture_gives_clues(solved)) return UNSOUND_SOLUTION;
  return own_fits && !is_picture_of(r, puzzle) ? UNSOUND_SOLUTION : 0;
}

}  // namespace

int run_pipeline(std::string_view ext, std::span<const std::uint8_t> bytes,
                 const std::string& scratch_dir) {
  std::string sink;
  console_capture(&sink);
  const std::string name = "F" + std::string(ext);
  set_memory_file(name, bytes);

  int result = select_reader(name.c_str(), puzzle);
  if (result == 0 && !model_is_sound()) result = UNSOUND_MODEL;
  if (result == 0) {
    clue_sums_agree(puzzle);
    trim_blank_lines(puzzle);
    fits_player(puzzle);
    rotate_ccw(puzzle);
    fits_player(puzzle);
    clip_hint(puzzle.hint, HINT_LIMIT);
    if (!model_is_sound()) result = UNSOUND_MODEL;
    const std::string out = scratch_dir + "/OUT";
    for (const Format& f : all_formats()) {
      if (!f.writes()) continue;
      write_as(out + std::string(f.out_extension), f, WriterRole::PUZZLE, puzzle);
      if (puzzle.has_solution)
        write_as(out + "_solution" + std::string(f.out_extension), f,
                 WriterRole::SOLUTION, puzzle);
    }
    if (puzzle.has_solution) write_answer_as(out + ".ANS", "OUT.NNO", puzzle);
  }

  set_memory_file("", {});
  console_capture(nullptr);
  return result;
}

const std::vector<std::string_view>& fuzz_extensions() {
  static const std::vector<std::string_view> list = [] {
    std::vector<std::string_view> all;
    for (const Format& f : all_formats()) {
      if (!f.reads()) continue;
      for (std::string_view rest = f.extensions; !rest.empty();) {
        const std::size_t gap = std::min(rest.find(' '), rest.size());
        all.push_back(rest.substr(0, gap));
        rest.remove_prefix(std::min(gap + 1, rest.size()));
      }
    }
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
  }();
  return list;
}

int run_fuzz_file(std::string_view ext, std::span<const std::uint8_t> bytes,
                  const std::string& scratch_dir) {
  const int result = run_pipeline(ext, bytes, scratch_dir);
  return result == 0 ? check_solver() : result;
}

int run_fuzz_input(std::span<const std::uint8_t> data, const std::string& scratch_dir) {
  if (data.empty()) return 1;
  const std::vector<std::string_view>& exts = fuzz_extensions();
  return run_fuzz_file(exts[data[0] % exts.size()], data.subspan(1), scratch_dir);
}
