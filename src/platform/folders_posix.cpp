// Folders the run makes for its outputs, and the walk of a folder's tree.

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace {

bool is_folder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool make_directories(std::string_view path) {
  const std::string host = resolve_name(path);
  if (host.empty() || is_folder(host)) return !host.empty();
  const std::size_t sep = host.find_last_of('/');
  if (sep != std::string::npos && sep > 0 &&
      !make_directories(std::string_view(host).substr(0, sep)))
    return false;
  if (mkdir(host.c_str(), 0777) == 0) return true;
  return errno == EEXIST && is_folder(host);
}
