// Folders the run makes for its outputs, and the walk of a folder's tree.

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/names.h"
#include "platform/win32/wide.h"
#include "text/sjis.h"

namespace {

bool is_folder(std::string_view path) {
  const DWORD a = GetFileAttributesW(platform_detail::host_path(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

struct Found {
  std::string name;
  DWORD attributes;
};

// A folder's entries, names beginning with "." passed over, as the
// program's bytes; a name those bytes cannot hold could not be opened.
std::vector<Found> list_folder(const std::string& folder) {
  std::vector<Found> names;
  WIN32_FIND_DATAW e;
  const std::wstring pattern = platform_detail::host_path(folder) + L"\\*";
  HANDLE h = FindFirstFileW(pattern.c_str(), &e);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    if (e.cFileName[0] == L'.') continue;
    std::string n = platform_detail::narrow(e.cFileName);
    if (n.find('?') != std::string::npos) continue;
    names.push_back(Found{std::move(n), e.dwFileAttributes});
  } while (FindNextFileW(h, &e));
  FindClose(h);
  std::sort(names.begin(), names.end(),
            [](const Found& a, const Found& b) { return a.name < b.name; });
  return names;
}

// Each folder's entries in byte order, files and folders alike; links and
// junctions to folders are not entered.
void walk(const std::string& folder, const std::string& relative,
          const std::function<void(const std::string&)>& each) {
  for (const Found& f : list_folder(folder)) {
    const std::string rel = relative.empty() ? f.name : relative + "/" + f.name;
    if (f.attributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (!(f.attributes & FILE_ATTRIBUTE_REPARSE_POINT)) walk(folder + "/" + f.name, rel, each);
    } else {
      each(rel);
    }
  }
}

}  // namespace

bool make_directories(std::string_view path) {
  if (path.empty()) return false;
  if (is_folder(path)) return true;
  const std::size_t sep = last_separator(path);
  if (sep != std::string_view::npos && sep > 0 && !(sep == 2 && path[1] == ':') &&
      !make_directories(path.substr(0, sep)))
    return false;
  if (CreateDirectoryW(platform_detail::host_path(path).c_str(), nullptr)) return true;
  return GetLastError() == ERROR_ALREADY_EXISTS && is_folder(path);
}

void walk_tree(std::string_view folder,
               const std::function<void(const std::string& relative)>& each) {
  if (!folder.empty()) walk(std::string(folder), "", each);
}
