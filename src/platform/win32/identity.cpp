// Which file a name stands for, so that a batch can tell two names of one
// file apart from two files (another case, a link, a hard link), and
// whether an output's name is taken: the volume and the file's index.

#include <windows.h>

#include <optional>
#include <string_view>

#include "platform/memory_file.h"
#include "platform/platform.h"
#include "platform/win32/names.h"
#include "platform/win32/wide.h"

using platform_detail::entry_of;

namespace {

FileId id_of(const platform_detail::Entry& e) { return FileId{e.volume, e.index}; }

}  // namespace

InputIdentity input_identity(std::string_view name) {
  InputIdentity id;
  const auto entry = entry_of(name);
  if (!entry) return id;
  id.entry = id_of(*entry);
  id.plain = !entry->folder() && !entry->link() && entry->links == 1;
  const auto file = entry->link() ? entry_of(name, true) : entry;
  if (!file) return id;
  id.file = id_of(*file);
  id.folder = file->folder();
  return id;
}

std::optional<FileId> folder_identity(std::string_view folder) {
  const auto e = entry_of(folder.empty() ? std::string_view(".") : folder, true);
  if (!e) return std::nullopt;
  return id_of(*e);
}

std::optional<FileId> entry_identity(std::string_view name) {
  const auto e = entry_of(name);
  if (!e) return std::nullopt;
  return id_of(*e);
}

bool file_exists(const char* name) {
  if (platform_detail::memory_file(name)) return true;
  const DWORD attributes = GetFileAttributesW(platform_detail::host_path(name).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return true;  // replaced, not read
  HANDLE h = CreateFileW(platform_detail::host_path(name).c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}
