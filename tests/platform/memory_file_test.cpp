// The memory file: bytes served under a name, whatever its case.

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "platform/stream_support.h"
#include "platform/testing.h"

TEST(InStream, ServesTheMemoryFileUnderAnyCase) {
  const std::string bytes = "4 4\r\n";
  set_memory_file("MEM.PUZ", bytes_of(bytes));
  InStream in;
  ASSERT_TRUE(in.open("mem.puz", OpenMode::Text));
  EXPECT_EQ("4 4\n", drain(in));
  EXPECT_TRUE(file_exists("Mem.Puz"));
  EXPECT_FALSE(file_exists("OTHER.PUZ"));
  set_memory_file("", {});
  EXPECT_FALSE(in.open("MEM.PUZ", OpenMode::Text));
}
