// libFuzzer entry: arbitrary bytes through the whole converter.

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/harness.h"

namespace {

std::string scratch;

// The writers' outputs and the directory go when the fuzzer exits, so
// repeated runs leave nothing behind in /dev/shm.
void remove_scratch() {
  if (DIR* d = opendir(scratch.c_str())) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] != '.' || (e->d_name[1] != '\0' && e->d_name[1] != '.'))
        unlink((scratch + "/" + e->d_name).c_str());
    }
    closedir(d);
  }
  rmdir(scratch.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // scripts/fuzz asks which first byte picks which reader.
  if (std::getenv("MIZUHANE_FUZZ_LIST_EXTENSIONS") != nullptr) {
    for (std::string_view ext : fuzz_extensions())
      std::printf("%.*s\n", static_cast<int>(ext.size()), ext.data());
    std::exit(0);
  }
  char templ[] = "/dev/shm/mizuhane-fuzz-XXXXXX";  // writers run on every input
  if (!mkdtemp(templ)) std::abort();
  scratch = templ;
  std::atexit(remove_scratch);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int r = run_fuzz_input(std::span<const std::uint8_t>(data, size), scratch);
  if (r != 0 && r != 1) std::abort();  // a reader broke the model's bounds
  return 0;
}
