// .non files (Steve Simpson's format, with the keys nonogram-db added): one
// key a line, its value the rest of the line.
//
//   catalogue "webpbn.com #1"    strings: catalogue, title, by, copyright,
//   title "Lander"               license (an SPDX id may stand bare); HTML
//   by "Doc Example"             entities or raw UTF-8
//   width 5                      both before the clues and the goal
//   height 5
//   rows                         then `height` clue lines, "3,1,2"; "0" or
//   1                            a blank line is an empty one
//   ...
//   columns                      then `width` clue lines
//   ...
//   goal "0010001110..."         the picture row by row, "0" blank
//
// Keys come in any order; blank lines between them and unknown keys are
// passed over. A letter after a clue number, or a goal character other
// than 0 and 1, names a colour.

#include <string>
#include <string_view>
#include <vector>

#include "formats/draft.h"
#include "formats/interchange.h"
#include "formats/modern_text.h"
#include "text/entities.h"
#include "text/text.h"
#include "text/utf8.h"

namespace {

constexpr std::size_t GOAL_LINE_LIMIT = 200000;  // lines one goal may span

struct NonReader {
  std::vector<std::string_view> lines;
  std::size_t at = 0;
  int width = 0;  // 0: not given yet
  int height = 0;
  bool has_goal = false;
  std::string goal;  // its characters, blanks dropped
  Draft d;
};

// A quoted value is what stands between its first and last quote (no
// escape exists, so an inner quote is taken as text); else the whole rest.
std::string string_value(std::string_view value) {
  if (!value.empty() && (value[0] == '"' || value[0] == '\'')) {
    const std::size_t last = value.find_last_of(value[0]);
    value = last > 0 ? value.substr(1, last - 1) : value.substr(1);
  }
  return decode_entities(clean_utf8(value));
}

Status read_side(std::string_view value, int& side, const NonReader& r) {
  int n = 0;
  if (side != 0) return Fault::content(0, "a side given twice");
  if (!read_one_number(value, n))
    return Fault::content(0, "a side is no number");
  side = n;
  if (n < 1) return Fault::content(0, "a side of 0");
  // Refused once both sides are known, so that the message gives the size.
  if (r.width > 0 && r.height > 0 && (r.width > MAX_SIDE || r.height > MAX_SIDE))
    return Fault::sized(FaultKind::TOO_BIG, r.width, r.height);
  return {};
}

// The lines of a clue block: blank ones and those that open with a digit.
Status read_block(NonReader& r, int count, std::vector<ClueList>& lists,
                  bool& given) {
  if (given) return Fault::content(0, "a clue block given twice");
  if (count == 0) return Fault::content(0, "a clue block before its size");
  const std::size_t start = r.at;
  while (r.at < r.lines.size()) {
    std::string_view line = trim(r.lines[r.at]);
    if (!line.empty() && !is_digit(static_cast<unsigned char>(line[0]))) break;
    ++r.at;
  }
  std::vector<std::string_view> picked;
  if (!pick_block(std::span(r.lines).subspan(start, r.at - start), count,
                  picked))
    return Fault::content(0, "a clue block of another length than its side");
  lists.resize(picked.size());
  for (std::size_t i = 0; i < picked.size(); ++i) {
    Status s =
        read_numbers(picked[i], true, Suffix::LETTER_SKIP, lists[i], r.d.inks);
    if (!s) return s;
  }
  given = true;
  return {};
}

void append_cells(std::string& goal, std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '\t') goal += c;
}

// One quoted line as the formats write it; an unquoted goal, or a quote
// left open, may go on over the following lines.
Status read_goal(NonReader& r, std::string_view value) {
  if (r.has_goal) return Fault::content(0, "a goal given twice");
  r.has_goal = true;
  const std::size_t cells = std::size_t(r.width) * std::size_t(r.height);
  std::size_t spanned = 0;
  if (!value.empty() && (value[0] == '"' || value[0] == '\'')) {
    const char quote = value[0];
    value.remove_prefix(1);
    std::size_t end = value.find(quote);
    while (end == std::string_view::npos && r.at < r.lines.size() &&
           ++spanned < GOAL_LINE_LIMIT) {
      append_cells(r.goal, value);
      value = r.lines[r.at++];
      end = value.find(quote);
    }
    append_cells(r.goal, value.substr(0, end));
    return {};
  }
  append_cells(r.goal, value);
  while (r.goal.size() < cells && r.at < r.lines.size() &&
         ++spanned < GOAL_LINE_LIMIT)
    append_cells(r.goal, r.lines[r.at++]);
  return {};
}

Status take_goal(NonReader& r) {
  if (!r.has_goal) return {};
  if (r.width == 0 || r.height == 0)
    return Fault::content(0, "a goal without the size");
  if (r.goal.size() != std::size_t(r.width) * std::size_t(r.height))
    return Fault::content(0, "a goal of another length than width by height");
  r.d.goal_rows = r.height;
  r.d.goal_cols = r.width;
  r.d.goal.resize(r.goal.size());
  for (std::size_t i = 0; i < r.goal.size(); ++i) {
    const char c = r.goal[i];
    r.d.goal[i] = c != '0';
    if (c != '0') r.d.goal_inks.add(std::string_view(&r.goal[i], 1));
  }
  return {};
}

Status read_key(NonReader& r, std::string_view key, std::string_view value) {
  if (same_word(key, "width")) return read_side(value, r.width, r);
  if (same_word(key, "height")) return read_side(value, r.height, r);
  if (same_word(key, "rows")) {
    // With a number it is the height, as the first readers took it.
    if (!value.empty()) return read_side(value, r.height, r);
    return read_block(r, r.height, r.d.rows, r.d.has_rows);
  }
  if (same_word(key, "columns")) {
    if (!value.empty()) return read_side(value, r.width, r);
    return read_block(r, r.width, r.d.cols, r.d.has_cols);
  }
  if (same_word(key, "goal")) return read_goal(r, value);
  if (same_word(key, "title")) {
    r.d.title = string_value(value);
  } else if (same_word(key, "by")) {
    r.d.author = string_value(value);
  } else if (same_word(key, "copyright")) {
    r.d.copyright = string_value(value);
  } else if (same_word(key, "license")) {
    r.d.licence = string_value(value);
  } else if (same_word(key, "catalogue")) {
    r.d.source = string_value(value);
  }
  return {};
}

Status read_keys(NonReader& r) {
  while (r.at < r.lines.size()) {
    const std::size_t index = r.at;
    std::string_view line = trim(r.lines[r.at++]);
    if (line.empty() || !is_ascii_letter(static_cast<unsigned char>(line[0])))
      continue;
    std::size_t end = 0;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    Status s = read_key(r, line.substr(0, end), trim(line.substr(end)));
    if (!s) return at_line(s, index);
  }
  return take_goal(r);
}

// ---- Writing ---------------------------------------------------------------

// An SPDX id ("CC0-1.0", "GPL-2.0+") stands bare, as nonogram-db writes it.
bool is_licence_id(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (!is_ascii_letter(b) && !is_digit(b) && c != '.' && c != '-' && c != '+')
      return false;
  }
  return true;
}

void write_string(Sink& out, std::string_view key, std::string_view utf8) {
  if (utf8.empty()) return;
  out.write(key);
  out.write(" \"");
  out.write(ascii_text(utf8, Escape::NON));
  out.write("\"\n");
}

void write_block(Sink& out, std::string_view key,
                 const std::vector<ClueList>& lines) {
  out.write("\n");
  out.write(key);
  out.put('\n');
  write_lists(out, lines, ',', "0");
}

void write_goal(Sink& out, const Puzzle& p, int rows, int cols) {
  out.write("\ngoal \"");
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) out.put(cell_filled(p, r, c) ? '1' : '0');
  out.write("\"\n");
}

}  // namespace

Result<Puzzles> read_non(const Input& in) {
  Result<std::string_view> text = modern_text(in);
  if (!text) return text.fault();
  NonReader r;
  r.lines = split_lines(*text);
  if (Status s = read_keys(r); !s) return s.fault();
  Puzzles out(1);
  reset_puzzle(out[0]);
  if (Status s = finish_draft(r.d, out[0]); !s) return s.fault();
  return out;
}

Status write_non(const Puzzle& p, Sink& out) {
  const int rows = lines_of(p.rows);
  const int cols = lines_of(p.cols);
  write_string(out, "catalogue", p.source);
  write_string(out, "title", title_of(p));
  write_string(out, "by", p.author);
  write_string(out, "copyright", p.copyright);
  if (is_licence_id(p.licence)) {
    out.write("license ");
    out.write(p.licence);
    out.put('\n');
  } else {
    write_string(out, "license", p.licence);
  }
  out.write("width ");
  out.put_number(cols);
  out.write("\nheight ");
  out.put_number(rows);
  out.put('\n');
  write_block(out, "rows", p.row_clues);
  write_block(out, "columns", p.col_clues);
  if (p.has_solution) write_goal(out, p, rows, cols);
  return {};
}
