// The host's side of InStream: a regular file opened for reading by the
// host's own means. Inside the host layer only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform_detail {

// A regular file, read-only, found as the host finds names (in any case);
// its descriptor and size, or -1 for none and for anything that is no
// regular file (a folder, a device, a FIFO), which is refused at once.
int open_input(const char* name, std::uint64_t& size);
// At most `size` bytes into `into`: how many came, 0 at the end, below 0
// on an error.
long read_input(int fd, std::uint8_t* into, std::size_t size);
// The next read starts at `offset`; false when the host cannot go there.
bool seek_input(int fd, std::uint64_t offset);
void close_input(int fd);

}  // namespace platform_detail
