// What the readers of today's interchange formats (.non, webpbn XML, .nin,
// .mk, .g) share: the file's text cut into lines, clue numbers, and the
// draft of a puzzle that each reader fills and finish_draft() checks
// against the model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/formats.h"
#include "model/fault.h"
#include "model/puzzle.h"

// No puzzle the model holds needs more; a larger file is refused unread.
inline constexpr std::size_t MODERN_FILE_LIMIT = std::size_t(16) << 20;
// The largest clue number that can stand in a line of the model.
inline constexpr int MAX_CLUE_VALUE = MAX_SIDE;

// ---- Text and lines --------------------------------------------------------

// The file's bytes as they stand, a leading UTF-8 byte-order mark dropped;
// FILE_TOO_LARGE past MODERN_FILE_LIMIT.
Result<std::string_view> modern_text(const Input& in);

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

// `s`, its fault placed on the line of index `index` when it names none.
Status at_line(Status s, std::size_t index);

// ---- Clue numbers ----------------------------------------------------------

using ClueList = std::vector<int>;

// The colours a puzzle uses, by name, in the order met; "1" is the default
// ink.
class Inks {
 public:
  // The name's number among the names met; past MAX_INKS names all further
  // ones share the last number (the puzzle is refused by then).
  int add(std::string_view name);
  bool several() const { return names_.size() > 1; }
  bool too_many() const { return names_.size() >= MAX_INKS; }
  const std::vector<std::string>& names() const { return names_; }

  static constexpr std::size_t MAX_INKS = MAX_COLOURS + 1;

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
// `entry_inks`, when given, gets each entry's number in `inks`.
Status read_numbers(std::string_view line, bool commas, Suffix suffix,
                    ClueList& out, Inks& inks,
                    std::vector<std::uint8_t>* entry_inks = nullptr);

// One number, or two, and nothing else but spaces and tabs.
bool read_one_number(std::string_view line, int& n);
bool read_two_numbers(std::string_view line, int& a, int& b);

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
  // A colour puzzle, as the readers that hold colour make it: the palette
  // (0 the background; empty for black and white) and the palette index of
  // each clue entry and each goal cell beside the lists and the goal.
  std::vector<Colour> palette;
  std::vector<std::vector<std::uint8_t>> row_colours;
  std::vector<std::vector<std::uint8_t>> col_colours;
  std::vector<std::uint8_t> goal_colours;
  std::string title;  // all UTF-8
  std::string author;
  std::string copyright;
  std::string licence;
  std::string source;
  std::string description;
};

// Checks the draft against what the model holds and stores it into `p`
// (a colour puzzle when the draft has a palette)
// (already reset): clues as given, or derived from the picture when a clue
// block is missing; a picture beside both blocks must give them.
Status finish_draft(const Draft& d, Puzzle& p);

// The sides a size line at line index `at` gives: within the model, and
// not 0.
Status sides_fit(int width, int height, std::size_t at);

// The whole road of a line-based reader: the text cut into lines, turned
// into a draft by `read_lines`, the draft made the one puzzle.
using LinesReader = Status (*)(std::span<const std::string_view> lines,
                               Draft& d);
Result<Puzzles> read_line_file(const Input& in, LinesReader read_lines);
