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

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "formats/formats.h"
#include "messages/report.h"
#include "platform/platform.h"
#include "text/text.h"

namespace {

constexpr int LINE_BYTES = 200;

bool read_header(Puzzle& p, InStream& in) {
  char line[LINE_BYTES];
  in.get_line(line);
  if (scan_pattern(line, "%d %d %d %d",
                   {p.cols, p.rows, p.row_clue_max, p.col_clue_max}) != 4) {
    return false;
  }
  // The format trusts its header; the tables do not.
  return line_count_valid(p.cols) && line_count_valid(p.rows) &&
         entry_count_valid(p.row_clue_max) && entry_count_valid(p.col_clue_max);
}

// The numbers of both matrices, read byte by byte. Any byte of 0x20 or
// below separates; the byte that ends a number is consumed, so a stray
// byte where a number should begin reads as 0. A file held in memory is
// walked there, the stream told at the end how far (leave()).
class NumberStream {
 public:
  explicit NumberStream(InStream& in)
      : in_(in), in_memory_(in.all_in_memory()), bytes_(in.rest_in_memory()) {}
  bool ended() const { return ended_; }
  // Puts the stream behind the last byte taken.
  void leave() {
    if (in_memory_) in_.skip(at_);
    at_ = 0;
    bytes_ = {};
  }

  std::optional<std::uint8_t> next() {
    int b;
    do {
      b = byte();
    } while (b >= 0 && b <= 0x20);
    if (b < 0) {
      ended_ = true;
      return std::nullopt;
    }
    std::uint16_t value = 0;  // 16 bits, wrapping silently
    while (b >= 0 && is_digit(static_cast<unsigned char>(b))) {
      value = static_cast<std::uint16_t>(value * 10 + (b - '0'));
      b = byte();
    }
    if (b < 0) ended_ = true;  // the number still counts
    return static_cast<std::uint8_t>(value);
  }

 private:
  // The next byte as InStream::get gives it.
  int byte() {
    if (!in_memory_) return in_.get();
    return at_ < bytes_.size() ? bytes_[at_++] : -1;
  }
  InStream& in_;
  bool in_memory_;
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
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
void read_hint(Puzzle& p, InStream& in) {
  char line[LINE_BYTES];
  if (!in.get_line(line)) return;
  scan_pattern(line, "%s", {std::span<char>(p.hint)});
}

}  // namespace

int read_puz(const char* name, Puzzle& p) {
  InStream in;
  if (!in.open(name, OpenMode::Text)) return report_error(ERR_OPEN);
  if (!read_header(p, in)) return report_error(ERR_CONTENT);
  NumberStream numbers(in);
  read_matrix(numbers, p.row_clues, p.rows, p.row_clue_max);
  read_matrix(numbers, p.col_clues, p.cols, p.col_clue_max);
  numbers.leave();
  if (numbers.ended()) return report_error(ERR_CONTENT);
  read_hint(p, in);
  return 0;
}
