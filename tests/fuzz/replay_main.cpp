// Runs every file named on the command line (directories are walked) once
// through the fuzz harness, without the fuzzer runtime: the coverage build
// replays the fuzz corpus with it. "-v" first prints each reader's result.

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/harness.h"

namespace {

void collect(const std::string& path, std::vector<std::string>& out) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return;
  if (!S_ISDIR(st.st_mode)) {
    out.push_back(path);
    return;
  }
  DIR* d = opendir(path.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") collect(path + "/" + n, out);
  }
  closedir(d);
}

std::string read_all(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  const bool verbose = argc > 1 && std::string_view(argv[1]) == "-v";
  std::vector<std::string> files;
  for (int i = verbose ? 2 : 1; i < argc; ++i) collect(argv[i], files);

  char templ[] = "/tmp/mizuhane-replay-XXXXXX";
  if (!mkdtemp(templ)) return 1;
  const std::string scratch = templ;

  for (const std::string& path : files) {
    const std::string bytes = read_all(path);
    int r = run_fuzz_input({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                           scratch);
    if (verbose) std::printf("%d %s\n", r, path.c_str());
  }
  for (std::string_view out : {"OUT.NNO", "OUT.TXT", "OUT.LPA", "OUT.HTM", "OUT.ANS"})
    unlink((scratch + "/" + std::string(out)).c_str());
  rmdir(scratch.c_str());
  std::printf("replayed %zu inputs\n", files.size());
  return 0;
}
