// What one run reads and writes, so that no output of the run replaces one
// of its inputs (before or after it is read) or an output it wrote before.
//
// A tree may give a run tens of thousands of inputs, each writing one to
// three outputs, so the record of them is kept small: the names of one
// folder share its part, and an output is kept as a hash of its name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"

class RunFiles {
 public:
  // Every input of the run, before the first is converted; returns its
  // place among them.
  std::size_t add_input(std::string_view name);
  // The name input `index` was given by.
  std::string name(std::size_t index) const;
  // Whether input `index` names a folder (through a link or not).
  bool is_folder(std::size_t index) const { return inputs_[index].is_folder; }

  struct Clash {
    std::string_view message;  // CLASH_WITH_INPUT or CLASH_WITH_OUTPUT
    std::string other;         // the input named, or the one written from
  };
  // Whether writing `output` for input `own` would replace a file of the
  // run. The one file that may be replaced is `own` itself: a file's
  // conversion to its own format in place.
  std::optional<Clash> clash(std::string_view output, std::size_t own);
  // After `output` was written for input `own`.
  void wrote(std::string_view output, std::size_t own);

 private:
  // 24 bytes an input: a tree of 100,000 files keeps 2.4 MB of them.
  struct Input {
    std::uint64_t file_hash = 0;   // of its file's name, folded
    std::uint64_t entry_hash = 0;  // of its entry's FileId; 0 when none
    std::uint32_t file_at = 0;     // its file's name in files_, as named
    std::uint32_t folder : 30 = 0; // in folders_
    // A regular file of one name: no link, no other hard link. Only the
    // entry of its own name (in its folder, in any case) can be it.
    std::uint32_t plain : 1 = 0;
    std::uint32_t is_folder : 1 = 0;
  };
  struct Folder {
    std::string name;  // as named, with its separator; "" the working one
    std::optional<FileId> id = {};
    bool looked = false;
  };
  std::string_view file_of(std::size_t index) const;
  bool is(std::size_t index, const FileId& entry) const;
  std::uint32_t folder_index(std::string_view folder);
  const std::optional<FileId>& folder_id(std::uint32_t index);
  // The inputs that could be the entry `output` names: the plain ones of
  // its file's name in its folder, and every one that is not plain.
  std::vector<std::uint32_t> candidates(std::string_view output);

  // A deque grows without copying what it holds, nor doubling its room.
  std::deque<Input> inputs_;
  std::string files_;  // every input's file name, one after another
  std::vector<Folder> folders_;
  std::map<std::string, std::uint32_t, std::less<>> folder_at_;
  // What reading a link or a hard link finds: their entry is not all.
  std::unordered_map<std::uint32_t, FileId> linked_files_;
  std::vector<std::uint32_t> not_plain_;
  // The plain inputs ordered by file_hash, sorted when first asked.
  std::vector<std::uint32_t> by_file_;
  bool by_file_sorted_ = true;

  // Each output written, by the hash of its name folded as the run names
  // its outputs alike, and the input it was written for: open addressing
  // over two arrays (12 bytes a slot), a slot of hash 0 empty. Two names of
  // one hash would refuse the second as written before; for a million
  // outputs the chance is below 1e-7.
  std::optional<std::uint32_t> find_written(std::uint64_t hash) const;
  void place(std::uint64_t hash, std::uint32_t own);
  std::vector<std::uint64_t> written_hash_;
  std::vector<std::uint32_t> written_own_;
  std::size_t written_count_ = 0;
};
