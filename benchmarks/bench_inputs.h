// Puzzle files of our own making for the benchmarks: one deterministic
// picture per seed, written in every input layout the converter reads, and
// a check that each file reads back as the picture it was made from.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/puzzle.h"

// A picture of rectangular bands, filled or blank by an LCG: every line has
// a bounded number of runs, each shorter than 100, so the two-digit and
// 200-byte-line layouts can hold it at full size.
struct BenchPicture {
  int rows = 0;
  int cols = 0;
  std::vector<std::uint8_t> cells;  // rows * cols, 1 = filled
  bool filled(int r, int c) const { return cells[r * cols + c] != 0; }
  std::vector<int> row_runs(int r) const;
  std::vector<int> col_runs(int c) const;
};

BenchPicture make_picture(int rows, int cols, std::uint32_t seed);

// One layout that a reader takes: how to write it, under which extension,
// and the largest picture it holds.
struct InputLayout {
  std::string_view label;      // names the case and the batch directory
  std::string_view extension;  // ".PUZ"
  int rows;
  int cols;
  bool has_picture;  // the file carries the solution
  // The bytes of `pic` in this layout; `name` is the file's own name, which
  // the .DAT picture layout repeats on its first line.
  std::string (*make)(const BenchPicture& pic, std::string_view name);
};

std::span<const InputLayout> input_layouts();

// The puzzle model as a reader of a picture file leaves it, with a hint:
// what the writers are timed on.
void load_model(const BenchPicture& pic, Puzzle& p);

// Reads `bytes` as the file `name` (served from memory) through the reader
// chosen by its extension, and compares the puzzle read with `pic`. Returns
// "" when everything agrees, else what differed.
std::string check_read_back(const InputLayout& layout, const BenchPicture& pic,
                            std::string_view name, std::string_view bytes);

// A fresh scratch directory, in memory (/dev/shm) where the host has it.
std::string make_scratch_dir();
void remove_tree(const std::string& dir);
