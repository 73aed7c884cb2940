// What every reader shares: a file that is not there is reported the same
// way by each, whether the table of formats or another reader calls it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "driver/driver.h"
#include "formats/formats.h"
#include "formats/reader_support.h"
#include "test_support.h"

TEST(EveryReader, ReportsAMissingFile) {
  TempDir dir;
  for (const Format& f : all_formats()) {
    if (!f.reads()) continue;
    std::string_view rest = f.extensions;
    while (!rest.empty()) {
      const std::size_t gap = std::min(rest.find(' '), rest.size());
      const std::string name = dir.file("NONE" + std::string(rest.substr(0, gap)));
      rest.remove_prefix(std::min(gap + 1, rest.size()));
      SCOPED_TRACE(name);
      ConsoleCapture cap;
      std::vector<Puzzle> set;
      EXPECT_EQ(1, read_puzzles(name.c_str(), set));
      EXPECT_TRUE(set.empty());
      EXPECT_EQ(OPEN_FAILED, cap.out());
    }
  }
}
