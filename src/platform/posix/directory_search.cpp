// Wildcard expansion: the names of a directory that match a pattern by
// the DOS rules, read through the directory's kept listing.

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_names.h"
#include "platform/platform.h"
#include "platform/posix/directory_cache.h"
#include "platform/wildcards.h"
#include "text/sjis.h"

using platform_detail::dos_match;
using platform_detail::folded;
using platform_detail::read_directory;

namespace {

bool is_regular(const std::string& dir, const dirent& e) {
  if (e.d_type == DT_REG) return true;
  if (e.d_type != DT_UNKNOWN && e.d_type != DT_LNK) return false;
  struct stat st;
  return stat(platform_detail::join(dir, e.d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::vector<std::string> find_matching(std::string_view pattern) {
  const std::size_t cut = last_separator(pattern);
  std::string_view dir_part = cut == std::string_view::npos
                                  ? std::string_view()
                                  : pattern.substr(0, cut + 1);
  const std::string file_pattern = folded(pattern.substr(dir_part.size()));
  std::string dir =
      dir_part.empty() ? std::string(".") : resolve_name(dir_part);
  // Named as a lookup of a name below it names it, so both share a listing.
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  std::vector<std::string> names;
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return names;
  read_directory(dir, st, [&](const dirent& e) {
    std::string_view n = e.d_name;
    if (n.empty() || n[0] == '.' || !dos_match(file_pattern, folded(n))) return;
    if (is_regular(dir, e)) names.emplace_back(n);
  });
  std::sort(names.begin(), names.end());  // char_traits compare bytes unsigned
  for (std::string& n : names) n.insert(0, dir_part);
  return names;
}
