// Section text files (.TXT): clue lists grouped under "[Yoko" (columns)
// and "[Tate" (rows) header lines.
//
//   [YokoSection]       opens a column section ("[Yoko..." of any tail)
//   x1,2                one column per line; the first byte is never read,
//   x3                  the rest is numbers split at CLUE_DELIMS
//   [Other]             any line beginning with "[" ends the section
//   [TateSection]       opens a row section, read the same way
//   x2 1
//
// Outside a section every line that is not a header is passed over; inside
// one every line up to the next "[" is a clue line, blank lines included.
// Sections of one kind continue the same list.

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "formats/formats.h"
#include "formats/sheet.h"
#include "text/cursor.h"
#include "text/text.h"

namespace {

constexpr int LINE_BYTES = 200;
// A direction counts at most 99 lines; later lines still go through
// line 99 of the table, outside the p.
constexpr std::int16_t MAX_SECTION_LINES = 99;

constexpr std::string_view COLUMN_HEADER = "[Yoko";
constexpr std::string_view ROW_HEADER = "[Tate";

// One direction of the puzzle: the table, its line count and its maximum.
struct Direction {
  std::uint8_t (&clues)[MAX_LINES][MAX_ENTRIES];
  std::int16_t& count;
  std::int16_t& max;
};

// True for a header line, with `columns` telling which kind it opens.
bool opens_section(std::string_view line, bool& columns) {
  if (line.starts_with(COLUMN_HEADER)) {
    columns = true;
    return true;
  }
  if (line.starts_with(ROW_HEADER)) {
    columns = false;
    return true;
  }
  return false;
}

// Stores one clue line; its first byte, whatever it is (a zero byte too),
// is not part of it. A line read holds at least one byte before its end,
// so the text from the second byte on is always inside the buffer.
void read_clue_line(const char* line, Direction d) {
  std::uint8_t(&out)[MAX_ENTRIES] = d.clues[d.count];
  std::memset(out, 0, sizeof out);  // line 99 may be written more than once
  raise_max(d.max, parse_clue_line(line + 1, CLUE_DELIMS, out));
  if (d.count < MAX_SECTION_LINES) ++d.count;
}

// The first line that is not empty opens a section: the layout's mark,
// which nothing may precede.
bool starts_with_section(std::span<const std::uint8_t> text) {
  Cursor in(text);
  char line[LINE_BYTES];
  while (in.get_line(line) && line[0] == '\n') {
  }
  const std::string_view first(line);
  return first.starts_with("[TateSection]") ||
         first.starts_with("[YokoSection]");
}

void read_sections(Cursor& in, Sheet& p) {
  const Direction column{p.col_clues, p.cols, p.col_clue_max};
  const Direction row{p.row_clues, p.rows, p.row_clue_max};

  char buf[LINE_BYTES];
  bool have_line = in.get_line(buf);
  while (have_line && buf[0] != 0) {
    bool columns = false;
    if (!opens_section(buf, columns)) {
      have_line = in.get_line(buf);
      continue;
    }
    const Direction& d = columns ? column : row;
    // The line that ends a section is looked at again as a possible
    // header, so sections may follow each other directly.
    while ((have_line = in.get_line(buf)) && buf[0] != '[') {
      read_clue_line(buf, d);
    }
  }
}

}  // namespace

// .TXT holds FQUIZ text too, which takes every file this one does not.
int sniff_section_text(const Input& in) {
  return starts_with_section(in.text) ? 2 : 0;
}

Status read_section_text_sheet(const Input& in, Sheet& p) {
  reset_sheet(p);
  Cursor text(in.text);
  read_sections(text, p);
  return {};
}

Result<Puzzles> read_section_text(const Input& in) {
  return puzzles_of(read_section_text_sheet, in);
}
