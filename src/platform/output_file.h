// The host's side of OutStream's buffer: bytes written to a descriptor.
// Inside the host layer only.
#pragma once

#include <cstddef>

namespace platform_detail {

// Every byte of `data`, or false when the host could not write them.
bool write_output(int fd, const char* data, std::size_t size);

}  // namespace platform_detail
