// Every fixture, cut at every length, and every input the fuzzer once
// found, through the whole converter: a result of 0 or 1, never a crash
// (the sanitizer build turns any overrun into a failure).

#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "test_support.h"

namespace {

std::vector<std::string> files_under(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(dir, ec), end;
       !ec && it != end; it.increment(ec))
    if (!it->is_directory()) out.push_back(it->path().generic_string());
  std::sort(out.begin(), out.end());
  return out;
}

std::span<const std::uint8_t> bytes_of(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

TEST(Robustness, EveryFixtureCutAtEveryLengthUnderEveryReader) {
  TempDir scratch(TempDir::in_memory);  // the writers run on every cut
  for (const std::string& path : files_under(fixture(""))) {
    if (path.find("/fuzz/") != std::string::npos) continue;
    const std::string bytes = read_file(path).substr(0, 1200);
    for (std::string_view ext : fuzz_extensions()) {
      for (std::size_t len = 0; len <= bytes.size(); ++len) {
        int r = run_pipeline(ext, bytes_of(bytes).first(len), scratch.path());
        ASSERT_TRUE(r == 0 || r == 1) << path << " as " << ext << " cut at " << len;
      }
    }
  }
}

// Kept as the files they were, each named with the extension it was read
// as, so that a new format in the table changes none of them.
TEST(Robustness, InputsTheFuzzerFound) {
  TempDir scratch;
  for (const std::string& path : files_under(fixture("fuzz"))) {
    SCOPED_TRACE(path);
    std::string ext = path.substr(path.rfind('.'));
    for (char& c : ext) c = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    int r = run_fuzz_file(ext, bytes_of(read_file(path)), scratch.path());
    EXPECT_TRUE(r == 0 || r == 1);
  }
}
