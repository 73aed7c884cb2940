// Wildcard expansion: the names of a folder that match a pattern by the
// DOS rules. Windows' own matching is not used: it differs from DOS's (and
// sees the short 8.3 names too), so the folder is listed whole.

#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_names.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "platform/win32/names.h"
#include "platform/win32/wide.h"
#include "platform/wildcards.h"

using platform_detail::dos_match;
using platform_detail::folded;

namespace {

std::size_t scans = 0;  // folders listed, for directory_scans()

}  // namespace

std::size_t directory_scans() { return scans; }
// Nothing is kept between lookups: the disk itself finds names.
void directory_watching(bool) {}

std::vector<std::string> find_matching(std::string_view pattern) {
  const std::string_view dir_part = pattern.substr(0, platform_detail::last_component(pattern));
  const std::string file_pattern = folded(pattern.substr(dir_part.size()));
  std::vector<std::string> names;
  WIN32_FIND_DATAW e;
  const std::wstring listing = platform_detail::host_path(dir_part) + L"*";
  HANDLE h = FindFirstFileW(listing.c_str(), &e);
  if (h == INVALID_HANDLE_VALUE) return names;
  ++scans;
  do {
    if (e.cFileName[0] == L'.' || (e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    std::string n = platform_detail::narrow(e.cFileName);
    if (n.find('?') != std::string::npos) continue;  // no name of ours opens it
    if (dos_match(file_pattern, folded(n))) names.push_back(std::move(n));
  } while (FindNextFileW(h, &e));
  FindClose(h);
  std::sort(names.begin(), names.end());  // char_traits compare bytes unsigned
  for (std::string& n : names) n.insert(0, dir_part);
  return names;
}
