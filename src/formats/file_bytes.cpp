// An input file read once into memory for the formats that try layouts:
// the stream that read it whole holds the bytes the tries read.

#include "formats/file_bytes.h"

bool FileBytes::load(const char* name) {
  name_ = name;
  whole_ = false;
  if (!held_.open(name, OpenMode::Binary)) return false;
  whole_ = held_.all_in_memory();
  if (!whole_) held_.close();  // each try reads the disk
  return true;
}

bool FileBytes::open(InStream& in, OpenMode mode) const {
  if (!whole_) return in.open(name_.c_str(), mode);
  in.open_bytes(held_.rest_in_memory(), mode);
  return true;
}
