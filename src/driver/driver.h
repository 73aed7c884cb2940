// The puzzle model, the option flags, and the contracts that every reader
// and writer meets: a file name in, 0 (done) or 1 (failed, reason printed)
// out, the one global puzzle filled or read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// ---- The puzzle model --------------------------------------------------

inline constexpr int HINT_BYTES = 200;  // readers may store up to 199 bytes
inline constexpr int MAX_LINES = 100;   // rows and columns
inline constexpr int MAX_ENTRIES = 50;  // entries in one clue list
inline constexpr std::uint8_t CELL_FILLED = 2;  // every other value is blank

// A clue list is a line of MAX_ENTRIES bytes ending at its first 0, or full.
// Every byte behind the last stored entry is 0; readers rely on that.
struct Puzzle {
  char hint[HINT_BYTES];  // zero-terminated Shift_JIS, empty = no hint
  std::uint8_t row_clues[MAX_LINES][MAX_ENTRIES];
  std::int16_t row_clue_max;  // largest entry count counted for one row
  std::int16_t rows;
  std::uint8_t grid[MAX_LINES][MAX_LINES];  // [row][column], the solution
  std::int16_t rotated;  // turned by the fit step: written as "rotate=1"
  std::uint8_t col_clues[MAX_LINES][MAX_ENTRIES];
  std::int16_t col_clue_max;
  std::int16_t cols;
  std::int16_t has_solution;  // grid holds the picture: an answer can be made
};

extern Puzzle puzzle;

void reset_puzzle();
// Computes both clue tables from the grid. A line whose last cell is blank
// gets a final counted 0, so a maximum may exceed the longest list by one.
int derive_clues();
// Row sum minus column sum, 16-bit wrapping; 0 when they agree.
std::int16_t check_clue_sums();

// Reads entry k of a clue line as the model defines it (0 past the line).
inline int clue_entry(const std::uint8_t (&line)[MAX_ENTRIES], int k) {
  return (k >= 0 && k < MAX_ENTRIES) ? static_cast<std::int8_t>(line[k]) : 0;
}

// Raises a clue maximum to `count` entries.
inline void raise_max(std::int16_t& max, int count) {
  if (count > max) max = static_cast<std::int16_t>(count);
}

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

int trim_blank_lines();
int rotate_ccw();
int fits_player();

// ---- Reader and writer selection ---------------------------------------

inline constexpr int ERR_OPEN = 1;
inline constexpr int ERR_CONTENT = 2;
inline constexpr int ERR_WRITE = 3;

// Prints the message of `code` as one line; always returns 1.
int report_error(int code);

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
