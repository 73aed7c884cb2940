// Wildcard patterns as DOS matches them, for the directory search of every
// host. Inside the host layer only.
#pragma once

#include <string_view>

namespace platform_detail {

// Whether `name` matches `pattern`: "*" any run of bytes, "?" one byte,
// and a name without a dot seen as one with an empty extension, so "*.*"
// and "A*.*" also take "README" and "ABC". Both are folded (dos_names.h).
bool dos_match(std::string_view pattern, std::string_view name);

}  // namespace platform_detail
