// Where the file-name part of a working name begins: after its last "/" or
// "\", so that dots in directory names never count as an extension.
#pragma once

#include <cstddef>
#include <string_view>

inline std::size_t file_part_start(std::string_view name) {
  std::size_t slash = name.find_last_of("/\\");
  return slash == std::string_view::npos ? 0 : slash + 1;
}
