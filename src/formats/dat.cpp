// .DAT files: four layouts share the extension, told apart by the first
// line. Each is a row of the table, and the same probe is every row's
// sniffer: it sends a file to the marker form of .NNO, to the picture
// layout, to the binary layout or to the clue-text layout.
//
// Picture layout (text):
//   line 1        the file's own name, as the probe found it
//   line 2        "cols, rows"
//   next rows     one picture row each, top first: "0" is blank, any other
//                 printable ASCII byte filled; the first space, control or
//                 non-ASCII byte blanks the rest of the row
// Clue-text layout (text):
//   line 1        the hint
//   any lines     passed over up to the first beginning with "x"
//   "x=cols"      and on the very next line "y=rows"
//   rows lines    row clues, left to right
//   one line      a separator, ignored
//   cols lines    column clues, top to bottom
// Binary layout (16-bit values low byte first, signed):
//   0             cols
//   2             rows
//   4             cols column records, then rows row records: a 16-bit
//                 count n and n entry bytes
//   follows       six unused bytes
//   follows       cols x rows cells, column by column, each top to bottom;
//                 the byte 1 is filled

#include "formats/byte_input.h"
#include "formats/dat.h"
#include "text/fast.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "formats/clue_block.h"
#include "text/cursor.h"
#include "text/text.h"

namespace {

constexpr int PROBE_LINE = 100;   // the probe's line limit
constexpr int LINE_LIMIT = 200;   // every other text line
constexpr int TITLE_LINE = 100;   // the clue-text hint line
constexpr char NNO_MARKER = 'X';  // first byte of the .NNO marker form
constexpr int UNUSED_BYTES = 6;   // between the binary clues and cells
constexpr int CELL_ON = 1;        // a filled binary cell

using ClueTable = std::uint8_t[MAX_LINES][MAX_ENTRIES];

enum class Layout { Marker, Picture, Binary, ClueText };

// A picture file reached through a directory or a wildcard still holds its
// bare name.
std::string_view file_part(std::string_view name) {
  return name.substr(file_part_start(name));
}

// The line holds at most size - 1 bytes and a zero, and the name has no
// zero, so a name as long as the buffer can never match.
bool begins_with(std::span<const char> line, std::string_view own_name) {
  if (own_name.size() >= line.size()) return false;
  return std::string_view(line.data(), own_name.size()) == own_name;
}

// Looks at the first line only, as the file stands (no text rules), and
// changes nothing. A picture file holds its name as the old tool saw it,
// upper-cased, either as it was given or bare. The binary layout stores its
// width low byte first, so a width below 256 has a zero second byte, which
// no line of text has; an empty file lands there too.
Layout probe(const Input& in) {
  std::array<char, PROBE_LINE> line{};
  Cursor(in.bytes).get_line(line);
  if (line[0] == NNO_MARKER) return Layout::Marker;
  std::string own_name(in.name);
  upper_ascii(std::span<char>(own_name.data(), own_name.size()));
  if (begins_with(line, own_name) || begins_with(line, file_part(own_name)))
    return Layout::Picture;
  if (line[1] == 0) return Layout::Binary;
  return Layout::ClueText;
}

// A row's bid: the probe chose its layout or not.
template <Layout layout>
int sniff_layout(const Input& in) {
  return probe(in) == layout ? 1 : 0;
}

// ---- Picture layout ----

bool printable(unsigned char b) { return b > 0x20 && b < 0x80; }

// How many of the first `cols` bytes (at most MAX_LINES) come before the
// first that is no printable ASCII, looked at eight at a time: a byte of
// 0x21-0x7F is the one whose low seven bits plus 0x5F carry into its top
// bit while its own top bit is clear.
int printable_run(std::span<const char, MAX_LINES> line, int cols) {
  int end = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; end + 8 <= cols; end += 8) {
      std::uint64_t w;
      std::memcpy(&w, line.data() + end, 8);
      const std::uint64_t shown = fast::printable_of(w);
      if (shown != fast::TOP) return end + fast::first_marked(~shown & fast::TOP);
    }
  }
  while (end < cols && printable(static_cast<unsigned char>(line[end]))) ++end;
  return end;
}

// The row ends at its first byte that is no printable ASCII; the cells up
// to there go without a branch, many at a time. The size check keeps r and
// cols within the grid.
void fill_picture_row(Sheet& p, std::span<const char, MAX_LINES> line, int r,
                      int cols) {
  const int end = printable_run(line, cols);
  std::uint8_t (&row)[MAX_LINES] = p.grid[r];
  unsigned any = 0;  // no bool: the vectorizer takes no bool reduction
  for (int c = 0; c < end; ++c) {
    row[c] = line[c] != '0' ? CELL_FILLED : 0;
    any |= unsigned{line[c] != '0'};
  }
  for (int c = end; c < cols; ++c) row[c] = 0;
  if (any) p.has_solution = 1;
}

// ---- Clue-text layout ----

// The first line is the hint whatever it holds; leading spaces go.
void read_title(Sheet& p, Cursor& in) {
  in.get_line(std::span<char>(p.hint, TITLE_LINE));
  std::string_view text(p.hint);
  std::size_t skip = text.find_first_not_of(' ');
  if (skip == std::string_view::npos) skip = text.size();
  if (skip == 0) return;
  std::size_t n = text.size() - skip;
  for (std::size_t i = 0; i < n; ++i) p.hint[i] = p.hint[i + skip];
  p.hint[n] = 0;
}

// ---- Binary layout ----


bool read_clue_records(ByteInput& in, ClueTable& table, int count,
                       std::int16_t& max) {
  for (int i = 0; i < count; ++i) {
    std::int16_t n = in.word();
    if (n > MAX_ENTRIES) return false;
    if (n > 0) {  // at once; a byte past the end stores byte()'s -1
      const std::span<std::uint8_t> record =
          std::span(table[i]).first(static_cast<std::size_t>(n));
      for (std::size_t k = in.some(record); k < record.size(); ++k)
        record[k] = 0xFF;
    }
    raise_max(max, n);
  }
  return true;
}

// The cells come column by column, top to bottom.
// The size check keeps rows and columns within the grid.
void read_binary_cells(Sheet& p, ByteInput& in) {
  std::array<std::uint8_t, MAX_LINES> column;
  const int rows = std::max<int>(p.rows, 0);
  const int cols = p.cols;  // a local: the stores below could change a field
  unsigned any = 0;  // no bool: the vectorizer takes no bool reduction
  for (int c = 0; c < cols; ++c) {
    in.bytes(std::span(column).first(rows));
    for (int r = 0; r < rows; ++r) {
      p.grid[r][c] = column[r] == CELL_ON ? CELL_FILLED : 0;
      any |= unsigned{column[r] == CELL_ON};
    }
  }
  if (any) p.has_solution = 1;
}

}  // namespace

int sniff_dat_marker(const Input& in) {
  return sniff_layout<Layout::Marker>(in);
}
int sniff_dat_picture(const Input& in) {
  return sniff_layout<Layout::Picture>(in);
}
int sniff_dat_clue_text(const Input& in) {
  return sniff_layout<Layout::ClueText>(in);
}
int sniff_dat_binary(const Input& in) {
  return sniff_layout<Layout::Binary>(in);
}

Status read_dat_picture_sheet(const Input& in, Sheet& p) {
  reset_sheet(p);
  Cursor text(in.text);
  std::array<char, LINE_LIMIT> line{};
  text.get_line(line);  // the file's own name
  text.get_line(line);
  if (scan_pattern(line.data(), " %d, %d", {p.cols, p.rows}) != 2)
    return Fault::content(2, "size line needs \"cols, rows\"");
  if (!size_within_tables(p.rows, p.cols))
    return Fault::content(2, "more than 100 rows or columns");
  std::array<char, MAX_LINES> row;
  for (int r = 0; r < p.rows; ++r) {
    text.get_whole_line(row);  // a missing line reads as a blank row
    fill_picture_row(p, row, r, p.cols);
  }
  derive_clues(p);
  return {};
}

Result<Puzzles> read_dat_picture(const Input& in) {
  return puzzles_of(read_dat_picture_sheet, in);
}

Status read_dat_clue_text_sheet(const Input& in, Sheet& p) {
  reset_sheet(p);
  Cursor text(in.text);
  read_title(p, text);
  std::array<char, LINE_LIMIT> line{};
  while (text.get_line(line)) {
    if (line[0] == 'x') {
      scan_pattern(line.data(), "x=%d", {p.cols});
      break;
    }
  }
  text.get_line(line);  // at the end this leaves the line empty
  scan_pattern(line.data(), "y=%d", {p.rows});
  if (!size_within_tables(p.rows, p.cols))
    return Fault::content(0, "more than 100 rows or columns");
  read_clue_block(text, p.row_clues, p.rows, p.row_clue_max);
  text.get_line(line);  // the separator
  read_clue_block(text, p.col_clues, p.cols, p.col_clue_max);
  return {};
}

Result<Puzzles> read_dat_clue_text(const Input& in) {
  return puzzles_of(read_dat_clue_text_sheet, in);
}

Status read_dat_binary_sheet(const Input& in, Sheet& p) {
  reset_sheet(p);
  ByteInput bytes(in.bytes);
  p.cols = bytes.word();
  p.rows = bytes.word();
  if (!size_within_tables(p.rows, p.cols))
    return Fault::content(0, "more than 100 rows or columns");
  if (!read_clue_records(bytes, p.col_clues, p.cols, p.col_clue_max) ||
      !read_clue_records(bytes, p.row_clues, p.rows, p.row_clue_max))
    return Fault::content(0, "a clue record of more than 50 entries");
  for (int i = 0; i < UNUSED_BYTES; ++i) bytes.byte();
  read_binary_cells(p, bytes);
  if (bytes.past_end) return Fault::content(0, "file cut short");
  return {};
}

Result<Puzzles> read_dat_binary(const Input& in) {
  return puzzles_of(read_dat_binary_sheet, in);
}
