// The helpers of the interchange formats: lines, clue numbers, the title
// and hint, and the last checks before a draft becomes the puzzle.

#include "formats/modern_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "messages/messages.h"
#include "messages/report.h"
#include "model/check.h"
#include "text/text.h"
#include "text/utf8.h"

namespace {

constexpr int NUMBER_CAP = 100000;  // any larger number is already wrong

// ---- Numbers -------------------------------------------------------------

bool is_separator(unsigned char c, bool commas) {
  return c == ' ' || c == '\t' || (commas && c == ',');
}

// ---- The draft -----------------------------------------------------------

DraftFault check_lists(const std::vector<ClueList>& lists, int length) {
  for (const ClueList& list : lists) {
    if (list.size() > std::size_t(MAX_ENTRIES)) return DraftFault::LIST_LONG;
    long used = list.empty() ? 0 : long(list.size()) - 1;
    for (int v : list) {
      if (v < 1 || v > MAX_CLUE_VALUE) return DraftFault::CONTENT;
      used += v;
    }
    if (used > length) return DraftFault::CONTENT;  // the runs do not fit
  }
  return DraftFault::NONE;
}

void store_lists(const std::vector<ClueList>& lists, ClueLine* lines,
                 std::int16_t& max) {
  for (std::size_t i = 0; i < lists.size() && i < std::size_t(MAX_LINES); ++i) {
    std::memset(lines[i], 0, MAX_ENTRIES);
    int k = 0;
    for (int v : lists[i]) {
      if (k >= MAX_ENTRIES) break;
      lines[i][k++] = static_cast<std::uint8_t>(v);
    }
    raise_max(max, k);
  }
}

// The lists of the first `count` lines as the model defines them.
bool same_lists(const std::vector<ClueList>& given, const ClueLine* lines) {
  for (std::size_t i = 0; i < given.size() && i < std::size_t(MAX_LINES); ++i) {
    std::size_t k = 0;
    for (; k < std::size_t(MAX_ENTRIES) && lines[i][k] != 0; ++k)
      if (k >= given[i].size() || given[i][k] != lines[i][k]) return false;
    if (k != given[i].size()) return false;
  }
  return true;
}

DraftFault check_size(int rows, int cols) {
  if (rows > MAX_LINES || cols > MAX_LINES) return DraftFault::SIZE;
  if (rows < 1 || cols < 1) return DraftFault::CONTENT;
  return DraftFault::NONE;
}

void take_texts(const Draft& d, Puzzle& p) {
  set_title(p, d.title);
  p.author = d.author;
  p.copyright = d.copyright;
  p.licence = d.licence;
  p.source = d.source;
  p.description = d.description;
}

}  // namespace

int report_fault(DraftFault fault) {
  switch (fault) {
    case DraftFault::NONE:
      return 0;
    case DraftFault::OPEN:
      return report_error(ERR_OPEN);
    case DraftFault::CONTENT:
      return report_error(ERR_CONTENT);
    case DraftFault::FILE_TOO_LARGE:
      console_write(msg::FILE_TOO_LARGE);
      break;
    case DraftFault::SIZE:
      console_write(msg::SIZE_BEYOND_MODEL);
      break;
    case DraftFault::LIST_LONG:
      console_write(msg::LIST_BEYOND_MODEL);
      break;
    case DraftFault::COLOUR:
      console_write(msg::COLOUR_PUZZLE);
      break;
    case DraftFault::TRIANGLES:
      console_write(msg::TRIANGLE_PUZZLE);
      break;
    case DraftFault::PICTURE:
      console_write(msg::PICTURE_DISAGREES);
      break;
    case DraftFault::TOO_MANY_PUZZLES:
      console_write(msg::TOO_MANY_PUZZLES);
      break;
  }
  return 1;
}

// ---- Files and lines -------------------------------------------------------

DraftFault read_whole_file(const char* name, std::string& out) {
  InStream in;
  if (!in.open(name, OpenMode::Binary)) return DraftFault::OPEN;
  out.clear();
  std::array<std::uint8_t, InStream::BUFFER_BYTES> chunk;
  for (;;) {
    const std::size_t n = in.read(chunk);
    if (n == 0) break;
    if (out.size() + n > MODERN_FILE_LIMIT) return DraftFault::FILE_TOO_LARGE;
    out.append(reinterpret_cast<const char*>(chunk.data()), n);
  }
  if (std::string_view(out).starts_with(UTF8_BOM))
    out.erase(0, UTF8_BOM.size());
  return DraftFault::NONE;
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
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
  if (count < 0) return false;
  const std::size_t want = std::size_t(count);
  const std::size_t filled = std::size_t(
      std::count_if(lines.begin(), lines.end(),
                    [](std::string_view l) { return !is_blank(l); }));
  if (filled == want) {
    for (std::string_view l : lines)
      if (!is_blank(l)) out.push_back(l);
    return true;
  }
  if (filled > want || lines.size() < want) return false;
  for (std::size_t i = want; i < lines.size(); ++i)
    if (!is_blank(lines[i])) return false;
  out.assign(lines.begin(), lines.begin() + std::ptrdiff_t(want));
  return true;
}

// ---- Clue numbers ----------------------------------------------------------

void Inks::add(std::string_view name) {
  for (const std::string& n : names_)
    if (n == name) return;
  if (names_.size() < 2) names_.emplace_back(name);  // two are enough to know
}

DraftFault read_numbers(std::string_view line, bool commas, Suffix suffix,
                   ClueList& out, Inks& inks) {
  out.clear();
  std::size_t i = 0;
  int numbers = 0;
  while (i < line.size()) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (is_separator(c, commas)) {
      ++i;
      continue;
    }
    if (!is_digit(c)) return DraftFault::CONTENT;
    int v = 0;
    while (i < line.size() && is_digit(static_cast<unsigned char>(line[i]))) {
      v = std::min(NUMBER_CAP, v * 10 + (line[i] - '0'));
      ++i;
    }
    std::string_view ink = DEFAULT_INK;
    if (i < line.size() &&
        !is_separator(static_cast<unsigned char>(line[i]), commas)) {
      const unsigned char s = static_cast<unsigned char>(line[i]);
      if (suffix == Suffix::NONE) return DraftFault::CONTENT;
      if (suffix == Suffix::ONE_BYTE || is_ascii_letter(s))
        ink = line.substr(i, 1);
      ++i;
      if (suffix == Suffix::LETTER_SKIP) {
        while (i < line.size() &&
               !is_separator(static_cast<unsigned char>(line[i]), commas))
          ++i;
      } else if (i < line.size() &&
                 !is_separator(static_cast<unsigned char>(line[i]), commas)) {
        return DraftFault::CONTENT;
      }
    }
    if (v == 0) continue;  // "0" is the empty list, and a run of none is none
    if (++numbers > MAX_ENTRIES) return DraftFault::LIST_LONG;
    out.push_back(v);
    inks.add(ink);
  }
  return DraftFault::NONE;
}

namespace {

// Numbers separated by spaces and tabs, exactly as many as `targets`.
bool read_exact_numbers(std::string_view line, std::span<int* const> targets) {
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
  return trim(line.substr(i)).empty();
}

}  // namespace

bool read_one_number(std::string_view line, int& n) {
  int* targets[] = {&n};
  return read_exact_numbers(line, targets);
}

bool read_two_numbers(std::string_view line, int& a, int& b) {
  int* targets[] = {&a, &b};
  return read_exact_numbers(line, targets);
}

// ---- Text ------------------------------------------------------------------

void set_title(Puzzle& p, std::string_view utf8) {
  p.title = std::string(utf8);
  std::string sjis;
  utf8_to_sjis(utf8, sjis, true);
  std::size_t n = 0;
  while (n < sjis.size()) {
    const std::size_t step =
        is_lead_byte(static_cast<unsigned char>(sjis[n])) && n + 1 < sjis.size()
            ? 2
            : 1;
    if (n + step > std::size_t(HINT_BYTES - 1)) break;
    n += step;
  }
  // A line end inside would split the hint line of an old format; no
  // second byte of Shift_JIS is below 0x40.
  for (std::size_t i = 0; i < n; ++i)
    p.hint[i] = static_cast<unsigned char>(sjis[i]) < 0x20 ? ' ' : sjis[i];
  p.hint[n] = '\0';
}

std::string title_of(const Puzzle& p) {
  if (!p.title.empty()) return p.title;
  const char* end =
      static_cast<const char*>(std::memchr(p.hint, '\0', HINT_BYTES));
  std::string_view hint(
      p.hint, end ? std::size_t(end - p.hint) : std::size_t(HINT_BYTES));
  // The old readers keep the line end of the hint line.
  while (!hint.empty() && static_cast<unsigned char>(hint.back()) <= 0x20)
    hint.remove_suffix(1);
  while (!hint.empty() && static_cast<unsigned char>(hint.front()) <= 0x20)
    hint.remove_prefix(1);
  std::string utf8;
  sjis_to_utf8(hint, utf8, true);
  return utf8;
}

// ---- The draft -------------------------------------------------------------

DraftFault finish_draft(const Draft& d, Puzzle& p) {
  if (d.triangles) return DraftFault::TRIANGLES;
  if (d.inks.several() || d.goal_inks.several()) return DraftFault::COLOUR;
  const bool has_goal = !d.goal.empty();
  const bool both = d.has_rows && d.has_cols;
  if (!both && !has_goal) return DraftFault::CONTENT;
  const int rows = d.has_rows ? int(d.rows.size()) : d.goal_rows;
  const int cols = d.has_cols ? int(d.cols.size()) : d.goal_cols;
  if (DraftFault f = check_size(rows, cols); f != DraftFault::NONE) return f;
  if (has_goal) {
    if (DraftFault f = check_size(d.goal_rows, d.goal_cols); f != DraftFault::NONE)
      return f;
    if (d.goal_rows != rows || d.goal_cols != cols) return DraftFault::PICTURE;
    if (d.goal.size() != std::size_t(rows) * std::size_t(cols))
      return DraftFault::CONTENT;
  }
  if (d.has_rows) {
    if (DraftFault f = check_lists(d.rows, cols); f != DraftFault::NONE) return f;
  }
  if (d.has_cols) {
    if (DraftFault f = check_lists(d.cols, rows); f != DraftFault::NONE) return f;
  }

  p.rows = static_cast<std::int16_t>(rows);
  p.cols = static_cast<std::int16_t>(cols);
  if (has_goal) {
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c)
        set_cell(
            p, r, c,
            d.goal[std::size_t(r) * std::size_t(cols) + std::size_t(c)] != 0);
  }
  if (both) {
    store_lists(d.rows, p.row_clues, p.row_clue_max);
    store_lists(d.cols, p.col_clues, p.col_clue_max);
    if (has_goal && !picture_gives_clues(p)) return DraftFault::PICTURE;
  } else {
    derive_clues(p);
    if (d.has_rows && !same_lists(d.rows, p.row_clues)) return DraftFault::PICTURE;
    if (d.has_cols && !same_lists(d.cols, p.col_clues)) return DraftFault::PICTURE;
  }
  take_texts(d, p);
  return DraftFault::NONE;
}

// ---- Writing ---------------------------------------------------------------

void write_list(OutStream& out, const ClueLine& line, char gap,
                std::string_view empty) {
  if (clue_entry(line, 0) == 0) {
    out.write(empty);
    return;
  }
  for (int k = 0; k < MAX_ENTRIES && line[k] != 0; ++k) {
    if (k > 0) out.put(gap);
    out.put_number(clue_entry(line, k));
  }
}

void write_lists(OutStream& out, const ClueLine* lines, int count, char gap,
                 std::string_view empty) {
  for (int i = 0; i < count; ++i) {
    write_list(out, lines[i], gap, empty);
    out.put('\n');
  }
}

int commit_output(OutStream& out) {
  if (!out.commit()) return report_error(ERR_WRITE);
  return 0;
}

int read_line_file(const char* name, Puzzle& p, LinesReader read_lines) {
  std::string bytes;
  if (DraftFault f = read_whole_file(name, bytes); f != DraftFault::NONE)
    return report_fault(f);
  const std::vector<std::string_view> lines = split_lines(bytes);
  Draft d;
  if (DraftFault f = read_lines(lines, d); f != DraftFault::NONE) return report_fault(f);
  return report_fault(finish_draft(d, p));
}
