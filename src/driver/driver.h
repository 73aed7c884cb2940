// The driver: the option flags set once from the command line, and the
// per-file pipeline that reads, adapts, checks and writes each puzzle.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/clashes.h"
#include "driver/file_console.h"
#include "formats/formats.h"
#include "model/puzzle.h"
#include "solve/solve.h"

// ---- Options (set once from the command line) --------------------------

struct Options {
  bool overwrite = false;  // -y
  bool fit = false;        // -c
  bool no_hint = false;    // -n
  bool answer = false;     // -a
  bool trim = false;       // -s
  bool rotate = false;     // -r
  const Format* out_format = &default_format();  // -t, -l, -h, --to=
  bool solve = false;      // --solve
  bool check = false;      // --check
  bool show = false;       // --show
  double timeout = SolveLimits{}.seconds;  // --timeout=SECONDS, one puzzle
  int threads = 0;  // --threads=N racing SAT solvers, 0 the default
  bool quiet = false;      // -q: only failures and the summary
  bool verbose = false;    // -v: where a reader stopped, and why
  std::string out_dir = {};     // -o DIR: outputs go there, with its "/"
  bool recursive = false;  // -R: directories are walked
  std::string report = {};      // --report=FILE
  const Format* from = nullptr;  // --from=FORMAT, for standard input
};

// ---- Pipeline ----------------------------------------------------------

inline constexpr int MAX_FILES = 100;

// A file of the run: its place among the run's inputs.
struct FileInRun {
  RunFiles& run;
  std::size_t index;
};

// One input of the run: a file, or a member of an archive, and where its
// outputs go.
struct Source {
  std::string name = {};    // the file opened; for a member, the archive
  std::string member = {};  // the member's path in the archive, or empty
  bool in_memory = false;           // `bytes` are the input (a member)
  std::vector<std::uint8_t> bytes = {};
  // Empty: outputs beside the input, named as today. Otherwise the folder
  // they go into (with its "/"), and the input's path below it, whose
  // folders the outputs keep.
  std::string out_dir = {};
  std::string below = {};
  // Standard input: `bytes`, read as a file of this name's extension, and
  // the output goes to standard output alone.
  std::string read_as = {};
  bool to_standard_output = false;
};

// What became of one puzzle: a row of the report.
struct PuzzleRecord {
  std::string input = {};
  std::string member = {};
  int member_puzzle = 0;  // its place in a file of several, from 1
  std::string layout = {};     // the row of the table that read it
  int width = -1;
  int height = -1;
  std::string verdict = {};    // where the solver ran
  std::vector<std::string> outputs = {};
  std::string error = {};      // the kind of fault, where one ended it
  std::string reason = {};
};

struct FileResult {
  enum Status { CONVERTED, FAILED, DECLINED } status = CONVERTED;
  std::string shown = {};    // the name the console showed
  std::string message = {};  // the first failure's console text
  std::vector<PuzzleRecord> puzzles = {};
};

// Converts one input with the puzzle record `p` (one record serves the
// whole batch), showing what it does.
FileResult convert_source(const Source& s, const Options& o, Puzzle& p,
                          FileInRun file);

// Converts one named file with the puzzle record `p` (one record serves the
// whole batch); 0 when it was converted, else 1 after the reason was shown.
int convert_file(const char* name, const Options& o, Puzzle& p,
                 FileInRun file);
// The same for a run of this one file.
int convert_file(const char* name, const Options& o, Puzzle& p);

// The name shown and the outputs are named after: upper-cased, with a "."
// when the file-name part has none.
std::string working_name(std::string_view given);
// The working name with its extension, which runs from the last "." of the
// file-name part, replaced by `extension`.
std::string output_name(const std::string& work, std::string_view extension);

// ---- Reader and writer selection ---------------------------------------

// The format whose reader the extension of `name` chooses, or nullptr.
const Format* reader_of(std::string_view name);
// What reading an input gave: its puzzles or the fault, and the row that
// read it (nullptr when no reader takes the name).
struct ReadResult {
  Result<Puzzles> got;
  const Format* row = nullptr;
  bool on_sheet = false;  // the puzzle is in the sheet given, `got` empty
};
// Reads the input `name`, or `bytes` under that name when given (an
// archive's member), with the reader its extension and bytes choose.
// With `sheet`, a row that reads into the player's sheet reads into it.
ReadResult read_source(const char* name, const std::vector<std::uint8_t>* bytes,
                       Sheet* sheet = nullptr);
// Every puzzle of the file `name`, read by the reader that its extension
// (and, where several layouts share it, its bytes) chooses: 0 with `out`
// filled, else 1 after the reason was shown.
int read_puzzles(const char* name, Puzzles& out, bool verbose = false);
// Empties `p` and reads the first puzzle of `name` into it.
int select_reader(const char* name, Puzzle& p);
// Asks before an existing file `name` is replaced (unless -y) and writes
// `p` there in `format` (or its solution sheet): 0, 1 when it failed, or
// WRITE_DECLINED when the user said no.
// Failures and the question go through the file's console.
enum class WriterRole { PUZZLE, SOLUTION };
int select_writer(const std::string& name, const Format& format,
                  WriterRole role, const Puzzle& p, bool overwrite,
                  FileConsole& console);
int select_writer(const std::string& name, const Format& format,
                  WriterRole role, const Puzzle& p, bool overwrite);
inline constexpr int WRITE_DECLINED = 2;
// The same from the player's sheet, by the format's sheet writer.
int select_writer(const std::string& name, const Format& format,
                  WriterRole role, const Sheet& s, bool overwrite,
                  FileConsole& console);
// The same without the question.
int write_as(const std::string& name, const Format& format, WriterRole role,
             const Puzzle& p, FileConsole& console);
int write_as(const std::string& name, const Format& format, WriterRole role,
             const Puzzle& p);
// Puts `bytes` in the file `name` whole, or leaves it as it was; `made`
// runs once the file could be created (the answer file's line is shown
// then).
Status write_output(const char* name, std::string_view bytes,
                    const std::function<void()>& made = {});
// The answer file `name` of the puzzle written as `puzzle_name`, shown by
// name once it could be created; 0, else 1 after the reason was shown.
int write_answer_as(const std::string& name, const std::string& puzzle_name,
                    const Puzzle& p, FileConsole& console);
int write_answer_as(const std::string& name, const std::string& puzzle_name,
                    const Puzzle& p);
int write_answer_as(const std::string& name, const std::string& puzzle_name,
                    const Sheet& s, FileConsole& console);
