// An input file read once into memory for the formats that try layouts.

#include "formats/file_bytes.h"

#include <span>

bool FileBytes::load(const char* name) {
  name_ = name;
  held_ = false;
  bytes_.clear();
  InStream in;
  if (!in.open(name, OpenMode::Binary)) return false;
  constexpr std::size_t STEP = InStream::BUFFER_BYTES;
  for (;;) {
    const std::size_t had = bytes_.size();
    if (had > HOLD_LIMIT) {
      bytes_.clear();
      bytes_.shrink_to_fit();
      return true;  // too large: each try opens the file itself
    }
    bytes_.resize(had + STEP);
    const std::size_t got = in.read(std::span(bytes_).subspan(had, STEP));
    bytes_.resize(had + got);
    if (got < STEP) break;
  }
  held_ = true;
  return true;
}

bool FileBytes::open(InStream& in, OpenMode mode) const {
  if (!held_) return in.open(name_.c_str(), mode);
  in.open_bytes(bytes_, mode);
  return true;
}
