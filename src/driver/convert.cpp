// One file's road through the converter: read, adapt, check, settle the
// hint, write, and write the answer when asked and known.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "driver/driver.h"
#include "formats/show.h"
#include "messages/messages.h"
#include "messages/report.h"
#include "model/check.h"
#include "platform/platform.h"
#include "solve/solve.h"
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

SolveLimits solve_limits() { return SolveLimits{.seconds = opt_timeout}; }

// On a terminal, a solve that takes longer than a second shows how far it
// got on one line, which is wiped when it ends.
class ProgressLine {
 public:
  ProgressLine() : start_(std::chrono::steady_clock::now()) {}
  ~ProgressLine() {
    if (!shown_) return;
    console_write("\r                \r");
    console_flush();
  }
  SolveProgress callback() {
    if (console_columns() <= 0) return {};
    return [this](double known) {
      if (std::chrono::steady_clock::now() - start_ >=
          std::chrono::seconds(1)) {
        console_print(msg::SOLVE_PROGRESS.data(),
                      static_cast<int>(known * 100));
        console_flush();
        shown_ = true;
      }
      return true;
    };
  }

 private:
  std::chrono::steady_clock::time_point start_;
  bool shown_ = false;
};

SolveResult solve_with_progress(const Puzzle& p, bool from_picture) {
  ProgressLine line;
  return from_picture ? check_picture(p, solve_limits(), line.callback())
                      : solve_clues(p, solve_limits(), line.callback());
}

// --solve: a puzzle without its solution gets the one its clues allow. False
// when the clues allow none, which fails the file.
bool solve_for_solution(Puzzle& p) {
  if (p.has_solution) return true;
  const SolveResult r = solve_with_progress(p, false);
  switch (r.verdict) {
    case Verdict::LineSolvable:
    case Verdict::NeedsSearch:
      copy_solution(r, p);
      console_write(msg::SOLVED);
      return true;
    case Verdict::Several:
      console_write(msg::SOLVE_SEVERAL);
      return true;
    case Verdict::None:
      console_write(msg::SOLVE_NONE);
      return false;
    case Verdict::GaveUp:
      console_write(msg::SOLVE_GAVE_UP);
      return true;
  }
  return true;
}

// --check: the verdict on the clues, and on the picture when the file has
// one. 0 only when the puzzle has exactly one solution.
int check_puzzle(Puzzle& p) {
  const bool picture = p.has_solution && picture_gives_clues(p);
  const SolveResult r = solve_with_progress(p, picture);
  static constexpr std::string_view VERDICTS[] = {
      msg::CHECK_LINE_SOLVABLE, msg::CHECK_NEEDS_SEARCH, msg::CHECK_SEVERAL,
      msg::CHECK_NONE, msg::CHECK_GAVE_UP};
  console_write(VERDICTS[static_cast<int>(r.verdict)]);
  const bool unique = is_unique(r.verdict);
  const bool had_picture = p.has_solution;
  if (unique && !had_picture) copy_solution(r, p);  // for --show
  if (had_picture) {
    if (!picture) {
      console_write(msg::PICTURE_BREAKS_CLUES);
    } else if (unique) {
      console_write(msg::PICTURE_UNIQUE);
    } else if (r.verdict == Verdict::Several) {
      console_write(msg::PICTURE_NOT_UNIQUE);
    }
  }
  return unique && (picture || !had_picture) ? 0 : 1;
}

// --show: the puzzle on the console as well, within the terminal's width.
void show_puzzle(const Puzzle& p) {
  if (!opt_show) return;
  // Already in the console's encoding: block characters are UTF-8, the rest
  // ASCII.
  console_write_raw(render_for_terminal(p, console_utf8(), console_columns()));
}

// The names a puzzle's conversion writes: the output, then the answer and
// the solution sheet when they are made.
std::vector<std::string> outputs_of(const Puzzle& p, const std::string& base,
                                    const Format& format) {
  std::vector<std::string> names{base + std::string(format.out_extension)};
  if (p.has_solution && opt_answer) {
    names.push_back(base + ".ANS");
    if (format.write_solution != nullptr ||
        format.write_solution_file != nullptr)
      names.push_back(base + "_solution" + std::string(format.out_extension));
  }
  return names;
}

// True when none of `outputs` would replace a file of the run; else the
// clash is shown and nothing may be written.
bool clear_of_clashes(const std::vector<std::string>& outputs,
                      const FileInRun& file) {
  for (const std::string& output : outputs) {
    if (const auto clash = file.run.clash(output, file.index)) {
      report_names(clash->message, output, clash->other);
      return false;
    }
  }
  return true;
}

// Adapts, checks and writes one puzzle read from the file; `base` is the
// output name without its extension.
int finish(Puzzle& p, const std::string& work, const std::string& base,
           const Format& format, FileInRun& file) {
  if (opt_trim) trim_blank_lines(p);
  if (opt_rotate) rotate_ccw(p);
  console_print(msg::PUZZLE_SIZE.data(), p.cols, p.rows);
  if (check_clue_sums(p) != 0) {
    console_write(msg::CLUE_SUMS_DIFFER);
    return 1;
  }
  if (opt_check) {
    const int verdict = check_puzzle(p);
    show_puzzle(p);
    return verdict;
  }
  if (opt_solve && !solve_for_solution(p)) return 1;

  p.rotated = 0;
  if (!fits_player(p)) {
    if (!opt_fit) {
      console_write(msg::TOO_LARGE_WARNING);
    } else if (!make_fit(p)) {
      return 1;
    }
  }

  settle_hint(p);

  const std::vector<std::string> outputs = outputs_of(p, base, format);
  if (!clear_of_clashes(outputs, file)) return 1;
  const std::string& output = outputs[0];
  console_write_raw(work);
  report_name(" -> %s\n", output);
  // A replacement the user declined is no failure.
  int result = 0;
  const int written =
      select_writer(output, format, WriterRole::PUZZLE, p);
  if (written == 1) result = 1;
  if (written == 0) file.run.wrote(output, file.index);
  if (outputs.size() > 1) {
    if (write_answer_as(outputs[1], output, p) != 0) {
      result = 1;
    } else {
      file.run.wrote(outputs[1], file.index);
    }
  }
  if (outputs.size() > 2) {
    const int sheet =
        select_writer(outputs[2], format, WriterRole::SOLUTION, p);
    if (sheet == 1) result = 1;
    if (sheet == 0) file.run.wrote(outputs[2], file.index);
  }
  show_puzzle(p);
  return result;
}

// Whatever a reader made of a file that holds no puzzle, it is no puzzle
// to write over anything.
bool holds_a_puzzle(const Puzzle& p) { return p.rows > 0 && p.cols > 0; }

// The puzzles of one file: each is converted on its own, with its own
// messages, into NAME_1, NAME_2, ... when there are several.
int convert_puzzles(Puzzles& set, const std::string& work,
                    const Format& format, FileInRun& file) {
  if (set.empty()) return report_error(ERR_CONTENT);
  const std::string base = output_name(work, "");
  const bool several = set.size() > 1;
  int result = 0;
  for (std::size_t i = 0; i < set.size(); ++i) {
    if (several) {
      if (i > 0) console_write("\n");
      console_print(msg::SET_MEMBER.data(), static_cast<int>(i + 1));
    }
    Puzzle& p = set[i];
    if (!holds_a_puzzle(p)) {
      result = report_error(ERR_CONTENT);
      continue;
    }
    const std::string own = several ? base + "_" + std::to_string(i + 1) : base;
    if (finish(p, work, own, format, file) != 0) result = 1;
  }
  return result;
}

}  // namespace

int write_answer_as(const std::string& name, const std::string& puzzle_name,
                    const Puzzle& p) {
  Sink out(Sink::Mode::Text, name);
  if (const Status made = write_answer(p, puzzle_name, out); !made) {
    show_fault(made.fault());
    return 1;
  }
  return write_output(name.c_str(), out.bytes(), msg::ANSWER_FILE);
}

int convert_file(const char* name, const Format& format, Puzzle& p,
                 FileInRun file) {
  const std::string work = working_name(name);
  report_name(msg::FILE_NAME, work);

  // The file opened is the name as given (or, where no file is so named,
  // its match ignoring case); the extension chooses alike in either form.
  Puzzles set;
  if (read_puzzles(name, set) != 0) return 1;
  if (set.size() == 1) {
    // One record serves a batch of single puzzles.
    p = std::move(set.front());
    if (!holds_a_puzzle(p)) return report_error(ERR_CONTENT);
    return finish(p, work, output_name(work, ""), format, file);
  }
  return convert_puzzles(set, work, format, file);
}

int convert_file(const char* name, const Format& format, Puzzle& p) {
  RunFiles run;
  run.add_input(name);
  return convert_file(name, format, p, {run, 0});
}

std::string working_name(std::string_view given) {
  std::string work(given);
  if (work.find('.', file_part_start(work)) == std::string::npos) work += '.';
  upper_ascii(std::span<char>(work.data(), work.size()));
  return work;
}

std::string output_name(const std::string& work, std::string_view extension) {
  return work.substr(0, work.find('.', file_part_start(work))) +
         std::string(extension);
}
