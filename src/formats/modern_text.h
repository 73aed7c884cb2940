// What the readers and writers of today's interchange formats (.non, webpbn
// XML, .nin, .mk, .g) share: whole-file reads split into lines, clue numbers,
// the title beside the hint, and the draft of a puzzle that each reader
// fills and finish_draft() checks against the model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/puzzle.h"
#include "platform/platform.h"

// No puzzle the model holds needs more; a larger file is refused unread.
inline constexpr std::size_t MODERN_FILE_LIMIT = std::size_t(16) << 20;
// The largest clue number that can stand in a line of the model.
inline constexpr int MAX_CLUE_VALUE = MAX_LINES;

// Why a file is refused. Each has its own message; NONE is success.
enum class DraftFault {
  NONE,
  OPEN,
  CONTENT,
  FILE_TOO_LARGE,
  SIZE,       // a side beyond MAX_LINES
  LIST_LONG,  // a clue list beyond MAX_ENTRIES
  COLOUR,     // more than one ink
  TRIANGLES,  // triddlers and triangle cells
  PICTURE,    // the picture does not give the clues
  TOO_MANY_PUZZLES,
};

// Prints the message of `fault`; returns 1 (0 for NONE).
int report_fault(DraftFault fault);

// ---- Files and lines -------------------------------------------------------

// The file's bytes as they stand, a leading UTF-8 byte-order mark dropped.
DraftFault read_whole_file(const char* name, std::string& out);

// Lines ended by LF, CR LF or a lone CR; a final line end opens no line.
std::vector<std::string_view> split_lines(std::string_view text);

bool is_ascii_letter(unsigned char c);
std::string_view trim(std::string_view text);  // spaces and tabs
inline bool is_blank(std::string_view line) { return trim(line).empty(); }
// ASCII letters compared without case.
bool same_word(std::string_view a, std::string_view b);

// The `count` clue lines of a block that holds `lines`: the non-blank ones
// when there are exactly `count` of them (blank lines then only separate),
// else the first `count` lines with blank ones as empty lists, when all
// that follows them is blank. False when neither reading fits.
bool pick_block(std::span<const std::string_view> lines, int count,
                std::vector<std::string_view>& out);

// ---- Clue numbers ----------------------------------------------------------

using ClueList = std::vector<int>;

// The colours a puzzle uses, by name; "1" is the default ink.
class Inks {
 public:
  void add(std::string_view name);
  bool several() const { return names_.size() > 1; }

 private:
  std::vector<std::string> names_;
};

inline constexpr std::string_view DEFAULT_INK = "1";

enum class Suffix {
  NONE,         // a byte after the digits other than a separator is a fault
  LETTER_SKIP,  // a letter names the ink; other bytes up to a separator skipped
  ONE_BYTE,     // any one byte names the ink
};

// The numbers of one clue line, separated by spaces, tabs and (when
// `commas`) commas; 0 entries dropped, so "0" is the empty list. Stops with
// LIST_LONG past MAX_ENTRIES numbers.
DraftFault read_numbers(std::string_view line, bool commas, Suffix suffix,
                   ClueList& out, Inks& inks);

// One number, or two, and nothing else but spaces and tabs.
bool read_one_number(std::string_view line, int& n);
bool read_two_numbers(std::string_view line, int& a, int& b);

// ---- Text ------------------------------------------------------------------

// Sets the title and, converted to Shift_JIS, the hint.
void set_title(Puzzle& p, std::string_view utf8);
// The title to write: the puzzle's own, or its hint in UTF-8.
std::string title_of(const Puzzle& p);

// ---- The draft a reader fills ---------------------------------------------

struct Draft {
  std::vector<ClueList> rows;
  std::vector<ClueList> cols;
  bool has_rows = false;
  bool has_cols = false;
  int goal_rows = 0;
  int goal_cols = 0;
  std::vector<std::uint8_t> goal;  // row-major, 1 = filled; empty: none
  // Told apart, as files name the ink of plain numbers and of goal cells
  // differently ("1" and "a"): each side with one ink is black and white.
  Inks inks;       // of the clues
  Inks goal_inks;  // of the picture
  bool triangles = false;
  std::string title;  // all UTF-8
  std::string author;
  std::string copyright;
  std::string licence;
  std::string source;
  std::string description;
};

// Checks the draft against what the model holds and stores it into `p`
// (already reset): clues as given, or derived from the picture when a clue
// block is missing; a picture beside both blocks must give them.
DraftFault finish_draft(const Draft& d, Puzzle& p);

// The whole road of a line-based reader: the file read whole, cut into
// lines, turned into a draft by `read_lines`, the draft stored into `p`.
// 0, or 1 after the fault was reported.
using LinesReader = DraftFault (*)(std::span<const std::string_view> lines, Draft& d);
int read_line_file(const char* name, Puzzle& p, LinesReader read_lines);

// ---- Writing ---------------------------------------------------------------

// The entries of a clue line joined by `gap`, or `empty` for an empty list.
void write_list(OutStream& out, const ClueLine& line, char gap,
                std::string_view empty);
// The first `count` lines, one a line.
void write_lists(OutStream& out, const ClueLine* lines, int count, char gap,
                 std::string_view empty);
// Commits the output; 1 after the write error when that fails.
int commit_output(OutStream& out);
