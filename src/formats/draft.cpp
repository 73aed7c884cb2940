// The interchange readers' shared steps: the text and its lines, clue
// numbers, and the last checks before a draft becomes the puzzle.

#include "formats/draft.h"

#include <algorithm>
#include <cstring>

#include "formats/modern_text.h"
#include "model/check.h"
#include "text/text.h"
#include "text/utf8.h"

namespace {

// Parsers clamp to this after each digit, so the running value times ten plus nine stays near a
// million and a digit string of any length cannot overflow an int.
constexpr int NUMBER_CAP = 100000;  // any larger number is already wrong

bool is_separator(unsigned char c, bool commas) {
  return c == ' ' || c == '\t' || (commas && c == ',');
}

// Numbers separated by spaces and tabs, exactly as many as `targets`.
bool read_exact_numbers(std::string_view line, std::span<int* const> targets) {
  // Digits are taken greedily, so two numbers need a separator between them: "12 30" fills two
  // targets, "12,30" fails at the comma. On false, targets already reached keep what was read into
  // them.
  std::size_t i = 0;
  for (int* t : targets) {
    while (i < line.size() &&
           is_separator(static_cast<unsigned char>(line[i]), false))
      ++i;
    if (i >= line.size() || !is_digit(static_cast<unsigned char>(line[i])))
      return false;
    *t = 0;
    while (i < line.size() && is_digit(static_cast<unsigned char>(line[i]))) {
      *t = std::min(NUMBER_CAP, *t * 10 + (line[i] - '0'));
      ++i;
    }
  }
  // Whatever follows the last number must be blank, so "5 6" is refused when one number is wanted.
  return trim(line.substr(i)).empty();
}

// ---- The draft -----------------------------------------------------------

Status check_lists(const std::vector<ClueList>& lists, int length) {
  for (const ClueList& list : lists) {
    if (list.size() > std::size_t(MAX_SIDE))
      return Fault::of(FaultKind::LIST_LONG);
    // A list of n runs needs at least n - 1 blank cells between them. For 3 1 2 that is 2 gaps
    // plus 6 filled cells, 8 in all: it fits a line of 8 but not one of 7. The empty list is set
    // apart because it would otherwise start at -1.
    long used = list.empty() ? 0 : long(list.size()) - 1;
    for (int v : list) {
      if (v < 1 || v > MAX_CLUE_VALUE)
        return Fault::content(0, "a clue number past any line");
      used += v;
    }
    if (used > length) return Fault::content(0, "runs longer than their line");
  }
  return {};
}

// The same for colour lists: runs of two colours may touch.
Status check_colour_lists(const std::vector<ClueList>& lists,
                          const std::vector<std::vector<std::uint8_t>>& inks,
                          int length, std::size_t colours) {
  for (std::size_t i = 0; i < lists.size(); ++i) {
    const ClueList& list = lists[i];
    if (list.size() > std::size_t(MAX_SIDE))
      return Fault::of(FaultKind::LIST_LONG);
    // Tested before the entries are walked, since the loop below indexes the colours by the
    // position of the clue entry.
    if (i >= inks.size() || inks[i].size() != list.size())
      return Fault::content(0, "a clue entry without its colour");
    long used = 0;
    for (std::size_t k = 0; k < list.size(); ++k) {
      if (list[k] < 1 || list[k] > MAX_CLUE_VALUE)
        return Fault::content(0, "a clue number past any line");
      // Index 0 is the background, which no run can have; the upper bound keeps each index within
      // the palette.
      if (inks[i][k] == 0 || inks[i][k] >= colours)
        return Fault::content(0, "a clue of no colour of the puzzle");
      // A gap is charged only between neighbours of the same colour. Runs 2 and 3 of colour 1
      // followed by 1 of colour 2 need 2 + (3 + 1) + 1 = 7 cells.
      used += list[k] + (k > 0 && inks[i][k - 1] == inks[i][k] ? 1 : 0);
    }
    if (used > length) return Fault::content(0, "runs longer than their line");
  }
  return {};
}

// Copies clue lists into lines that size_puzzle() has already made; it adds no lines itself. The
// maximum is only ever raised: lists of 2, 0 and 4 entries take it from 0 to 4.
void store_lists(const std::vector<ClueList>& lists,
                 std::vector<ClueList>& lines, int& max) {
  for (std::size_t i = 0; i < lists.size() && i < lines.size(); ++i) {
    lines[i] = lists[i];
    max = std::max(max, static_cast<int>(lists[i].size()));
  }
}

// The lists of the first `count` lines as the model defines them.
bool same_lists(const std::vector<ClueList>& given,
                const std::vector<ClueList>& lines) {
  // Compares only as far as the shorter of the two; finish_draft() and its colour road get here
  // after draft_shape() has taken the line count from the given block itself.
  for (std::size_t i = 0; i < given.size() && i < lines.size(); ++i)
    if (given[i] != lines[i]) return false;
  return true;
}

// The fault for a size too large carries columns before rows, the same width-first order that
// sides_fit() uses.
Status check_size(int rows, int cols) {
  if (rows > MAX_SIDE || cols > MAX_SIDE)
    return Fault::sized(FaultKind::TOO_BIG, cols, rows);
  if (rows < 1 || cols < 1) return Fault::content(0, "no rows or no columns");
  return {};
}

void take_texts(const Draft& d, Puzzle& p) {
  set_title(p, d.title);
  p.author = d.author;
  p.copyright = d.copyright;
  p.licence = d.licence;
  p.source = d.source;
  p.description = d.description;
}

// The size a draft gives, from its clue blocks or its picture of
// `goal_cells` cells (none: no picture), checked the same way for black and
// white and for colour.
Status draft_shape(const Draft& d, std::size_t goal_cells, int& rows, int& cols) {
  const bool has_goal = goal_cells != 0;
  // A single clue block is not enough without a picture, because the missing block has to be
  // derived from the cells.
  if (!(d.has_rows && d.has_cols) && !has_goal)
    return Fault::content(0, "neither both clue blocks nor a picture");
  // Each side is settled on its own: a draft with only a row block takes its rows from the number
  // of lists and its columns from the picture. The comparison further down then catches a picture
  // that disagrees with the block.
  rows = d.has_rows ? int(d.rows.size()) : d.goal_rows;
  cols = d.has_cols ? int(d.cols.size()) : d.goal_cols;
  if (Status s = check_size(rows, cols); !s) return s;
  if (!has_goal) return {};
  if (Status s = check_size(d.goal_rows, d.goal_cols); !s) return s;
  if (d.goal_rows != rows || d.goal_cols != cols)
    return Fault::of(FaultKind::PICTURE, "the picture has another size");
  // Both sides are known to be from 1 to MAX_SIDE here, so the casts lose no sign. Callers rely on
  // this equality when they index the picture by row * columns + column.
  if (goal_cells != std::size_t(rows) * std::size_t(cols))
    return Fault::content(0, "the picture is not rows times columns");
  return {};
}

// The colour road of finish_draft: the same checks, colours beside.
Status finish_colour_draft(const Draft& d, Puzzle& p) {
  if (d.palette.size() > std::size_t(MAX_COLOURS))
    return Fault::of(FaultKind::TOO_MANY_COLOURS);
  const bool has_goal = !d.goal_colours.empty();
  int rows = 0, cols = 0;
  if (Status s = draft_shape(d, d.goal_colours.size(), rows, cols); !s) return s;
  // Has to come before the cells are stored, so that no index outside the palette reaches the
  // puzzle.
  for (std::uint8_t c : d.goal_colours)
    if (c >= d.palette.size()) return Fault::content(0, "a cell of no colour");
  if (d.has_rows) {
    if (Status s =
            check_colour_lists(d.rows, d.row_colours, cols, d.palette.size());
        !s)
      return s;
  }
  if (d.has_cols) {
    if (Status s =
            check_colour_lists(d.cols, d.col_colours, rows, d.palette.size());
        !s)
      return s;
  }
  // The checks that need only the draft are done, and p is first changed here. A later fault
  // leaves p partly filled, so a caller must drop it on failure.
  size_puzzle(p, rows, cols);
  p.palette = d.palette;
  if (has_goal)
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c)
        set_colour_cell(p, r, c, d.goal_colours[std::size_t(r) * cols + c]);
  if (d.has_rows && d.has_cols) {
    store_lists(d.rows, p.row_clues, p.row_clue_max);
    store_lists(d.cols, p.col_clues, p.col_clue_max);
    p.row_colours = d.row_colours;
    p.col_colours = d.col_colours;
    // The test sees only p, so it has to follow the storing of both the cells and the two clue
    // blocks.
    if (has_goal && !picture_gives_clues(p))
      return Fault::of(FaultKind::PICTURE);
  } else {
    // draft_shape() has made sure of a picture here. A lone block is not stored but compared with
    // the derived clues, colours included, since equal run lengths may still differ in colour.
    derive_clues(p);
    if ((d.has_rows && (!same_lists(d.rows, p.row_clues) ||
                        d.row_colours != p.row_colours)) ||
        (d.has_cols &&
         (!same_lists(d.cols, p.col_clues) || d.col_colours != p.col_colours)))
      return Fault::of(FaultKind::PICTURE, "the clues are not the picture's");
  }
  take_texts(d, p);
  return {};
}

}  // namespace

// ---- Text and lines --------------------------------------------------------

Result<std::string_view> modern_text(const Input& in) {
  if (in.bytes.size() > MODERN_FILE_LIMIT)
    return Fault::of(FaultKind::FILE_TOO_LARGE);
  std::string_view text(reinterpret_cast<const char*>(in.bytes.data()),
                        in.bytes.size());
  // The mark is dropped from the view only; the text still points into the input's bytes, which
  // must outlive it and the lines cut from it.
  if (text.starts_with(UTF8_BOM)) text.remove_prefix(UTF8_BOM.size());
  return text;
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    // Steps over the LF of a CR LF pair, which would otherwise end a second, empty line. For "a",
    // CR, LF, "b" the next start becomes 3, the place of "b".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Takes a last line that has no line end. After a final line end start equals the size, so
  // nothing is added, and empty text gives no lines.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

bool is_ascii_letter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool pick_block(std::span<const std::string_view> lines, int count,
                std::vector<std::string_view>& out) {
  out.clear();
  // Refused before the cast, which would turn a negative count into a huge one.
  if (count < 0) return false;
  const std::size_t want = std::size_t(count);
  const std::size_t filled = std::size_t(
      std::count_if(lines.begin(), lines.end(),
                    [](std::string_view l) { return !is_blank(l); }));
  // This reading is tried first. With a count of 2, the lines "1", "", "2" give "1" and "2", the
  // blank one being a mere separator.
  if (filled == want) {
    for (std::string_view l : lines)
      if (!is_blank(l)) out.push_back(l);
    return true;
  }
  // Too many non-blank lines can fit neither reading. With too few, blanks have to stand for empty
  // lists: a count of 3 and "1", "", "2", "" gives "1", "", "2", as only a blank follows.
  if (filled > want || lines.size() < want) return false;
  for (std::size_t i = want; i < lines.size(); ++i)
    if (!is_blank(lines[i])) return false;
  out.assign(lines.begin(), lines.begin() + std::ptrdiff_t(want));
  return true;
}

Status at_line(Status s, std::size_t index) {
  // A line number of 0 means the fault names no line; one already set by a deeper step is kept.
  if (s || s.fault().line != 0) return s;
  Fault f = s.fault();
  // Indexes count from 0 and fault lines from 1; the bound keeps the value within an int.
  f.line = static_cast<int>(std::min<std::size_t>(index + 1, 1u << 30));
  return f;
}

// ---- Clue numbers ----------------------------------------------------------

int Inks::add(std::string_view name) {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return int(i);
  // The name is copied, so the table does not depend on the text the view came from. Once the
  // table is full it stays so, and too_many() goes on reporting it.
  if (names_.size() < MAX_INKS) names_.emplace_back(name);
  return int(names_.size()) - 1;
}

Status read_numbers(std::string_view line, bool commas, Suffix suffix,
                    ClueList& out, Inks& inks,
                    std::vector<std::uint8_t>* entry_inks) {
  out.clear();
  if (entry_inks != nullptr) entry_inks->clear();
  std::size_t i = 0;
  int numbers = 0;
  while (i < line.size()) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    // Separators are skipped one by one, so "3,,4" with commas allowed reads as 3 and 4, and a
    // blank line gives an empty list without a fault.
    if (is_separator(c, commas)) {
      ++i;
      continue;
    }
    if (!is_digit(c)) return Fault::content(0, "not a clue number");
    int v = 0;
    while (i < line.size() && is_digit(static_cast<unsigned char>(line[i]))) {
      v = std::min(NUMBER_CAP, v * 10 + (line[i] - '0'));
      ++i;
    }
    std::string_view ink = DEFAULT_INK;
    if (i < line.size() &&
        !is_separator(static_cast<unsigned char>(line[i]), commas)) {
      const unsigned char s = static_cast<unsigned char>(line[i]);
      if (suffix == Suffix::NONE)
        return Fault::content(0, "a clue number runs into text");
      // With LETTER_SKIP, "3abc" takes ink "a" and passes over "bc", while "3#" keeps the default
      // ink. With ONE_BYTE, "3#" takes ink "#" and "3ab" is a fault.
      if (suffix == Suffix::ONE_BYTE || is_ascii_letter(s))
        ink = line.substr(i, 1);
      ++i;
      if (suffix == Suffix::LETTER_SKIP) {
        while (i < line.size() &&
               !is_separator(static_cast<unsigned char>(line[i]), commas))
          ++i;
      } else if (i < line.size() &&
                 !is_separator(static_cast<unsigned char>(line[i]), commas)) {
        return Fault::content(0, "more than one colour byte after a number");
      }
    }
    // Skipped before the ink is added, so a 0 neither registers a colour nor counts towards the
    // limit, and the two output lists stay in step.
    if (v == 0) continue;  // "0" is the empty list, and a run of none is none
    if (++numbers > MAX_SIDE) return Fault::of(FaultKind::LIST_LONG);
    out.push_back(v);
    const int at = inks.add(ink);
    if (entry_inks != nullptr) entry_inks->push_back(std::uint8_t(at));
  }
  return {};
}

bool read_one_number(std::string_view line, int& n) {
  int* targets[] = {&n};
  return read_exact_numbers(line, targets);
}

bool read_two_numbers(std::string_view line, int& a, int& b) {
  int* targets[] = {&a, &b};
  return read_exact_numbers(line, targets);
}

// ---- The draft -------------------------------------------------------------

Status finish_draft(const Draft& d, Puzzle& p) {
  // The palette alone decides the road; the ink tables are consulted only for a draft without one.
  if (!d.palette.empty()) return finish_colour_draft(d, p);
  if (d.triangles) return Fault::of(FaultKind::TRIANGLES);
  if (d.inks.several() || d.goal_inks.several())
    return Fault::of(FaultKind::COLOUR);
  const bool has_goal = !d.goal.empty();
  int rows = 0, cols = 0;
  if (Status s = draft_shape(d, d.goal.size(), rows, cols); !s) return s;
  if (d.has_rows) {
    if (Status s = check_lists(d.rows, cols); !s) return s;
  }
  if (d.has_cols) {
    if (Status s = check_lists(d.cols, rows); !s) return s;
  }

  // All earlier faults leave p untouched; from here on a fault leaves it partly filled. Sizing
  // comes first because the cells and clue lists are stored into lines made here.
  size_puzzle(p, rows, cols);
  if (has_goal) {
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c)
        set_cell(
            p, r, c,
            d.goal[std::size_t(r) * std::size_t(cols) + std::size_t(c)] != 0);
  }
  if (d.has_rows && d.has_cols) {
    store_lists(d.rows, p.row_clues, p.row_clue_max);
    store_lists(d.cols, p.col_clues, p.col_clue_max);
    if (has_goal && !picture_gives_clues(p))
      return Fault::of(FaultKind::PICTURE);
  } else {
    derive_clues(p);
    if (d.has_rows && !same_lists(d.rows, p.row_clues))
      return Fault::of(FaultKind::PICTURE, "the rows are not the picture's");
    if (d.has_cols && !same_lists(d.cols, p.col_clues))
      return Fault::of(FaultKind::PICTURE, "the columns are not the picture's");
  }
  take_texts(d, p);
  return {};
}

// Each step's fault ends the road at once. The puzzle is reset before finish_draft(), which
// expects that, and is handed over only when every step has succeeded.
Result<Puzzles> read_line_file(const Input& in, LinesReader read_lines) {
  Result<std::string_view> text = modern_text(in);
  if (!text) return text.fault();
  const std::vector<std::string_view> lines = split_lines(*text);
  Draft d;
  if (Status s = read_lines(lines, d); !s) return s.fault();
  Puzzles out(1);
  reset_puzzle(out[0]);
  if (Status s = finish_draft(d, out[0]); !s) return s.fault();
  return out;
}

// The fault's line is index plus 1 on both paths: through at_line() for a side too large, directly
// for one below 1.
Status sides_fit(int width, int height, std::size_t at) {
  if (width > MAX_SIDE || height > MAX_SIDE)
    return at_line(Fault::sized(FaultKind::TOO_BIG, width, height), at);
  if (width < 1 || height < 1)
    return Fault::content(int(at) + 1, "a side of 0");
  return {};
}
