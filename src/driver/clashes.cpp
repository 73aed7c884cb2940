// The clash rule of a run's own files: see clashes.h.

#include "driver/clashes.h"

#include "messages/messages.h"
#include "text/ascii.h"
#include "text/sjis.h"

namespace {

// An output's name as the run compares it: ASCII letters in one case and
// "\\" as "/", so that two spellings of one output are one.
std::string folded(std::string_view name) {
  std::string out(name);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto b = static_cast<unsigned char>(out[i]);
    if (is_lead_byte(b) && i + 1 < out.size()) {
      ++i;  // a double-byte character stays as it is
    } else if (out[i] == '\\') {
      out[i] = '/';
    } else {
      out[i] = ascii_upper(out[i]);
    }
  }
  return out;
}

// The folder part of a name (with its separator) and its file's name.
std::pair<std::string, std::string> split_name(std::string_view name) {
  const std::size_t sep = last_separator(name);
  if (sep == std::string_view::npos) return {std::string(), folded(name)};
  return {std::string(name.substr(0, sep + 1)), folded(name.substr(sep + 1))};
}

}  // namespace

std::size_t RunFiles::add_input(std::string_view name) {
  auto [folder, file] = split_name(name);
  inputs_.push_back(Input{std::string(name), input_identity(name),
                          std::move(folder), std::move(file)});
  const std::size_t index = inputs_.size() - 1;
  if (!inputs_[index].id.plain) any_not_plain_ = true;
  by_file_.emplace(inputs_[index].file, index);
  return index;
}

const std::optional<FileId>& RunFiles::folder_id(const std::string& folder) {
  auto it = folders_.find(folder);
  if (it == folders_.end())
    it = folders_.emplace(folder, folder_identity(folder)).first;
  return it->second;
}

bool RunFiles::may_be_an_input(std::string_view output) {
  if (any_not_plain_) return true;  // a link or a hard link: look
  const auto [folder, file] = split_name(output);
  const auto [first, last] = by_file_.equal_range(file);
  for (auto it = first; it != last; ++it)
    if (folder_id(inputs_[it->second].folder) == folder_id(folder)) return true;
  return false;
}

std::optional<RunFiles::Clash> RunFiles::clash(std::string_view output,
                                               std::size_t own) {
  // An output written before comes first: a file named twice on the line
  // would otherwise be converted in place twice.
  if (const auto it = outputs_.find(folded(output)); it != outputs_.end())
    return Clash{msg::CLASH_WITH_OUTPUT, inputs_[it->second].name};
  if (!may_be_an_input(output)) return std::nullopt;
  const std::optional<FileId> entry = entry_identity(output);
  if (!entry) return std::nullopt;
  if (own < inputs_.size() && inputs_[own].id.is(*entry)) return std::nullopt;
  for (const Input& in : inputs_)
    if (in.id.is(*entry)) return Clash{msg::CLASH_WITH_INPUT, in.name};
  return std::nullopt;
}

void RunFiles::wrote(std::string_view output, std::size_t own) {
  // The first to write a name keeps it.
  if (own < inputs_.size()) outputs_.emplace(folded(output), own);
}
