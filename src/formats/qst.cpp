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

#include "driver/driver.h"
#include "platform/platform.h"
#include "text/clue_block.h"
#include "text/text.h"

namespace {

constexpr std::size_t SIZE_LINE_BYTES = 100;

std::string_view text_of(const char* buf) { return {buf, std::strlen(buf)}; }

bool size_in_model(std::int16_t n) { return n >= 0 && n <= MAX_LINES; }

}  // namespace

int read_qst(const char* name) {
  InStream in;
  if (!in.open(name, OpenMode::Text)) return report_error(ERR_OPEN);
  Puzzle& p = puzzle;
  char line[SIZE_LINE_BYTES];
  in.get_line(line);
  // A missing number leaves its size at 0: no failure.
  scan_pattern(text_of(line), "%d %d", {p.cols, p.rows});
  if (!size_in_model(p.cols) || !size_in_model(p.rows)) {
    return report_error(ERR_CONTENT);
  }
  if (read_digit_block(in, p.row_clues, p.rows, p.row_clue_max)) {
    read_digit_block(in, p.col_clues, p.cols, p.col_clue_max);
  }
  return 0;
}
