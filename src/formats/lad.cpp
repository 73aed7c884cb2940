// .LAD files (LOGART): a signature, a title, the sizes, the row clues, the
// column clues and a picture of "0" and "1" characters.
//
// Layout (DOS text):
//   line 1           begins "LOGART"
//   line 2           the title, kept as the hint
//   lines 3 and 4    ignored
//   line 5           rows    (atoi)
//   line 6           columns (atoi)
//   next rows lines  row clues, left to right
//   next cols lines  column clues, top to bottom
//   next rows lines  the picture: "1" is filled, everything else blank
// There are no separator lines; nothing after the last picture row is read.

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
constexpr std::string_view SIGNATURE = "LOGART";

bool read_signature(Cursor& in) {
  char line[LINE_BYTES];
  in.get_line(line);
  return std::string_view(line).starts_with(SIGNATURE);
}

void skip_line(Cursor& in) {
  char line[LINE_BYTES];
  in.get_line(line);
}

std::int16_t read_number_line(Cursor& in) {
  char line[LINE_BYTES];
  in.get_line(line);
  return atoi16(line);
}

}  // namespace

Status read_lad_sheet(const Input& file, Sheet& p) {
  reset_sheet(p);
  Cursor in(file.text);
  if (!read_signature(in)) return Fault::content(1, "no LOGART signature");
  // Kept as read, LF and blanks included: the pipeline trims the hint.
  in.get_line(p.hint);
  skip_line(in);
  skip_line(in);
  p.rows = read_number_line(in);
  p.cols = read_number_line(in);
  // Negative sizes pass: the blocks below then read no lines.
  if (!size_within_tables(p.rows, p.cols))
    return Fault::content(p.rows > MAX_LINES ? 5 : 6, "size beyond the model");
  read_clue_block(in, p.row_clues, p.rows, p.row_clue_max);
  read_clue_block(in, p.col_clues, p.cols, p.col_clue_max);
  read_picture_block(in, p, '1');
  return {};
}

Result<Puzzles> read_lad(const Input& file) {
  return puzzles_of(read_lad_sheet, file);
}
