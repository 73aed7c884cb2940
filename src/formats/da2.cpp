// .DA2 files: a binary puzzle with sizes, a hint, both clue blocks and the
// solution picture. 16-bit values are low byte first and signed; offsets
// count from h, the length of the header:
//   0             header: any bytes up to and including the first 3
//   h             cols            h + 2   rows
//   h + 4         row block width: bytes per row record (row_clue_max)
//   h + 6         column block height: number of lines (col_clue_max)
//   h + 8         one unused byte
//   h + 9         the hint, zero-terminated
//   follows       rows records of row_clue_max bytes, top row first
//   follows       col_clue_max lines of cols bytes: line k holds place k of
//                 every column
//   follows       rows x cols cells, row by row; the byte 1 is filled
// In both blocks 0xFF marks a place without an entry and 0 adds nothing.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "formats/byte_input.h"
#include "formats/formats.h"
#include "formats/sheet.h"

namespace {

constexpr int DA2_HEADER_END = 3;
constexpr int DA2_FILLER = 0xFF;
constexpr int CELL_ON = 1;

void skip_header(ByteInput& in) {
  int b = 0;
  do {
    b = in.byte();
  } while (b != -1 && b != DA2_HEADER_END);
}

// The block sizes are the maxima, and a list can take no more entries than
// its block has places, so bounding them bounds every list.
bool fits_model(Sheet& p) {
  return size_within_tables(p.rows, p.cols) && p.row_clue_max <= MAX_ENTRIES &&
         p.col_clue_max <= MAX_ENTRIES;
}

// Copies the hint up to its zero; false when the file ends first or the
// text would not leave room for the zero.
bool read_hint(Sheet& p, ByteInput& in) {
  for (int n = 0;; ++n) {
    int b = in.byte();
    if (b < 0) return false;
    if (b == 0) {
      p.hint[n] = 0;
      return true;
    }
    if (n == HINT_BYTES - 1) return false;
    p.hint[n] = static_cast<char>(b);
  }
}

bool is_entry(int b) { return b != DA2_FILLER && b != 0; }

// Each record or line is read at once; a byte past the end is what byte()
// gives there, -1, which counts as an entry.
int byte_of(std::span<const std::uint8_t> got, int i) {
  return i < static_cast<int>(got.size()) ? got[static_cast<std::size_t>(i)]
                                          : -1;
}

void read_row_block(Sheet& p, ByteInput& in) {
  const int rows = p.rows;  // locals: the stores below could change a field
  const int places = std::max<int>(p.row_clue_max, 0);
  std::array<std::uint8_t, MAX_ENTRIES> record;
  for (int r = 0; r < rows; ++r) {
    const std::span<const std::uint8_t> got = std::span(record).first(
        in.some(std::span(record).first(static_cast<std::size_t>(places))));
    int n = 0;
    for (int k = 0; k < places; ++k) {
      const int b = byte_of(got, k);
      if (is_entry(b)) p.row_clues[r][n++] = static_cast<std::uint8_t>(b);
    }
  }
}

void read_column_block(Sheet& p, ByteInput& in) {
  const int cols = std::max<int>(p.cols, 0);  // locals, as above
  const int lines = p.col_clue_max;
  std::array<int, MAX_LINES> count{};
  std::array<std::uint8_t, MAX_LINES> line;
  for (int k = 0; k < lines; ++k) {
    const std::span<const std::uint8_t> got = std::span(line).first(
        in.some(std::span(line).first(static_cast<std::size_t>(cols))));
    for (int c = 0; c < cols; ++c) {
      const int b = byte_of(got, c);
      if (is_entry(b))
        p.col_clues[c][count[static_cast<std::size_t>(c)]++] =
            static_cast<std::uint8_t>(b);
    }
  }
}

void read_cells(Sheet& p, ByteInput& in) {
  const int cols = std::max<int>(p.cols, 0);
  for (int r = 0; r < p.rows; ++r) {
    std::span<std::uint8_t> row = std::span(p.grid[r]).first(cols);
    in.bytes(row);
    unsigned any = 0;  // no bool: the vectorizer takes no bool reduction
    for (std::uint8_t& cell : row) {  // no branch: many cells at a time
      any |= unsigned{cell == CELL_ON};
      cell = cell == CELL_ON ? CELL_FILLED : 0;
    }
    if (any) p.has_solution = 1;
  }
}

}  // namespace

Status read_da2_sheet(const Input& file, Sheet& p) {
  reset_sheet(p);
  ByteInput in(file.bytes);
  skip_header(in);
  p.cols = in.word();
  p.rows = in.word();
  p.row_clue_max = in.word();
  p.col_clue_max = in.word();
  in.byte();  // not interpreted
  if (in.past_end) return Fault::content(0, "file ends before the hint");
  if (!fits_model(p)) return Fault::content(0, "size beyond the model");
  if (!read_hint(p, in))
    return Fault::content(0, "hint without its zero in 199 bytes");
  read_row_block(p, in);
  read_column_block(p, in);
  read_cells(p, in);
  if (in.past_end) return Fault::content(0, "file ends before the last cell");
  return {};
}

Result<Puzzles> read_da2(const Input& file) {
  return puzzles_of(read_da2_sheet, file);
}
