// DOS text mode both ways: CRs dropped and 0x1A as the end when reading,
// by the whole file at once (both fast ways) as byte by byte, and LF
// written as CR LF across the output buffer's edge.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/stream_support.h"
#include "platform/testing.h"
#include "test_support.h"

namespace {

std::string with_crlf(std::string_view text) {
  std::string out;
  for (char c : text)
    out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

constexpr std::size_t OUT_BLOCK = OutStream::BUFFER_BYTES;

}  // namespace

TEST(InStream, AppliesTextModeRulesAndLeavesBinaryAlone) {
  struct Case {
    std::string_view bytes, text, binary;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", "a\nb\n", "a\r\nb\r\n"},           {"a\rb\n\r", "ab\n", "a\rb\n\r"},
      {"x\n\x1Ay\nz\n", "x\n", "x\n\x1Ay\nz\n"},        {"\x1A", "", "\x1A"},
      {"\xFF\x00\x80", "\xFF\x00\x80", "\xFF\x00\x80"},  // 0xFF is no end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    InStream in;
    in.open_bytes(bytes_of(c.bytes), OpenMode::Text);
    EXPECT_EQ(c.text, drain(in));
    EXPECT_EQ(-1, in.get());  // stays at the end, also past a 0x1A
    in.open_bytes(bytes_of(c.bytes), OpenMode::Binary);
    EXPECT_EQ(c.binary, drain(in));
    EXPECT_EQ(-1, in.get());
  }
}

// The rules applied to a whole file at once, the CRs taken out either way,
// against applying them byte by byte: CRs alone, in runs, before and after
// LFs and other bytes, and a 0x1A anywhere, in files from memory and from
// disk.
TEST(InStream, AppliesTheTextRulesToAWholeFileAsByteByByte) {
  constexpr char ALPHABET[] = {'\r', '\r', '\r', '\n', 'a', 'b', '\0'};
  TempDir dir;
  TestRandom next(3);
  for (int trial = 0; trial < 4000; ++trial) {
    text_rules_by_words(trial % 2 == 1);
    std::string bytes;
    const std::uint32_t length = next(trial < 1000 ? 40 : 400);
    const bool long_lines = trial % 3 == 0;  // CRs far apart, or close
    for (std::uint32_t i = 0; i < length; ++i)
      bytes += next(500) == 0                    ? '\x1A'
               : long_lines && next(40) != 0 ? 'c'
                                             : ALPHABET[next(sizeof ALPHABET)];
    SCOPED_TRACE(testing::PrintToString(bytes));
    InStream in;
    in.open_bytes(bytes_of(bytes), OpenMode::Text);
    ASSERT_EQ(delivered(bytes, OpenMode::Text), drain(in));
    if (trial % 10 == 0) {
      write_file(dir.file("t.txt"), bytes);
      ASSERT_TRUE(in.open(dir.file("t.txt").c_str(), OpenMode::Text));
      ASSERT_EQ(delivered(bytes, OpenMode::Text), drain(in));
    }
  }
  text_rules_by_words(false);
}

// Runs whose LFs fall on each side of the output buffer's edge (a LF needs
// two bytes of room there), runs of LFs only, and runs longer than the
// buffer or than a whole file, each written whole into a fresh stream.
TEST(OutStream, WritesRunsAcrossTheBufferEdgeWithCrLf) {
  std::vector<std::string> runs = {
      std::string(3 * OUT_BLOCK, '\n'), std::string(2 * OUT_BLOCK + 5, 's'),
      // twice over more than one write takes, so it goes out in pieces
      std::string(OutStream::WHOLE_FILE_BYTES / 2 + 3, 'q') + "\n\n"};
  for (std::size_t fill = OUT_BLOCK - 6; fill <= OUT_BLOCK + 2; ++fill)
    for (std::string_view tail : {"", "\n", "\n\n", "ab\ncd"})
      runs.push_back(std::string(fill, 'r') + std::string(tail));
  TempDir dir;
  for (const std::string& run : runs) {
    SCOPED_TRACE(testing::Message() << run.size() << " bytes");
    OutStream out;
    ASSERT_TRUE(out.create(dir.file("RUN.TXT").c_str()));
    out.write(run);
    out.write("");
    out.write(run);  // and again from wherever the first left the buffer
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(with_crlf(run + run), read_file(dir.file("RUN.TXT")));
  }
  // Short pieces, as the writers' tags and separators, across the edge.
  for (std::size_t fill = OUT_BLOCK - 40; fill <= OUT_BLOCK; fill += 7) {
    SCOPED_TRACE(testing::Message() << "short pieces after " << fill);
    OutStream out;
    ASSERT_TRUE(out.create(dir.file("RUN.TXT").c_str()));
    std::string want(fill, 'f');
    out.write(want);
    for (int i = 0; i < 30; ++i) {
      for (std::string_view piece :
           {"<TD>", "\n", "</TD>\n<TR>\n", "0123456789abcdef"}) {
        out.write(piece);
        want += piece;
      }
    }
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(with_crlf(want), read_file(dir.file("RUN.TXT")));
  }
}

// Pieces of any length with LFs anywhere, against writing a CR before
// each LF byte by byte.
TEST(OutStream, WritesAnyPiecesWithCrLf) {
  TempDir dir;
  TestRandom next(11);
  for (int trial = 0; trial < 200; ++trial) {
    OutStream out;
    ASSERT_TRUE(out.create(dir.file("ANY.TXT").c_str()));
    std::string want;
    for (int piece = next(40); piece > 0; --piece) {
      std::string bytes;
      for (std::uint32_t n = next(trial % 2 ? 300 : 40); n > 0; --n)
        bytes += next(trial % 3 == 0 ? 90 : 6) == 0 ? '\n' : char('a' + next(26));
      out.write(bytes);
      want += bytes;
    }
    ASSERT_TRUE(out.commit());
    ASSERT_EQ(with_crlf(want), read_file(dir.file("ANY.TXT"))) << "trial " << trial;
  }
}
