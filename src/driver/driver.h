// The puzzle model, the option flags, and the contracts that every reader
// and writer meets: a file name in, 0 (done) or 1 (failed, reason printed)
// out, the one global puzzle filled or read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "messages/report.h"
#include "model/puzzle.h"

// ---- The puzzle model --------------------------------------------------

extern Puzzle puzzle;

inline void reset_puzzle() { reset_puzzle(puzzle); }
inline int derive_clues() { return derive_clues(puzzle); }
inline std::int16_t check_clue_sums() { return check_clue_sums(puzzle); }

// ---- Options (set once from the command line) --------------------------

inline constexpr int FMT_NNO = 1;
inline constexpr int FMT_FQUIZ = 2;
inline constexpr int FMT_LOGICAID = 3;
inline constexpr int FMT_HTML = 4;

extern std::int16_t opt_overwrite;  // -y
extern std::int16_t opt_fit;        // -c
extern std::int16_t opt_no_hint;    // -n
extern std::int16_t opt_answer;     // -a
extern std::int16_t opt_trim;       // -s
extern std::int16_t opt_rotate;     // -r
extern std::int16_t out_format;     // FMT_*

// ---- Pipeline ----------------------------------------------------------

inline constexpr int HINT_LIMIT = 49;
inline constexpr int MAX_FILES = 100;

int convert_file(const char* name, int format);
// Strips leading blanks, a ";" comment and trailing blanks, then cuts the
// text to `limit` bytes at a stop or on a character boundary.
void clip_hint(char* text, int limit);

// ---- Trim, rotate, fit -------------------------------------------------

inline int trim_blank_lines() { return trim_blank_lines(puzzle); }
inline int rotate_ccw() { return rotate_ccw(puzzle); }
inline int fits_player() { return fits_player(puzzle); }

// ---- Reader and writer selection ---------------------------------------

int select_reader(const char* name);
// ".NNO", ".TXT", ".LPA" or ".HTM" for a format code.
std::string_view output_extension(int format);
// Gives `name` the extension of `format`, asks before replacing an existing
// file (unless -y) and runs the writer.
int select_writer(std::string& name, int format);

// ---- Readers (a file name in; 0, or 1 after the reason was printed) ----

int read_txt(const char* name);  // section text or FQUIZ, by content
int read_nno(const char* name);  // .NNO and .NMO, and .DAT marker files
int read_fquiz(const char* name);
int read_logicaid(const char* name);
int read_section_text(const char* name);
int read_puz(const char* name);
int read_num(const char* name);
int read_lgc(const char* name);
int read_mlo(const char* name);
int read_qst(const char* name);
int read_dat(const char* name);
int read_plg(const char* name);
int read_lad(const char* name);
int read_da2(const char* name);

// ---- Writers -----------------------------------------------------------

int write_nno(const char* name);
int write_fquiz(const char* name);
int write_logicaid(const char* name);
int write_html(const char* name);
int write_answer(const char* name);
