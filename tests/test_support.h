// Shared test helpers: fixture paths, scratch directories, whole-file reads
// and writes, console capture, and running the built program.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/driver.h"
#include "formats/sheet.h"
#include "model/check.h"
#include "model/puzzle.h"

#ifdef _WIN32
#include <direct.h>
#include <windows.h>
#include <psapi.h>
// POSIX's mkdir; Windows has no mode to give.
inline int mkdir(const char* path, int) { return _mkdir(path); }
// POSIX's link: a hard link, which NTFS has too.
inline int link(const char* existing, const char* made) {
  return CreateHardLinkA(made, existing, nullptr) ? 0 : -1;
}
// The peak of the process's memory, as getrusage gives it (KiB): the
// largest working set.
struct rusage {
  long ru_maxrss;
};
constexpr int RUSAGE_SELF = 0;
inline int getrusage(int, rusage* usage) {
  PROCESS_MEMORY_COUNTERS counters{};
  if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
  usage->ru_maxrss = long(counters.PeakWorkingSetSize / 1024);
  return 0;
}
// A test of something that Windows does not have (symbolic links, modes
// and owners, FIFOs, signals, terminals, resource limits) skips there.
#define SKIP_ON_WINDOWS(what) GTEST_SKIP() << "Windows has no " << what
#else
#define SKIP_ON_WINDOWS(what) static_cast<void>(0)
#endif

struct termios;

// The record that unit tests read into and write from, as the player's
// tables: what a reader gave is put there, and a writer is given it back
// as a Puzzle.
extern Sheet puzzle;

// The model's operations on the tests' record, through the model itself.
inline void reset_puzzle(Sheet& s) { reset_sheet(s); }
inline Sheet& through_model(Sheet& s, void (*op)(Puzzle&)) {
  Puzzle p = to_puzzle(s);
  op(p);
  to_sheet(p, s);
  return s;
}
inline void trim_blank_lines(Sheet& s) { through_model(s, trim_blank_lines); }
inline void rotate_ccw(Sheet& s) { through_model(s, rotate_ccw); }

inline bool picture_gives_clues(const Sheet& s) {
  return picture_gives_clues(to_puzzle(s));
}
inline int convert_file(const char* name, const Options& o, Sheet& s) {
  Puzzle p = to_puzzle(s);
  const int rc = convert_file(name, o, p);
  to_sheet(p, s);
  return rc;
}

// The driver's steps on the tests' record.
inline int select_reader(const char* name, Sheet& s) {
  Puzzle p;
  const int rc = select_reader(name, p);
  if (rc == 0 && !to_sheet(p, s)) return 1;
  if (rc != 0) reset_sheet(s);
  return rc;
}
inline int write_as(const std::string& name, const Format& format,
                    WriterRole role, const Sheet& s) {
  return write_as(name, format, role, to_puzzle(s));
}
inline int select_writer(const std::string& name, const Format& format,
                         WriterRole role, const Sheet& s, bool overwrite) {
  return select_writer(name, format, role, to_puzzle(s), overwrite);
}
inline int write_answer_as(const std::string& name,
                           const std::string& puzzle_name, const Sheet& s) {
  return write_answer_as(name, puzzle_name, to_puzzle(s));
}

// Path of a file under tests/fixtures, e.g. fixture("nno/cup.nno").
std::string fixture(std::string_view relative);
// Path of a puzzle under the shared corpus of real puzzles.
std::string corpus(std::string_view relative);
// The reason a test that reads the corpus gives for skipping without it.
std::string no_corpus();
// Path of a file under samples/, e.g. sample("hoshi.puz").
std::string sample(std::string_view relative);

std::string read_file(const std::string& path);  // "" when missing
void write_file(const std::string& path, std::string_view bytes);
bool path_exists(const std::string& path);
// The names in a directory that do not begin with ".", sorted.
std::vector<std::string> entries_of(const std::string& path);
// lstat of `path`; all zero when there is none.
struct stat lstat_of(const std::string& path);

// The fixed-seed numbers of tests that weigh two ways of doing one thing
// over many made-up inputs: the same inputs on every run.
class TestRandom {
 public:
  explicit TestRandom(std::uint32_t seed) : state_(seed) {}
  // A number in 0..n-1.
  std::uint32_t operator()(std::uint32_t n) {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % n;
  }

 private:
  std::uint32_t state_;
};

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

// ---- Running the built program ---------------------------------------------
// Every run is bounded in time: one still going after a minute is killed and
// counted as hung, so a hang fails its test instead of stalling the suite.

struct RunOptions {
  // Standard input, written at once (typed ahead on a terminal); a pipe is
  // closed after it when the run finishes.
  std::string_view input = {};
  // The program's whole environment ("NAME=value" each); unset: ours with
  // LC_ALL=C, so the console is the specified Shift_JIS Japanese.
  std::optional<std::vector<std::string>> environment = std::nullopt;
  // 0: standard input and output on pipes. Otherwise both on a new
  // pseudo-terminal this many columns wide, its controlling terminal, that
  // passes LF as LF and (unless `terminal_echo`) shows nothing typed.
  int terminal_columns = 0;
  bool terminal_echo = false;
  // Bytes any file it writes may hold (RLIMIT_FSIZE); -1: no limit set.
  long file_size_limit = -1;
  // Past the limit write() fails with EFBIG instead of SIGXFSZ ending it,
  // so every write can fail as on a full disk.
  bool ignore_sigxfsz = false;
};

struct RunResult {
  int status = -1;    // exit status, or -1 when it did not exit normally
  int signal = 0;     // the signal that ended it, 0 if none did
  bool hung = false;  // killed for running too long
  std::string out;    // standard output bytes (the terminal's, on one)
  std::string err;    // standard error bytes (the program writes none)
};

// Runs the built mizuhane in `dir` with `args` until it ends, and returns
// what it printed; standard error is a pipe of its own.
RunResult run_mizuhane(const std::string& dir, const std::vector<std::string>& args,
                       std::string_view input = {});
RunResult run_mizuhane(const std::string& dir,
                       const std::vector<std::string>& args,
                       const RunOptions& options);

// The built mizuhane started and left running, for tests that talk with it
// or signal it midway. Killed, if still running, when destroyed.
class RunningMizuhane {
 public:
  RunningMizuhane(const std::string& dir, const std::vector<std::string>& args,
                  const RunOptions& options = {});
  ~RunningMizuhane();
  RunningMizuhane(const RunningMizuhane&) = delete;
  RunningMizuhane& operator=(const RunningMizuhane&) = delete;

  void feed(std::string_view bytes);  // to its standard input
  // Reads its output until `marker` is in it; false when the output ended
  // or the time ran out first.
  bool read_until(std::string_view marker);
  const std::string& out() const { return out_; }  // its output so far
  // On a terminal: waits until the program has turned line editing off, as
  // it does to read one key; false when that never came.
  bool wait_for_raw_mode();
  // The terminal's modes now, also after the program has ended.
  bool terminal_modes(termios& modes) const;
  void send_signal(int sig);
  // Follows its system calls, from before it reads `input`, until it is
  // about to write to a file whose path holds `part`; sends `sig` then and
  // lets it go: the signal comes as that write returns, before the
  // program's next step. Returns the file's path; "" when the program ended
  // first or cannot be followed.
  std::string signal_at_write(std::string_view part, int sig,
                              std::string_view input = {});
  // Closes a piped input, reads the rest of the output and waits for the
  // end; once.
  RunResult finish();

 private:
  void write_pending();
  void pump(int wait_ms);
  bool time_left() const;
  void reap(int options);

  int pid_ = -1;
  bool terminal_ = false;
  int input_ = -1;   // its standard input: a pipe, or the terminal's master
  int output_ = -1;  // its standard output: a pipe, or that same master
  int errors_ = -1;  // its standard error: a pipe
  bool out_open_ = true, err_open_ = true, close_input_ = false;
  std::string pending_;  // input not written yet
  std::string out_, err_;
  std::chrono::steady_clock::time_point deadline_;
  bool hung_ = false;
  bool reaped_ = false;
  int wait_status_ = 0;
};

// Converts UTF-8 text to the Shift_JIS bytes the program prints, so tests
// can state messages readably: sjis("ファイル:A.PUZ\n").
std::string sjis(std::string_view utf8);

// `s` written `n` times in a row.
std::string repeat(std::string_view s, int n);
