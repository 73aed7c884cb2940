// Shared test helpers: fixture paths, scratch directories, whole-file reads
// and writes, console capture, and running the built program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/puzzle.h"

// The record that unit tests read into and write from.
extern Puzzle puzzle;

// Path of a file under tests/fixtures, e.g. fixture("nno/cup.nno").
std::string fixture(std::string_view relative);
// Path of a puzzle under the shared corpus of real puzzles.
std::string corpus(std::string_view relative);
// Path of a file under samples/, e.g. sample("hoshi.puz").
std::string sample(std::string_view relative);

std::string read_file(const std::string& path);  // "" when missing
void write_file(const std::string& path, std::string_view bytes);
bool path_exists(const std::string& path);

// A fresh directory, removed with everything in it at the end of the scope.
class TempDir {
 public:
  TempDir();
  // In memory (/dev/shm) where the host has it: for tests that write
  // thousands of files.
  struct InMemory {};
  static constexpr InMemory in_memory{};
  explicit TempDir(InMemory);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }
  // Names of the entries in the directory, sorted.
  std::vector<std::string> list() const;

 private:
  std::string path_;
};

// Runs `fn` with the working directory set to `dir`, then restores it.
class ScopedChdir {
 public:
  explicit ScopedChdir(const std::string& dir);
  ~ScopedChdir();

 private:
  std::string old_;
};

// Collects console output for its lifetime and serves `input` as the
// console's standard input.
class ConsoleCapture {
 public:
  explicit ConsoleCapture(std::string_view input = {});
  ~ConsoleCapture();
  const std::string& out() const { return out_; }

 private:
  std::string out_;
};

struct RunResult {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out;  // standard output bytes
  std::string err;  // standard error bytes (the program writes none)
};

// Runs the built mizuhane in `dir` with `args`, `input` as standard input
// (closed after it), and returns what it printed.
RunResult run_mizuhane(const std::string& dir, const std::vector<std::string>& args,
                       std::string_view input = {});

// Converts UTF-8 text to the Shift_JIS bytes the program prints, so tests
// can state messages readably: sjis("ファイル:A.PUZ\n").
std::string sjis(std::string_view utf8);

// `s` written `n` times in a row.
std::string repeat(std::string_view s, int n);
