// An input file read once into memory, for the formats whose layouts are
// tried in turn: each try reads the bytes from memory instead of opening
// and reading the file again.
#pragma once

#include <string>

#include "platform/platform.h"

class FileBytes {
 public:
  // Reads `name` as InStream::open finds it; false when it cannot be opened.
  // A file too large for InStream to read whole is read from disk at each
  // try instead, so memory never grows with what is passed as a puzzle.
  bool load(const char* name);
  // Points `in` at the start of the file, read under the rules of `mode`;
  // false only when a file too large to hold cannot be opened again.
  bool open(InStream& in, OpenMode mode) const;

 private:
  std::string name_;
  bool whole_ = false;  // held_ has it all
  InStream held_;       // binary, the whole file in memory
  // The same bytes under the text rules, made at the first text-mode try
  // and read as binary by the later ones, which then give the same bytes.
  mutable bool ruled_made_ = false;
  mutable InStream ruled_;
};
