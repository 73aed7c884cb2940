// Clue lists as the .NNO and LogicAid writers give them: "%d" entries split
// by spaces, one list a line, made straight in the sink's buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/sink.h"
#include "formats/sheet.h"
#include "text/text.h"

// Lists lines[0] .. lines[count - 1], at most MAX_LINES of them.
inline void write_spaced_lists(Sink& out,
                               const std::uint8_t (*lines)[MAX_ENTRIES],
                               int count) {
  constexpr std::size_t LIST_BYTES = MAX_ENTRIES * 5 + 2;  // "-128 " each, CR LF
  char* at = out.room(MAX_LINES * LIST_BYTES);
  for (int i = 0; i < count && i < MAX_LINES; ++i) {
    const std::uint8_t* line = lines[i];
    at = put_entry(at, line[0]);
    for (int k = 1; k < MAX_ENTRIES && line[k] != 0; ++k) {
      *at++ = ' ';
      at = put_entry(at, line[k]);
    }
    at = out.line_end(at);
  }
  out.done(at);
}
