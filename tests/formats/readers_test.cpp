// What every reader shares: a file that is not there is reported the same
// way by each, whether the table of formats or another reader calls it.

#include <gtest/gtest.h>

#include <string>

#include "formats/dat.h"
#include "formats/formats.h"
#include "formats/lgc.h"
#include "formats/reader_support.h"
#include "test_support.h"

TEST(EveryReader, ReportsAMissingFile) {
  TempDir dir;
  for (const Format& f : all_formats()) {
    for (std::string_view extension : f.extensions) {
      const std::string name = dir.file("NONE" + std::string(extension));
      SCOPED_TRACE(name);
      ConsoleCapture cap;
      reset_puzzle(puzzle);
      if (f.read != nullptr) {
        EXPECT_EQ(1, f.read(name.c_str(), puzzle));
      } else {
        std::vector<Puzzle> set;
        EXPECT_EQ(1, f.read_set(name.c_str(), set));
        EXPECT_TRUE(set.empty());
      }
      EXPECT_EQ(OPEN_FAILED, cap.out());
    }
  }
  // The layouts that a probe hands a file to open it themselves.
  for (ReadFn layout :
       {read_section_text, read_fquiz, read_dat_picture, read_dat_clue_text,
        read_dat_binary, read_lgc_clues, read_lgc_titled}) {
    ConsoleCapture cap;
    reset_puzzle(puzzle);
    EXPECT_EQ(1, layout(dir.file("NONE.X").c_str(), puzzle));
    EXPECT_EQ(OPEN_FAILED, cap.out());
  }
}
