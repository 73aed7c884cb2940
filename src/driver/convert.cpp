// One file's road through the converter: read, adapt, check, settle the
// hint, write, and write the answer when asked and known.

#include <string>
#include <string_view>

#include "driver/driver.h"
#include "messages/messages.h"
#include "messages/report.h"
#include "platform/platform.h"
#include "text/text.h"

namespace {

// Brings an over-large puzzle onto the player's screen under -c: trimming
// first, turning as the last resort. False when nothing helps.
bool make_fit(Puzzle& p) {
  trim_blank_lines(p);
  if (fits_player(p)) {
    console_write(msg::TRIMMED_TO_FIT);
    return true;
  }
  rotate_ccw(p);
  if (fits_player(p)) {
    console_write(msg::ROTATED_TO_FIT);
    p.rotated = 1;
    return true;
  }
  console_write(msg::TOO_LARGE);
  return false;
}

void settle_hint(Puzzle& p) {
  char* hint = p.hint;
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

// Adapts, checks and writes one puzzle read from the file; `base` is the
// output name without its extension.
int finish(Puzzle& p, const std::string& work, const std::string& base,
           const Format& format) {
  if (opt_trim) trim_blank_lines(p);
  if (opt_rotate) rotate_ccw(p);
  console_print(msg::PUZZLE_SIZE.data(), p.cols, p.rows);
  if (check_clue_sums(p) != 0) {
    console_write(msg::CLUE_SUMS_DIFFER);
    return 1;
  }

  p.rotated = 0;
  if (!fits_player(p)) {
    if (!opt_fit) {
      console_write(msg::TOO_LARGE_WARNING);
    } else if (!make_fit(p)) {
      return 1;
    }
  }

  settle_hint(p);

  const std::string output = base + std::string(format.out_extension);
  console_print("%s -> %s\n", work.c_str(), output.c_str());
  // A replacement the user declined is no failure.
  int result = select_writer(output, format.write, p) == 1 ? 1 : 0;
  if (p.has_solution && opt_answer) {
    const std::string answer = base + ".ANS";
    if (write_answer(answer.c_str(), output.c_str(), p) != 0) result = 1;
    if (format.write_solution != nullptr) {
      const std::string sheet = base + "_solution" + std::string(format.out_extension);
      if (select_writer(sheet, format.write_solution, p) == 1) result = 1;
    }
  }
  return result;
}

}  // namespace

int convert_file(const char* name, const Format& format, Puzzle& p) {
  const std::string work = working_name(name);
  console_print(msg::FILE_NAME.data(), work.c_str());

  if (select_reader(work.c_str(), p) != 0) return 1;
  // Whatever a reader made of a file that holds no puzzle, it is no puzzle
  // to write over anything.
  if (p.rows <= 0 || p.cols <= 0) return report_error(ERR_CONTENT);
  return finish(p, work, output_name(work, ""), format);
}

std::string working_name(std::string_view given) {
  std::string work(given);
  if (work.find('.', file_part_start(work)) == std::string::npos) work += '.';
  upper_ascii(std::span<char>(work.data(), work.size()));
  return work;
}

std::string output_name(const std::string& work, std::string_view extension) {
  return work.substr(0, work.find('.', file_part_start(work))) + std::string(extension);
}
