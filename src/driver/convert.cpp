// One file's road through the converter: read, adapt, check, settle the
// hint, write, and write the answer when asked and known.

#include <cstring>
#include <string>

#include "driver/driver.h"
#include "messages/messages.h"
#include "driver/names.h"
#include "platform/platform.h"
#include "text/text.h"

namespace {

// Brings an over-large puzzle onto the player's screen under -c: trimming
// first, turning as the last resort. False when nothing helps.
bool make_fit() {
  trim_blank_lines();
  if (fits_player()) {
    console_write(msg::TRIMMED_TO_FIT);
    return true;
  }
  rotate_ccw();
  if (fits_player()) {
    console_write(msg::ROTATED_TO_FIT);
    puzzle.rotated = 1;
    return true;
  }
  console_write(msg::TOO_LARGE);
  return false;
}

void settle_hint() {
  char* hint = puzzle.hint;
  if (hint[0] == '\0') {
    if (opt_no_hint) return;
    console_write(msg::HINT_PROMPT);
    console_read_line(std::span<char>(hint, HINT_BYTES));
    clip_hint(hint, HINT_LIMIT);
    return;
  }
  clip_hint(hint, HINT_LIMIT);
  console_print(msg::HINT_SHOWN.data(), hint);
}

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
    n += (is_lead_byte(static_cast<unsigned char>(text[n])) && text[n + 1] != '\0') ? 2 : 1;
  text[n] = '\0';
}

int convert_file(const char* name, int format) {
  std::string work(name);
  std::size_t start = file_part_start(work);
  if (work.find('.', start) == std::string::npos) work += '.';
  upper_ascii(std::span<char>(work.data(), work.size()));
  console_print(msg::FILE_NAME.data(), work.c_str());

  if (select_reader(work.c_str()) != 0) return 1;

  if (opt_trim) trim_blank_lines();
  if (opt_rotate) rotate_ccw();
  console_print(msg::PUZZLE_SIZE.data(), puzzle.cols, puzzle.rows);
  if (check_clue_sums() != 0) {
    console_write(msg::CLUE_SUMS_DIFFER);
    return 1;
  }

  puzzle.rotated = 0;
  if (!fits_player()) {
    if (!opt_fit) {
      console_write(msg::TOO_LARGE_WARNING);
    } else if (!make_fit()) {
      return 1;
    }
  }

  settle_hint();

  console_print("%s -> ", work.c_str());
  work.resize(work.find('.', start));
  work += output_extension(format);
  console_print("%s\n", work.c_str());

  int result = select_writer(work, format);
  if (puzzle.has_solution && opt_answer) write_answer(work.c_str());
  return result;
}
