// The shared clue block: one list per line, every line counted, bounded by
// the table however many lines a file claims.
#include "text/clue_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace {

std::uint8_t lines[MAX_LINES + 1][MAX_ENTRIES];  // one spare line to catch overruns

std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

TEST(ReadClueBlock, OneListPerLineAndTheLongestCountRaisesTheMaximum) {
  std::memset(lines, 0, sizeof lines);
  InStream in;
  in.open_bytes(bytes_of("1 2\n\n3-4\n"), OpenMode::Text);
  std::int16_t max = 1;
  read_clue_block(in, lines, 5, max, CLUE_DELIMS_DASH);
  EXPECT_EQ(2, max);
  EXPECT_EQ(1, lines[0][0]);
  EXPECT_EQ(2, lines[0][1]);
  EXPECT_EQ(0, lines[1][0]);  // a bare LF is one token, read as 0
  EXPECT_EQ(3, lines[2][0]);
  EXPECT_EQ(4, lines[2][1]);
  EXPECT_EQ(0, lines[3][0]);  // past the end: nothing stored
}

TEST(ReadClueBlock, NeverReadsMoreLinesThanTheTableHolds) {
  std::string text;
  for (int i = 0; i < MAX_LINES + 1; ++i) text += "7\n";
  std::memset(lines, 0, sizeof lines);
  InStream in;
  in.open_bytes(bytes_of(text), OpenMode::Text);
  std::int16_t max = 0;
  read_clue_block(in, lines, 32000, max);
  EXPECT_EQ(7, lines[MAX_LINES - 1][0]);
  EXPECT_EQ(0, lines[MAX_LINES][0]);
  EXPECT_EQ(1, max);
  std::int16_t none = 0;
  read_clue_block(in, lines, -5, none);
  EXPECT_EQ(0, none);
}

// The blocks read from a cursor over bytes in memory exactly as from a
// stream over the same bytes.
TEST(ClueBlocks, ACursorReadsAsAStream) {
  // Two rows and five columns of digit lines, the 250 digits read as two
  // lines; a clue line; two picture rows.
  const std::string text = "3 1\nx\n\n2 2\n1\n2\n" + std::string(250, '1') +
                           "\n4\n5,6\n.*..*\n*\n";
  Puzzle from_stream{};
  Puzzle from_cursor{};
  for (Puzzle* p : {&from_stream, &from_cursor}) {
    reset_puzzle(*p);
    p->rows = 2;
    p->cols = 5;
  }
  InStream stream;
  stream.open_bytes(bytes_of(text), OpenMode::Text);
  Cursor cursor(bytes_of(text));
  read_digit_clues(stream, from_stream);
  read_digit_clues(cursor, from_cursor);
  read_clue_block(stream, from_stream.col_clues, 1, from_stream.col_clue_max);
  read_clue_block(cursor, from_cursor.col_clues, 1, from_cursor.col_clue_max);
  read_picture_block(stream, from_stream, '*');
  read_picture_block(cursor, from_cursor, '*');
  EXPECT_EQ(0, std::memcmp(&from_stream.row_clues, &from_cursor.row_clues,
                           sizeof from_stream.row_clues));
  EXPECT_EQ(0, std::memcmp(&from_stream.col_clues, &from_cursor.col_clues,
                           sizeof from_stream.col_clues));
  EXPECT_EQ(0, std::memcmp(&from_stream.grid, &from_cursor.grid,
                           sizeof from_stream.grid));
  EXPECT_EQ(from_stream.row_clue_max, from_cursor.row_clue_max);
  EXPECT_EQ(from_stream.col_clue_max, from_cursor.col_clue_max);
  EXPECT_EQ(1, from_cursor.has_solution);
  EXPECT_EQ(CELL_FILLED, from_cursor.grid[0][1]);
  EXPECT_EQ(3, from_cursor.row_clues[0][0]);
  EXPECT_EQ(2, from_cursor.row_clues[1][1]);
  EXPECT_EQ(4, from_cursor.col_clues[4][0]);
  EXPECT_EQ(6, from_cursor.col_clues[0][1]);  // the clue line over column 0
}
