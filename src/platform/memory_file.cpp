// The memory file: bytes a test or the fuzzer hands the readers under a
// name, so that no disk is touched.

#include "platform/memory_file.h"

#include <string>

#include "platform/testing.h"
#include "text/ascii.h"

namespace {

std::string memory_name;
std::span<const std::uint8_t> memory_bytes;

}  // namespace

void set_memory_file(std::string_view name, std::span<const std::uint8_t> bytes) {
  memory_name.assign(name);
  memory_bytes = name.empty() ? std::span<const std::uint8_t>() : bytes;
}

std::optional<std::span<const std::uint8_t>> platform_detail::memory_file(
    std::string_view name) {
  if (memory_name.empty() || !same_ascii_ignoring_case(name, memory_name))
    return std::nullopt;
  return memory_bytes;
}
