// Runs bytes through the whole converter as a file of a chosen extension:
// the reader, then the sum check, trim, rotate, the fit test and every
// writer. Shared by the fuzzer and the regression tests of its findings.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Every extension a reader is chosen by, from the table of formats, in byte
// order; layouts that share an extension are told apart by content.
const std::vector<std::string_view>& fuzz_extensions();

// Returned instead of 0 when a reader left sizes past the tables or a hint
// without its terminating zero.
inline constexpr int UNSOUND_MODEL = 2;

// Returned instead of 0 when the solver's answer broke the clues or the
// file's own picture (run_fuzz_input only).
inline constexpr int UNSOUND_SOLUTION = 3;

// Reads `bytes` as "F" + ext and writes every output into `scratch_dir`.
// Returns the reader's result, or UNSOUND_MODEL.
int run_pipeline(std::string_view ext, std::span<const std::uint8_t> bytes,
                 const std::string& scratch_dir);

// The fuzzer's input form: the first byte picks the extension, the rest is
// the file; the puzzle read is then solved, briefly, and the answer checked.
int run_fuzz_input(std::span<const std::uint8_t> data, const std::string& scratch_dir);
// The same for a file of a known extension, as the kept findings are.
int run_fuzz_file(std::string_view ext, std::span<const std::uint8_t> bytes,
                  const std::string& scratch_dir);
