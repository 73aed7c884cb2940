// .PUZ files: a size header, two clue matrices, a one-word hint.
//
//   3 3 2 2         columns, rows, positions per row, positions per column
//   2 0             rows * positions numbers: each row's runs, then zeros
//   2 0
//   1 1
//   1 1             cols * positions numbers: each column's runs, then zeros
//   2 0
//   2 0
//   hint            the first word of the line after the last number
//
// The matrices are one stream of numbers; their split into lines is free.
// The header's position counts become the clue maxima as they stand.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "formats/formats.h"
#include "formats/sheet.h"
#include "text/cursor.h"
#include "text/text.h"

namespace {

constexpr int LINE_BYTES = 200;

bool read_header(Sheet& p, Cursor& in) {
  char line[LINE_BYTES];
  in.get_line(line);
  return scan_pattern(line, "%d %d %d %d",
                      {p.cols, p.rows, p.row_clue_max, p.col_clue_max}) == 4;
}

// The format trusts its header; the tables do not.
bool header_fits_tables(const Sheet& p) {
  return line_count_valid(p.cols) && line_count_valid(p.rows) &&
         entry_count_valid(p.row_clue_max) && entry_count_valid(p.col_clue_max);
}

// The numbers of both matrices, read byte by byte. Any byte of 0x20 or
// below separates; the byte that ends a number is consumed, so a stray
// byte where a number should begin reads as 0.
class NumberStream {
 public:
  explicit NumberStream(Cursor& in) : in_(in) {}
  bool ended() const { return ended_; }

  std::optional<std::uint8_t> next() {
    int b;
    do {
      b = in_.get();
    } while (b >= 0 && b <= 0x20);
    if (b < 0) {
      ended_ = true;
      return std::nullopt;
    }
    std::uint16_t value = 0;  // 16 bits, wrapping silently
    while (b >= 0 && is_digit(static_cast<unsigned char>(b))) {
      value = static_cast<std::uint16_t>(value * 10 + (b - '0'));
      b = in_.get();
    }
    if (b < 0) ended_ = true;  // the number still counts
    return static_cast<std::uint8_t>(value);
  }

 private:
  Cursor& in_;
  bool ended_ = false;
};

void read_matrix(NumberStream& numbers,
                 std::uint8_t (&clues)[MAX_LINES][MAX_ENTRIES], int lines,
                 int positions) {
  for (int i = 0; i < lines; ++i) {
    for (int k = 0; k < positions; ++k) {
      if (numbers.ended()) return;
      if (std::optional<std::uint8_t> v = numbers.next()) clues[i][k] = *v;
    }
  }
}

// The hint is the first word of what is left of the last number's line.
void read_hint(Sheet& p, Cursor& in) {
  char line[LINE_BYTES];
  if (!in.get_line(line)) return;
  scan_pattern(line, "%s", {std::span<char>(p.hint)});
}

// The line the file ends on, for the fault: the text is small.
int last_line(std::span<const std::uint8_t> text) {
  const auto ends = std::count(text.begin(), text.end(), '\n');
  const bool open_line = !text.empty() && text.back() != '\n';
  return std::max(1, static_cast<int>(ends) + (open_line ? 1 : 0));
}

}  // namespace

Status read_puz_sheet(const Input& file, Sheet& p) {
  reset_sheet(p);
  Cursor in(file.text);
  if (!read_header(p, in))
    return Fault::content(1, "header needs four numbers");
  if (!header_fits_tables(p))
    return Fault::content(1, "header sizes beyond the model");
  NumberStream numbers(in);
  read_matrix(numbers, p.row_clues, p.rows, p.row_clue_max);
  read_matrix(numbers, p.col_clues, p.cols, p.col_clue_max);
  if (numbers.ended())
    return Fault::content(last_line(file.text), "file ends inside the clues");
  read_hint(p, in);
  return {};
}

Result<Puzzles> read_puz(const Input& file) {
  return puzzles_of(read_puz_sheet, file);
}
