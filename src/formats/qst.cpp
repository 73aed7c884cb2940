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
#include "text/text.h"

constexpr std::size_t SIZE_LINE_BYTES = 100;
constexpr std::size_t CLUE_LINE_BYTES = 200;

namespace {

std::string_view text_of(const char* buf) { return {buf, std::strlen(buf)}; }

bool size_in_model(std::int16_t n) { return n >= 0 && n <= MAX_LINES; }

// The next line holding a digit, every other byte turned into a space;
// false at the end of the file.
bool next_clue_line(InStream& in, std::span<char> line) {
  while (in.get_line(line)) {
    if (keep_digits(line.data())) return true;
  }
  return false;
}

// Reads `count` lists into `lists`, raising `max`. A file that runs out of
// clue lines keeps what was read and leaves the rest empty; false then.
bool read_lists(InStream& in, int count,
                std::uint8_t (&lists)[MAX_LINES][MAX_ENTRIES],
                std::int16_t& max) {
  char line[CLUE_LINE_BYTES];
  for (int i = 0; i < count; ++i) {
    if (!next_clue_line(in, line)) return false;
    raise_max(max, parse_clue_line(text_of(line), CLUE_DELIMS, lists[i]));
  }
  return true;
}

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
  if (read_lists(in, p.rows, p.row_clues, p.row_clue_max)) {
    read_lists(in, p.cols, p.col_clues, p.col_clue_max);
  }
  return 0;
}
