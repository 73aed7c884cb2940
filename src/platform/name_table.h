// A directory's names found by their fold, for the listings of every host.
// Inside the host layer only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform_detail {

// The bytes of all names back to back in one buffer and an open-addressed
// table of their places, so a listing of 10,000 names costs a few
// allocations, not two per name.
class NameTable {
 public:
  void clear();
  void reserve(std::size_t names);
  // A name the table may not hold yet; a directory lists each name once.
  void add_new(std::string_view real);
  // A name renamed over an existing one arrives once more, with no report
  // of the old one going: it is held once.
  void add(std::string_view real);
  void remove(std::string_view real);
  // Of several names differing only in case, the smallest is the one found.
  std::optional<std::string_view> find(std::string_view name) const;

 private:
  static constexpr std::uint32_t EMPTY = 0xFFFFFFFF;
  static constexpr std::uint32_t GONE = 0xFFFFFFFE;
  struct Entry {
    std::uint32_t at, size, hash;
  };
  static std::size_t table_size_for(std::size_t names);
  std::string_view name_of(const Entry& e) const {
    return std::string_view(bytes_).substr(e.at, e.size);
  }
  // Calls `each(slot, name)` for the held names that fold as `name` does.
  template <typename Each>
  void visit(std::string_view name, Each each) const;
  // A table of `size` slots holding the live names only, their bytes
  // gathered again when many of them went.
  void rebuild(std::size_t size);
  std::string bytes_;
  std::vector<Entry> entries_;  // in the order added; gone ones stay
  std::vector<std::uint32_t> slots_;  // made by the first name
  std::size_t taken_ = 0;  // slots not EMPTY
  std::size_t live_ = 0;
};

}  // namespace platform_detail
