// Handing readers and writers bytes in tests, and the error lines they print.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/driver.h"
#include "formats/formats.h"
#include "driver/report.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "test_support.h"
#include "text/text.h"

// The error lines as printed, line end included.
inline const std::string OPEN_FAILED = sjis("ファイルが開けません\n");
inline const std::string CONTENT_WRONG = sjis("ファイルの内容が違うようです\n");
inline const std::string WRITE_FAILED = sjis("ファイルが書き込めません\n");

// `bytes` as the file `name` holds them, handed to `reader` as the driver
// hands them: under the text rules too unless `as` is BINARY.
inline Result<Puzzles> read_bytes(ReaderFn reader, std::string_view bytes,
                                  BytesAs as, std::string_view name = "MEM") {
  const std::span<const std::uint8_t> raw(
      reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  std::vector<std::uint8_t> text;
  if (as != BytesAs::BINARY) text = text_mode_bytes(raw);
  return reader(Input{.name = name, .bytes = raw, .text = text});
}

// The same for the file at `path`, a fixture that must be there.
inline Result<Puzzles> read_fixture(ReaderFn reader, const std::string& path,
                                    BytesAs as) {
  EXPECT_TRUE(path_exists(path)) << path;
  return read_bytes(reader, read_file(path), as, path);
}

// A puzzle read put in the tests' record: 0, or 1 when the player's tables
// cannot hold it (the test fails).
inline int hold(const Puzzle& p) {
  const Status held = to_sheet(p, puzzle);
  EXPECT_TRUE(static_cast<bool>(held)) << "the tests' record cannot hold it";
  return held ? 0 : 1;
}

// The first puzzle read into the tests' record, or the fault shown as the
// driver shows it: 0 or 1, as a reader's result used to be.
inline int take(Result<Puzzles> got) {
  reset_sheet(puzzle);
  if (!got) {
    show_fault(got.fault());
    return 1;
  }
  if (got->empty()) return 1;
  return hold(got->front());
}

// What `writer` makes of the tests' record for the file `name`.
inline std::string written_by(WriterFn writer, std::string_view name = {},
                              Sink::Mode mode = Sink::Mode::Text) {
  Sink out(mode, name);
  EXPECT_TRUE(static_cast<bool>(writer(to_puzzle(puzzle), out)));
  return std::string(out.bytes());
}

// A 16-bit value as two bytes, low byte first.
inline std::string word(int v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

// The wide-line tests: rows 99 and 100 cells wide, and a row longer than
// its width, each to be taken whole.
struct WideLines {
  int width;
  int line_length;
};
inline constexpr WideLines WIDE_LINES[] = {{99, 99}, {100, 100}, {5, 150}};

// A picture row `length` cells long for the wide-line tests: `blank` cells,
// with `filled` in column `r` and in the last of `width` columns.
inline std::string wide_row(int length, int width, int r, char blank, char filled) {
  std::string line(length, blank);
  line[r] = filled;
  line[width - 1] = filled;
  return line;
}

// Whether the first `rows` rows of the grid hold what wide_row drew in them,
// every other cell of `width` columns blank.
inline testing::AssertionResult holds_wide_rows(int rows, int width) {
  for (int r = 0; r < rows; ++r) {
    for (int col = 0; col < width; ++col) {
      const bool want = col == r || col == width - 1;
      if (want != (puzzle.grid[r][col] == CELL_FILLED))
        return testing::AssertionFailure() << "row " << r << " column " << col;
    }
  }
  return testing::AssertionSuccess();
}

// Reads every cut of `bytes`, from empty to whole, through `read`, which
// must end each in 0 or 1; names the first cut that does not.
inline testing::AssertionResult every_cut_reads(std::string_view bytes,
                                                int (*read)(std::string_view)) {
  ConsoleCapture cap;
  for (std::size_t n = 0; n <= bytes.size(); ++n) {
    const int result = read(bytes.substr(0, n));
    if (result != 0 && result != 1)
      return testing::AssertionFailure() << "the first " << n << " bytes gave " << result;
  }
  return testing::AssertionSuccess();
}

// ---- Through the driver -----------------------------------------------------

// Serves `bytes` from memory as the file `name` to `read` (select_reader),
// as the driver reads a file.
inline int read_as(const char* name, std::string_view bytes,
                   int (*read)(const char*, Puzzle&)) {
  reset_sheet(puzzle);
  set_memory_file(name, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                  bytes.size()));
  Puzzle p;
  const int rc = read(name, p);
  set_memory_file("", {});
  return rc == 0 ? hold(p) : rc;
}

// Writes `bytes` to a real file `name` in a fresh directory and reads it
// there.
inline int read_from_disk(const char* name, std::string_view bytes,
                          int (*read)(const char*, Puzzle&)) {
  TempDir dir;
  write_file(dir.file(name), bytes);
  reset_sheet(puzzle);
  Puzzle p;
  const int rc = read(dir.file(name).c_str(), p);
  return rc == 0 ? hold(p) : rc;
}

// ---- Other names for the same steps ------------------------------------------

inline Result<Puzzles> read_bytes_with(ReaderFn reader, std::string_view bytes,
                                       BytesAs as, std::string_view name = "MEM") {
  return read_bytes(reader, bytes, as, name);
}
inline Result<Puzzles> read_input(ReaderFn reader, std::string_view bytes,
                                  BytesAs as = BytesAs::BINARY,
                                  std::string_view name = "F") {
  return read_bytes(reader, bytes, as, name);
}
inline Result<Puzzles> read_bytes_as(ReaderFn reader, std::string_view name,
                                     std::string_view bytes, BytesAs as) {
  return read_bytes(reader, bytes, as, name);
}

// As take(), but a file of no puzzle gets the content message as well.
inline int into_puzzle(Result<Puzzles> got) {
  if (got && got->empty()) {
    reset_sheet(puzzle);
    return report_error(ERR_CONTENT);
  }
  return take(std::move(got));
}

// The first puzzle `reader` makes of `bytes` in `puzzle`: 0, else 1 after
// its fault was shown as the driver shows it.
inline int read_as(const char* name, std::string_view bytes, ReaderFn reader,
                   BytesAs as = BytesAs::BINARY) {
  return take(read_bytes(reader, bytes, as, name));
}

// What `writer` makes of `puzzle` in a sink of `mode`.
inline std::string written_by(WriterFn writer, Sink::Mode mode) {
  return written_by(writer, {}, mode);
}

// The console text of `fault`, as the driver shows it.
inline std::string shown(const Fault& fault) {
  ConsoleCapture cap;
  show_fault(fault);
  return cap.out();
}
