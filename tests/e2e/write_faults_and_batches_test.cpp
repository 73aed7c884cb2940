// Write faults, interruptions and big batches through the built program: an
// output is replaced whole or not at all, no temporary is ever left behind,
// and a batch over a big directory reads that directory once.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "e2e/conversion_support.h"
#include "driver/report.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "test_support.h"
#include "text/text.h"

namespace {

using Names = std::vector<std::string>;

// Every write to a file fails as on a full disk: the file-size limit is 0
// and SIGXFSZ is ignored, so write() reports EFBIG.
RunOptions no_writes(std::string_view input) {
  return {.input = input, .file_size_limit = 0, .ignore_sigxfsz = true};
}

[[maybe_unused]] bool is_temporary(std::string_view name) {
  return !name.empty() && name[0] == '.' && name.find(".mzh-") != std::string_view::npos;
}

// ---- Puzzles ----------------------------------------------------------------

const std::string SMALL = read_file(fixture("mlo/minimal.mlo"));  // 4 x 3, solved

// The small puzzle's outputs with -n, as an undisturbed run writes them.
const std::string SMALL_NNO =
    ";ZOKAN.EXE Ver.1.00\r\nhint:\r\n{\r\n2\r\n3\r\n1 1\r\n}\r\n{\r\n1 "
    "1\r\n2\r\n1\r\n2\r\n}\r\n";
std::string small_answer(std::string_view puzzle_file) {
  return sjis(";問題ファイル:" + std::string(puzzle_file) +
              "\r\n\r\n■■□□\r\n□■■■\r\n■□□■\r\n");
}

std::string question() {
  return sjis("同名のファイルがあります。上書きしていいですか？(Y/N)");
}
std::string cannot_write() { return sjis("ファイルが書き込めません\n"); }

// What the console shows for NAME.MLO up to its output name.
std::string heading(const std::string& name, std::string_view ext, bool big = false) {
  return sjis("ファイル:" + name + ".MLO\n問題のサイズ:横 " +
              (big ? "98   縦 98\n" : "4   縦 3\n") +
              (big ? "注意：大きすぎて ZOKAN.EXE で使えません。\n" : "") + name +
              ".MLO -> " + name + std::string(ext) + "\n");
}

}  // namespace

// ---- Write faults -----------------------------------------------------------

// Every write fails: the existing output stays as it was, the question is
// still asked before the failure, and the next file is still worked through.
// The big second puzzle fails while its output is being written, the small
// first one only when its output is completed.
TEST(WriteFault, EveryWriterLeavesTheExistingOutputAsItWas) {
  SKIP_ON_WINDOWS("file-size limit to make a write fail as on a full disk");
  struct Case {
    const char* option;
    const char* ext;
    const char* existing;  // the output already on disk, in its own case
  };
  constexpr Case cases[] = {
      {"-n", ".NNO", "a.nno"},  // no format switch: the default writer
      {"-t", ".TXT", "A.TXT"},
      {"-l", ".LPA", "a.Lpa"},
      {"-h", ".HTM", "A.HTM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ext);
    TempDir dir;
    write_file(dir.file("a.mlo"), SMALL);
    write_file(dir.file("b.mlo"), big_puzzle(1));
    write_file(dir.file(c.existing), "previous\r\nbytes\r\n");
    RunResult e = run_mizuhane(dir.path(), {c.option, "-n", "a.mlo", "b.mlo"},
                               no_writes("y"));
    EXPECT_EQ(1, e.status);
    EXPECT_EQ(heading("A", c.ext) + question() + "y\n" + cannot_write() + "\n" +
                  heading("B", c.ext, true) + cannot_write() + "\n" + sjis(batch_summary(0, 2, 0, {{"A.MLO", "ファイルが書き込めません\n"},
                                      {"B.MLO", "ファイルが書き込めません\n"}})),
              e.out);
    EXPECT_EQ("previous\r\nbytes\r\n", read_file(dir.file(c.existing)));
    Names want = {c.existing, "a.mlo", "b.mlo"};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(want, dir.list());
  }
}

TEST(WriteFault, AnswerFileLeftAsItWasWithY) {
  SKIP_ON_WINDOWS("file-size limit to make a write fail as on a full disk");
  TempDir dir;
  write_file(dir.file("a.mlo"), SMALL);
  write_file(dir.file("b.mlo"), big_puzzle(2));
  write_file(dir.file("A.NNO"), "old puzzle");
  write_file(dir.file("a.ans"), "old answer");
  RunResult e = run_mizuhane(dir.path(), {"-a", "-y", "-n", "a.mlo", "b.mlo"},
                             no_writes(""));
  EXPECT_EQ(1, e.status);
  EXPECT_EQ(heading("A", ".NNO") + cannot_write() + sjis("解答ファイル:A.ANS\n") +
                cannot_write() + "\n" + heading("B", ".NNO", true) + cannot_write() +
                sjis("解答ファイル:B.ANS\n") + cannot_write() + "\n" + sjis(batch_summary(0, 2, 0, {{"A.MLO", "ファイルが書き込めません\n"},
                                      {"B.MLO", "ファイルが書き込めません\n"}})),
            e.out);
  EXPECT_EQ("old puzzle", read_file(dir.file("A.NNO")));
  EXPECT_EQ("old answer", read_file(dir.file("a.ans")));
  EXPECT_EQ((Names{"A.NNO", "a.ans", "a.mlo", "b.mlo"}), dir.list());
}

// A directory where the output should go is no file to open, so nothing is
// asked; it cannot be written, and the files after it are converted.
TEST(WriteFault, OutputNamedLikeADirectory) {
  TempDir dir;
  write_file(dir.file("a.mlo"), SMALL);
  write_file(dir.file("b.mlo"), SMALL);
  mkdir(dir.file("a.nno").c_str(), 0755);
  mkdir(dir.file("B.ANS").c_str(), 0755);
  RunResult e = run_mizuhane(dir.path(), {"-a", "-n", "a.mlo", "b.mlo"});
  EXPECT_EQ(1, e.status);
  EXPECT_EQ(heading("A", ".NNO") + cannot_write() + sjis("解答ファイル:A.ANS\n") + "\n" +
                heading("B", ".NNO") + cannot_write() + "\n" + sjis(batch_summary(0, 2, 0, {{"A.MLO", "ファイルが書き込めません\n"},
                                      {"B.MLO", "ファイルが書き込めません\n"}})),
            e.out);
  EXPECT_EQ(small_answer("A.NNO"), read_file(dir.file("A.ANS")));
  EXPECT_EQ(SMALL_NNO, read_file(dir.file("B.NNO")));
  EXPECT_EQ((Names{"A.ANS", "B.ANS", "B.NNO", "a.mlo", "a.nno", "b.mlo"}), dir.list());
}

// ---- Interruption -----------------------------------------------------------

#ifndef _WIN32
namespace {

constexpr int BATCH = 100;

std::string stem(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "P%03d", i);
  return buf;
}

// Every tenth file's outputs are there before the batch, so the batch asks
// about them; the last question is never answered, so the batch cannot end
// before the signal comes.
bool pre_existing(int i) { return i % 10 == 9; }
std::string old_bytes(const std::string& name) { return "old " + name + "\r\n"; }

void write_batch(const TempDir& dir) {
  for (int i = 0; i < BATCH; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "p%03d.mlo", i);
    write_file(dir.file(name), big_puzzle(unsigned(i)));
  }
}

// What an undisturbed run writes, output name to bytes.
const std::map<std::string, std::string>& reference_outputs() {
  static const std::map<std::string, std::string> outputs = [] {
    TempDir dir(TempDir::in_memory);
    write_batch(dir);
    RunResult e = run_mizuhane(dir.path(), {"-a", "-n", "-y", "*.MLO"});
    EXPECT_EQ(0, e.status);
    std::map<std::string, std::string> m;
    for (const std::string& name : dir.list())
      if (name[0] == 'P') m[name] = read_file(dir.file(name));
    EXPECT_EQ(std::size_t(2 * BATCH), m.size());
    return m;
  }();
  return outputs;
}

// The console is flushed after each file, so a signal sent on seeing a
// file's name comes while that file is under way; the files before it are
// done, and their messages were all shown.
enum class Moment {
  Early,
  MidBatch,
  WhileATemporaryExists,  // P049's new answer, to replace an old one, is
                          // in its temporary
  AtTheLastQuestion,
};

void write_pre_existing(const TempDir& dir) {
  for (int i = 0; i < BATCH; ++i) {
    if (!pre_existing(i)) continue;
    for (const char* ext : {".NNO", ".ANS"})
      write_file(dir.file(stem(i) + ext), old_bytes(stem(i) + ext));
  }
}

// Every output is what an undisturbed run writes, or (when it was there
// before) as it was; no temporary is left.
void check_outputs(const TempDir& dir) {
  const auto& reference = reference_outputs();
  for (const std::string& name : dir.list()) {
    EXPECT_FALSE(is_temporary(name)) << name;
    if (name[0] == 'p') continue;  // an input
    auto ref = reference.find(name);
    if (ref == reference.end()) {
      ADD_FAILURE() << "unexpected " << name;
      continue;
    }
    std::string bytes = read_file(dir.file(name));
    if (bytes == ref->second) continue;
    EXPECT_TRUE(pre_existing(std::stoi(name.substr(1, 3))) && bytes == old_bytes(name))
        << name << " is neither complete nor as it was";
  }
}

// Signals a batch at `moment` and checks what it left: every output is
// either what an undisturbed run writes, or (when it was there before) as
// it was; the files done before the moment are complete; no temporary.
void interrupt_batch(int sig, Moment moment) {
  const auto& reference = reference_outputs();
  TempDir dir(TempDir::in_memory);
  write_batch(dir);
  write_pre_existing(dir);
  RunningMizuhane c(dir.path(), {"-a", "-n", "*.MLO"});
  const std::string answers(BATCH / 10 - 1, 'y');
  if (moment != Moment::WhileATemporaryExists) c.feed(answers);
  int done = 0;  // files certainly finished when the signal was sent
  switch (moment) {
    case Moment::Early:
      ASSERT_TRUE(c.read_until(sjis("ファイル:P001.MLO")));
      done = 1;
      c.send_signal(sig);
      break;
    case Moment::MidBatch:
      ASSERT_TRUE(c.read_until(sjis("ファイル:P050.MLO")));
      done = 50;
      c.send_signal(sig);
      break;
    case Moment::WhileATemporaryExists:
      // Held at the first question until it is followed, the batch cannot
      // pass P049 unseen.
      ASSERT_TRUE(c.read_until(question()));
      ASSERT_NE("", c.signal_at_write("/.P049.ANS.mzh-", sig, answers))
          << "could not follow the batch (ptrace) to the new P049.ANS";
      done = 49;
      break;
    case Moment::AtTheLastQuestion:
      ASSERT_TRUE(c.read_until("P099.MLO -> P099.NNO\n" + question()));
      done = BATCH - 1;
      c.send_signal(sig);
      break;
  }
  RunResult e = c.finish();
  EXPECT_EQ(sig, e.signal);

  check_outputs(dir);
  for (int i = 0; i < done; ++i)
    EXPECT_NE(std::string::npos, e.out.find(stem(i) + ".MLO -> " + stem(i) + ".NNO\n"))
        << "messages of " << stem(i) << " lost";
  for (int i = 0; i < done; ++i) {
    for (const char* ext : {".NNO", ".ANS"}) {
      EXPECT_EQ(reference.at(stem(i) + ext), read_file(dir.file(stem(i) + ext)))
          << stem(i) << ext;
    }
  }
  if (moment == Moment::WhileATemporaryExists) {  // its puzzle was replaced
    EXPECT_EQ(reference.at("P049.NNO"), read_file(dir.file("P049.NNO")));
    EXPECT_EQ(old_bytes("P049.ANS"), read_file(dir.file("P049.ANS")));
  }
  if (moment == Moment::AtTheLastQuestion) {
    EXPECT_EQ(old_bytes("P099.NNO"), read_file(dir.file("P099.NNO")));
  }
}

}  // namespace
#endif

// Ctrl-C and kill at any moment. The terminal closing (SIGHUP) and a piped
// console whose reader went away (SIGPIPE, at the next flush of messages,
// which may come while the answer file is open) matter only mid-write.
TEST(Interruption, OutputsAreCompleteOrUntouched) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no signals to send a batch midway";
#else
  struct Case {
    int sig;
    Moment moment;
  };
  const Case cases[] = {
      {SIGINT, Moment::Early},
      {SIGINT, Moment::MidBatch},
      {SIGINT, Moment::WhileATemporaryExists},
      {SIGINT, Moment::AtTheLastQuestion},
      {SIGTERM, Moment::Early},
      {SIGTERM, Moment::MidBatch},
      {SIGTERM, Moment::WhileATemporaryExists},
      {SIGTERM, Moment::AtTheLastQuestion},
      {SIGHUP, Moment::WhileATemporaryExists},
      {SIGPIPE, Moment::WhileATemporaryExists},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "signal " << c.sig << ", moment " << int(c.moment));
    interrupt_batch(c.sig, c.moment);
  }
#endif
}

// Killed while it waits for the overwrite key on a terminal, the program
// must not leave that terminal without echo and line editing.
TEST(Interruption, KillAtTheQuestionRestoresTheTerminal) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no terminal modes (termios)";
#else
  TempDir dir;
  write_file(dir.file("a.mlo"), SMALL);
  write_file(dir.file("A.NNO"), "old");
  // A terminal as a user has it: echo, line editing and signal keys on.
  RunningMizuhane c(dir.path(), {"-n", "a.mlo"},
                    {.environment = Names{"LC_ALL=C", "PATH=/usr/bin:/bin"},
                     .terminal_columns = 80,
                     .terminal_echo = true});
  constexpr tcflag_t cooked = ECHO | ICANON | ISIG;
  ASSERT_TRUE(c.read_until(question())) << c.out();
  termios now{};
  ASSERT_TRUE(c.wait_for_raw_mode());  // the key is read in raw mode
  ASSERT_TRUE(c.terminal_modes(now));
  EXPECT_FALSE(now.c_lflag & ECHO) << "the question never went raw";
  c.send_signal(SIGTERM);
  RunResult e = c.finish();
  EXPECT_EQ(SIGTERM, e.signal);
  termios after{};
  ASSERT_TRUE(c.terminal_modes(after));
  EXPECT_EQ(cooked, after.c_lflag & cooked);
  EXPECT_EQ("old", read_file(dir.file("A.NNO")));
#endif
}

// ---- Big batches ------------------------------------------------------------

// The list is full at the 100th name a pattern yields: those 100, in byte
// order, are converted, the rest left out; a switch after the pattern
// still applies.
TEST(BigBatch, WildcardOf150ConvertsTheFirst100InOrder) {
  TempDir dir(TempDir::in_memory);
  for (int i = 149; i >= 0; --i) {  // made in reverse, so the order is the sort's
    char name[16];
    std::snprintf(name, sizeof name, "q%03d.mlo", i);
    write_file(dir.file(name), SMALL);
  }
  RunResult r = run_mizuhane(dir.path(), {"-n", "-y", "*.MLO", "-t"});
  EXPECT_EQ(1, r.status);
  std::string want = sjis("扱うファイルが多すぎます。\n");
  for (int i = 0; i < 100; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "Q%03d", i);
    want += heading(name, ".TXT") + "\n";
  }
  want += sjis(batch_summary(100, 0, 0));
  EXPECT_EQ(want, r.out);
  EXPECT_TRUE(path_exists(dir.file("Q099.TXT")));
  EXPECT_EQ(250u, dir.list().size());  // 150 inputs and 100 outputs
}

namespace {

// The options of an in-process batch: -n -a.
[[maybe_unused]] Options batch_options() {
  Options o;
  o.no_hint = true;
  o.answer = true;
  return o;
}

}  // namespace

// Each name of the batch is found ignoring case among 10,000 files, and
// each output's existence test and creation looks again after the batch
// has changed the directory. One listing must serve all of them: a rescan
// per file would cost files x directory size.
TEST(BigBatch, TenThousandFileDirectoryIsReadOnce) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no directory times to set (utimensat) here";
#else
  TempDir dir(TempDir::in_memory);
  for (int i = 0; i < 10000; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "p%04d.mlo", i);
    write_file(dir.file(name), i % 100 == 0 ? SMALL : "");
  }
  // Untouched for long, as a user's directory is: a fresh change could
  // hide behind an unchanged time stamp and would be rechecked.
  timespec long_ago[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
  utimensat(AT_FDCWD, dir.path().c_str(), long_ago, 0);
  ScopedChdir here(dir.path());
  Options options = batch_options();
  ConsoleCapture cap;
  const std::size_t before = directory_scans();
  for (int i = 0; i < 10000; i += 100) {
    char name[16];
    std::snprintf(name, sizeof name, "p%04d.mlo", i);
    EXPECT_EQ(0, convert_file(name, options, puzzle)) << name;
  }
  EXPECT_EQ(1u, directory_scans() - before);
  EXPECT_EQ(SMALL_NNO, read_file(dir.file("P9900.NNO")));
  EXPECT_EQ(small_answer("P9900.NNO"), read_file(dir.file("P9900.ANS")));
  EXPECT_EQ(10200u, dir.list().size());
  // The outputs joined the listing: found in any case without a rescan.
  EXPECT_EQ("P0100.ANS", resolve_name("p0100.ans"));
  EXPECT_EQ(1u, directory_scans() - before);
  // A change made by someone else is still seen, by reading once more.
  write_file(dir.file("late.mlo"), SMALL);
  timespec later[2] = {{1'000'000'100, 0}, {1'000'000'100, 0}};
  utimensat(AT_FDCWD, dir.path().c_str(), later, 0);
  EXPECT_EQ("late.mlo", resolve_name("LATE.MLO"));
  EXPECT_EQ(2u, directory_scans() - before);
#endif
}

// Between two files of a batch someone else adds, renames and removes
// names; each file's lookups see those changes at once, from the reports
// alone, in a small directory and in one too big for its attribute
// changes to be watched.
TEST(BigBatch, ChangesBySomeoneElseBetweenFilesAreSeenWithoutRereading) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no directory times to set (utimensat) here";
#else
  for (int files : {50, 5000}) {
    SCOPED_TRACE(files);
    TempDir dir(TempDir::in_memory);
    for (int i = 0; i < files; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "p%04d.mlo", i);
      write_file(dir.file(name), i < 4 ? SMALL : "");
    }
    timespec long_ago[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    utimensat(AT_FDCWD, dir.path().c_str(), long_ago, 0);
    ScopedChdir here(dir.path());
    Options options = batch_options();
    options.overwrite = true;
    ConsoleCapture cap;
    const std::size_t before = directory_scans();
    EXPECT_EQ(0, convert_file("p0000.mlo", options, puzzle));
    // Renamed to another case, an old output added in lower case, one of
    // our outputs replaced by a name in another case, an input moved away.
    ASSERT_EQ(0, rename("p0001.mlo", "P0001.Mlo"));
    write_file("p0002.nno", "old");
    ASSERT_EQ(0, unlink("P0000.NNO"));
    write_file("p0000.Nno", "theirs");
    ASSERT_EQ(0, rename("p0003.mlo", "moved.mlo"));
    EXPECT_EQ(0, convert_file("p0001.mlo", options, puzzle));
    EXPECT_EQ(SMALL_NNO, read_file("P0001.NNO"));
    EXPECT_EQ(0, convert_file("P0002.MLO", options, puzzle));
    EXPECT_EQ(SMALL_NNO, read_file("p0002.nno"));  // replaced in its own case
    EXPECT_FALSE(path_exists("P0002.NNO"));
    EXPECT_EQ("p0000.Nno", resolve_name("P0000.NNO"));
    EXPECT_EQ(1, convert_file("P0003.MLO", options, puzzle));
    EXPECT_EQ(0, convert_file("MOVED.MLO", options, puzzle));
    EXPECT_EQ(SMALL_NNO, read_file("MOVED.NNO"));
    EXPECT_EQ(1u, directory_scans() - before);
  }
#endif
}
