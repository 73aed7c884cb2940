// File names on Windows: the disk itself compares names ignoring case, so a
// name is looked up as given; only the case the disk holds a name in is
// asked of it, so a replaced file keeps its own.

#include "platform/win32/names.h"

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/win32/wide.h"
#include "text/sjis.h"

std::size_t platform_detail::last_component(std::string_view name) {
  const std::size_t sep = last_separator(name);
  if (sep != std::string_view::npos) return sep + 1;
  return name.size() >= 2 && name[1] == ':' ? 2 : 0;
}

std::optional<platform_detail::Entry> platform_detail::entry_of(std::string_view name,
                                                                bool through_link) {
  if (name.empty()) return std::nullopt;
  const DWORD flags =
      FILE_FLAG_BACKUP_SEMANTICS | (through_link ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  HANDLE h = CreateFileW(host_path(name).c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = GetFileInformationByHandle(h, &info) != 0;
  CloseHandle(h);
  if (!ok) return std::nullopt;
  Entry e;
  e.attributes = info.dwFileAttributes;
  e.volume = info.dwVolumeSerialNumber;
  e.index = std::uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
  e.links = info.nNumberOfLinks;
  return e;
}

std::string resolve_name(std::string_view name) {
  std::string path(name);
  const std::size_t base = platform_detail::last_component(name);
  const std::string_view last = name.substr(base);
  if (last.empty() || last == "." || last == ".." ||
      last.find_first_of("*?") != std::string_view::npos)
    return path;
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW(platform_detail::host_path(name).c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return path;
  FindClose(h);
  const std::string real = platform_detail::narrow(found.cFileName);
  // A name the program's bytes cannot hold stays as given.
  if (real.find('?') == std::string::npos) path.replace(base, std::string::npos, real);
  return path;
}
