// Runs bytes through the whole converter as a file of a chosen extension:
// the reader, then the sum check, trim, rotate, the fit test and every
// writer. Shared by the fuzzer and the regression tests of its findings.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Every extension a reader is chosen by; the .DAT and .LGC layouts and the
// two .TXT readers are told apart by content.
inline constexpr std::string_view FUZZ_EXTENSIONS[] = {
    ".DA2", ".DAT", ".LAD", ".LGC", ".MLO", ".PLG", ".NUM",
    ".NNO", ".NMO", ".QST", ".TXT", ".LPA", ".PUZ", ".PBM", ".PNG",
    ".NON", ".XML", ".NIN", ".MK", ".G",
};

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
