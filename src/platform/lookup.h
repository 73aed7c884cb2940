// Between the name lookup and the streams, inside the host layer: what a
// lookup learnt of a name on its way, so no path is stat-ed twice per file.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace platform_detail {

// resolve_name, with what the lookup saw on the way.
struct Target {
  std::string path;
  bool missing = false;      // matched nothing: there is no such file
  bool entry_known = false;  // `entry` is path's own lstat
  struct stat entry {};
  bool dir_known = false;  // `dir` is the stat of path's directory
  struct stat dir {};
};
Target resolve_target(std::string_view name);

// Whether a "\" of `name` separates (one that is no second byte of a
// double-byte character): such a name is no host path as it stands.
bool has_dos_separator(std::string_view name);

}  // namespace platform_detail
