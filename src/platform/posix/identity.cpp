// Which file a name stands for, so that a batch can tell two names of one
// file apart from two files: another case, a symbolic link, a hard link;
// and whether an output's name is taken.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string_view>

#include "platform/memory_file.h"
#include "platform/platform.h"
#include "platform/posix/lookup.h"

namespace {

FileId id_of(const struct stat& st) {
  return FileId{static_cast<std::uint64_t>(st.st_dev),
                static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace

InputIdentity input_identity(std::string_view name) {
  InputIdentity id;
  const platform_detail::Target t = platform_detail::resolve_target(name);
  if (t.missing || t.path.empty()) return id;
  struct stat st;
  if (t.entry_known) {
    st = t.entry;
  } else if (lstat(t.path.c_str(), &st) != 0) {
    return id;
  }
  id.entry = id_of(st);
  id.plain = S_ISREG(st.st_mode) && st.st_nlink == 1;
  // Only a link reads another file than its entry (one more look).
  if (S_ISLNK(st.st_mode) && stat(t.path.c_str(), &st) != 0) return id;
  id.file = id_of(st);
  id.folder = S_ISDIR(st.st_mode);
  return id;
}

std::optional<FileId> folder_identity(std::string_view folder) {
  const std::string host = folder.empty() ? std::string(".") : resolve_name(folder);
  struct stat st;
  if (host.empty() || stat(host.c_str(), &st) != 0) return std::nullopt;
  return id_of(st);
}

std::optional<FileId> entry_identity(std::string_view name) {
  const platform_detail::Target t = platform_detail::resolve_target(name);
  if (t.missing || t.path.empty()) return std::nullopt;
  if (t.entry_known) return id_of(t.entry);
  struct stat st;
  if (lstat(t.path.c_str(), &st) != 0) return std::nullopt;
  return id_of(st);
}

bool file_exists(const char* name) {
  if (platform_detail::memory_file(name)) return true;
  const platform_detail::Target t = platform_detail::resolve_target(name);
  if (t.missing || t.path.empty()) return false;
  struct stat st = t.entry;
  if (!t.entry_known && lstat(t.path.c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) return false;
  if (!S_ISREG(st.st_mode)) return true;  // the output would replace it
  return faccessat(AT_FDCWD, t.path.c_str(), R_OK, AT_EACCESS) == 0;
}
