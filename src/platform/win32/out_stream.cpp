// The output stream on Windows: the bytes go to a temporary file beside
// the target, which takes the target's place in one step when the output
// is complete (MoveFileExW), or which goes when it is not.

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/output_file.h"
#include "platform/win32/names.h"
#include "platform/win32/temporaries.h"
#include "platform/win32/wide.h"

using platform_detail::catch_interruptions;
using platform_detail::claim_slot;
using platform_detail::host_path;
using platform_detail::release_slot;

namespace {

// The target as it stands may be replaced: absent, a file without the
// read-only attribute (refused as DOS refused it), or a link, which is
// replaced by the new file like any other entry, never written through.
// `exists` tells which.
bool replaceable(const std::string& target, bool& exists) {
  const DWORD a = GetFileAttributesW(host_path(target).c_str());
  exists = a != INVALID_FILE_ATTRIBUTES;
  if (!exists) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  if (a & FILE_ATTRIBUTE_DIRECTORY) return false;
  if (a & FILE_ATTRIBUTE_REPARSE_POINT) return true;
  return (a & FILE_ATTRIBUTE_READONLY) == 0;
}

// The temporary beside the target: its name with a dot before and random
// letters after (a long name still leaves room for them).
std::string temp_name(const std::string& target, int attempt) {
  static std::uint64_t state = [] {
    LARGE_INTEGER t{};
    QueryPerformanceCounter(&t);
    return std::uint64_t(GetCurrentProcessId()) << 32 ^ std::uint64_t(t.QuadPart);
  }();
  static constexpr char SYMBOLS[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  state = state * 6364136223846793005u + 1442695040888963407u + unsigned(attempt);
  std::uint64_t bits = state >> 16;
  const std::size_t base = platform_detail::last_component(target);
  std::string name = target.substr(0, base) + "." + target.substr(base, 200) + ".mzh-";
  for (int i = 0; i < 6; ++i, bits /= 62) name += SYMBOLS[bits % 62];
  return name;
}


}  // namespace

OutStream::~OutStream() { discard(); }

bool OutStream::create(const char* name, OpenMode open_mode) {
  discard();
  failed_ = false;
  mode_ = open_mode;
  len_ = 0;
  catch_interruptions();
  return create_looked_up(name);
}

bool OutStream::create_looked_up(const char* name) {
  bool exists = false;
  if (*name == '\0' || !replaceable(name, exists)) return false;
  // The disk finds the name in any case; a replaced file keeps its own.
  const std::string target = exists ? resolve_name(name) : std::string(name);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temp = temp_name(target, attempt);
    const std::wstring wide = host_path(temp);
    // Claimed before the file exists, so no interruption can strand it.
    const int slot = claim_slot(wide);
    if (slot < 0) return false;
    // Shared for deleting: the console handler may remove it while open.
    HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      release_slot(slot);
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      return false;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
      CloseHandle(h);
      DeleteFileW(wide.c_str());
      release_slot(slot);
      return false;
    }
    fd_ = fd;
    slot_ = slot;
    temp_ = temp;
    target_ = target;
    return true;
  }
  return false;
}

bool platform_detail::write_output(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const unsigned most = size > 0x40000000u ? 0x40000000u : unsigned(size);
    const int n = ::_write(fd, data, most);
    if (n <= 0) return false;
    data += n;
    size -= std::size_t(n);
  }
  return true;
}

bool OutStream::commit() {
  if (fd_ < 0) return false;
  bool ok = flush();
  release_buffer();
  if (::_close(fd_) != 0) ok = false;
  fd_ = -1;
  const std::wstring temp = host_path(temp_);
  // One step, on disk before it returns: the old file or the new, never a
  // piece of either.
  if (ok && !MoveFileExW(temp.c_str(), host_path(target_).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    ok = false;
  if (!ok) DeleteFileW(temp.c_str());
  release_slot(slot_);
  slot_ = -1;
  return ok;
}

void OutStream::discard() {
  release_buffer();
  if (fd_ < 0) return;
  ::_close(fd_);
  fd_ = -1;
  DeleteFileW(host_path(temp_).c_str());
  release_slot(slot_);
  slot_ = -1;
}
