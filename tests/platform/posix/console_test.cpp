// The console on POSIX: the hint line and the overwrite key from a pipe
// shared by both and from a terminal, and the terminal's width.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "platform/testing.h"
#include "test_support.h"

namespace {

std::string read_all(int fd) {
  std::string got;
  char buf[256];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) got.append(buf, std::size_t(n));
  return got;
}

// A fresh pseudo-terminal: its master and slave ends.
void open_pseudo_terminal(int& master, int& slave) {
  master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(0, grantpt(master));
  ASSERT_EQ(0, unlockpt(master));
  slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
}

// What a child that reads a line and three keys from `stdin_fd` prints.
void line_and_keys_child(int stdin_fd, int stdout_fd) {
  dup2(stdin_fd, STDIN_FILENO);
  dup2(stdout_fd, STDOUT_FILENO);
  console_capture(nullptr);
  console_feed_input({});
  console_write("hint?");
  char buf[200];
  console_read_line(buf);
  console_print("[%s]", buf);
  for (int i = 0; i < 3; ++i) console_print("<%d>", console_read_key());
  std::exit(0);  // the buffered output must still arrive
}

}  // namespace

TEST(ConsoleReadKey, SharesAPipeWithTheHintLine) {
  int in[2], out[2];
  ASSERT_EQ(0, pipe(in));
  ASSERT_EQ(0, pipe(out));
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(in[1]);
    close(out[0]);
    line_and_keys_child(in[0], out[1]);
  }
  close(in[0]);
  close(out[1]);
  ASSERT_EQ(14, write(in[1], "typed hint\r\nyz", 14));
  close(in[1]);
  EXPECT_EQ("hint?[typed hint]y<121>z<122><-1>", read_all(out[0]));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(ConsoleReadKey, OnATerminalDropsTypedAheadKeysAndReadsOneRawKey) {
  int master = -1;
  int slave = -1;
  ASSERT_NO_FATAL_FAILURE(open_pseudo_terminal(master, slave));
  ASSERT_EQ(6, write(master, "ahead ", 6));  // typed before the question
  int out[2];
  ASSERT_EQ(0, pipe(out));
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(master);
    close(out[0]);
    dup2(slave, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    console_capture(nullptr);
    console_feed_input({});
    console_write("?");
    int key = console_read_key();
    termios now{};
    tcgetattr(STDIN_FILENO, &now);
    bool restored = (now.c_lflag & ICANON) && (now.c_lflag & ECHO);
    console_print("<%d %s>", key, restored ? "restored" : "raw");
    std::exit(0);
  }
  close(slave);
  close(out[1]);
  // Answer once the child's terminal is in raw mode.
  termios mode{};
  for (int i = 0; i < 500; ++i) {
    tcgetattr(master, &mode);
    if (!(mode.c_lflag & ICANON)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(mode.c_lflag & ICANON);
  ASSERT_EQ(1, write(master, "k", 1));
  EXPECT_EQ("?k<107 restored>", read_all(out[0]));
  close(out[0]);
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The width a --show picture must keep within: the terminal's, or 0 where
// standard output is no terminal.
TEST(ConsoleColumns, IsTheTerminalsWidthAndZeroElsewhere) {
  int master = -1;
  int slave = -1;
  ASSERT_NO_FATAL_FAILURE(open_pseudo_terminal(master, slave));
  winsize size{};
  size.ws_row = 24;
  size.ws_col = 77;
  ASSERT_EQ(0, ioctl(master, TIOCSWINSZ, &size));
  int pipe_ends[2];
  ASSERT_EQ(0, pipe(pipe_ends));
  const int saved = dup(STDOUT_FILENO);
  fflush(stdout);
  dup2(slave, STDOUT_FILENO);
  const int on_terminal = console_columns();
  dup2(pipe_ends[1], STDOUT_FILENO);
  const int on_pipe = console_columns();
  dup2(saved, STDOUT_FILENO);
  for (int fd : {saved, slave, master, pipe_ends[0], pipe_ends[1]}) close(fd);
  EXPECT_EQ(77, on_terminal);
  EXPECT_EQ(0, on_pipe);
}
