// .NUM files: clue lists written as runs of two-digit numbers.
//
//   sample          line 1: anything, ignored
//   3, 3            line 2: columns, comma, rows
//   0200            one line per row, top first: pairs of digits with
//   0200            nothing between them, closed by "00"
//   010100
//   010100          one line per column, leftmost first, the same way
//   0200
//   0200
//
// The closing 0 is stored and counted for the maxima, so "010100" counts 3.

#include <cstdint>
#include <string_view>

#include "formats/formats.h"
#include "formats/sheet.h"
#include "text/cursor.h"
#include "text/text.h"

namespace {

constexpr int LINE_BYTES = 100;

bool read_size(Sheet& p, Cursor& in) {
  char line[LINE_BYTES];
  in.get_line(line);  // the title line, never used
  in.get_line(line);
  return scan_pattern(line, " %d, %d", {p.cols, p.rows}) == 2;
}

// Decodes pairs up to the closing "00". A line cut short, a pair that is
// not two digits, or a 51st entry ends the list with what came before it.
int decode_clue_line(std::string_view line, std::uint8_t (&out)[MAX_ENTRIES]) {
  int k = 0;
  for (std::size_t i = 0; k < MAX_ENTRIES && i + 1 < line.size(); i += 2) {
    const auto tens = static_cast<unsigned char>(line[i]);
    const auto ones = static_cast<unsigned char>(line[i + 1]);
    if (!is_digit(tens) || !is_digit(ones)) break;
    out[k++] = static_cast<std::uint8_t>(10 * (tens - '0') + (ones - '0'));
    if (out[k - 1] == 0) break;
  }
  return k;
}

void read_clue_lines(Cursor& in, std::uint8_t (&clues)[MAX_LINES][MAX_ENTRIES],
                     int lines, std::int16_t& max) {
  char line[LINE_BYTES];
  for (int i = 0; i < lines; ++i) {
    in.get_line_scratch(line);  // a missing line arrives empty
    raise_max(max, decode_clue_line(line, clues[i]));
  }
}

}  // namespace

Status read_num_sheet(const Input& file, Sheet& p) {
  reset_sheet(p);
  Cursor in(file.text);
  if (!read_size(p, in))
    return Fault::content(2, "size line needs columns, rows");
  // The format trusts its size line; the tables do not.
  if (!line_count_valid(p.cols) || !line_count_valid(p.rows))
    return Fault::content(2, "size beyond the model");
  read_clue_lines(in, p.row_clues, p.rows, p.row_clue_max);
  read_clue_lines(in, p.col_clues, p.cols, p.col_clue_max);
  return {};
}

Result<Puzzles> read_num(const Input& file) {
  return puzzles_of(read_num_sheet, file);
}
