// .MLO files: a solution picture of "0" and "1" characters; the clues are
// derived from it.
//
// Layout (DOS text):
//   line 1      width  (" %d": blanks, a signed number, anything after)
//   line 2      height (" %d")
//   next height lines: one picture row each, byte c = column c;
//               "1" and "2" are filled, everything else blank
// Nothing after the last picture row is read.

#include <cstdint>
#include <span>
#include <string_view>

#include "formats/formats.h"
#include "formats/sheet.h"
#include "text/cursor.h"
#include "text/text.h"

namespace {

constexpr int SIZE_LINE_BYTES = 100;  // the header lines' old line buffer

// Reads one size line; a line without a leading number is no size.
bool read_size(Cursor& in, std::int16_t& size) {
  char line[SIZE_LINE_BYTES];
  in.get_line(line);
  return scan_pattern(line, " %d", {size}) == 1;
}

// The old cell coding: the byte minus "0" is stored, and 1 becomes filled.
// "2" is thus filled too, but only "1" proves the file held a solution.
// Other bytes leave values other than CELL_FILLED, which read as blank.
// The loop has no branch, so it goes many cells at a time; the caller
// keeps r and p.cols within the grid.
void store_picture_row(Sheet& p, std::span<const char, MAX_LINES> line, int r) {
  std::uint8_t (&row)[MAX_LINES] = p.grid[r];
  const int cols = p.cols;  // a local: the stores below could change a field
  unsigned any = 0;  // no bool: the vectorizer takes no bool reduction
  for (int c = 0; c < cols; ++c) {
    const auto cell = static_cast<std::uint8_t>(static_cast<std::uint8_t>(line[c]) - '0');
    row[c] = cell == 1 ? CELL_FILLED : cell;
    any |= unsigned{cell == 1};
  }
  if (any) p.has_solution = 1;
}

}  // namespace

Status read_mlo_sheet(const Input& file, Sheet& p) {
  reset_sheet(p);
  Cursor in(file.text);
  if (!read_size(in, p.cols)) return Fault::content(1, "width needs a number");
  if (!read_size(in, p.rows)) return Fault::content(2, "height needs a number");
  // Negative sizes pass: every loop below then simply does not run.
  if (!size_within_tables(p.rows, p.cols))
    return Fault::content(2, "size beyond the model");
  for (int r = 0; r < p.rows; ++r) {
    char line[MAX_LINES];
    in.get_whole_line(line);
    store_picture_row(p, line, r);
  }
  derive_clues(p);
  return {};
}

Result<Puzzles> read_mlo(const Input& file) {
  return puzzles_of(read_mlo_sheet, file);
}
