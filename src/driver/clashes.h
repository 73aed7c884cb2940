// What one run reads and writes, so that no output of the run replaces one
// of its inputs (before or after it is read) or an output it wrote before.
#pragma once

#include <cstddef>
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
  // What the host found of input `index`.
  const InputIdentity& identity(std::size_t index) const {
    return inputs_[index].id;
  }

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
  struct Input {
    std::string name;
    InputIdentity id;
    std::string folder;  // as named: the part before its file's name
    std::string file;    // its file's name, folded
  };
  // Whether some input could be the entry `output` names, without a look at
  // the host but for each folder's identity, once.
  bool may_be_an_input(std::string_view output);
  const std::optional<FileId>& folder_id(const std::string& folder);
  std::vector<Input> inputs_;
  // The inputs by their file's folded name, and whether any is not a
  // plain file.
  std::unordered_multimap<std::string, std::size_t> by_file_;
  bool any_not_plain_ = false;
  // Each output written, folded as the run names its outputs alike, and
  // the input it was written for.
  std::unordered_map<std::string, std::size_t> outputs_;
  std::map<std::string, std::optional<FileId>> folders_;
};
