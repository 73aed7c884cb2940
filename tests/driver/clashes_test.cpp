#include "driver/clashes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "messages/messages.h"
#include "test_support.h"

namespace {

// Enough inputs and outputs that the record's tables grow several times,
// with the clashes found after the growth as before it.
TEST(RunFiles, FindsEveryClashAmongManyFilesInAnyCase) {
  TempDir dir;
  ScopedChdir here(dir.path());
  constexpr int FILES = 300;
  ASSERT_EQ(::mkdir("sub", 0755), 0);
  RunFiles run;
  for (int i = 0; i < FILES; ++i) {
    const std::string name = "sub/p" + std::to_string(i) + ".mlo";
    write_file(name, "x");
    ASSERT_EQ(run.add_input(name), static_cast<std::size_t>(i));
    EXPECT_EQ(run.name(i), name);
  }
  for (int i = 0; i < FILES; ++i) {
    const std::string output = "SUB/P" + std::to_string(i) + ".NNO";
    ASSERT_FALSE(run.clash(output, i)) << output;
    run.wrote(output, i);
  }
  for (int i = 0; i < FILES; i += 37) {
    // The same output for another input, spelled another way.
    const auto again = run.clash("sub\\p" + std::to_string(i) + ".nno", i + 1);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->message, msg::CLASH_WITH_OUTPUT);
    EXPECT_EQ(again->other, "sub/p" + std::to_string(i) + ".mlo");
    // An input in another case: the host's lookup finds its entry.
    const auto input = run.clash("SUB/P" + std::to_string(i) + ".MLO", i + 1);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->message, msg::CLASH_WITH_INPUT);
    EXPECT_EQ(input->other, "sub/p" + std::to_string(i) + ".mlo");
    // Its own input, converted in place, is no clash.
    EXPECT_FALSE(run.clash("sub/p" + std::to_string(i) + ".mlo", i));
  }
}

TEST(RunFiles, AHardLinkedInputIsFoundUnderAnyName) {
  TempDir dir;
  ScopedChdir here(dir.path());
  write_file("a.non", "x");
  ASSERT_EQ(::mkdir("out", 0755), 0);
  ASSERT_EQ(::link("a.non", "out/B.NON"), 0);
  RunFiles run;
  run.add_input("a.non");
  run.add_input("c.mlo");  // missing: no entry to be
  const auto clash = run.clash("out/B.NON", 1);
  ASSERT_TRUE(clash);
  EXPECT_EQ(clash->message, msg::CLASH_WITH_INPUT);
  EXPECT_EQ(clash->other, "a.non");
}

}  // namespace
