// Between the host layer's POSIX name files: the listings of directories
// kept from one lookup to the next, for the lookups and for wildcards.
#pragma once

#include <dirent.h>
#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform_detail {

// `name` in the directory `dir` ("" for none), as a host path.
std::string join(const std::string& dir, std::string_view name);

// The real name in `dir` that `name` stands for, ignoring case, from the
// directory's listing. `st` is left holding the directory's stat
// (`stat_taken` false when there is none).
std::optional<std::string> find_in_dir(const std::string& dir,
                                       std::string_view name, struct stat& st,
                                       bool& stat_taken);

// Reads `dir`, whose stat is `st`, handing each entry to `visit` on the
// way: the reading is the listing lookups below it then use, so a batch
// over a pattern reads the directory once.
void read_directory(const std::string& dir, const struct stat& st,
                    const std::function<void(const dirent&)>& visit);

}  // namespace platform_detail
