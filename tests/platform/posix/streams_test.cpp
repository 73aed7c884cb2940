// The streams: DOS text-mode reading, fgets pieces, memory files, and output
// that replaces its target only when complete.

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testing.h"
#include "test_support.h"

namespace {

std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string drain(InStream& in) {
  std::string got;
  for (int c = in.get(); c >= 0; c = in.get()) got += char(c);
  return got;
}

// Waits for a forked child and gives its exit status, or 128 + signal.
int wait_child(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

mode_t mode_of(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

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

TEST(InStream, ReadsFilesLongerThanItsBuffer) {
  TempDir dir;
  std::string bytes, text;
  for (int i = 0; i < 3000; ++i) {
    bytes += "line " + std::to_string(i) + "\r\n";
    text += "line " + std::to_string(i) + "\n";
  }
  write_file(dir.file("big.txt"), bytes + "\x1A" + "after the end\n");
  InStream in;
  ASSERT_TRUE(in.open(dir.file("BIG.TXT").c_str(), OpenMode::Text));  // as DOS names it
  EXPECT_EQ(text, drain(in));
  ASSERT_TRUE(in.open(dir.file("big.txt").c_str(), OpenMode::Binary));
  EXPECT_EQ(bytes + "\x1A" + "after the end\n", drain(in));
}

TEST(InStream, ReadFillsBlocksAcrossTheBufferEdgeAndStopsAtTheEnd) {
  TempDir dir;
  std::string bytes;
  for (std::size_t i = 0; i < InStream::BUFFER_BYTES + 300; ++i)
    bytes += char(i % 7 == 0 ? 0x1A : i % 251);
  write_file(dir.file("cells.dat"), bytes);
  InStream in;
  ASSERT_TRUE(in.open(dir.file("cells.dat").c_str(), OpenMode::Binary));
  std::string got;
  std::uint8_t block[1000];
  for (std::size_t n; (n = in.read(block)) > 0;) got.append(reinterpret_cast<char*>(block), n);
  EXPECT_EQ(bytes, got);  // 0x1A is a byte like any other in binary mode
  EXPECT_EQ(0u, in.read(block));

  in.open_bytes(bytes_of("a\r\nb\x1A" "c"), OpenMode::Text);
  EXPECT_EQ(3u, in.read(block));  // CR dropped, 0x1A ends the file
  EXPECT_EQ("a\nb", std::string(reinterpret_cast<char*>(block), 3));
}

TEST(InStream, GetLineDeliversLongLinesInPieces) {
  std::string bytes = std::string(300, 'x') + "\r\nend";
  InStream in;
  in.open_bytes(bytes_of(bytes), OpenMode::Text);
  char buf[200];
  ASSERT_TRUE(in.get_line(buf));
  EXPECT_EQ(std::string(199, 'x'), buf);
  ASSERT_TRUE(in.get_line(buf));
  EXPECT_EQ(std::string(101, 'x') + "\n", buf);
  ASSERT_TRUE(in.get_line(buf));
  EXPECT_EQ("end", std::string(buf));
  buf[0] = 'q';
  EXPECT_FALSE(in.get_line(buf));
  EXPECT_EQ(0, buf[0]);
}

// What the line reads must deliver: the bytes by the text-mode rules, cut
// as fgets cuts them (or as whole lines), whatever the disk reads return.
std::string delivered(std::string_view bytes, OpenMode mode) {
  if (mode == OpenMode::Binary) return std::string(bytes);
  std::string text;
  for (char c : bytes.substr(0, bytes.find('\x1A')))
    if (c != '\r') text += c;
  return text;
}

std::vector<std::string> fgets_pieces(std::string_view text, std::size_t size) {
  std::vector<std::string> pieces;
  while (!text.empty()) {
    std::size_t n = std::min(text.find('\n') + 1, size - 1);  // npos + 1 is 0
    if (text.find('\n') == std::string_view::npos)
      n = std::min(text.size(), size - 1);
    pieces.emplace_back(text.substr(0, n));
    text.remove_prefix(n);
  }
  return pieces;
}

// Files laid so that a CR LF, a lone CR, a LF, a 0x1A or a long line meets
// the edge of the block the stream reads at a time. Each comes twice: as
// it is, read whole, and behind whole blocks of lines that make it too
// large to read whole, so it is read a block at a time.
constexpr std::size_t IN_BLOCK = InStream::BUFFER_BYTES;

std::vector<std::string> edge_files() {
  const std::string block(IN_BLOCK - 1, 'x');
  const std::vector<std::string> cases = {
      block + "\r\ntail\r\n",                // CR last in the block
      block + "\n\r\nnext",                  // LF last, CR first after
      block + "y\x1A" + "after the mark\n",  // 0x1A first after
      block + "y" + std::string(300, 'z') + "\x1A\r\n",  // 0x1A inside a line
      std::string(2 * IN_BLOCK + 3, 'w') +
          "\r\nend",                              // a line over three blocks
      std::string(IN_BLOCK + 9, '\r') + "a\n\n",  // CRs only, past the edge
  };
  std::string blocks;
  while (blocks.size() < InStream::WHOLE_FILE_BYTES)
    blocks += std::string(IN_BLOCK - 1, 'p') + "\n";
  std::vector<std::string> files = cases;
  for (const std::string& c : cases) files.push_back(blocks + c);
  return files;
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

TEST(InStream, GetLineCutsAsFgetsAcrossTheBufferEdge) {
  TempDir dir;
  for (const std::string& bytes : edge_files()) {
    write_file(dir.file("edge.txt"), bytes);
    for (OpenMode mode : {OpenMode::Text, OpenMode::Binary}) {
      for (std::size_t size :
           {std::size_t(2), std::size_t(7), std::size_t(200), IN_BLOCK + 9}) {
        SCOPED_TRACE(testing::Message()
                     << bytes.size() << " bytes, text "
                     << (mode == OpenMode::Text) << ", size " << size);
        for (bool scratch : {false, true}) {
          InStream in;
          ASSERT_TRUE(in.open(dir.file("edge.txt").c_str(), mode));
          std::vector<char> buf(size);
          std::vector<std::string> got;
          while (scratch ? in.get_line_scratch(buf) : in.get_line(buf))
            got.emplace_back(buf.data());
          EXPECT_EQ(0, buf[0]);
          EXPECT_EQ(fgets_pieces(delivered(bytes, mode), size), got);
          EXPECT_EQ(-1, in.get());
        }
      }
    }
  }
}

TEST(InStream, GetWholeLineKeepsTheHeadAndSkipsTheRestAcrossTheBufferEdge) {
  TempDir dir;
  for (const std::string& bytes : edge_files()) {
    write_file(dir.file("edge.txt"), bytes);
    for (OpenMode mode : {OpenMode::Text, OpenMode::Binary}) {
      for (std::size_t size : {std::size_t(0), std::size_t(5), IN_BLOCK + 9}) {
        SCOPED_TRACE(testing::Message()
                     << bytes.size() << " bytes, text "
                     << (mode == OpenMode::Text) << ", head " << size);
        std::vector<std::string> want;
        for (const std::string& line :
             fgets_pieces(delivered(bytes, mode), SIZE_MAX)) {
          std::string head = line.substr(0, size);
          want.push_back(head + std::string(size - head.size(), '\0'));
        }
        InStream in;
        ASSERT_TRUE(in.open(dir.file("edge.txt").c_str(), mode));
        std::vector<std::string> got;
        std::string head(size, '?');
        while (in.get_whole_line(std::span<char>(head.data(), head.size())))
          got.push_back(head);
        EXPECT_EQ(want, got);
      }
    }
  }
}

// A name is opened as written when it exists so; else it is looked up
// ignoring case, and a "\\" always separates, even beside a file whose own
// name holds one.
TEST(InStream, OpensTheFileTheDosNameStandsFor) {
  TempDir dir;
  ScopedChdir here(dir.path());
  mkdir("sub", 0755);
  write_file("sub/x.dat", "below");
  write_file("SUB\\X.DAT", "literal");
  write_file("A.PUZ", "upper");
  write_file("a.puz", "lower");
  struct Case {
    const char* name;
    std::string_view want;
  };
  constexpr Case cases[] = {
      {"SUB\\X.DAT", "below"}, {"sub/X.DAT", "below"}, {"A.PUZ", "upper"},
      {"a.puz", "lower"},      {"./a.puz", "lower"},   {"Sub//x.dat", "below"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InStream in;
    ASSERT_TRUE(in.open(c.name, OpenMode::Binary));
    EXPECT_EQ(c.want, drain(in));
  }
}

TEST(InStream, RefusesMissingFilesAndDirectories) {
  TempDir dir;
  mkdir(dir.file("sub").c_str(), 0755);
  InStream in;
  EXPECT_FALSE(in.open(dir.file("none.puz").c_str(), OpenMode::Text));
  EXPECT_FALSE(in.open(dir.file("sub").c_str(), OpenMode::Binary));
  EXPECT_FALSE(file_exists(dir.file("sub").c_str()));
  EXPECT_FALSE(file_exists(dir.file("none.puz").c_str()));
}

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

TEST(OutStream, WritesCrLfAndLeavesNoTemporary) {
  TempDir dir;
  std::string want;
  OutStream out;
  ASSERT_TRUE(out.create(dir.file("A.NNO").c_str()));
  for (int i = 0; i < 5000; ++i) {  // more than one buffer of output
    out.put_number(i % 100, 2);
    out.write("|row\n");
    want += (i % 100 < 10 ? " " : "") + std::to_string(i % 100) + "|row\r\n";
  }
  out.put('\n');
  out.write("no end");
  want += "\r\nno end";
  EXPECT_TRUE(out.commit());
  EXPECT_EQ(want, read_file(dir.file("A.NNO")));
  EXPECT_EQ(std::vector<std::string>{"A.NNO"}, dir.list());
}

// Short lines in memory, the way the clue readers take them: each as
// fgets would cut it, whatever its length against the eight-byte steps.
TEST(InStream, GetLineScratchCutsShortLinesAsFgets) {
  std::string bytes;
  for (int n = 0; n < 40; ++n)
    bytes += std::string(std::size_t(n), char('a' + n % 26)) + "\n";
  bytes += "no end";
  for (std::size_t size : {std::size_t(2), std::size_t(8), std::size_t(9),
                           std::size_t(17), std::size_t(200)}) {
    SCOPED_TRACE(size);
    InStream in;
    in.open_bytes(bytes_of(bytes), OpenMode::Binary);
    std::vector<char> buf(size);
    std::vector<std::string> got;
    while (in.get_line_scratch(buf)) got.emplace_back(buf.data());
    EXPECT_EQ(fgets_pieces(bytes, size), got);
  }
}

// A block made in place gets the mode's line ends and may run past the
// stream's own buffer.
TEST(OutStream, BlocksMadeInPlaceGetTheModesLineEnds) {
  TempDir dir;
  for (OpenMode mode : {OpenMode::Text, OpenMode::Binary}) {
    OutStream out;
    ASSERT_TRUE(out.create(dir.file("B.TXT").c_str(), mode));
    out.write("head\n");
    std::string want = mode == OpenMode::Text ? "head\r\n" : "head\n";
    for (int block = 0; block < 3; ++block) {
      constexpr std::size_t LINES = OutStream::BUFFER_BYTES / 10;
      char* at = out.room(LINES * 8);
      ASSERT_NE(nullptr, at);
      for (std::size_t i = 0; i < LINES; ++i) {
        at = std::copy_n("line", 4, at);
        at = out.line_end(at);
        want += mode == OpenMode::Text ? "line\r\n" : "line\n";
      }
      out.done(at);
    }
    EXPECT_TRUE(out.commit());
    EXPECT_EQ(want, read_file(dir.file("B.TXT")));
  }
}

std::string with_crlf(std::string_view text) {
  std::string out;
  for (char c : text)
    out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

constexpr std::size_t OUT_BLOCK = OutStream::BUFFER_BYTES;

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

TEST(OutStream, PutNumberWritesAsPrintfAlsoAtTheBufferEdge) {
  struct Case {
    int value, width;
  };
  constexpr Case cases[] = {
      {0, 0},      {7, 0},         {7, 2},         {12, 2},  {255, 2},
      {-5, 0},     {-5, 2},        {-5, 3},        {100, 5}, {32767, 0},
      {-32768, 0}, {INT32_MIN, 0}, {INT32_MAX, 12}};
  TempDir dir;
  std::string want;
  OutStream out;
  ASSERT_TRUE(out.create(dir.file("N.TXT").c_str()));
  for (std::size_t fill : {std::size_t(0), OUT_BLOCK - 12, OUT_BLOCK - 7,
                           OUT_BLOCK - 3, OUT_BLOCK - 1}) {
    out.write(std::string(fill, '.'));
    want += std::string(fill, '.');
    for (const Case& c : cases) {
      char printed[32];
      std::snprintf(printed, sizeof printed, "%*d|", c.width, c.value);
      out.put_number(c.value, c.width);
      out.put('|');
      want += printed;
    }
  }
  ASSERT_TRUE(out.commit());
  EXPECT_EQ(want, read_file(dir.file("N.TXT")));
}

TEST(OutStream, ReplacesTheExistingFileWhateverItsCase) {
  TempDir dir;
  write_file(dir.file("a.nno"), "old");
  chmod(dir.file("a.nno").c_str(), 0640);
  OutStream out;
  ASSERT_TRUE(out.create(dir.file("A.NNO").c_str()));
  out.write("new\n");
  ASSERT_TRUE(out.commit());
  EXPECT_EQ(std::vector<std::string>{"a.nno"}, dir.list());
  EXPECT_EQ("new\r\n", read_file(dir.file("a.nno")));
  EXPECT_EQ(0640u, mode_of(dir.file("a.nno")));  // permission bits kept
}

// A replaced file keeps its mode even where the umask would take bits
// away from a new file; a new file gets what the umask leaves of 0666.
TEST(OutStream, KeepsTheTargetsModeAndGivesNewFilesTheUmasks) {
  const mode_t mask = umask(0);
  umask(mask);
  TempDir dir;
  for (mode_t mode : {0640u, 0666u, 0602u, 0777u}) {
    SCOPED_TRACE(mode);
    write_file(dir.file("old.nno"), "old");
    chmod(dir.file("old.nno").c_str(), mode);
    OutStream out;
    ASSERT_TRUE(out.create(dir.file("OLD.NNO").c_str()));
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(mode, mode_of(dir.file("old.nno")));
  }
  OutStream out;
  ASSERT_TRUE(out.create(dir.file("NEW.NNO").c_str()));
  ASSERT_TRUE(out.commit());
  EXPECT_EQ(0666u & ~mask, mode_of(dir.file("NEW.NNO")));
}

// Once a directory's listing is kept, outputs there take the quick road,
// which must never answer for another directory (after a chdir) nor miss
// a file made meanwhile by someone else.
TEST(OutStream, AKeptListingAnswersOnlyForItsOwnDirectoryAndItsNews) {
  TempDir a;
  TempDir b;
  write_file(b.file("x.nno"), "b's");
  chmod(b.file("x.nno").c_str(), 0444);
  ScopedChdir in_a(a.path());
  for (const char* name : {"FIRST.NNO", "SECOND.NNO"}) {
    OutStream out;
    ASSERT_TRUE(out.create(name));
    ASSERT_TRUE(out.commit());
  }
  {
    ScopedChdir in_b(b.path());
    OutStream out;
    EXPECT_FALSE(out.create("X.NNO"));  // b's read-only file, not a's nothing
  }
  EXPECT_EQ("b's", read_file(b.file("x.nno")));
  write_file(a.file("late.nno"), "late");
  chmod(a.file("late.nno").c_str(), 0600);
  OutStream out;
  ASSERT_TRUE(out.create("LATE.NNO"));
  out.write("new\n");
  ASSERT_TRUE(out.commit());
  EXPECT_EQ((std::vector<std::string>{"FIRST.NNO", "SECOND.NNO", "late.nno"}), a.list());
  EXPECT_EQ("new\r\n", read_file(a.file("late.nno")));
  EXPECT_EQ(0600u, mode_of(a.file("late.nno")));
  mkdir(a.file("sub.nno").c_str(), 0755);
  OutStream dir_there;
  EXPECT_FALSE(dir_there.create("SUB.NNO"));
}

TEST(OutStream, UncommittedStreamLeavesTargetUntouched) {
  TempDir dir;
  write_file(dir.file("keep.nno"), "old");
  {
    OutStream out;
    ASSERT_TRUE(out.create(dir.file("KEEP.NNO").c_str()));
    out.write("half a puzzle\n");
    OutStream fresh;
    ASSERT_TRUE(fresh.create(dir.file("NEW.NNO").c_str()));
  }
  EXPECT_EQ("old", read_file(dir.file("keep.nno")));
  EXPECT_EQ(std::vector<std::string>{"keep.nno"}, dir.list());
}

TEST(OutStream, RefusesTargetsThatCannotBeWritten) {
  TempDir dir;
  write_file(dir.file("ro.nno"), "read-only");
  chmod(dir.file("ro.nno").c_str(), 0444);  // refused even for root
  mkdir(dir.file("isdir.nno").c_str(), 0755);
  mkdir(dir.file("rodir").c_str(), 0555);
  for (const char* name :
       {"RO.NNO", "ro.nno", "ISDIR.NNO", "NODIR/X.NNO", "RODIR/X.NNO"}) {
    SCOPED_TRACE(name);
    OutStream out;
    EXPECT_FALSE(out.create(dir.file(name).c_str()));
    EXPECT_FALSE(out.commit());
  }
  EXPECT_EQ("read-only", read_file(dir.file("ro.nno")));
  EXPECT_EQ((std::vector<std::string>{"isdir.nno", "ro.nno", "rodir"}), dir.list());
  chmod(dir.file("rodir").c_str(), 0755);
}

TEST(OutStream, FailedCommitRemovesTheTemporary) {
  TempDir dir;
  OutStream out;
  ASSERT_TRUE(out.create(dir.file("X.NNO").c_str()));
  out.write("data\n");
  // The name is taken by a directory before the rename can happen.
  ASSERT_EQ(0, mkdir(dir.file("X.NNO").c_str(), 0755));
  EXPECT_FALSE(out.commit());
  EXPECT_EQ(std::vector<std::string>{"X.NNO"}, dir.list());
}

TEST(OutStream, WriteFailureLeavesExistingTargetAsItWas) {
  TempDir dir;
  write_file(dir.file("out.nno"), "previous bytes");
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit none = {0, 0};
    setrlimit(RLIMIT_FSIZE, &none);
    OutStream out;
    if (!out.create(dir.file("OUT.NNO").c_str())) _exit(2);
    for (int i = 0; i < 5000; ++i) out.write("0 1 2 3\n");
    _exit(out.commit() ? 1 : 0);
  }
  EXPECT_EQ(0, wait_child(pid));
  EXPECT_EQ("previous bytes", read_file(dir.file("out.nno")));
  EXPECT_EQ(std::vector<std::string>{"out.nno"}, dir.list());
}

TEST(OutStream, InterruptRemovesTheTemporaryAndEndsTheProcess) {
  for (int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig);
    TempDir dir;
    write_file(dir.file("out.nno"), "previous bytes");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      OutStream out;
      if (!out.create(dir.file("OUT.NNO").c_str())) _exit(2);
      out.write("partial\n");
      raise(sig);
      _exit(3);
    }
    EXPECT_EQ(128 + sig, wait_child(pid));
    EXPECT_EQ("previous bytes", read_file(dir.file("out.nno")));
    EXPECT_EQ(std::vector<std::string>{"out.nno"}, dir.list());
  }
}

namespace {

// A socket bound at `path`, as a server leaves one in a directory.
void make_socket(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  close(fd);
}

}  // namespace

// A FIFO would wait for a writer for ever and /dev/zero never ends: only a
// regular file is opened, and refusing the others never waits. For the
// output side such an entry is taken (it would be replaced); a directory is
// not.
TEST(InStream, RefusesWhatIsNoRegularFileAtOnce) {
  TempDir dir;
  ScopedChdir here(dir.path());
  ASSERT_EQ(0, mkfifo("fifo.puz", 0644));
  ASSERT_EQ(0, symlink("/dev/zero", "zero.nno"));
  ASSERT_EQ(0, symlink("fifo.puz", "tofifo.puz"));
  make_socket(dir.file("sock.puz"));
  mkdir("dir.puz", 0755);
  write_file("plain.puz", "x");
  ASSERT_EQ(0, symlink("plain.puz", "link.puz"));
  alarm(20);  // a stream that waits fails the test rather than hanging it
  struct Case {
    const char* name;
    bool opens, taken;
  };
  constexpr Case cases[] = {
      {"FIFO.PUZ", false, true}, {"zero.nno", false, true},
      {"TOFIFO.PUZ", false, true}, {"SOCK.PUZ", false, true},
      {"dir.puz", false, false},  {"DIR.PUZ", false, false},
      {"PLAIN.PUZ", true, true},  {"LINK.PUZ", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InStream in;
    EXPECT_EQ(c.opens, in.open(c.name, OpenMode::Binary));
    if (c.opens) {
      EXPECT_EQ("x", drain(in));
    }
    EXPECT_EQ(c.taken, file_exists(c.name));
  }
  alarm(0);
}

// The output name is a directory entry: a link there, dangling or not, is
// replaced by the new file as an editor replaces it, and what it points to
// is never opened for writing.
TEST(OutStream, ReplacesALinkRatherThanWritingThroughIt) {
  const mode_t mask = umask(0);
  umask(mask);
  struct Case {
    const char* what;
    const char* points_to;
  };
  constexpr Case cases[] = {
      {"a file elsewhere", "../else/t.txt"},
      {"a dangling link", "../else/none.txt"},
      {"a device", "/dev/null"},
      {"a directory", "../else"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    mkdir(dir.file("in").c_str(), 0755);
    mkdir(dir.file("else").c_str(), 0755);
    write_file(dir.file("else/t.txt"), "precious");
    chmod(dir.file("else/t.txt").c_str(), 0600);
    ASSERT_EQ(0, symlink(c.points_to, dir.file("in/a.nno").c_str()));
    OutStream out;
    ASSERT_TRUE(out.create(dir.file("in/A.NNO").c_str()));
    out.write("new\n");
    ASSERT_TRUE(out.commit());
    const struct stat st = lstat_of(dir.file("in/a.nno"));
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(0666u & ~mask, st.st_mode & 07777);
    EXPECT_EQ("new\r\n", read_file(dir.file("in/a.nno")));
    EXPECT_EQ("precious", read_file(dir.file("else/t.txt")));
    EXPECT_EQ((std::vector<std::string>{"else", "in"}), dir.list());
    EXPECT_EQ(std::vector<std::string>{"t.txt"}, entries_of(dir.file("else")));
  }
}

// The setuid and setgid bits are not carried over to new content; as root,
// a replaced file stays its owner's, with its group.
TEST(OutStream, KeepsThePermissionsLessSetuidAndAsRootTheOwner) {
  struct Case {
    mode_t mode, want;
  };
  constexpr Case cases[] = {{04770, 0770}, {02755, 0755}, {06775, 0775}, {01777, 01777}};
  const bool root = geteuid() == 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TempDir dir;
    write_file(dir.file("a.nno"), "old");
    if (root) {
      ASSERT_EQ(0, chown(dir.file("a.nno").c_str(), 65534, 65534));
    }
    ASSERT_EQ(0, chmod(dir.file("a.nno").c_str(), c.mode));
    OutStream out;
    ASSERT_TRUE(out.create(dir.file("A.NNO").c_str()));
    ASSERT_TRUE(out.commit());
    const struct stat st = lstat_of(dir.file("a.nno"));
    EXPECT_EQ(c.want, st.st_mode & 07777);
    if (root) {
      EXPECT_EQ(65534u, st.st_uid);
      EXPECT_EQ(65534u, st.st_gid);
    }
  }
  OutStream out;  // a new file is the creator's own
  TempDir dir;
  ASSERT_TRUE(out.create(dir.file("NEW.NNO").c_str()));
  ASSERT_TRUE(out.commit());
  EXPECT_EQ(geteuid(), lstat_of(dir.file("NEW.NNO")).st_uid);
  if (!root) GTEST_SKIP() << "owners are kept only when running as root";
}
