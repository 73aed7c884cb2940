// The command line: switches anywhere (all of them read before the first
// conversion), long options, names and wildcard patterns into the file list
// (at most 100), then one conversion per name, and the exit status.

#include <string>
#include <string_view>
#include <vector>

#include "driver/batch.h"
#include "driver/console_locale.h"
#include "driver/driver.h"
#include "driver/report_file.h"
#include "messages/messages.h"
#include "driver/report.h"
#include "platform/platform.h"

namespace {

constexpr int EXIT_DONE = 0;    // every file converted, or declined by the user
constexpr int EXIT_FAILED = 1;  // some file failed, or names were left out
constexpr int EXIT_USAGE = 2;   // the command line itself was wrong

struct FileList {
  std::vector<std::string> names;
  bool left_out = false;
  bool unmatched = false;  // a pattern matched no file
};

// The usage text: its head, the line of each format with a switch, its tail.
void write_usage_text() {
  console_write(msg::USAGE_HEAD);
  for (const Format& f : all_formats())
    if (f.usage) console_write(*f.usage);
  console_write(msg::USAGE_TAIL);
}

void show_usage() {
  write_usage_text();
  console_write("\n");
}

// The usage text, the long options and every --to= name.
void show_help() {
  write_usage_text();
  console_write(msg::LONG_OPTIONS);
  console_write(msg::FORMAT_LIST);
  for (const Format& f : all_formats()) {
    if (!f.writes()) continue;
    console_write(" ");
    console_write(f.name);
  }
  console_write("\n");
}

// Only the switch's second character counts; unknown ones are ignored.
// Returns false for "-?", which ends the program.
bool apply_switch(std::string_view arg, Options& o) {
  char c = arg.size() > 1 ? arg[1] : '\0';
  // One line a switch reads as the table it is.
  // clang-format off
  switch (c) {
    // -R walks folders; /R is still the DOS switch for turning.
    case 'R': (arg[0] == '-' ? o.recursive : o.rotate) = true; break;
    case 'r': o.rotate = true; break;
    case 'Q': case 'q': o.quiet = true; break;
    case 'V': case 'v': o.verbose = true; break;
    case 'S': case 's': o.trim = true; break;
    case 'A': case 'a': o.answer = true; break;
    case 'N': case 'n': o.no_hint = true; break;
    case 'C': case 'c': o.fit = true; break;
    case 'Y': case 'y': o.overwrite = true; break;
    case '?': return false;
    default:
      if (const Format* f = format_for_switch(c)) o.out_format = f;
      break;
  }
  // clang-format on
  return true;
}

// Stores a name while the list has room; a name past the 100th is left out.
void add_name(FileList& list, std::string name) {
  if (list.names.size() >= MAX_FILES) {
    list.left_out = true;
    return;
  }
  list.names.push_back(std::move(name));
}

void add_argument(FileList& list, std::string_view arg) {
  if (arg.empty()) return;
  if (arg.find_first_of("*?") == std::string_view::npos) {
    add_name(list, std::string(arg));
    return;
  }
  std::vector<std::string> found = find_matching(arg);
  if (found.empty()) {
    report_name(msg::NO_MATCH, arg);
    list.unmatched = true;
  }
  for (std::string& name : found) add_name(list, std::move(name));
}

// "/" starts a switch as on DOS, but an argument with a second separator
// ("/tmp/a.puz") is an absolute path on this host.
bool is_switch(std::string_view arg) {
  if (arg.empty()) return false;
  if (arg[0] == '-') return true;
  return arg[0] == '/' && arg.find_first_of("/\\", 1) == std::string_view::npos;
}

enum class Step { Go, Usage, Help, Version, Wrong };

// A positive number of seconds: digits with at most one ".", and not 0.
bool read_seconds(std::string_view text, double& seconds) {
  double whole = 0, scale = 0;
  bool digits = false;
  for (char c : text) {
    if (c == '.' && scale == 0) {
      scale = 1;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (scale == 0) {
        whole = whole * 10 + (c - '0');
      } else {
        scale /= 10;
        whole += scale * (c - '0');
      }
    } else {
      return false;
    }
  }
  if (!digits || whole <= 0 || whole > 1e6) return false;
  seconds = whole;
  return true;
}

// -o DIR, --output-dir=DIR: the folder outputs go into, with its "/".
Step set_output_dir(std::string_view option, std::string_view dir, Options& o) {
  if (dir.empty()) {
    report_name(msg::NEEDS_FOLDER, option);
    return Step::Wrong;
  }
  o.out_dir = std::string(dir);
  if (o.out_dir.back() != '/' && o.out_dir.back() != '\\') o.out_dir += '/';
  return Step::Go;
}

// A long option ("--name" or "--name=value"); Wrong after its message.
Step apply_long_option(std::string_view arg, Options& o) {
  const std::size_t eq = arg.find('=');
  const std::string_view name =
      arg.substr(2, eq == std::string_view::npos ? arg.npos : eq - 2);
  const bool has_value = eq != std::string_view::npos;
  const std::string_view value =
      has_value ? arg.substr(eq + 1) : std::string_view{};
  if (name == "help" && !has_value) return Step::Help;
  if (name == "version" && !has_value) return Step::Version;
  if (!has_value) {
    if (name == "solve") return o.solve = true, Step::Go;
    if (name == "check") return o.check = true, Step::Go;
    if (name == "show") return o.show = true, Step::Go;
    if (name == "quiet") return o.quiet = true, Step::Go;
    if (name == "verbose") return o.verbose = true, Step::Go;
    if (name == "recursive") return o.recursive = true, Step::Go;
  }
  if (name == "output-dir" && has_value) return set_output_dir(arg, value, o);
  if (name == "report" && has_value) {
    if (report_kind(value) == ReportKind::NONE) {
      report_name(msg::BAD_REPORT, value);
      return Step::Wrong;
    }
    o.report = std::string(value);
    return Step::Go;
  }
  if (name == "timeout" && has_value) {
    if (!read_seconds(value, o.timeout)) {
      report_name(msg::BAD_TIMEOUT, value);
      return Step::Wrong;
    }
    return Step::Go;
  }
  if (name == "threads" && has_value) {
    double threads = 0;
    if (!read_seconds(value, threads) || threads < 1 || threads > 64 ||
        threads != static_cast<int>(threads)) {
      report_name(msg::BAD_THREADS, value);
      return Step::Wrong;
    }
    o.threads = static_cast<int>(threads);
    return Step::Go;
  }
  if (name == "from" && has_value) {
    o.from = format_reading(value);
    if (o.from == nullptr) {
      report_name(msg::UNKNOWN_FORMAT, value);
      return Step::Wrong;
    }
    return Step::Go;
  }
  if (name == "to" && has_value) {
    const Format* f = format_named(value);
    if (f == nullptr) {
      report_name(msg::UNKNOWN_FORMAT, value);
      return Step::Wrong;
    }
    o.out_format = f;
    return Step::Go;
  }
  // Both were applied before anything was shown (choose_console); here
  // only a value neither knows is refused.
  if (name == "encoding" && has_value) {
    bool utf8 = false;
    if (encoding_named(value, utf8)) return Step::Go;
    report_name(msg::UNKNOWN_ENCODING, value);
    return Step::Wrong;
  }
  if (name == "lang" && has_value) {
    msg::Language language;
    if (language_named(value, language)) return Step::Go;
    report_name(msg::UNKNOWN_LANGUAGE, value);
    return Step::Wrong;
  }
  report_name(msg::UNKNOWN_OPTION, arg);
  return Step::Wrong;
}

// Reads the whole command line: every switch applies wherever it stands;
// after "--" every argument is a name.
Step read_command_line(int argc, char** argv, FileList& list, Options& o) {
  bool names_only = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg(argv[i]);
    if (names_only) {
      add_argument(list, arg);
    } else if (arg == "--") {
      names_only = true;
    } else if (arg.starts_with("--")) {
      const Step step = apply_long_option(arg, o);
      if (step != Step::Go) return step;
    } else if (arg == "-") {  // standard input
      add_name(list, std::string(arg));
    } else if (arg == "-o") {
      const Step step =
          set_output_dir(arg, i + 1 < argc ? std::string_view(argv[++i]) : "", o);
      if (step != Step::Go) return step;
    } else if (is_switch(arg)) {
      if (!apply_switch(arg, o)) return Step::Usage;
    } else if (arg[0] == '?') {
      return Step::Usage;
    } else {
      add_argument(list, arg);
    }
  }
  return Step::Go;
}

// Whether standard input is named, before "--": standard output then
// carries the converted file and the console goes to standard error.
bool names_standard_input(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg == "--") return false;
    if (arg == "-") return true;
  }
  return false;
}

// The console's language and encoding: the locale's, then --lang= and
// --encoding= (the last of each before "--"), so that every message, a
// refusal of the command line too, comes in the chosen ones.
void choose_console(int argc, char** argv) {
  ConsoleLocale chosen = locale_from(environment_value);
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg == "--") break;
    if (arg.starts_with("--lang="))
      language_named(arg.substr(7), chosen.language);
    else if (arg.starts_with("--encoding="))
      encoding_named(arg.substr(11), chosen.utf8);
  }
  msg::set_language(chosen.language);
  console_set_encoding(chosen.utf8 ? ConsoleEncoding::Utf8
                                   : ConsoleEncoding::ShiftJis);
}

}  // namespace

int main(int argc, char** argv) {
  choose_console(argc, argv);
  const bool standard_input = names_standard_input(argc, argv);
  if (standard_input) console_use_standard_error();
  if (argc < 2) {
    show_usage();
    return EXIT_DONE;
  }
  FileList list;
  list.names.reserve(MAX_FILES);
  Options options;
  switch (read_command_line(argc, argv, list, options)) {
    case Step::Go:
      break;
    case Step::Usage:
      show_usage();
      return EXIT_DONE;
    case Step::Help:
      show_help();
      return EXIT_DONE;
    case Step::Version:
      console_write(msg::VERSION);
      return EXIT_DONE;
    case Step::Wrong:
      console_write(msg::SEE_HELP);
      return EXIT_USAGE;
  }
  if (standard_input && options.from == nullptr) {
    console_write(msg::NEEDS_FROM);
    console_write(msg::SEE_HELP);
    return EXIT_USAGE;
  }
  if (list.names.empty()) {
    if (!list.unmatched) show_usage();  // no name at all was given
    return EXIT_FAILED;
  }
  // The message comes once when the list is full, as it always has.
  if (list.names.size() == MAX_FILES) console_write(msg::TOO_MANY_FILES);
  const bool converted = run_batch(list.names, options);
  return converted && !list.left_out && !list.unmatched ? EXIT_DONE : EXIT_FAILED;
}
