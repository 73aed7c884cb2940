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
#include "messages/report.h"
#include "platform/platform.h"
#include "text/clue_block.h"
#include "text/text.h"

namespace {

constexpr int LINE_BYTES = 200;
constexpr std::string_view SIGNATURE = "LOGART";

bool read_signature(InStream& in) {
  char line[LINE_BYTES];
  in.get_line(line);
  return std::string_view(line).starts_with(SIGNATURE);
}

void skip_line(InStream& in) {
  char line[LINE_BYTES];
  in.get_line(line);
}

std::int16_t read_number_line(InStream& in) {
  char line[LINE_BYTES];
  in.get_line(line);
  return atoi16(line);
}

}  // namespace

int read_lad(const char* name, Puzzle& p) {
  InStream in;
  if (!in.open(name, OpenMode::Text)) return report_error(ERR_OPEN);
  if (!read_signature(in)) return report_error(ERR_CONTENT);
  // Kept as read, LF and blanks included: the pipeline trims the hint.
  in.get_line(p.hint);
  skip_line(in);
  skip_line(in);
  p.rows = read_number_line(in);
  p.cols = read_number_line(in);
  // Negative sizes pass: the blocks below then read no lines.
  if (!size_within_tables(p.rows, p.cols)) {
    return report_error(ERR_CONTENT);
  }
  read_clue_block(in, p.row_clues, p.rows, p.row_clue_max);
  read_clue_block(in, p.col_clues, p.cols, p.col_clue_max);
  read_picture_block(in, p, '1');
  return 0;
}
