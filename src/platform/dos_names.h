// Names as the DOS disk compares them, for the lookups of every host: the
// components of a name, "\" separating as "/" does outside double-byte
// characters, and the fold under which two names are the same. Inside the
// host layer only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/sjis.h"

namespace platform_detail {

// Calls `part(begin, end)` for each non-empty component of a DOS name.
template <typename Part>
void for_each_component(std::string_view name, Part part) {
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    const bool end = i == name.size();
    if (!end && is_lead_byte(static_cast<unsigned char>(name[i])) &&
        i + 1 < name.size() && name[i + 1] != '/') {
      ++i;  // a double-byte character, whatever its second byte
      continue;
    }
    if (end || name[i] == '/' || name[i] == '\\') {
      if (i > begin) part(begin, i);
      begin = i + 1;
    }
  }
}

// Whether the name begins at the root.
inline bool leading_separator(std::string_view name) {
  return !name.empty() && (name[0] == '/' || name[0] == '\\');
}

// Whether a "\" of `name` separates (one that is no second byte of a
// double-byte character): such a name is no host path as it stands.
bool has_dos_separator(std::string_view name);

// Names differing only in case fold alike: ASCII letters upper-cased
// outside double-byte characters, so ツ (83 63) and イ (83 43) stay apart.
std::uint32_t folded_hash(std::string_view s);  // the same for names alike
// Whether two names fold alike.
bool same_folded(std::string_view a, std::string_view b);
// The folded name itself, for matching wildcard patterns.
std::string folded(std::string_view s);

}  // namespace platform_detail
