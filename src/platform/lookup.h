// Between the name lookup and the output stream, inside the host layer:
// what a lookup saw of a name on its way, and the stream's own changes to
// a directory, so that neither looks at the disk twice for one file.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace platform_detail {

// resolve_name, with what the lookup learnt on the way.
struct Target {
  std::string path;
  bool missing = false;    // matched nothing: there is no such file
  bool dir_known = false;  // `dir` is path's directory as the lookup saw it
  struct stat dir {};
};
Target resolve_target(std::string_view name);

// OutStream tells the name cache about its own changes to a directory, so a
// big batch keeps one listing instead of rescanning after every file.
// `st` is the directory as it stood just before the change.
void dir_changing(const std::string& dir, const struct stat& st);
void dir_changed(const std::string& dir, std::string_view removed,
                 std::string_view added);

}  // namespace platform_detail
