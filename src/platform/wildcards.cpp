// Wildcard patterns as DOS matches them.

#include "platform/wildcards.h"

namespace {

// "*" any run, "?" one byte; both texts already folded.
bool glob_match(std::string_view pat, std::string_view name) {
  std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pat.size() && pat[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pat.size() && (pat[p] == '?' || pat[p] == name[n])) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // The latest star takes one more byte and matching restarts after it: "*AB" on "AAB" fails
      // at n = 1, then succeeds from resume = 1. Earlier stars never need revisiting.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == '*') ++p;
  return p == pat.size();
}

}  // namespace

bool platform_detail::dos_match(std::string_view pat, std::string_view name) {
  if (glob_match(pat, name)) return true;
  return pat.size() >= 2 && pat.substr(pat.size() - 2) == ".*" &&
         name.find('.') == std::string_view::npos &&
         glob_match(pat.substr(0, pat.size() - 2), name);
}
