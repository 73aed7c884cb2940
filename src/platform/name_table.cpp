// The table of a directory's names, open-addressed by the hash of their
// fold; gone names leave a mark, and their bytes until the table is
// gathered again.

#include "platform/name_table.h"

#include <algorithm>

#include "platform/dos_names.h"

namespace platform_detail {

// Gives a power of two, since the probes wrap by masking with size - 1. 47 names still fit in 64
// slots (192 against 192), while 48 need 128.
std::size_t NameTable::table_size_for(std::size_t names) {
  std::size_t size = 64;
  while (size * 3 < names * 4 + 4) size *= 2;  // at most 3/4 taken
  return size;
}

template <typename Each>
void NameTable::visit(std::string_view name, Each each) const {
  // Also covers a table with no slots yet, where size - 1 would wrap round. The loop below ends
  // because at least a quarter of the slots stay EMPTY.
  if (live_ == 0) return;
  const std::uint32_t hash = folded_hash(name);
  for (std::size_t at = hash & (slots_.size() - 1); slots_[at] != EMPTY;
       at = (at + 1) & (slots_.size() - 1)) {
    // A gone name may stand in the middle of a run of collisions, so the probe goes on past it.
    if (slots_[at] == GONE) continue;
    const Entry& e = entries_[slots_[at]];
    if (e.hash != hash) continue;
    const std::string_view n = name_of(e);
    if (same_folded(n, name)) each(at, n);
  }
}

void NameTable::clear() {
  bytes_.clear();
  entries_.clear();
  std::fill(slots_.begin(), slots_.end(), EMPTY);
  taken_ = 0;
  live_ = 0;
}

void NameTable::reserve(std::size_t names) {
  bytes_.reserve(names * 12);
  entries_.reserve(names);
  if (slots_.size() < table_size_for(names)) rebuild(table_size_for(names));
}

void NameTable::add_new(std::string_view real) {
  // Gone names leave their bytes behind, and their slots to new names.
  if ((taken_ + 1) * 4 > slots_.size() * 3 || entries_.size() >= 2 * live_ + 64)
    rebuild(table_size_for(live_ + 1));
  const std::uint32_t hash = folded_hash(real);
  entries_.push_back({std::uint32_t(bytes_.size()), std::uint32_t(real.size()), hash});
  bytes_.append(real);
  std::size_t at = hash & (slots_.size() - 1);
  while (slots_[at] != EMPTY && slots_[at] != GONE) at = (at + 1) & (slots_.size() - 1);
  // A reused GONE slot is already counted in taken_.
  if (slots_[at] == EMPTY) ++taken_;
  slots_[at] = std::uint32_t(entries_.size() - 1);
  ++live_;
}

void NameTable::add(std::string_view real) {
  bool held = false;
  // Compares exact bytes, so names differing only in case are held side by side.
  visit(real, [&](std::size_t, std::string_view n) { held = held || n == real; });
  if (!held) add_new(real);
}

void NameTable::remove(std::string_view real) {
  std::size_t slot = slots_.size();
  visit(real, [&](std::size_t at, std::string_view n) {
    if (slot == slots_.size() && n == real) slot = at;
  });
  if (slot == slots_.size()) return;
  // Marking it EMPTY would cut off names placed further along the same probe. taken_ stays as it
  // is, since the slot still lengthens probes.
  slots_[slot] = GONE;
  --live_;
}

// The view points into bytes_, so it holds only until the table is next added to, reserved or
// cleared.
std::optional<std::string_view> NameTable::find(std::string_view name) const {
  std::optional<std::string_view> best;
  visit(name, [&](std::size_t, std::string_view n) {
    if (!best || n < *best) best = n;
  });
  return best;
}

void NameTable::rebuild(std::size_t size) {
  std::vector<std::uint32_t> live;
  live.reserve(live_);
  for (std::uint32_t s : slots_)
    if (s != EMPTY && s != GONE) live.push_back(s);
  // With 10 live names of 84 entries, 20 < 84 and the bytes are gathered; otherwise only the slots
  // are remade.
  if (live.size() * 2 < entries_.size()) {
    std::string bytes;
    std::vector<Entry> entries;
    bytes.reserve(bytes_.size());
    entries.reserve(live.size());
    for (std::uint32_t& s : live) {
      const Entry& e = entries_[s];
      entries.push_back({std::uint32_t(bytes.size()), e.size, e.hash});
      bytes.append(name_of(e));
      // Renumbered in place, so the loop below works whether or not the entries moved.
      s = std::uint32_t(entries.size() - 1);
    }
    bytes_ = std::move(bytes);
    entries_ = std::move(entries);
  }
  slots_.assign(size, EMPTY);
  for (std::uint32_t s : live) {
    std::size_t at = entries_[s].hash & (size - 1);
    while (slots_[at] != EMPTY) at = (at + 1) & (size - 1);
    slots_[at] = s;
  }
  // No GONE marks survive, so only live names count.
  taken_ = live.size();
}

}  // namespace platform_detail
