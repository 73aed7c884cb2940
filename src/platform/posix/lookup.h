// Between the name lookup and the streams, inside the host layer: what a
// lookup learnt of a name on its way, so no path is stat-ed twice per file.
#pragma once

#include <sys/stat.h>

#include <optional>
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

// The quick road for an output whose directory has a kept listing that the
// host reports every change of (a local disk): no stat of the name or of
// the directory. Found without a system call, or nullopt.
struct KeptDirectory {
  std::string joined;  // the components before the name, joined ("" for none)
  std::string dir;     // as the listing names it ("." for none)
  std::string base;    // the name's last component, as given
  mode_t mode = 0;     // the directory's, as last reported
};
std::optional<KeptDirectory> kept_directory(std::string_view name);
// Once the caller has made the file `made` (a bare name) in k.dir, one read
// of the reports must show that creation in the listing: it proves the
// listing is of the directory written in, and brings it up to date. Then
// `t` is the target as resolve_target gives it, without its lstat. False
// when the listing cannot vouch for the name.
bool confirm_kept(const KeptDirectory& k, std::string_view made, Target& t);

}  // namespace platform_detail
