// A regular file opened for reading on Windows: a C runtime descriptor on
// the handle of the wide-character API.

#include "platform/input_file.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdint>

#include "platform/win32/wide.h"

namespace {

// Another program may go on writing, renaming or removing the file while
// we read it, as on POSIX.
constexpr DWORD SHARING = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

// The disk finds the name in any case; "\\" separates, as it did on DOS.
// Only a file on disk counts: a folder, a device such as CON or NUL, or a
// pipe is refused at once.
int platform_detail::open_input(const char* name, std::uint64_t& size) {
  HANDLE h = CreateFileW(platform_detail::host_path(name).c_str(), GENERIC_READ, SHARING,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return -1;
  LARGE_INTEGER bytes;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &bytes) || bytes.QuadPart < 0) {
    CloseHandle(h);
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    return -1;
  }
  size = std::uint64_t(bytes.QuadPart);
  return fd;
}

// The C runtime counts a read in an unsigned int.
long platform_detail::read_input(int fd, std::uint8_t* into, std::size_t size) {
  const unsigned most = size > 0x40000000u ? 0x40000000u : unsigned(size);
  return ::_read(fd, into, most);
}

bool platform_detail::seek_input(int fd, std::uint64_t offset) {
  return offset <= std::uint64_t(INT64_MAX) &&
         _lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) >= 0;
}

void platform_detail::close_input(int fd) { ::_close(fd); }
