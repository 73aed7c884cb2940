// HTML and XML character references in the texts of today's formats: read
// into UTF-8, and written so that a file stays ASCII.
#pragma once

#include <string>
#include <string_view>

// HTML's named entities that text on puzzle sites uses, and numeric
// references; an entity not known stays as written.
std::string decode_entities(std::string_view text);

enum class Escape {
  NON,  // named entities where HTML has a name, "&" and '"' escaped
  XML,  // numeric references, "&", "<" and ">" escaped
};
// ASCII text for a modern file: every other character as an entity.
std::string ascii_text(std::string_view utf8, Escape escape);
