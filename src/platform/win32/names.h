// Between the host layer's Windows files: names as the disk holds them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform_detail {

// Where a name's last component begins: after its last separator, or after
// a drive ("C:") with none.
std::size_t last_component(std::string_view name);

// What the disk says of the entry a name stands for (a link itself, not
// what it points to), or nullopt when there is none.
struct Entry {
  DWORD attributes = 0;
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  DWORD links = 0;
  bool folder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
  bool link() const { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
};
std::optional<Entry> entry_of(std::string_view name, bool through_link = false);

}  // namespace platform_detail
