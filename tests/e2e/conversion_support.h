// What the program shows and writes for a converted file, for the tests that
// run it. Console texts are UTF-8 here; callers pass them through sjis().
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "test_support.h"

// The prompt shown when the file holds no hint and one is asked for.
inline const std::string HINT_PROMPT = "ヒントを入力してください。(最大全角２４文字)\n";

// The lines for one file up to its output name: the file, its size, `hint`
// (the hint line, the prompt, or nothing) and the conversion.
inline std::string conversion_lines(const std::string& in, int cols, int rows,
                                    const std::string& hint, const std::string& out) {
  return "ファイル:" + in + "\n問題のサイズ:横 " + std::to_string(cols) + "   縦 " +
         std::to_string(rows) + "\n" + hint + in + " -> " + out + "\n";
}

// What a batch of several files ends with: the counts, then each failed
// file's name with its message (each message with its own line end).
using Failures = std::vector<std::pair<std::string, std::string>>;
inline std::string batch_summary(int converted, int failed, int declined,
                                 const Failures& failures = {}) {
  std::string out = std::to_string(converted) + " 個を変換しました。失敗 " +
                    std::to_string(failed) + " 個、上書きしなかったもの " +
                    std::to_string(declined) + " 個。\n";
  if (!failures.empty()) out += "失敗したファイル:\n";
  for (const auto& [name, message] : failures) out += "  " + name + ": " + message;
  return out;
}

// The whole output for a file whose content is refused.
inline std::string refused_lines(const std::string& in) {
  return sjis("ファイル:" + in + "\nファイルの内容が違うようです\n\n");
}

// The 4 x 3 worked picture of the picture formats (rows 2; 3; 1 1, columns
// 1 1; 2; 1; 2) as the .NNO file and the answer file write it.
inline std::string worked_picture_nno(const std::string& hint) {
  return ";ZOKAN.EXE Ver.1.00\r\nhint:" + hint +
         "\r\n{\r\n2\r\n3\r\n1 1\r\n}\r\n{\r\n1 1\r\n2\r\n1\r\n2\r\n}\r\n";
}

// `stem` is the puzzle file's name without ".NNO"; an empty hint has no line.
inline std::string worked_picture_answer(const std::string& stem, const std::string& hint) {
  std::string answer = ";問題ファイル:" + stem + ".NNO\r\n";
  if (!hint.empty()) answer += ";ヒント:" + hint + "\r\n";
  return sjis(answer + "\r\n■■□□\r\n□■■■\r\n■□□■\r\n");
}

// A 98 x 98 .MLO picture of its own for each seed, the widest an .MLO line
// holds in one piece; its outputs take several kilobytes in every format.
inline std::string big_puzzle(unsigned seed = 0) {
  std::string s = "98\r\n98\r\n";
  std::uint32_t x = seed * 2654435761u + 12345u;
  for (int r = 0; r < 98; ++r) {
    for (int c = 0; c < 98; ++c) {
      x = x * 1103515245u + 12345u;
      s += (x >> 16) % 3 == 0 ? '0' : '1';
    }
    s += "\r\n";
  }
  return s;
}
