// What one run reads and writes, so that no output of the run replaces one
// of its inputs (before or after it is read) or an output it wrote before.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

class RunFiles {
 public:
  // Every input of the run, before the first is converted.
  void add_input(std::string_view name);

  struct Clash {
    std::string_view message;  // CLASH_WITH_INPUT or CLASH_WITH_OUTPUT
    std::string other;         // the input named, or the one written from
  };
  // Whether writing `output` for input `own` would replace a file of the
  // run. The one file that may be replaced is `own` itself: a file's
  // conversion to its own format in place.
  std::optional<Clash> clash(std::string_view output, std::size_t own) const;
  // After `output` was written for input `own`.
  void wrote(std::string_view output, std::size_t own);

 private:
  struct Input {
    std::string name;
    InputIdentity id;
  };
  struct Output {
    FileId id;
    std::size_t from;
  };
  std::vector<Input> inputs_;
  std::vector<Output> outputs_;
};
