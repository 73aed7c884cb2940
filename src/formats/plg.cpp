// .PLG files: a Japanese size line, the column clues, the row clues and an
// asterisk picture of the solution.
//
// Layout (DOS text, Shift_JIS):
//   line 1        "(R 行, C 列)": rows first, then columns
//   line 2        a label, ignored
//   next C lines  column clues, top to bottom
//   1 line        ignored
//   next R lines  row clues, left to right
//   1 line        ignored
//   next R lines  the picture: "*" is filled, everything else blank
// Nothing after the last picture row is read.

#include <cstdint>
#include <span>
#include <string_view>

#include "formats/formats.h"
#include "formats/sheet.h"
#include "formats/clue_block.h"
#include "text/cursor.h"
#include "text/text.h"

namespace {

constexpr int LINE_BYTES = 200;
// "( %d 行, %d 列)" in Shift_JIS.
constexpr std::string_view SIZE_PATTERN = "( %d \x8Ds, %d \x97\xF1)";

// Once both numbers convert, the rest of the line does not matter.
bool read_size_line(Sheet& p, Cursor& in) {
  char line[LINE_BYTES];
  in.get_line(line);
  return scan_pattern(line, SIZE_PATTERN, {p.rows, p.cols}) == 2;
}

void skip_line(Cursor& in) {
  char line[LINE_BYTES];
  in.get_line(line);
}

}  // namespace

Status read_plg_sheet(const Input& file, Sheet& p) {
  reset_sheet(p);
  Cursor in(file.text);
  if (!read_size_line(p, in))
    return Fault::content(1, "size line needs rows and columns");
  // Negative sizes pass: the blocks below then read no lines.
  if (!size_within_tables(p.rows, p.cols))
    return Fault::content(1, "size beyond the model");
  skip_line(in);
  read_clue_block(in, p.col_clues, p.cols, p.col_clue_max);
  skip_line(in);
  read_clue_block(in, p.row_clues, p.rows, p.row_clue_max);
  skip_line(in);
  read_picture_block(in, p, '*');
  return {};
}

Result<Puzzles> read_plg(const Input& file) {
  return puzzles_of(read_plg_sheet, file);
}
