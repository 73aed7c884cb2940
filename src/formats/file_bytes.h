// An input file read once into memory, for the formats whose layouts are
// tried in turn: each try reads the bytes from memory instead of opening
// and reading the file again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

class FileBytes {
 public:
  // A file larger than this is read from disk at each try instead, so
  // memory never grows with what someone passes as a puzzle file.
  static constexpr std::size_t HOLD_LIMIT = std::size_t{1} << 20;

  // Reads `name` as InStream::open finds it; false when it cannot be opened.
  bool load(const char* name);
  // Points `in` at the start of the bytes, read under the rules of `mode`;
  // false only when a file too large to hold cannot be opened again.
  bool open(InStream& in, OpenMode mode) const;

 private:
  std::string name_;
  bool held_ = false;
  std::vector<std::uint8_t> bytes_;
};
