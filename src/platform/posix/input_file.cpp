// A regular file opened for reading on POSIX.

#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "platform/dos_names.h"
#include "platform/posix/lookup.h"

namespace {

// Opening never waits: a FIFO would block until a writer came. O_NOCTTY
// keeps a terminal from becoming ours.
constexpr int OPEN_FLAGS = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

}  // namespace

int platform_detail::open_input(const char* name, std::uint64_t& size) {
  // The name as given when it exists so; only a miss is looked up ignoring
  // case. A "\" that separates for us would be taken as part of a name
  // here, so such a name always goes the long way.
  const bool plain = !has_dos_separator(name);
  int fd = plain ? ::open(name, OPEN_FLAGS) : -1;
  if (fd < 0 && (!plain || errno == ENOENT)) {
    const Target t = resolve_target(name);
    if (!t.missing) fd = ::open(t.path.c_str(), OPEN_FLAGS);
  }
  if (fd < 0) return -1;
  // Only a regular file is a puzzle file: a FIFO, device, socket or
  // directory would block, never end, or is no file to DOS.
  // O_NONBLOCK stays: on a regular file it changes no read.
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  size = st.st_size > 0 ? std::uint64_t(st.st_size) : 0;
  return fd;
}

long platform_detail::read_input(int fd, std::uint8_t* into, std::size_t size) {
  ssize_t n;
  do {
    n = ::read(fd, into, size);
  } while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
}

bool platform_detail::seek_input(int fd, std::uint64_t offset) {
  return offset <= std::uint64_t(std::numeric_limits<off_t>::max()) &&
         lseek(fd, off_t(offset), SEEK_SET) >= 0;
}

void platform_detail::close_input(int fd) { ::close(fd); }
