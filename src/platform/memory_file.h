// The file set_memory_file serves from memory, for the streams and the
// name tests of every host. Inside the host layer only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform_detail {

// The bytes served for `name` (compared ignoring ASCII case), or nullopt
// when no memory file has that name.
std::optional<std::span<const std::uint8_t>> memory_file(std::string_view name);

}  // namespace platform_detail
