// The driver: the option flags set once from the command line, and the
// per-file pipeline that reads, adapts, checks and writes each puzzle.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "driver/clashes.h"
#include "formats/formats.h"
#include "model/puzzle.h"

// ---- Options (set once from the command line) --------------------------

extern std::int16_t opt_overwrite;  // -y
extern std::int16_t opt_fit;        // -c
extern std::int16_t opt_no_hint;    // -n
extern std::int16_t opt_answer;     // -a
extern std::int16_t opt_trim;       // -s
extern std::int16_t opt_rotate;     // -r
extern const Format* out_format;    // -t, -l, -h, --to=; the .NNO by default
extern bool opt_solve;              // --solve
extern bool opt_check;              // --check
extern bool opt_show;               // --show
extern double opt_timeout;          // --timeout=SECONDS, for one puzzle

// ---- Pipeline ----------------------------------------------------------

inline constexpr int MAX_FILES = 100;

// A file of the run: its place among the run's inputs.
struct FileInRun {
  RunFiles& run;
  std::size_t index;
};

// Converts one named file with the puzzle record `p` (one record serves the
// whole batch); 0 when it was converted, else 1 after the reason was shown.
int convert_file(const char* name, const Format& format, Puzzle& p,
                 FileInRun file);
// The same for a run of this one file.
int convert_file(const char* name, const Format& format, Puzzle& p);

// The name shown and the outputs are named after: upper-cased, with a "."
// when the file-name part has none.
std::string working_name(std::string_view given);
// The working name with its extension, which runs from the first "." of the
// file-name part, replaced by `extension`.
std::string output_name(const std::string& work, std::string_view extension);

// ---- Reader and writer selection ---------------------------------------

// The format whose reader the extension of `name` chooses, or nullptr.
const Format* reader_of(std::string_view name);
// Every puzzle of the file `name`, read by the reader that its extension
// (and, where several layouts share it, its bytes) chooses: 0 with `out`
// filled, else 1 after the reason was shown.
int read_puzzles(const char* name, Puzzles& out, bool verbose = false);
// Empties `p` and reads the first puzzle of `name` into it.
int select_reader(const char* name, Puzzle& p);
// Asks before an existing file `name` is replaced (unless -y) and writes
// `p` there in `format` (or its solution sheet): 0, 1 when it failed, or
// WRITE_DECLINED when the user said no.
enum class WriterRole { PUZZLE, SOLUTION };
int select_writer(const std::string& name, const Format& format,
                  WriterRole role, const Puzzle& p);
inline constexpr int WRITE_DECLINED = 2;
// The same without the question.
int write_as(const std::string& name, const Format& format, WriterRole role,
             const Puzzle& p);
// Puts `bytes` in the file `name` whole, or leaves it as it was: 0, else 1
// after the write error was shown. `made`, a message whose "%s" is the
// name, is shown once the file could be created.
int write_output(const char* name, std::string_view bytes,
                 std::string_view made = {});
// The answer file `name` of the puzzle written as `puzzle_name`, shown by
// name once it could be created; 0, else 1 after the reason was shown.
int write_answer_as(const std::string& name, const std::string& puzzle_name,
                    const Puzzle& p);
