// libFuzzer entry: arbitrary bytes through the whole converter.

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "fuzz/harness.h"

namespace {

std::string scratch;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char templ[] = "/dev/shm/mizuhane-fuzz-XXXXXX";  // writers run on every input
  if (!mkdtemp(templ)) std::abort();
  scratch = templ;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int r = run_fuzz_input(std::span<const std::uint8_t>(data, size), scratch);
  if (r != 0 && r != 1) std::abort();  // a reader broke the model's bounds
  return 0;
}
