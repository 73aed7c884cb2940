// The table of formats: what each one reads and writes, by which extension,
// switch and name. Reader choice, writer choice, the usage text and every
// list of formats come from here, so a new format is one file and one row.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "model/puzzle.h"

// A file name in; 0 when `p` is filled, else 1 after the reason was printed.
using ReadFn = int (*)(const char* name, Puzzle& p);
// A file holding several puzzles: each one read is appended to `out`.
using ReadSetFn = int (*)(const char* name, std::vector<Puzzle>& out);
// Writes `p` to the file `name` (the output name, already chosen).
using WriteFn = int (*)(const char* name, const Puzzle& p);

struct Format {
  std::string_view name;                         // --to=NAME, lower case
  std::span<const std::string_view> extensions;  // read, upper case, with "."
  ReadFn read;                                   // nullptr: not read
  ReadSetFn read_set;  // for files of several puzzles, instead of read
  WriteFn write;       // nullptr: not written
  std::string_view out_extension;  // upper case, with "."
  char switch_letter;      // the single-letter switch that chooses it, or 0
  std::string_view usage;  // its line of the usage text (Shift_JIS), or empty
  // With -a and a known solution, the solution in this format as well,
  // written to NAME_solution plus out_extension; nullptr: none.
  WriteFn write_solution;
};

std::span<const Format> all_formats();

// The reader of a file-name extension (".PUZ", any case), or nullptr.
const Format* format_for_extension(std::string_view extension);
// The writer chosen by --to=NAME (any case), or nullptr.
const Format* format_named(std::string_view name);
// The writer chosen by a single-letter switch (any case), or nullptr.
const Format* format_for_switch(char letter);
// The default output: the player's .NNO.
const Format& default_format();

// ---- Entry points of the formats in the table ------------------------------

int read_nno(const char* name, Puzzle& p);  // .NNO and .NMO, .DAT marker files
int read_txt(const char* name, Puzzle& p);  // FQUIZ or section text, by content
int read_fquiz(const char* name, Puzzle& p);
int read_section_text(const char* name, Puzzle& p);
int read_logicaid(const char* name, Puzzle& p);
int read_puz(const char* name, Puzzle& p);
int read_num(const char* name, Puzzle& p);
int read_lgc(const char* name, Puzzle& p);
int read_mlo(const char* name, Puzzle& p);
int read_qst(const char* name, Puzzle& p);
int read_dat(const char* name, Puzzle& p);
int read_plg(const char* name, Puzzle& p);
int read_lad(const char* name, Puzzle& p);
int read_da2(const char* name, Puzzle& p);

int write_nno(const char* name, const Puzzle& p);
int write_fquiz(const char* name, const Puzzle& p);
int write_logicaid(const char* name, const Puzzle& p);
int write_html(const char* name, const Puzzle& p);

// Pictures: dark pixels are filled cells (clues derived); written from the
// solution only. The .SVG sheet to print, and with -a its solution sheet.
int read_pbm(const char* name, Puzzle& p);
int read_png(const char* name, Puzzle& p);
int write_pbm(const char* name, const Puzzle& p);
int write_png(const char* name, const Puzzle& p);
int write_svg(const char* name, const Puzzle& p);
int write_svg_solution(const char* name, const Puzzle& p);

// The answer file (.ANS) of the puzzle written as `puzzle_name`.
int write_answer(const char* name, const char* puzzle_name, const Puzzle& p);
