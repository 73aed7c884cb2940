// The console's language.

#include <string_view>

#include "messages/messages.h"

namespace msg {

namespace {
Language chosen = Language::JAPANESE;
}  // namespace

void set_language(Language language) { chosen = language; }

Language language() { return chosen; }

}  // namespace msg
