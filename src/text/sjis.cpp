// Shift_JIS character rules: byte classes, character-wise search, case,
// full-width forms and the JIS code map.
#include <array>

#include "text/text.h"

namespace {

// Full-width form of each printable ASCII byte, from 0x20 to 0x7E.
constexpr unsigned FULLWIDTH[95] = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166,  // sp-'
    0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144, 0x815E,  // (-/
    0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256,  // 0-7
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148,  // 8-?
    0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266,  // @-G
    0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E,  // H-O
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276,  // P-W
    0x8277, 0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151,  // X-_
    0x8165, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287,  // `-g
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F,  // h-o
    0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297,  // p-w
    0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150,          // x-~
};

// The text ends at its size or at its first zero byte, as a C string would.
std::string_view c_text(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

// Length of the character at `pos`: 2 for a lead byte with its second byte
// present, else 1 (a lead byte left alone at the end is one step, so a walk
// never runs past the view).
std::size_t char_length(std::string_view text, std::size_t pos) {
  return is_lead_byte(static_cast<unsigned char>(text[pos])) &&
                 pos + 1 < text.size()
             ? 2
             : 1;
}

unsigned char_code(std::string_view text, std::size_t pos, std::size_t len) {
  unsigned code = static_cast<unsigned char>(text[pos]);
  if (len == 2) code = code * 256 + static_cast<unsigned char>(text[pos + 1]);
  return code;
}

}  // namespace

std::size_t sjis_find(std::string_view text, unsigned code) {
  text = c_text(text);
  if (code == 0) return text.size();
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t len = char_length(text, pos);
    if (char_code(text, pos, len) == code) return pos;
    pos += len;
  }
  return NOT_FOUND;
}

std::size_t sjis_find_last(std::string_view text, unsigned code) {
  text = c_text(text);
  if (code == 0) return text.size();
  std::size_t found = NOT_FOUND;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t len = char_length(text, pos);
    if (char_code(text, pos, len) == code) found = pos;
    pos += len;
  }
  return found;
}

void upper_ascii(char* text) {
  for (; *text != '\0'; ++text) *text = ascii_upper(*text);
}

void upper_ascii(std::span<char> text) {
  for (char& c : text) {
    if (c == '\0') break;
    c = ascii_upper(c);
  }
}

unsigned fullwidth_to_ascii(unsigned code) {
  for (unsigned i = 0; i < std::size(FULLWIDTH); ++i) {
    if (FULLWIDTH[i] == code) return 0x20 + i;
  }
  return code;
}

unsigned sjis_to_jis(unsigned code) {
  unsigned hi = code >> 8;
  unsigned lo = code & 0xFF;
  if (hi <= 0x80) return code;
  // Each lead byte covers two JIS rows; the second byte says which half.
  hi = ((hi - (hi <= 0x9F ? 0x71 : 0xB1)) * 2 + 1) & 0xFF;
  if (lo > 0x7F) --lo;  // second bytes skip 0x7F
  if (lo >= 0x9E) {
    lo -= 0x7D;
    hi = (hi + 1) & 0xFF;
  } else {
    lo = (lo - 0x1F) & 0xFF;
  }
  return hi << 8 | lo;
}

std::size_t file_part_start(std::string_view name) {
  const std::size_t slash = last_separator(name);  // as the host layer splits names
  return slash == std::string_view::npos ? 0 : slash + 1;
}
