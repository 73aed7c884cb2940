// The command line: switches anywhere, names and wildcard patterns into
// the file list (at most 100), then one conversion per name.

#include <string>
#include <string_view>
#include <vector>

#include "driver/driver.h"
#include "messages/messages.h"
#include "platform/platform.h"

namespace {

std::vector<std::string> file_list;

void show_usage() {
  console_write(msg::USAGE_HEAD);
  for (const Format& f : all_formats()) console_write(f.usage);
  console_write(msg::USAGE_TAIL);
  console_write("\n");
}

// Only the switch's second character counts; unknown ones are ignored.
// Returns false for "-?", which ends the program.
bool apply_switch(std::string_view arg) {
  char c = arg.size() > 1 ? arg[1] : '\0';
  switch (c) {
    case 'R': case 'r': opt_rotate = 1; break;
    case 'S': case 's': opt_trim = 1; break;
    case 'A': case 'a': opt_answer = 1; break;
    case 'N': case 'n': opt_no_hint = 1; break;
    case 'C': case 'c': opt_fit = 1; break;
    case 'Y': case 'y': opt_overwrite = 1; break;
    case '?': return false;
    default:
      if (const Format* f = format_for_switch(c)) out_format = f;
      break;
  }
  return true;
}

// Stores a name; false once the list is full, which ends the arguments.
bool add_name(std::string name) {
  file_list.push_back(std::move(name));
  if (file_list.size() < MAX_FILES) return true;
  console_write(msg::TOO_MANY_FILES);
  return false;
}

bool add_matches(std::string_view pattern) {
  for (std::string& name : find_matching(pattern))
    if (!add_name(std::move(name))) return false;
  return true;
}

// "/" starts a switch as on DOS, but an argument with a second separator
// ("/tmp/a.puz") is an absolute path on this host.
bool is_switch(std::string_view arg) {
  if (arg.empty()) return false;
  if (arg[0] == '-') return true;
  return arg[0] == '/' && arg.find_first_of("/\\", 1) == std::string_view::npos;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    show_usage();
    return 0;
  }
  file_list.reserve(MAX_FILES);
  for (int i = 1; i < argc; ++i) {
    std::string_view arg(argv[i]);
    bool more = true;
    if (is_switch(arg)) {
      if (!apply_switch(arg)) {
        show_usage();
        return 0;
      }
    } else if (!arg.empty() && arg[0] == '?') {
      show_usage();
      return 0;
    } else if (arg.find_first_of("*?") != std::string_view::npos) {
      more = add_matches(arg);
    } else if (!arg.empty()) {
      more = add_name(std::string(arg));
    }
    if (!more) break;
  }
  if (file_list.empty()) {
    show_usage();
    return 1;
  }
  static Puzzle puzzle;  // one record for the whole batch
  for (const std::string& name : file_list) {
    convert_file(name.c_str(), *out_format, puzzle);
    console_write("\n");
    console_flush();
  }
  return 0;
}
