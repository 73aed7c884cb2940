// An input file read once into memory for the formats that try layouts:
// the stream that read it whole holds the bytes the tries read, and a
// second one those bytes under the text rules, applied once.

#include "formats/file_bytes.h"

bool FileBytes::load(const char* name) {
  name_ = name;
  whole_ = false;
  ruled_made_ = false;
  ruled_.close();
  if (!held_.open(name, OpenMode::Binary)) return false;
  whole_ = held_.all_in_memory();
  if (!whole_) held_.close();  // each try reads the disk
  return true;
}

bool FileBytes::open(InStream& in, OpenMode mode) const {
  if (!whole_) return in.open(name_.c_str(), mode);
  if (mode == OpenMode::Binary) {
    in.open_bytes(held_.rest_in_memory(), mode);
    return true;
  }
  if (!ruled_made_) {
    ruled_.open_bytes(held_.rest_in_memory(), OpenMode::Text);
    ruled_made_ = true;
  }
  // Ruled in memory, the text reads as binary; should the rules still be
  // pending (a stream too large to rule at once), they come with it.
  if (ruled_.all_in_memory()) {
    in.open_bytes(ruled_.rest_in_memory(), OpenMode::Binary);
  } else {
    in.open_bytes(held_.rest_in_memory(), mode);
  }
  return true;
}
