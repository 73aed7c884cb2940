// A file read once: every try, text or binary and in any order, reads the
// bytes a stream of its own would read from the disk.

#include "formats/file_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "test_support.h"

namespace {

std::string drain(InStream& in) {
  std::string got;
  for (int c = in.get(); c >= 0; c = in.get()) got += char(c);
  return got;
}

}  // namespace

TEST(FileBytes, EveryTryReadsWhatItsModeGives) {
  TempDir dir;
  const std::string bytes =
      "a\r\nb\rc\r\n\x1A"
      "after";
  write_file(dir.file("F.TXT"), bytes);
  FileBytes file;
  ASSERT_TRUE(file.load(dir.file("F.TXT").c_str()));
  for (OpenMode mode : {OpenMode::Text, OpenMode::Binary, OpenMode::Text,
                        OpenMode::Text, OpenMode::Binary}) {
    SCOPED_TRACE(mode == OpenMode::Text ? "text" : "binary");
    InStream in;
    ASSERT_TRUE(file.open(in, mode));
    EXPECT_EQ(mode == OpenMode::Text ? "a\nbc\n" : bytes, drain(in));
  }
}

TEST(FileBytes, ALoadForgetsTheLastFilesRuledBytes) {
  TempDir dir;
  write_file(dir.file("A.TXT"), "first\r\n");
  write_file(dir.file("B.TXT"), "second\r\n");
  FileBytes file;
  for (const char* name : {"A.TXT", "B.TXT"}) {
    ASSERT_TRUE(file.load(dir.file(name).c_str()));
    InStream in;
    ASSERT_TRUE(file.open(in, OpenMode::Text));
    EXPECT_EQ(name[0] == 'A' ? "first\n" : "second\n", drain(in));
  }
}
