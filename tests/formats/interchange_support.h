// The tests of the interchange formats share the example puzzle "Lander",
// its clue lists and picture, and a way to read text and see what was said.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "formats/interchange.h"
#include "formats/reader_support.h"
#include "model/model_helpers.h"

//   ..X..   rows 1 | 3 | 5 | 1 1 | (empty), columns 1 | 3 | 3 | 3 | 1
inline const Lists LANDER_ROWS = {{1}, {3}, {5}, {1, 1}, {}};
inline const Lists LANDER_COLS = {{1}, {3}, {3}, {3}, {1}};
inline const std::string LANDER_PICTURE = "..X..|.XXX.|XXXXX|.X.X.|.....";

// The messages of the refusals, as printed.
inline const std::string SIZE_REFUSED =
    sjis("縦横１０００マスを超える問題は扱えません。\n");
// The same with the size the file gave.
inline std::string too_big(int width, int height) {
  return sjis("縦横１０００マスを超える問題は扱えません（横 " + std::to_string(width) +
              " 縦 " + std::to_string(height) + "）。\n");
}
inline const std::string LIST_REFUSED =
    sjis("数字が５０個を超える行か列のある問題は扱えません。\n");
inline const std::string COLOUR_REFUSED =
    sjis("カラーの問題（２色以上）は扱えません。\n");
inline const std::string TRIANGLES_REFUSED =
    sjis("トリドラーや三角マスの問題は扱えません。\n");
inline const std::string PICTURE_REFUSED =
    sjis("解答の絵と数字が合いません。変換作業を中止します。\n");
inline const std::string TOO_MANY_REFUSED =
    sjis("１つのファイルの問題が多すぎます。\n");
inline const std::string FILE_REFUSED = sjis("ファイルが大きすぎます。\n");

// What reading `bytes` as `name` showed; `rc` gets 0, or 1 on a fault.
inline std::string said_reading(const char* name, std::string_view bytes,
                                ReaderFn reader, int& rc) {
  ConsoleCapture cap;
  rc = read_as(name, bytes, reader);
  return cap.out();
}

// Whether the puzzle read is the example: clues, and the picture when
// `with_goal` (else none).
inline testing::AssertionResult is_lander(bool with_goal) {
  if (rows_of() != LANDER_ROWS)
    return testing::AssertionFailure()
           << "rows " << lists(puzzle.row_clues, puzzle.rows);
  if (cols_of() != LANDER_COLS)
    return testing::AssertionFailure()
           << "columns " << lists(puzzle.col_clues, puzzle.cols);
  if (with_goal != (puzzle.has_solution != 0))
    return testing::AssertionFailure()
           << "has_solution " << puzzle.has_solution;
  if (with_goal && picture() != LANDER_PICTURE)
    return testing::AssertionFailure() << "picture " << picture();
  return testing::AssertionSuccess();
}

// `text` with every `from` replaced by `to`.
inline std::string replaced(std::string text, std::string_view from,
                            std::string_view to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos;
       at += to.size())
    text.replace(at, from.size(), to);
  return text;
}
