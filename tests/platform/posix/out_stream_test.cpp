// The output stream: CR LF or bytes as they stand, numbers as printf puts
// them, and a target replaced only when the output is complete, with its
// mode and owner, never written through a link.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/stream_support.h"
#include "test_support.h"

namespace {

mode_t mode_of(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

constexpr std::size_t OUT_BLOCK = OutStream::BUFFER_BYTES;

}  // namespace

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
