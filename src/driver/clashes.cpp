// The clash rule of a run's own files: see clashes.h.

#include "driver/clashes.h"

#include "messages/messages.h"

void RunFiles::add_input(std::string_view name) {
  inputs_.push_back(Input{std::string(name), input_identity(name)});
}

std::optional<RunFiles::Clash> RunFiles::clash(std::string_view output,
                                               std::size_t own) const {
  const std::optional<FileId> entry = entry_identity(output);
  if (!entry) return std::nullopt;
  // An output written before comes first: a file named twice on the line
  // would otherwise be converted in place twice.
  for (const Output& o : outputs_)
    if (o.id == *entry)
      return Clash{msg::CLASH_WITH_OUTPUT, inputs_[o.from].name};
  if (own < inputs_.size() && inputs_[own].id.is(*entry)) return std::nullopt;
  for (const Input& in : inputs_)
    if (in.id.is(*entry)) return Clash{msg::CLASH_WITH_INPUT, in.name};
  return std::nullopt;
}

void RunFiles::wrote(std::string_view output, std::size_t own) {
  if (own >= inputs_.size()) return;
  if (const std::optional<FileId> id = entry_identity(output))
    outputs_.push_back(Output{*id, own});
}
