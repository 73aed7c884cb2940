// The console's language, and the catalogue looked up by an entry's
// Japanese text for the tables that hold only that (the format table's
// usage lines).

#include <string_view>

#include "messages/messages.h"

namespace msg {

namespace {
Language chosen = Language::JAPANESE;
}  // namespace

void set_language(Language language) { chosen = language; }

Language language() { return chosen; }

std::string_view localize(std::string_view japanese) {
  if (chosen == Language::JAPANESE) return japanese;
  for (const Entry& e : CATALOGUE)
    if (e.text->ja == japanese) return e.text->en;
  return japanese;
}

}  // namespace msg
