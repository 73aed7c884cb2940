// The answer file (.ANS): the solution picture in full-width squares beside
// the puzzle file, for a person to read.
//
//   ";<puzzle file>:NAME"   the puzzle file written (label in Japanese)
//   ";<hint>:HINT"          only when there is a hint
//   (empty line)
//   one line of cols full-width squares per row: black filled, white blank

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "formats/formats.h"
#include "formats/sheet.h"

namespace {

constexpr std::string_view PUZZLE_FILE_LABEL =
    ";\x96\xE2\x91\xE8\x83t\x83@\x83" "C\x83\x8B:";  // ";puzzle file:"
constexpr std::string_view HINT_LABEL = ";\x83q\x83\x93\x83g:";  // ";hint:"
constexpr std::string_view FILLED_SQUARE = "\x81\xA1";  // black square
constexpr std::string_view BLANK_SQUARE = "\x81\xA0";   // white square

void write_header(Sink& out, std::string_view hint, std::string_view name) {
  out.write(PUZZLE_FILE_LABEL);
  out.write(name);
  out.put('\n');
  if (!hint.empty()) {
    out.write(HINT_LABEL);
    out.write(hint);
    out.put('\n');
  }
  out.put('\n');
}

// Rows of `cols` cells, `stride` apart from one row to the next.
void write_picture(Sink& out, const std::uint8_t* cells, int rows, int cols,
                   std::size_t stride) {
  if (rows <= 0 || cols <= 0) return;
  // The rows of two-byte squares, made straight in the sink's buffer.
  char* at = out.room(static_cast<std::size_t>(rows) * (std::size_t(cols) * 2 + 2));
  for (int r = 0; r < rows; ++r) {
    const std::uint8_t* cell = cells + std::size_t(r) * stride;
    for (int c = 0; c < cols; ++c, ++cell) {
      std::memcpy(at, (*cell == CELL_FILLED ? FILLED_SQUARE : BLANK_SQUARE).data(), 2);
      at += 2;
    }
    at = out.line_end(at);
  }
  out.done(at);
}

}  // namespace

Status write_answer(const Puzzle& p, std::string_view puzzle_name, Sink& out) {
  write_header(out, p.hint, puzzle_name);
  if (p.grid.size() == std::size_t(lines_of(p.rows)) * std::size_t(lines_of(p.cols)))
    write_picture(out, p.grid.data(), p.rows, p.cols, std::size_t(lines_of(p.cols)));
  return {};
}

Status write_answer(const Sheet& s, std::string_view puzzle_name, Sink& out) {
  write_header(out, hint_text(s), puzzle_name);
  write_picture(out, &s.grid[0][0], lines_in_use(s.rows), lines_in_use(s.cols),
                MAX_LINES);
  return {};
}
