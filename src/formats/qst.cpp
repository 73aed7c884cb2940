// .QST files: a size line, then the clue lists of the rows and of the
// columns. Lines without an ASCII digit are skipped wherever they stand, and
// every other byte separates numbers, so labels and Japanese text do no harm.
//
//   line 1        "COLS ROWS" (the rest of the line is ignored)
//   ROWS lines    row clues, top row first, left to right
//   COLS lines    column clues, leftmost column first, top down

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "formats/formats.h"
#include "formats/sheet.h"
#include "formats/clue_block.h"
#include "text/cursor.h"
#include "text/text.h"

namespace {

constexpr std::size_t SIZE_LINE_BYTES = 100;

std::string_view text_of(const char* buf) { return {buf, std::strlen(buf)}; }

}  // namespace

Status read_qst_sheet(const Input& file, Sheet& p) {
  reset_sheet(p);
  Cursor in(file.text);
  char line[SIZE_LINE_BYTES];
  in.get_line(line);
  // A missing number leaves its size at 0: no failure.
  scan_pattern(text_of(line), "%d %d", {p.cols, p.rows});
  if (!line_count_valid(p.cols) || !line_count_valid(p.rows))
    return Fault::content(1, "size beyond the model");
  read_digit_clues(in, p);
  return {};
}

Result<Puzzles> read_qst(const Input& file) {
  return puzzles_of(read_qst_sheet, file);
}
