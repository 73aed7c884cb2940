// The console text of a fault: its message, and for -v where the reader
// stopped and why.

#include "messages/fault_text.h"

#include <cstdio>

#include "messages/messages.h"
#include "model/fault.h"

namespace {

// Turns a Fault into console text in the language chosen at the moment of the call. fault_text
// picks a catalogue entry by kind, fills in width and height where the entry has placeholders, and
// adds a line end where it has none; fault_detail builds the separate -v line from the line number
// and the reason. Both hand back strings of their own and print nothing.
std::string_view text_of(FaultKind kind) {
  switch (kind) {
    case FaultKind::OPEN: return msg::OPEN_FAILED;
    case FaultKind::CONTENT: return msg::CONTENT_WRONG;
    case FaultKind::WRITE: return msg::WRITE_FAILED;
    case FaultKind::UNSUPPORTED: return msg::UNSUPPORTED;
    case FaultKind::FILE_TOO_LARGE: return msg::FILE_TOO_LARGE;
    case FaultKind::SIZE: return msg::SIZE_BEYOND_MODEL;
    case FaultKind::LIST_LONG: return msg::LIST_BEYOND_MODEL;
    case FaultKind::COLOUR: return msg::COLOUR_PUZZLE;
    case FaultKind::TRIANGLES:
    case FaultKind::NOT_A_GRID: return msg::TRIANGLE_PUZZLE;
    case FaultKind::PICTURE: return msg::PICTURE_DISAGREES;
    case FaultKind::TOO_MANY_PUZZLES: return msg::TOO_MANY_PUZZLES;
    case FaultKind::PICTURE_TOO_LARGE: return msg::PICTURE_TOO_LARGE;
    case FaultKind::NEEDS_SOLUTION: return msg::PICTURE_NEEDS_SOLUTION;
    case FaultKind::TOO_BIG: return msg::SIZE_BEYOND_SIDE;
    case FaultKind::COLOUR_NOT_WRITTEN: return msg::COLOUR_NOT_WRITTEN;
    case FaultKind::TOO_MANY_COLOURS: return msg::TOO_MANY_COLOURS;
  }
  // Reached only when kind matches no case above, so such a value still gets a message.
  return msg::CONTENT_WRONG;
}

}  // namespace

std::string fault_text(const Fault& fault) {
  if (fault.kind == FaultKind::TOO_BIG && fault.width <= 0)
    return std::string(msg::SIDE_BEYOND_MODEL);
  const std::string_view text = text_of(fault.kind);
  std::string out;
  if (fault.kind == FaultKind::PICTURE_TOO_LARGE ||
      fault.kind == FaultKind::TOO_BIG) {
    char buf[256];
    // The std::string copy supplies the ending NUL that a string_view does not promise; TOO_BIG
    // with 1200 and 900 ends in "(1200 wide, 900 high)." in English.
    std::snprintf(buf, sizeof buf, std::string(text).c_str(), fault.width,
                  fault.height);
    out = buf;
  } else {
    out = std::string(text);
  }
  // The three shared messages have no line end of their own.
  if (fault.kind == FaultKind::OPEN || fault.kind == FaultKind::CONTENT ||
      fault.kind == FaultKind::WRITE)
    out += '\n';
  return out;
}

std::string fault_detail(const Fault& fault) {
  if (fault.line <= 0 && fault.reason.empty()) return {};
  std::string out = "  ";
  if (fault.line > 0) {
    char buf[48];
    std::snprintf(buf, sizeof buf, msg::FAULT_LINE.data(), fault.line);
    out += buf;
  }
  if (!fault.reason.empty()) {
    if (fault.line > 0) out += ": ";
    out += fault.reason;
  }
  out += '\n';
  return out;
}

