// Names as the DOS disk compares them: separators and the case fold.

#include "platform/dos_names.h"

#include "text/ascii.h"
#include "text/sjis.h"

namespace {

// `second`: the byte is the second of a double-byte character.
inline unsigned char fold_byte(unsigned char c, bool second) {
  return second ? c : ascii_upper(c);
}

// Walks the folded bytes of `s`, handing each to `take`.
template <typename Take>
void for_each_folded(std::string_view s, Take take) {
  bool second = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    take(fold_byte(c, second));
    second = !second && is_lead_byte(c) && i + 1 < s.size();
  }
}

}  // namespace

bool platform_detail::has_dos_separator(std::string_view name) {
  bool found = false;
  for_each_component(name, [&](std::size_t, std::size_t end) {
    found = found || (end < name.size() && name[end] == '\\');
  });
  return found;
}

std::uint32_t platform_detail::folded_hash(std::string_view s) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for_each_folded(s, [&](unsigned char c) { h = (h ^ c) * 16777619u; });
  h ^= h >> 16;  // the table takes the low bits: spread the high ones there
  h *= 0x85EBCA6Bu;
  return h ^ (h >> 13);
}

// A lead byte folds to itself and nothing else does, so both names have
// their double-byte characters at the same places when they fold alike.
bool platform_detail::same_folded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  bool second = false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]);
    const unsigned char y = static_cast<unsigned char>(b[i]);
    if (fold_byte(x, second) != fold_byte(y, second)) return false;
    second = !second && is_lead_byte(x) && i + 1 < a.size();
  }
  return true;
}

std::string platform_detail::folded(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for_each_folded(s, [&](unsigned char c) { out += char(c); });
  return out;
}
