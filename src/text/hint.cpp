// Settling a hint text: the blanks and the ";" comment cut off, and the rest
// cut to the player's limit, at a sentence stop where one serves.

#include <cstring>
#include <string>
#include <vector>

#include "text/text.h"

namespace {

bool is_blank_byte(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// Cuts the text at the first `code` when it holds one; true when it now
// fits in `limit` bytes.
bool cut_at(char* text, unsigned code, int limit) {
  std::size_t at = sjis_find(text, code);
  if (at != NOT_FOUND) text[at] = '\0';
  return std::strlen(text) <= static_cast<std::size_t>(limit);
}

}  // namespace

void clip_hint(char* text, int limit) {
  std::size_t skip = 0;
  while (text[skip] != '\0' && is_blank_byte(text[skip])) ++skip;
  if (skip > 0) std::memmove(text, text + skip, std::strlen(text + skip) + 1);

  std::size_t comment = sjis_find(text, ';');
  if (comment != NOT_FOUND) text[comment] = '\0';

  std::size_t len = std::strlen(text);
  while (len > 0 && is_blank_byte(text[len - 1])) text[--len] = '\0';
  if (len <= static_cast<std::size_t>(limit)) return;

  // Prefer ending at a sentence stop over a blind cut.
  if (cut_at(text, 0x8142, limit)) return;  // full-width stop
  if (cut_at(text, 0x8144, limit)) return;  // full-width period
  if (cut_at(text, '.', limit)) return;

  int n = 0;
  while (text[n] != '\0' && n < limit - 1)
    n += (is_lead_byte(static_cast<unsigned char>(text[n])) &&
          text[n + 1] != '\0')
             ? 2
             : 1;
  text[n] = '\0';
}

void clip_hint(std::string& text, int limit) {
  std::vector<char> buf(text.begin(), text.end());
  buf.push_back('\0');
  clip_hint(buf.data(), limit);
  text.assign(buf.data());
}
