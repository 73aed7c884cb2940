// The listings kept behind name lookups and wildcards: read once for a
// batch, yet never missing a change, ours or anyone's.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/testing.h"
#include "test_support.h"

namespace {

using Names = std::vector<std::string>;

// Sets the directory's mtime, so a test decides whether a listing taken of
// it may still miss a change.
void set_mtime(const std::string& dir, timespec when) {
  timespec times[2] = {when, when};
  utimensat(AT_FDCWD, dir.c_str(), times, 0);
}

timespec mtime_of(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mtim;
}

constexpr timespec AN_HOUR_AGO_OR_MORE = {1'000'000'000, 0};  // 2001

}  // namespace

TEST(ResolveName, SeesFilesMadeJustAfterALookup) {
  TempDir dir;
  ScopedChdir here(dir.path());
  write_file("a.puz", "");
  EXPECT_EQ("a.puz", resolve_name("A.PUZ"));
  write_file("c.puz", "");  // likely within the same mtime tick
  EXPECT_EQ("c.puz", resolve_name("C.PUZ"));
  unlink("a.puz");
  write_file("A.Puz", "");
  EXPECT_EQ("A.Puz", resolve_name("A.PUZ"));
  OutStream out;
  ASSERT_TRUE(out.create("OUT.NNO"));
  ASSERT_TRUE(out.commit());
  write_file("d.puz", "");
  EXPECT_EQ("d.puz", resolve_name("D.PUZ"));
  EXPECT_EQ("OUT.NNO", resolve_name("out.nno"));
}

TEST(ResolveName, RereadsADirectoryWhoseMtimeChanged) {
  TempDir dir;
  ScopedChdir here(dir.path());
  write_file("a.puz", "");
  set_mtime(".", AN_HOUR_AGO_OR_MORE);
  EXPECT_EQ("a.puz", resolve_name("A.PUZ"));
  write_file("e.puz", "");
  EXPECT_EQ("e.puz", resolve_name("E.PUZ"));
  ScopedChdir root("/");  // another directory under the same name "."
  EXPECT_EQ("E.PUZ", resolve_name("E.PUZ"));
}

// A batch over a big directory must not reread it for every file: our own
// outputs join the listing as they are renamed in, and a change by anyone
// else, even one behind an unchanged mtime, is reported rather than found
// by reading again. A stamp put back is a change nobody reported.
TEST(ResolveName, KeepsOneListingThroughABatchOfItsOwnWrites) {
  TempDir dir;
  ScopedChdir here(dir.path());
  for (int i = 0; i < 200; ++i) write_file("in" + std::to_string(i) + ".puz", "");
  set_mtime(".", AN_HOUR_AGO_OR_MORE);
  const std::size_t before = directory_scans();
  EXPECT_EQ("in7.puz", resolve_name("IN7.PUZ"));
  for (int i = 0; i < 3; ++i) {
    std::string name = "IN" + std::to_string(i) + ".NNO";
    EXPECT_EQ(name, resolve_name(name));
    OutStream out;
    ASSERT_TRUE(out.create(name.c_str()));
    ASSERT_TRUE(out.commit());
  }
  EXPECT_EQ("IN1.NNO", resolve_name("in1.nno"));
  timespec after_batch = mtime_of(".");
  write_file("hidden.puz", "");
  set_mtime(".", after_batch);
  EXPECT_EQ("hidden.puz", resolve_name("HIDDEN.PUZ"));
  unlink("in5.puz");
  EXPECT_EQ("IN5.PUZ", resolve_name("IN5.PUZ"));
  EXPECT_EQ(1u, directory_scans() - before);
  write_file("seen.puz", "");
  set_mtime(".", {AN_HOUR_AGO_OR_MORE.tv_sec + 1, 0});
  EXPECT_EQ("seen.puz", resolve_name("SEEN.PUZ"));
  EXPECT_EQ(2u, directory_scans() - before);
}

// Just after a directory changed, while its stamp is as fresh as our own
// writes keep it, misses are still answered from the one listing.
TEST(ResolveName, StopsRereadingAFreshDirectoryDespiteItsOwnWrites) {
  TempDir dir;
  ScopedChdir here(dir.path());
  for (int i = 0; i < 200; ++i) write_file("in" + std::to_string(i) + ".puz", "");
  const std::size_t before = directory_scans();
  EXPECT_EQ("in7.puz", resolve_name("IN7.PUZ"));
  for (int i = 0; i < 3; ++i) {  // 180 ms of writing, each 60 ms after the last
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    OutStream out;
    std::string name = "OUT" + std::to_string(i) + ".NNO";
    ASSERT_TRUE(out.create(name.c_str()));
    ASSERT_TRUE(out.commit());
    EXPECT_EQ("MISS.NNO", resolve_name("MISS.NNO"));
  }
  timespec after_batch = mtime_of(".");
  write_file("hidden.puz", "");
  set_mtime(".", after_batch);
  EXPECT_EQ("hidden.puz", resolve_name("HIDDEN.PUZ"));
  EXPECT_EQ("OUT1.NNO", resolve_name("out1.nno"));
  EXPECT_EQ(1u, directory_scans() - before);
}

// Misses in a directory just changed cost no reading of it.
TEST(ResolveName, MissesInAJustChangedDirectoryNeedNoRereading) {
  TempDir dir;
  ScopedChdir here(dir.path());
  for (int i = 0; i < 200; ++i)
    write_file("in" + std::to_string(i) + ".puz", "");
  EXPECT_EQ("in7.puz", resolve_name("IN7.PUZ"));
  const std::size_t before = directory_scans();
  for (int i = 0; i < 50; ++i) {
    std::string name = "MISS" + std::to_string(i) + ".NNO";
    EXPECT_EQ(name, resolve_name(name));
  }
  EXPECT_EQ(0u, directory_scans() - before);
}

// A change made in the same tick as the reading keeps the mtime the
// listing has; it is seen all the same, without reading again.
TEST(ResolveName, SeesAChangeBehindAnUnchangedStampWithoutReadingAgain) {
  TempDir dir;
  ScopedChdir here(dir.path());
  for (int i = 0; i < 200; ++i)
    write_file("in" + std::to_string(i) + ".puz", "");
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  if (now.tv_nsec == 0) now.tv_nsec = 1;  // a fine stamp, not whole seconds
  set_mtime(".", now);
  EXPECT_EQ("in7.puz", resolve_name("IN7.PUZ"));
  write_file("hidden.puz", "");
  unlink("in8.puz");
  set_mtime(".", now);
  const std::size_t before = directory_scans();
  EXPECT_EQ("hidden.puz", resolve_name("HIDDEN.PUZ"));
  EXPECT_EQ("IN8.PUZ", resolve_name("IN8.PUZ"));
  EXPECT_EQ("MISS.NNO", resolve_name("MISS.NNO"));
  EXPECT_EQ(0u, directory_scans() - before);
}

// The first files of a batch, each written within a tick of the last, cost
// no rereading, in a small directory as in a big one.
TEST(ResolveName, OwnWritesNeedNoRereadingWhateverTheDirectorysSize) {
  for (int files : {3, 120, 1000}) {
    SCOPED_TRACE(files);
    TempDir dir;
    ScopedChdir here(dir.path());
    for (int i = 0; i < files; ++i)
      write_file("in" + std::to_string(i) + ".puz", "");
    EXPECT_EQ("in1.puz", resolve_name("IN1.PUZ"));
    const std::size_t before = directory_scans();
    for (int i = 0; i < 20; ++i) {
      std::string name = "OUT" + std::to_string(i) + ".NNO";
      EXPECT_FALSE(file_exists(name.c_str()));
      OutStream out;
      ASSERT_TRUE(out.create(name.c_str()));
      ASSERT_TRUE(out.commit());
      EXPECT_EQ(name, resolve_name("out" + std::to_string(i) + ".nno"));
    }
    EXPECT_EQ(0u, directory_scans() - before);
  }
}

// Where the host reports no changes, nothing is kept: every lookup that
// misses reads the directory, and so sees every change.
TEST(ResolveName, WithoutChangeReportsReadsTheDirectoryForEachMiss) {
  TempDir dir;
  ScopedChdir here(dir.path());
  write_file("a.puz", "");
  directory_watching(false);
  const std::size_t before = directory_scans();
  EXPECT_EQ("a.puz", resolve_name("A.PUZ"));
  const timespec stamp = mtime_of(".");
  write_file("b.puz", "");
  set_mtime(".", stamp);
  EXPECT_EQ("b.puz", resolve_name("B.PUZ"));
  EXPECT_EQ("a.puz", resolve_name("a.puz"));  // as given: no reading
  EXPECT_EQ(2u, directory_scans() - before);
  directory_watching(true);
  EXPECT_EQ("b.puz", resolve_name("B.PUZ"));
  EXPECT_EQ("b.puz", resolve_name("B.PUZ"));
  EXPECT_EQ(3u, directory_scans() - before);
}

// The reading that expands a pattern is the listing the batch after it
// looks names up in: the directory is read once for both.
TEST(FindMatching, TheBatchAfterAPatternReadsTheDirectoryNoMore) {
  TempDir dir;
  ScopedChdir here(dir.path());
  for (int i = 0; i < 200; ++i) write_file("in" + std::to_string(i) + ".puz", "");
  const std::size_t before = directory_scans();
  EXPECT_EQ(200u, find_matching("*.PUZ").size());
  EXPECT_EQ("in7.puz", resolve_name("IN7.PUZ"));
  EXPECT_FALSE(file_exists("IN7.NNO"));
  OutStream out;
  ASSERT_TRUE(out.create("IN7.NNO"));
  ASSERT_TRUE(out.commit());
  EXPECT_EQ("IN7.NNO", resolve_name("in7.nno"));
  EXPECT_EQ(1u, directory_scans() - before);
  mkdir("sub", 0755);
  write_file("sub/k.puz", "");
  EXPECT_EQ(Names{"SUB\\k.puz"}, find_matching("SUB\\*.PUZ"));
  EXPECT_EQ("sub/k.puz", resolve_name("SUB\\K.PUZ"));
  EXPECT_EQ(2u, directory_scans() - before);
}

// A directory whose write bits go while its listing is kept refuses the
// next output, even for root, and takes one again once they are back:
// reported in a small directory, stat-ed for each output in a big one.
TEST(ResolveName, KeptListingsFollowTheDirectorysWriteBits) {
  for (int files : {50, 5000}) {
    SCOPED_TRACE(files);
    TempDir dir(TempDir::in_memory);
    ScopedChdir here(dir.path());
    for (int i = 0; i < files; ++i) write_file("in" + std::to_string(i) + ".puz", "");
    EXPECT_EQ("in1.puz", resolve_name("IN1.PUZ"));
    const std::size_t before = directory_scans();
    for (mode_t mode : {0755, 0555, 0755}) {
      SCOPED_TRACE(mode);
      ASSERT_EQ(0, chmod(".", mode));
      OutStream out;
      EXPECT_EQ(mode == 0755, out.create("OUT.NNO"));
      EXPECT_EQ(mode == 0755, out.commit());
    }
    EXPECT_EQ(0u, directory_scans() - before);
  }
}

// Many names coming and going while a listing is kept: the listing grows
// and gathers itself again without losing a name or keeping a gone one.
TEST(ResolveName, AKeptListingFollowsManyNamesComingAndGoing) {
  TempDir dir(TempDir::in_memory);
  ScopedChdir here(dir.path());
  for (const char* name : {"a.puz", "b.puz", "c.puz"}) write_file(name, "");
  EXPECT_EQ("a.puz", resolve_name("A.PUZ"));
  const std::size_t before = directory_scans();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    for (int i = 0; i < 400; ++i) write_file("n" + std::to_string(i) + ".Puz", "");
    for (int i = 0; i < 400; ++i)  // those with i % 8 == round stay
      if (i % 8 != round) unlink(("n" + std::to_string(i) + ".Puz").c_str());
    for (int i : {round, round + 1, round + 7, round + 392, round + 393}) {
      const std::string name = "N" + std::to_string(i) + ".PUZ";
      EXPECT_EQ(i % 8 == round ? "n" + std::to_string(i) + ".Puz" : name, resolve_name(name));
    }
    EXPECT_EQ("b.puz", resolve_name("B.PUZ"));
    EXPECT_EQ("c.puz", resolve_name("C.PUZ"));
  }
  EXPECT_EQ(0u, directory_scans() - before);
}
