// Folders the run makes for its outputs, and the walk of a folder's tree.

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <functional>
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

namespace {

// Each folder's entries in byte order, files and folders alike; links to
// folders are not entered, and names beginning with "." are passed over.
void walk(const std::string& host, const std::string& relative,
          const std::function<void(const std::string&)>& each) {
  std::vector<std::string> names;
  if (DIR* d = opendir(host.c_str())) {
    while (const dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    const std::string path = host + "/" + n;
    const std::string rel = relative.empty() ? n : relative + "/" + n;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      walk(path, rel, each);
    } else if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) {
      each(rel);  // a link to a file is read through; the reader decides
    }
  }
}

}  // namespace

void walk_tree(std::string_view folder,
               const std::function<void(const std::string& relative)>& each) {
  const std::string host = resolve_name(folder);
  if (!host.empty()) walk(host, "", each);
}
