// The host layer's hooks for tests, the fuzz harness and the benchmarks:
// bytes in memory for a file, and counts and switches that show how the
// host layer went about its work. The program itself never calls them.
#pragma once

// The console captured and fed: see platform.h.
#include "platform/platform.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Serves `bytes` to every InStream::open of `name` (compared
// case-insensitively) until cleared with an empty name; the fuzzer and tests
// hand readers bytes this way without touching the disk.
void set_memory_file(std::string_view name, std::span<const std::uint8_t> bytes);

// How many times a directory has been read so far, for name lookups and
// wildcards, so a test can show that a batch over a big directory reads it
// once rather than once per file; and turning off the change reports that
// let a listing be kept, as on a host without them.
std::size_t directory_scans();
void directory_watching(bool on);

// The text rules take CRs out eight bytes at a time, as on a processor
// without the byte shuffle, so both ways are tested here.
void text_rules_by_words(bool on);
