// The clash rule of a run's own files: see clashes.h.

#include "driver/clashes.h"

#include <algorithm>

#include "messages/messages.h"
#include "text/ascii.h"
#include "text/sjis.h"

namespace {

// A name as the run compares it, byte by byte without a copy: ASCII letters
// in one case and "\\" as "/", so that two spellings of one output are one.
class Folded {
 public:
  explicit Folded(std::string_view name) : name_(name) {}
  bool done() const { return at_ == name_.size(); }
  char next() {
    const char c = name_[at_++];
    if (trail_) {  // a double-byte character stays as it is
      trail_ = false;
      return c;
    }
    if (is_lead_byte(static_cast<unsigned char>(c)) && at_ < name_.size()) {
      trail_ = true;
      return c;
    }
    return c == '\\' ? '/' : ascii_upper(c);
  }

 private:
  std::string_view name_;
  std::size_t at_ = 0;
  bool trail_ = false;
};

// Folding keeps every byte's place, so equal lengths are compared pairwise.
bool same_folded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  Folded x(a), y(b);
  while (!x.done())
    if (x.next() != y.next()) return false;
  return true;
}

// 64 bits of the folded name whatever the host's size_t: FNV-1a, then mixed
// so that names alike in their last bytes spread over the whole table.
std::uint64_t name_hash(std::string_view name) {
  std::uint64_t h = 14695981039346656037u;
  for (Folded f(name); !f.done();) {
    h ^= static_cast<unsigned char>(f.next());
    h *= 1099511628211u;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdu;
  h ^= h >> 33;
  return h == 0 ? 1 : h;  // 0 marks an empty slot
}

// 64 bits of a file's identity, never 0 (which stands for none). Two files
// of one hash would make a clash of two different files: with 2^64 values
// that is not a concern next to the name hash's.
std::uint64_t id_hash(const FileId& id) {
  std::uint64_t h = id.device * 0x9e3779b97f4a7c15u ^ id.inode;
  h ^= h >> 31;
  h *= 0xbf58476d1ce4e5b9u;
  h ^= h >> 29;
  return h == 0 ? 1 : h;
}

// Where a name's file part starts.
std::size_t file_start(std::string_view name) {
  const std::size_t sep = last_separator(name);
  return sep == std::string_view::npos ? 0 : sep + 1;
}

}  // namespace

std::size_t RunFiles::add_input(std::string_view name) {
  const std::size_t start = file_start(name);
  const std::string_view file = name.substr(start);
  const InputIdentity id = input_identity(name);
  const auto index = static_cast<std::uint32_t>(inputs_.size());
  inputs_.push_back(Input{.file_hash = name_hash(file),
                          .entry_hash = id.entry ? id_hash(*id.entry) : 0,
                          .file_at = static_cast<std::uint32_t>(files_.size()),
                          .folder = folder_index(name.substr(0, start)),
                          .plain = id.plain,
                          .is_folder = id.folder});
  files_.append(file);
  if (id.file && id.file != id.entry) linked_files_.emplace(index, *id.file);
  if (id.plain) {
    by_file_.push_back(index);
    by_file_sorted_ = false;
  } else {
    not_plain_.push_back(index);
  }
  return index;
}

std::string_view RunFiles::file_of(std::size_t index) const {
  // A name ends where the next input's begins.
  const std::size_t end = index + 1 < inputs_.size() ? inputs_[index + 1].file_at : files_.size();
  const std::size_t at = inputs_[index].file_at;
  return std::string_view(files_).substr(at, end - at);
}

std::string RunFiles::name(std::size_t index) const {
  return folders_[inputs_[index].folder].name + std::string(file_of(index));
}

bool RunFiles::is(std::size_t index, const FileId& entry) const {
  const Input& in = inputs_[index];
  if (in.entry_hash != 0 && in.entry_hash == id_hash(entry)) return true;
  const auto it = linked_files_.find(static_cast<std::uint32_t>(index));
  return it != linked_files_.end() && it->second == entry;
}

std::uint32_t RunFiles::folder_index(std::string_view folder) {
  // A walk gives one folder's files one after another.
  if (!folders_.empty() && folders_.back().name == folder)
    return static_cast<std::uint32_t>(folders_.size() - 1);
  if (const auto it = folder_at_.find(folder); it != folder_at_.end())
    return it->second;
  const auto index = static_cast<std::uint32_t>(folders_.size());
  folders_.push_back(Folder{.name = std::string(folder)});
  folder_at_.emplace(std::string(folder), index);
  return index;
}

const std::optional<FileId>& RunFiles::folder_id(std::uint32_t index) {
  Folder& f = folders_[index];
  if (!f.looked) {
    f.id = folder_identity(f.name);
    f.looked = true;
  }
  return f.id;
}

std::vector<std::uint32_t> RunFiles::candidates(std::string_view output) {
  std::vector<std::uint32_t> found = not_plain_;
  if (!by_file_sorted_) {
    std::sort(by_file_.begin(), by_file_.end(), [&](std::uint32_t a, std::uint32_t b) {
      return inputs_[a].file_hash < inputs_[b].file_hash;
    });
    by_file_sorted_ = true;
  }
  const std::size_t start = file_start(output);
  const std::string_view file = output.substr(start);
  const std::uint64_t hash = name_hash(file);
  const auto first = std::partition_point(by_file_.begin(), by_file_.end(), [&](std::uint32_t i) {
    return inputs_[i].file_hash < hash;
  });
  std::optional<std::uint32_t> folder;
  for (auto it = first; it != by_file_.end() && inputs_[*it].file_hash == hash; ++it) {
    const Input& in = inputs_[*it];
    if (!same_folded(file_of(*it), file)) continue;
    if (!folder) folder = folder_index(output.substr(0, start));
    if (folder_id(in.folder) == folder_id(*folder)) found.push_back(*it);
  }
  return found;
}

std::optional<RunFiles::Clash> RunFiles::clash(std::string_view output,
                                               std::size_t own) {
  // An output written before comes first: a file named twice on the line
  // would otherwise be converted in place twice.
  if (const auto w = find_written(name_hash(output)))
    return Clash{msg::CLASH_WITH_OUTPUT, name(*w)};
  const std::vector<std::uint32_t> inputs = candidates(output);
  if (inputs.empty()) return std::nullopt;  // no look at the host
  const std::optional<FileId> entry = entry_identity(output);
  if (!entry) return std::nullopt;
  if (own < inputs_.size() && is(own, *entry)) return std::nullopt;
  for (const std::uint32_t i : inputs)
    if (is(i, *entry)) return Clash{msg::CLASH_WITH_INPUT, name(i)};
  return std::nullopt;
}

std::optional<std::uint32_t> RunFiles::find_written(std::uint64_t hash) const {
  if (written_hash_.empty()) return std::nullopt;
  const std::size_t mask = written_hash_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    if (written_hash_[at] == hash) return written_own_[at];
    if (written_hash_[at] == 0) return std::nullopt;
  }
}

void RunFiles::place(std::uint64_t hash, std::uint32_t own) {
  const std::size_t mask = written_hash_.size() - 1;
  std::size_t at = hash & mask;
  while (written_hash_[at] != 0) at = (at + 1) & mask;
  written_hash_[at] = hash;
  written_own_[at] = own;
}

void RunFiles::wrote(std::string_view output, std::size_t own) {
  if (own >= inputs_.size()) return;
  const std::uint64_t hash = name_hash(output);
  if (find_written(hash)) return;  // the first to write a name keeps it
  // At most three quarters full, so that a search ends soon.
  if ((written_count_ + 1) * 4 > written_hash_.size() * 3) {
    const std::size_t size = std::max<std::size_t>(64, written_hash_.size() * 2);
    std::vector<std::uint64_t> hashes(size);
    std::vector<std::uint32_t> owns(size);
    hashes.swap(written_hash_);
    owns.swap(written_own_);
    for (std::size_t i = 0; i < hashes.size(); ++i)
      if (hashes[i] != 0) place(hashes[i], owns[i]);
  }
  place(hash, static_cast<std::uint32_t>(own));
  ++written_count_;
}
