// The streams: DOS text-mode reading, fgets pieces, memory files, and output
// that replaces its target only when complete.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "test_support.h"

namespace {

// The span points into the caller's characters and copies nothing, so it is valid only while they
// live. The length comes from the view, so no terminator is looked for here.
std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string drain(InStream& in) {
  std::string got;
  // get() must hand back bytes as 0 to 255 and only the end as a negative number. If 0xFF came
  // back sign-extended as -1, the loop would stop in the middle of the data.
  for (int c = in.get(); c >= 0; c = in.get()) got += char(c);
  return got;
}

// Waits for a forked child and gives its exit status, or 128 + signal.
int wait_child(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Follows the shell's convention, so a child ended by SIGINT (2) gives 130. A child that neither
  // exited nor was killed gives -1, which equals no status the tests expect.
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

mode_t mode_of(const std::string& path) {
  // Zeroed first, so a failing stat gives mode 0 and the comparison fails instead of reading
  // garbage.
  struct stat st {};
  stat(path.c_str(), &st);
  // Drops the file type bits: a regular file's 0100640 becomes 0640.
  return st.st_mode & 07777;
}

}  // namespace

TEST(InStream, AppliesTextModeRulesAndLeavesBinaryAlone) {
  struct Case {
    std::string_view bytes, text, binary;
  };
  // In text mode a CR goes wherever it stands, not just before a LF: "a\rb\n\r" gives "ab\n". A
  // 0x1A ends the text even with lines after it, while binary mode passes the same bytes through.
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
    // The stream is opened again without a close, so opening must also clear the end state the
    // text pass left behind.
    in.open_bytes(bytes_of(c.bytes), OpenMode::Binary);
    EXPECT_EQ(c.binary, drain(in));
    EXPECT_EQ(-1, in.get());
  }
}

TEST(InStream, ReadsFilesLongerThanItsBuffer) {
  TempDir dir;
  std::string bytes, text;
  // Comes to 31890 bytes with the CRs and 28890 without them, so the reader has to refill in the
  // middle of lines.
  for (int i = 0; i < 3000; ++i) {
    bytes += "line " + std::to_string(i) + "\r\n";
    text += "line " + std::to_string(i) + "\n";
  }
  // "\x1A" stands as a literal of its own because a hex escape takes in every hex digit after it,
  // and the "af" of "after" would become part of the number.
  write_file(dir.file("big.txt"), bytes + "\x1A" + "after the end\n");
  InStream in;
  ASSERT_TRUE(in.open(dir.file("BIG.TXT").c_str(), OpenMode::Text));  // as DOS names it
  EXPECT_EQ(text, drain(in));
  ASSERT_TRUE(in.open(dir.file("big.txt").c_str(), OpenMode::Binary));
  EXPECT_EQ(bytes + "\x1A" + "after the end\n", drain(in));
}

TEST(InStream, GetLineDeliversLongLinesInPieces) {
  // With a 200-byte buffer the 300 x's arrive as 199 plus the terminator, then 101 with the LF.
  // The CR is dropped and takes no room.
  std::string bytes = std::string(300, 'x') + "\r\nend";
  InStream in;
  in.open_bytes(bytes_of(bytes), OpenMode::Text);
  char buf[200];
  ASSERT_TRUE(in.get_line(buf));
  EXPECT_EQ(std::string(199, 'x'), buf);
  ASSERT_TRUE(in.get_line(buf));
  EXPECT_EQ(std::string(101, 'x') + "\n", buf);
  // A last line without a LF is still delivered; only the call after it reports the end.
  ASSERT_TRUE(in.get_line(buf));
  EXPECT_EQ("end", std::string(buf));
  // Puts a mark in the buffer, so the check below proves that the failing call itself stores an
  // empty string.
  buf[0] = 'q';
  EXPECT_FALSE(in.get_line(buf));
  EXPECT_EQ(0, buf[0]);
}

TEST(InStream, RefusesMissingFilesAndDirectories) {
  TempDir dir;
  mkdir(dir.file("sub").c_str(), 0755);
  InStream in;
  EXPECT_FALSE(in.open(dir.file("none.puz").c_str(), OpenMode::Text));
  // POSIX lets a directory be opened for reading, so a successful open() is not enough and the
  // stream has to look at the file type.
  EXPECT_FALSE(in.open(dir.file("sub").c_str(), OpenMode::Binary));
  EXPECT_FALSE(file_exists(dir.file("sub").c_str()));
  EXPECT_FALSE(file_exists(dir.file("none.puz").c_str()));
}

TEST(InStream, ServesTheMemoryFileUnderAnyCase) {
  const std::string bytes = "4 4\r\n";
  // The memory file belongs to no stream: it is registered for the whole process, and both open()
  // and file_exists() find it by name.
  set_memory_file("MEM.PUZ", bytes_of(bytes));
  InStream in;
  ASSERT_TRUE(in.open("mem.puz", OpenMode::Text));
  EXPECT_EQ("4 4\n", drain(in));
  EXPECT_TRUE(file_exists("Mem.Puz"));
  EXPECT_FALSE(file_exists("OTHER.PUZ"));
  // Takes the memory file away again. Otherwise it would still answer to its name in later tests
  // of this process.
  set_memory_file("", {});
  EXPECT_FALSE(in.open("MEM.PUZ", OpenMode::Text));
}

TEST(OutStream, WritesCrLfAndLeavesNoTemporary) {
  TempDir dir;
  std::string want;
  OutStream out;
  ASSERT_TRUE(out.create(dir.file("A.NNO").c_str()));
  for (int i = 0; i < 2000; ++i) {  // more than one buffer of output
    // The padding gives " 7|row" for i = 7, and each line takes 8 bytes with its CR, 16000 in all.
    // print() must turn LF into CR LF just as put() and write() do below.
    out.print("%2d|%s\n", i % 100, "row");
    want += (i % 100 < 10 ? " " : "") + std::to_string(i % 100) + "|row\r\n";
  }
  out.put('\n');
  out.write("no end");
  want += "\r\nno end";
  EXPECT_TRUE(out.commit());
  EXPECT_EQ(want, read_file(dir.file("A.NNO")));
  EXPECT_EQ(std::vector<std::string>{"A.NNO"}, dir.list());
}

TEST(OutStream, ReplacesTheExistingFileWhateverItsCase) {
  TempDir dir;
  write_file(dir.file("a.nno"), "old");
  // 0640 is not what a new file usually gets, so finding it afterwards shows the bits came from
  // the old file.
  chmod(dir.file("a.nno").c_str(), 0640);
  OutStream out;
  ASSERT_TRUE(out.create(dir.file("A.NNO").c_str()));
  out.write("new\n");
  ASSERT_TRUE(out.commit());
  EXPECT_EQ(std::vector<std::string>{"a.nno"}, dir.list());
  EXPECT_EQ("new\r\n", read_file(dir.file("a.nno")));
  EXPECT_EQ(0640u, mode_of(dir.file("a.nno")));  // permission bits kept
}

TEST(OutStream, UncommittedStreamLeavesTargetUntouched) {
  TempDir dir;
  write_file(dir.file("keep.nno"), "old");
  {
    OutStream out;
    ASSERT_TRUE(out.create(dir.file("KEEP.NNO").c_str()));
    out.write("half a puzzle\n");
    OutStream fresh;
    // Here the target does not exist yet, so after the block no NEW.NNO may appear, not even an
    // empty one.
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
    // After a refused create, commit must fail too, so a caller that checks only the commit still
    // learns of the failure.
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
  // A file cannot be renamed over a directory, so commit fails at its last step, when the data is
  // already in the temporary.
  EXPECT_FALSE(out.commit());
  EXPECT_EQ(std::vector<std::string>{"X.NNO"}, dir.list());
}

TEST(OutStream, WriteFailureLeavesExistingTargetAsItWas) {
  TempDir dir;
  write_file(dir.file("out.nno"), "previous bytes");
  // The file size limit and the ignored signal would stay with the whole test process, so they are
  // set in a child.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // By default SIGXFSZ kills the process at the first write over the limit. Ignored, it lets
    // that write fail with an error the stream can report.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit none = {0, 0};
    setrlimit(RLIMIT_FSIZE, &none);
    OutStream out;
    if (!out.create(dir.file("OUT.NNO").c_str())) _exit(2);
    for (int i = 0; i < 5000; ++i) out.write("0 1 2 3\n");
    // Status 0 means the commit failed as it should, 1 that it claimed success, 2 that the create
    // was refused. _exit keeps the child from returning into the test runner and from flushing
    // output buffers copied from the parent.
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
      // Reached only if the signal did not end the process, and then 3 shows up in the parent's
      // check.
      _exit(3);
    }
    // wait_child gives 130 for SIGINT and 143 for SIGTERM.
    EXPECT_EQ(128 + sig, wait_child(pid));
    EXPECT_EQ("previous bytes", read_file(dir.file("out.nno")));
    EXPECT_EQ(std::vector<std::string>{"out.nno"}, dir.list());
  }
}
