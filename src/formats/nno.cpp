// .NNO files, the player's own format (also read as .NMO and for .DAT
// marker files): a header with the hint, then row lists and column lists.
//
//   ;ZOKAN.EXE Ver.1.00        header lines; one with ":" or "：" is the hint
//   hint:Cup
//   rotate=1                   only when the fit step turned the puzzle
//   {                          or a line beginning with "X"
//   1 1                        one clue list per row, top row first
//   }                          or "Y" (then the columns follow at once)
//   {
//   1 1                        one clue list per column, leftmost first
//   }                          or "E"
//
// Only a line's first byte makes it a marker; ";" and "*" lines inside a
// block are comments.

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "formats/clue_lists.h"
#include "formats/formats.h"
#include "formats/sheet.h"
#include "text/cursor.h"
#include "text/text.h"

namespace {

constexpr int LINE_LIMIT = 200;
constexpr int MAX_BLOCK_LINES = 99;  // the player's own limit, not ours
constexpr unsigned FULLWIDTH_COLON = 0x8146;

struct LineReader {
  Cursor& in;
  char line[LINE_LIMIT];
  // False at the end of the file, where the line is left empty.
  bool next() { return in.get_line_scratch(line); }
  char first() const { return line[0]; }
};

void take_hint(Sheet& p, const char* line) {
  std::string_view text(line);
  std::size_t at = sjis_find(text, ':');
  std::size_t skip = 1;
  if (at == NOT_FOUND) {
    at = sjis_find(text, FULLWIDTH_COLON);
    skip = 2;
  }
  if (at == NOT_FOUND) return;
  std::string_view rest = text.substr(at + skip);
  std::memcpy(p.hint, rest.data(), rest.size());
  p.hint[rest.size()] = '\0';
}

// Reads one block of clue lines into `lines`; returns the line's first
// byte that ended it (0 at the end of the file). Lines past the 99th all
// land on line 99, which never counts.
char read_block(LineReader& r, std::uint8_t (*lines)[MAX_ENTRIES],
                std::int16_t& count, std::int16_t& max, char end_marker) {
  while (r.next()) {
    char c = r.first();
    if (c == '}' || c == end_marker) return c;
    if (c == ';' || c == '*' || c == '\n') continue;
    int stored = parse_clue_line(r.line, CLUE_DELIMS, lines[count]);
    raise_max(max, stored);
    if (count < MAX_BLOCK_LINES) ++count;
  }
  return 0;
}

// The header up to the first block, then the rows and the columns. A file
// that ends anywhere is a puzzle of what was read.
void read_blocks(Cursor& in, Sheet& p) {
  LineReader r{in, {}};

  bool rows_start = false;
  while (r.next()) {
    if (r.first() == '{' || r.first() == 'X') {
      rows_start = true;
      break;
    }
    take_hint(p, r.line);
  }
  if (!rows_start) return;

  char ended = read_block(r, p.row_clues, p.rows, p.row_clue_max, 'Y');
  if (ended == '}') {
    while (r.next() && r.first() != '{') {
    }
    if (r.first() != '{') return;
  } else if (ended != 'Y') {
    return;
  }
  read_block(r, p.col_clues, p.cols, p.col_clue_max, 'E');
}

}  // namespace

Status read_nno_sheet(const Input& in, Sheet& p) {
  reset_sheet(p);
  Cursor text(in.text);
  read_blocks(text, p);
  return {};
}

Result<Puzzles> read_nno(const Input& in) {
  return puzzles_of(read_nno_sheet, in);
}

namespace {

// A block of lists between lines of braces.
void write_lists(Sink& out, const std::uint8_t (*lines)[MAX_ENTRIES],
                 int count) {
  out.write("{\n");
  write_spaced_lists(out, lines, count);
  out.write("}\n");
}

}  // namespace

Status write_nno_sheet(const Sheet& p, Sink& out) {
  out.write(";ZOKAN.EXE Ver.1.00\n");
  out.write("hint:");
  out.write(hint_text(p));
  out.put('\n');
  if (p.rotated) out.write("rotate=1\n");
  write_lists(out, p.row_clues, p.rows);
  write_lists(out, p.col_clues, p.cols);
  return {};
}

Status write_nno(const Puzzle& puzzle, Sink& out) {
  return via_sheet(write_nno_sheet, puzzle, out);
}
