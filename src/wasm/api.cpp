// The C API of the browser build: the command line run over files in the
// in-memory file system, its console captured. A conversion takes a file's
// bytes and name with the switches of the command line and gives back the
// files the run wrote and the console text it printed, byte for byte what
// the program prints into a pipe (Shift_JIS).

#include <emscripten/emscripten.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "driver/archive.h"
#include "driver/driver.h"
#include "platform/platform.h"

// The command line's own entry point, renamed in this build.
int mizuhane_cli_main(int argc, char** argv);

namespace {

// The last run's console and the files it wrote, with their paths below
// its folder.
std::string console;
struct Output {
  std::string path;
  std::vector<std::uint8_t> bytes;
};
std::vector<Output> outputs;
int runs = 0;

// The arguments of one line each, as the program's argv. The console
// stays Shift_JIS whatever locale the runtime gives, as a pipe under LC_ALL=C
// gets it; the page converts it for display.
int run_command_line(std::string_view lines) {
  std::vector<std::string> args{"mizuhane", "--encoding=sjis"};
  while (!lines.empty()) {
    const std::size_t end = lines.find('\n');
    args.emplace_back(lines.substr(0, end));
    if (end == std::string_view::npos) break;
    lines.remove_prefix(end + 1);
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  console.clear();
  console_capture(&console);
  const int status = mizuhane_cli_main(int(args.size()), argv.data());
  console_capture(nullptr);
  return status;
}

int remove_entry(const char* path, const struct stat*, int, FTW*) {
  return remove(path);
}

// The folder of a run and all in it, deepest first.
void remove_tree(const std::string& folder) {
  nftw(folder.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace

extern "C" {

// Runs the command line with the arguments `lines` (one a line) in the
// folder `folder`; the exit status. The console is then mizuhane_console.
EMSCRIPTEN_KEEPALIVE int mizuhane_run(const char* folder, const char* lines) {
  // Emscripten starts with a umask of 0777, which would make every output
  // unreadable; 022 is the usual one.
  static const bool usual_umask = (umask(022), true);
  (void)usual_umask;
  char here[4096];
  const bool back = getcwd(here, sizeof here) != nullptr;
  if (chdir(folder) != 0) return -1;
  const int status = run_command_line(lines);
  if (back && chdir(here) != 0) return -1;
  return status;
}

// Converts the file `name` (a path below a fresh folder, as dropped) of
// `size` bytes with the switches `lines` (one a line): the exit status.
// Every file the run wrote is then an output (mizuhane_output_*), and the
// console is mizuhane_console.
EMSCRIPTEN_KEEPALIVE int mizuhane_convert(const char* name, const std::uint8_t* bytes,
                                          std::size_t size, const char* lines) {
  outputs.clear();
  const std::string folder = "/run" + std::to_string(++runs);
  const std::string input = folder + "/" + name;
  const std::size_t slash = input.rfind('/');
  if (!make_directories(input.substr(0, slash))) return -1;
  if (FILE* f = std::fopen(input.c_str(), "wb")) {
    const bool written = std::fwrite(bytes, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written) return -1;
  } else {
    return -1;
  }
  std::string args(lines);
  if (!args.empty() && args.back() != '\n') args += '\n';
  args += "--\n";
  args += name;
  // An output written over its input (converted to its own format in
  // place) replaces the input's file, and so is a file of another number.
  struct stat before {};
  stat(input.c_str(), &before);
  const int status = mizuhane_run(folder.c_str(), args.c_str());
  walk_tree(folder, [&](const std::string& below) {
    const std::string path = folder + "/" + below;
    std::vector<std::uint8_t> out;
    struct stat now {};
    if (below == name && stat(path.c_str(), &now) == 0 && now.st_ino == before.st_ino)
      return;
    if (read_input_file(path.c_str(), SIZE_MAX, out) == WholeFile::READ)
      outputs.push_back({below, std::move(out)});
  });
  remove_tree(folder);
  return status;
}

// The console bytes (Shift_JIS) as UTF-8 for the page, with the program's
// own code page 932; the result stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* mizuhane_sjis_to_utf8(const char* bytes, std::size_t size) {
  static std::string utf8;
  sjis_to_utf8(std::string_view(bytes, size), utf8, true);
  return utf8.c_str();
}

// Whether a walk of a folder with -R would take the file `name`: a reader
// takes its extension, or it is an archive.
EMSCRIPTEN_KEEPALIVE int mizuhane_takes(const char* name) {
  return reader_of(name) != nullptr || is_archive_name(name);
}

EMSCRIPTEN_KEEPALIVE const char* mizuhane_console() { return console.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t mizuhane_console_size() { return console.size(); }
EMSCRIPTEN_KEEPALIVE std::size_t mizuhane_output_count() { return outputs.size(); }
EMSCRIPTEN_KEEPALIVE const char* mizuhane_output_path(std::size_t i) {
  return i < outputs.size() ? outputs[i].path.c_str() : nullptr;
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* mizuhane_output_bytes(std::size_t i) {
  return i < outputs.size() ? outputs[i].bytes.data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE std::size_t mizuhane_output_size(std::size_t i) {
  return i < outputs.size() ? outputs[i].bytes.size() : 0;
}

}  // extern "C"
