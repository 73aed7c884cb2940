// One file's road through the converter: read, adapt, check, settle the
// hint, write, and write the answer when asked and known.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "driver/driver.h"
#include "formats/sheet.h"
#include "formats/show.h"
#include "messages/messages.h"
#include "driver/report.h"
#include "model/check.h"
#include "platform/platform.h"
#include "solve/solve.h"
#include "text/text.h"

namespace {

// Brings an over-large puzzle onto the player's screen under -c: trimming
// first, turning as the last resort. False when nothing helps.
bool make_fit(Puzzle& p, FileConsole& out) {
  trim_blank_lines(p);
  if (fits_player(p)) {
    out.note(msg::TRIMMED_TO_FIT);
    return true;
  }
  rotate_ccw(p);
  if (fits_player(p)) {
    out.note(msg::ROTATED_TO_FIT);
    p.rotated = true;
    return true;
  }
  out.fail(msg::TOO_LARGE, "too large");
  return false;
}

void settle_hint(std::string& hint, const Options& o, bool may_ask,
                 FileConsole& out) {
  if (hint.empty()) {
    if (o.no_hint || !may_ask) return;
    out.before_question();
    console_write(msg::HINT_PROMPT);
    char typed[HINT_BYTES];  // the player's record holds no more
    while (!console_read_line(typed)) {
      console_write(msg::HINT_NOT_SJIS);
      console_write(msg::HINT_PROMPT);
    }
    hint = typed;
    clip_hint(hint, HINT_LIMIT);
    return;
  }
  clip_hint(hint, HINT_LIMIT);
  if (!o.quiet) console_print(msg::HINT_SHOWN.data(), hint.c_str());
}

void settle_hint(Sheet& s, const Options& o, bool may_ask, FileConsole& out) {
  std::string hint(hint_text(s));
  settle_hint(hint, o, may_ask, out);
  const std::size_t n = std::min(hint.size(), std::size_t(HINT_BYTES - 1));
  std::memcpy(s.hint, hint.data(), n);
  s.hint[n] = '\0';
}

// On a terminal, a solve that takes longer than a second shows how far it
// got on one line (the solver calls at most ten times a second), which is
// wiped when it ends; a pipe gets nothing.
class ProgressLine {
 public:
  ProgressLine() : start_(std::chrono::steady_clock::now()) {}
  ~ProgressLine() {
    if (width_ == 0) return;
    console_write("\r" + std::string(width_, ' ') + "\r");
    console_flush();
  }
  SolveProgress callback() {
    if (console_columns() <= 0) return {};
    return [this](const SolveStatus& s) {
      if (std::chrono::steady_clock::now() - start_ >=
          std::chrono::seconds(1))
        draw(s);
      return true;
    };
  }

 private:
  void draw(const SolveStatus& s) {
    char line[160];
    const int n =
        s.conflicts > 0
            ? std::snprintf(line, sizeof line,
                            msg::SOLVE_PROGRESS_CONFLICTS.data(),
                            s.cells_known, s.cells, s.conflicts, s.seconds)
            : std::snprintf(line, sizeof line, msg::SOLVE_PROGRESS_DEPTH.data(),
                            s.cells_known, s.cells, s.depth, s.seconds);
    if (n <= 1) return;
    // Without its closing CR; a shorter line covers the longer one before.
    std::string text(line, std::min(static_cast<std::size_t>(n), sizeof line) - 1);
    if (text.size() < width_) text.append(width_ - text.size(), ' ');
    width_ = std::max(width_, text.size());
    console_write(text + "\r");
    console_flush();
  }

  std::chrono::steady_clock::time_point start_;
  std::size_t width_ = 0;  // of the widest line drawn, in bytes (columns)
};

SolveResult solve_with_progress(const Puzzle& p, bool from_picture,
                                const Options& o) {
  const SolveLimits limits{.seconds = o.timeout, .threads = o.threads};
  ProgressLine line;
  return from_picture ? check_picture(p, limits, line.callback())
                      : solve_clues(p, limits, line.callback());
}

// The verdict as the report names it, with the grade of a unique one.
std::string verdict_name(const SolveResult& r) {
  switch (r.verdict) {
    case Verdict::LineSolvable:
      return "unique, by line logic (" + std::to_string(r.passes) +
             " passes)";
    case Verdict::NeedsSearch:
      if (r.grade == Grade::Probing)
        return "unique, with probing (" + std::to_string(r.probes) +
               " probes)";
      return "unique, with search (" + std::to_string(r.branches) +
             " branches, " + std::to_string(r.conflicts) + " conflicts)";
    case Verdict::Several: return "several";
    case Verdict::None: return "none";
    case Verdict::GaveUp: return "gave up";
  }
  return "";
}

// --check on a unique picture: how hard it was to reach.
void note_grade(const SolveResult& r, FileConsole& out) {
  char line[200];
  if (r.verdict == Verdict::LineSolvable)
    std::snprintf(line, sizeof line, msg::GRADE_LINES.data(), r.passes);
  else if (r.grade == Grade::Probing)
    std::snprintf(line, sizeof line, msg::GRADE_PROBING.data(), r.probes);
  else
    std::snprintf(line, sizeof line, msg::GRADE_SEARCH.data(), r.branches,
                  r.conflicts);
  out.note(line);
}

// The widest puzzle whose differences are drawn as a map; a wider one
// lists them, at most LISTED_CELLS of them.
constexpr int MAP_COLUMNS = 80;
constexpr int LISTED_CELLS = 100;

// --check on several pictures: the cells where the two found differ, so
// that the maker sees what to change.
void note_differences(const Puzzle& p, const SolveResult& r,
                      FileConsole& out) {
  const std::size_t cells = static_cast<std::size_t>(p.rows) * p.cols;
  if (r.differs.size() != cells || r.first_picture.size() != cells) return;
  int count = 0;
  for (const std::uint8_t d : r.differs) count += d;
  char line[200];
  std::string text;
  if (p.cols <= MAP_COLUMNS) {
    std::snprintf(line, sizeof line, msg::DIFFERING_MAP.data(), count);
    text = line;
    for (int row = 0; row < p.rows; ++row) {
      for (int col = 0; col < p.cols; ++col) {
        const std::size_t at = static_cast<std::size_t>(row) * p.cols + col;
        text += r.differs[at] ? '*' : r.first_picture[at] ? '#' : '.';
      }
      text += '\n';
    }
  } else {
    std::snprintf(line, sizeof line, msg::DIFFERING_LIST.data(), count);
    text = line;
    int listed = 0;
    for (std::size_t at = 0; at < cells && listed < LISTED_CELLS; ++at) {
      if (!r.differs[at]) continue;
      text += (listed++ % 8 == 0 ? "" : " ");
      text += "(" + std::to_string(at / p.cols + 1) + ", " +
              std::to_string(at % p.cols + 1) + ")";
      if (listed % 8 == 0) text += '\n';
    }
    if (listed < count) text += " ...";
    if (listed % 8 != 0 || listed < count) text += '\n';
  }
  out.note(text);
}

// --solve: a puzzle without its solution gets the one its clues allow. False
// when the clues allow none, which fails the file; and, for an output that
// is the picture itself (`for_picture`), when they allow several or the
// solver gave up.
bool solve_for_solution(Puzzle& p, const Options& o, bool for_picture,
                        FileConsole& out, PuzzleRecord& record) {
  if (p.has_solution) return true;
  const SolveResult r = solve_with_progress(p, false, o);
  record.verdict = verdict_name(r);
  switch (r.verdict) {
    case Verdict::LineSolvable:
    case Verdict::NeedsSearch:
      copy_solution(r, p);
      out.note(msg::SOLVED);
      return true;
    case Verdict::Several:
      if (for_picture) out.fail(msg::PICTURE_SEVERAL, "several solutions");
      else out.note(msg::SOLVE_SEVERAL);
      return !for_picture;
    case Verdict::None:
      out.fail(msg::SOLVE_NONE, "no solution");
      return false;
    case Verdict::GaveUp:
      if (for_picture) out.fail(msg::PICTURE_GAVE_UP, "gave up");
      else out.note(msg::SOLVE_GAVE_UP);
      return !for_picture;
  }
  return true;
}

// Whether the output is the puzzle's picture, which needs its solution: the
// picture formats, and a sheet with its solution sheet under -a.
bool output_is_picture(const Format& format, const Options& o) {
  return format.needs_solution ||
         (o.answer && format.write_solution != nullptr);
}

// --check: the verdict on the clues, and on the picture when the file has
// one. 0 only when the puzzle has exactly one solution.
int check_puzzle(Puzzle& p, const Options& o, FileConsole& out,
                 PuzzleRecord& record, SolveResult& r) {
  const bool picture = p.has_solution && picture_gives_clues(p);
  r = solve_with_progress(p, picture, o);
  record.verdict = verdict_name(r);
  static constexpr const msg::Text* VERDICTS[] = {
      &msg::CHECK_LINE_SOLVABLE, &msg::CHECK_NEEDS_SEARCH, &msg::CHECK_SEVERAL,
      &msg::CHECK_NONE, &msg::CHECK_GAVE_UP};
  const bool unique = is_unique(r.verdict);
  const bool had_picture = p.has_solution;
  const bool ok = unique && (picture || !had_picture);
  // A verdict other than one solution is the file's failure.
  const std::string_view verdict = *VERDICTS[static_cast<int>(r.verdict)];
  if (unique) out.note(verdict); else out.fail(verdict, "not unique");
  if (unique) note_grade(r, out);
  if (r.verdict == Verdict::Several) note_differences(p, r, out);
  if (unique && !had_picture) copy_solution(r, p);  // for --show
  if (had_picture) {
    if (!picture) {
      out.fail(msg::PICTURE_BREAKS_CLUES, "picture");
    } else if (unique) {
      out.note(msg::PICTURE_UNIQUE);
    } else if (r.verdict == Verdict::Several) {
      out.fail(msg::PICTURE_NOT_UNIQUE, "not unique");
    }
  }
  return ok ? 0 : 1;
}

// --show: the puzzle on the console as well, within the terminal's width;
// after --check found several pictures, the first with the cells where
// the second differs marked.
void show_puzzle(const Puzzle& p, const Options& o,
                 const SolveResult* checked = nullptr) {
  if (!o.show || o.quiet) return;
  // Already in the console's encoding: block characters are UTF-8, the rest
  // ASCII.
  if (checked != nullptr && !checked->differs.empty()) {
    console_write_raw(render_differences(p, checked->first_picture,
                                         checked->differs, console_utf8(),
                                         console_columns()));
    return;
  }
  console_write_raw(render_for_terminal(p, console_utf8(), console_columns()));
}

// The names a puzzle's conversion writes: the output, then the answer and
// the solution sheet when they are made.
std::vector<std::string> outputs_of(bool has_solution, const std::string& base,
                                    const Options& o) {
  const Format& format = *o.out_format;
  std::vector<std::string> names{base + std::string(format.out_extension)};
  if (has_solution && o.answer) {
    names.push_back(base + ".ANS");
    if (format.write_solution != nullptr)
      names.push_back(base + "_solution" + std::string(format.out_extension));
  }
  return names;
}

// True when none of `outputs` would replace a file of the run; else the
// clash is shown and nothing may be written.
bool clear_of_clashes(const std::vector<std::string>& outputs,
                      const FileInRun& file, FileConsole& out) {
  for (const std::string& output : outputs) {
    if (const auto clash = file.run.clash(output, file.index)) {
      out.fail_names(clash->message, output, clash->other, "clash");
      return false;
    }
  }
  return true;
}

// The folders an output goes into, made when missing (under -o and for an
// archive's members); false after the write error was shown.
bool make_folders_for(const std::string& output, FileConsole& out) {
  const std::size_t sep = last_separator(output);
  if (sep == std::string::npos || sep == 0) return true;
  if (make_directories(std::string_view(output).substr(0, sep))) return true;
  out.fail(Fault::of(FaultKind::WRITE));
  return false;
}

// Writes every output of the puzzle, from the model or the player's sheet;
// 0, 1 when one failed, WRITE_DECLINED when the user kept the existing
// output.
template <typename Model>
int write_outputs(const Model& p, const std::vector<std::string>& outputs,
                  const Options& o, bool new_folders, FileInRun& file,
                  FileConsole& out, PuzzleRecord& record) {
  const Format& format = *o.out_format;
  const std::string& output = outputs[0];
  if (new_folders && !make_folders_for(output, out)) return 1;
  int result = 0;
  const int written = select_writer(output, format, WriterRole::PUZZLE, p,
                                    o.overwrite, out);
  if (written == WRITE_DECLINED) result = WRITE_DECLINED;
  if (written == 1) result = 1;
  if (written == 0) {
    file.run.wrote(output, file.index);
    record.outputs.push_back(output);
  }
  if (outputs.size() > 1) {
    if (write_answer_as(outputs[1], output, p, out) != 0) {
      result = 1;
    } else {
      file.run.wrote(outputs[1], file.index);
      record.outputs.push_back(outputs[1]);
    }
  }
  if (outputs.size() > 2) {
    const int sheet = select_writer(outputs[2], format, WriterRole::SOLUTION,
                                    p, o.overwrite, out);
    if (sheet == 1) result = 1;
    if (sheet == 0) {
      file.run.wrote(outputs[2], file.index);
      record.outputs.push_back(outputs[2]);
    }
  }
  return result;
}

// The size line and the sum check, on the model or the player's sheet.
// False when the sums fail the puzzle.
template <typename Model>
bool size_and_sums(const Model& p, const Options& o, FileConsole& out,
                   PuzzleRecord& record) {
  record.width = p.cols;
  record.height = p.rows;
  if (!o.quiet) console_print(msg::PUZZLE_SIZE.data(), int{p.cols}, int{p.rows});
  if (clue_sums_agree(p)) return true;
  out.fail(msg::CLUE_SUMS_DIFFER, "clue sums");
  return false;
}

// The first steps of every puzzle: -s and -r, then the size and the sums.
bool adapt_and_check(Puzzle& p, const Options& o, FileConsole& out,
                     PuzzleRecord& record) {
  if (o.trim) trim_blank_lines(p);
  if (o.rotate) rotate_ccw(p);
  return size_and_sums(p, o, out, record);
}

// The last steps: the outputs' names and their clashes, the line that
// names them, and the writing.
template <typename Model>
int name_and_write(const Model& p, const std::string& work,
                   const std::string& base, const Options& o, bool new_folders,
                   FileInRun& file, FileConsole& out, PuzzleRecord& record) {
  const std::vector<std::string> outputs = outputs_of(p.has_solution != 0, base, o);
  if (!clear_of_clashes(outputs, file, out)) return 1;
  out.note_raw(work);
  out.note_name(" -> %s\n", outputs[0]);
  return write_outputs(p, outputs, o, new_folders, file, out, record);
}

// Adapts, checks and writes one puzzle read from the file; `base` is the
// output name without its extension.
int finish(Puzzle& p, const std::string& work, const std::string& base,
           const Options& o, bool new_folders, FileInRun& file,
           FileConsole& out, PuzzleRecord& record) {
  const Format& format = *o.out_format;
  if (!adapt_and_check(p, o, out, record)) return 1;
  if (o.check) {
    SolveResult checked;
    const int verdict = check_puzzle(p, o, out, record, checked);
    show_puzzle(p, o, &checked);
    return verdict;
  }
  if (is_colour(p) && !format.colour) {
    out.fail(Fault::of(FaultKind::COLOUR_NOT_WRITTEN));
    return 1;
  }
  const bool picture = output_is_picture(format, o);
  if ((o.solve || picture) && !solve_for_solution(p, o, picture, out, record))
    return 1;

  // The player's own limits and its hint belong to the player's formats.
  p.rotated = false;
  if (format.player && !fits_player(p)) {
    if (!o.fit) {
      out.note(msg::TOO_LARGE_WARNING);
    } else if (!make_fit(p, out)) {
      return 1;
    }
  }

  settle_hint(p.hint, o, format.player, out);

  const int result = name_and_write(p, work, base, o, new_folders, file, out, record);
  show_puzzle(p, o);
  return result;
}

// A player's file to a player's format goes on its sheet, with no model
// made, while nothing asked needs the model: no -s, -r, --check, --solve
// or --show, no picture output, no standard output.
bool sheet_road_open(const Source& s, const Options& o) {
  const Format& format = *o.out_format;
  return format.write_sheet != nullptr && format.player &&
         !s.to_standard_output && !o.trim && !o.rotate && !o.check &&
         !o.solve && !o.show && !output_is_picture(format, o);
}

// Once read, a puzzle that -c must fit onto the screen needs the model.
bool sheet_needs_model(const Sheet& s, const Options& o) {
  return o.fit && !fits_player(s);
}

// finish() for a puzzle on the sheet road: the same steps, those of the
// switches that close the road left out.
int finish_on_sheet(Sheet& s, const std::string& work, const std::string& base,
                    const Options& o, bool new_folders, FileInRun& file,
                    FileConsole& out, PuzzleRecord& record) {
  if (!size_and_sums(s, o, out, record)) return 1;
  s.rotated = 0;
  if (!fits_player(s)) out.note(msg::TOO_LARGE_WARNING);
  settle_hint(s, o, true, out);
  return name_and_write(s, work, base, o, new_folders, file, out, record);
}

// A puzzle from standard input, written to standard output: the same
// adapting and checks, and the one output, with nothing asked.
int to_standard_output(Puzzle& p, const Options& o, FileConsole& out,
                       PuzzleRecord& record) {
  const Format& format = *o.out_format;
  if (!adapt_and_check(p, o, out, record)) return 1;
  if (o.check) {
    SolveResult checked;
    return check_puzzle(p, o, out, record, checked);
  }
  if (is_colour(p) && !format.colour) {
    out.fail(Fault::of(FaultKind::COLOUR_NOT_WRITTEN));
    return 1;
  }
  const bool picture = format.needs_solution;
  if ((o.solve || picture) && !solve_for_solution(p, o, picture, out, record))
    return 1;
  clip_hint(p.hint, HINT_LIMIT);
  if (format.write == nullptr) {  // an older writer makes files only
    out.fail(Fault::of(FaultKind::WRITE));
    return 1;
  }
  Sink sink(format.out_mode);
  Status made = format.write(p, sink);
  if (made && !write_standard_output(sink.bytes())) made = Fault::of(FaultKind::WRITE);
  if (!made) {
    out.fail(made.fault());
    return 1;
  }
  record.outputs.push_back("-");
  return 0;
}

// Whatever a reader made of a file that holds no puzzle, it is no puzzle
// to write over anything.
template <typename Model>
bool holds_a_puzzle(const Model& p) { return p.rows > 0 && p.cols > 0; }

// The output name without its extension: beside the input as its working
// name gives it, or in the source's output folder, keeping the folders below
// it as they are named and the file's name upper-cased.
std::string output_base(const Source& s, const std::string& work) {
  if (s.out_dir.empty()) return output_name(work, "");
  const std::size_t start = file_part_start(s.below);
  const std::string file = working_name(s.below.substr(start));
  return s.out_dir + s.below.substr(0, start) + output_name(file, "");
}

FileResult::Status status_of(bool failed, bool declined) {
  return failed     ? FileResult::FAILED
         : declined ? FileResult::DECLINED
                    : FileResult::CONVERTED;
}

// The record of a fault that ended a puzzle or the file.
void note_fault(const FileConsole& out, PuzzleRecord& record) {
  record.error = out.kind();
  if (const std::optional<Fault>& f = out.fault()) record.reason = f->reason;
}

}  // namespace

namespace {

template <typename Model>
int answer_as(const std::string& name, const std::string& puzzle_name,
              const Model& p, FileConsole& console) {
  Sink out(Sink::Mode::Text, name);
  Status made = write_answer(p, puzzle_name, out);
  if (made)
    made = write_output(name.c_str(), out.bytes(),
                        [&] { console.note_name(msg::ANSWER_FILE, name); });
  if (made) return 0;
  console.fail(made.fault());
  return 1;
}

}  // namespace

int write_answer_as(const std::string& name, const std::string& puzzle_name,
                    const Puzzle& p, FileConsole& console) {
  return answer_as(name, puzzle_name, p, console);
}

int write_answer_as(const std::string& name, const std::string& puzzle_name,
                    const Sheet& s, FileConsole& console) {
  return answer_as(name, puzzle_name, s, console);
}

int write_answer_as(const std::string& name, const std::string& puzzle_name,
                    const Puzzle& p) {
  FileConsole console(false, false);
  return write_answer_as(name, puzzle_name, p, console);
}

FileResult convert_source(const Source& s, const Options& o, Puzzle& p,
                          FileInRun file) {
  FileResult result;
  const std::string shown = s.member.empty() ? s.name : s.name + "/" + s.member;
  const std::string work = s.to_standard_output ? s.name : working_name(shown);
  result.shown = work;
  FileConsole out(o.quiet, o.verbose);
  out.heading(msg::FILE_NAME, work);

  // The file opened is the name as given (or, where no file is so named,
  // its match ignoring case); the extension chooses alike in either form.
  const std::string read_name =
      !s.read_as.empty() ? s.read_as : s.member.empty() ? s.name : s.member;
  Sheet sheet;
  ReadResult read = read_source(read_name.c_str(), s.in_memory ? &s.bytes : nullptr,
                                sheet_road_open(s, o) ? &sheet : nullptr);
  PuzzleRecord first{.input = s.name, .member = s.member};
  if (read.row != nullptr) first.layout = read.row->name;
  const std::string base = output_base(s, work);
  const bool new_folders = !s.out_dir.empty();
  if (read.got && read.on_sheet) {
    if (holds_a_puzzle(sheet) && !sheet_needs_model(sheet, o)) {
      PuzzleRecord record = first;
      const int r = finish_on_sheet(sheet, work, base, o, new_folders, file, out, record);
      if (r == 1) note_fault(out, record);
      result.puzzles.push_back(std::move(record));
      result.status = status_of(r == 1, r == WRITE_DECLINED);
      result.message = out.message();
      return result;
    }
    read.got = one_puzzle(to_puzzle(sheet));
  }
  if (!read.got || read.got->empty()) {
    out.fail(read.got ? Fault::content(0, "no puzzle in the file")
                      : read.got.fault());
    note_fault(out, first);
    result.puzzles.push_back(std::move(first));
    result.status = FileResult::FAILED;
    result.message = out.message();
    return result;
  }
  Puzzles& set = *read.got;
  const bool several = set.size() > 1;
  bool failed = false, declined = false;
  for (std::size_t i = 0; i < set.size(); ++i) {
    PuzzleRecord record = first;
    if (several) {
      if (i > 0 && !o.quiet) console_write("\n");
      if (!o.quiet) console_print(msg::SET_MEMBER.data(), static_cast<int>(i + 1));
      record.member_puzzle = static_cast<int>(i + 1);
    }
    // One record serves a batch of single puzzles.
    p = std::move(set[i]);
    int r = 1;
    if (!holds_a_puzzle(p)) {
      out.fail(Fault::content(0, "no rows or no columns"));
    } else {
      const std::string own = several ? base + "_" + std::to_string(i + 1) : base;
      r = s.to_standard_output ? to_standard_output(p, o, out, record)
                               : finish(p, work, own, o, new_folders, file, out, record);
    }
    if (r == 1) {
      failed = true;
      note_fault(out, record);
    }
    if (r == WRITE_DECLINED) declined = true;
    result.puzzles.push_back(std::move(record));
  }
  result.status = status_of(failed, declined);
  result.message = out.message();
  return result;
}

int convert_file(const char* name, const Options& o, Puzzle& p,
                 FileInRun file) {
  const Source s{.name = name};
  return convert_source(s, o, p, file).status == FileResult::FAILED ? 1 : 0;
}

int convert_file(const char* name, const Options& o, Puzzle& p) {
  RunFiles run;
  run.add_input(name);
  return convert_file(name, o, p, {run, 0});
}

std::string working_name(std::string_view given) {
  std::string work(given);
  if (work.find('.', file_part_start(work)) == std::string::npos) work += '.';
  upper_ascii(std::span<char>(work.data(), work.size()));
  return work;
}

std::string output_name(const std::string& work, std::string_view extension) {
  const std::size_t start = file_part_start(work);
  const std::size_t dot = work.rfind('.');
  return work.substr(0, dot != std::string::npos && dot >= start ? dot : work.size()) +
         std::string(extension);
}
