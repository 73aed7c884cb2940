// The console: the hint line and the overwrite key from fed input, from a
// pipe shared by both, and from a terminal.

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

TEST(ConsoleReadLine, TakesOneLineWithoutItsEnd) {
  struct Case {
    std::string input, first, second;
  };
  const std::string long_line = std::string(300, 'x') + "\nnext\n";
  const Case cases[] = {
      {"hint\nrest", "hint", "rest"},
      {"a\r\nb\r\n", "a", "b"},
      {"a\rb\n", "a\rb", ""},
      {"\r\r\n", "\r", ""},
      {"", "", ""},
      {"\n\n", "", ""},
      {long_line, std::string(199, 'x'), "next"},  // the rest of the line dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    ConsoleCapture cap(c.input);
    char buf[200];
    console_read_line(buf);
    EXPECT_EQ(c.first, buf);
    console_read_line(buf);
    EXPECT_EQ(c.second, buf);
    EXPECT_EQ("", cap.out());
  }
}

TEST(ConsoleReadKey, TakesTheByteAfterTheHintAndEchoesIt) {
  ConsoleCapture cap("my hint\ny");
  char buf[200];
  console_read_line(buf);
  EXPECT_EQ("my hint", std::string(buf));
  EXPECT_EQ('y', console_read_key());
  EXPECT_EQ(-1, console_read_key());
  EXPECT_EQ("y", cap.out());
}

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

namespace {

// Chooses the console's encoding for a test and goes back to the default.
struct ScopedEncoding {
  explicit ScopedEncoding(ConsoleEncoding e) { console_set_encoding(e); }
  ~ScopedEncoding() { console_set_encoding(ConsoleEncoding::Auto); }
};

}  // namespace

// Console text is Shift_JIS inside; a UTF-8 console gets it converted, file
// names (written raw) stay the bytes they are, and the host's own default
// is Shift_JIS.
TEST(ConsoleWrite, ConvertsToUtf8OnlyWhenTheConsoleIsUtf8) {
  const std::string text = sjis("ファイル:");
  const std::string name = "\x83\x5C.NMO";  // ソ.NMO, a name's own bytes
  struct Case {
    ConsoleEncoding encoding;
    bool utf8;
    std::string want;
  };
  const Case cases[] = {
      {ConsoleEncoding::Auto, false, text + name + sjis("縦 4\n") + "\x81"},
      {ConsoleEncoding::ShiftJis, false, text + name + sjis("縦 4\n") + "\x81"},
      {ConsoleEncoding::Utf8, true, "ファイル:" + name + "縦 4\n?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.encoding));
    ScopedEncoding chosen(c.encoding);
    ConsoleCapture cap;
    EXPECT_EQ(c.utf8, console_utf8());
    console_write(text);
    console_write_raw(name);
    console_print(sjis("縦 %d\n").c_str(), 4);
    console_write("\x81");  // half a character: a stand-in, never mojibake
    EXPECT_EQ(c.want, cap.out());
    EXPECT_EQ(0, console_columns());
  }
}

// A UTF-8 console converts a text's runs of Shift_JIS one by one and keeps
// them for the next showing: what it shows, the first time and again, is
// the whole text's conversion, also where a second byte is ASCII, a byte
// is no character, or a character is cut short.
TEST(ConsoleWrite, OnAUtf8ConsoleShowsTheWholeTextsConversion) {
  const std::string texts[] = {
      sjis("ソ表\\示:") + "A" + sjis("ｱｲ") + "\n",
      "\x81\x0A" + sjis("縦"),             // a lead byte before a line end
      "x\x80\xA0\xFD" + sjis("ソ") + "y",  // bytes that are no character
      sjis("問題") + "\x81",               // cut short at the end
  };
  ScopedEncoding chosen(ConsoleEncoding::Utf8);
  for (int showing = 0; showing < 2; ++showing) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(text);
      std::string whole;
      sjis_to_utf8(text, whole, true);
      ConsoleCapture cap;
      console_write(text);
      EXPECT_EQ(whole, cap.out());
    }
  }
}

// A hint typed on a UTF-8 console is stored in Shift_JIS, the room filled
// without splitting a double-byte character (nor a UTF-8 one at the cut); a
// line with a character that Shift_JIS has no form for, or with bytes that
// are no UTF-8, is refused.
TEST(ConsoleReadLine, OnAUtf8ConsoleStoresShiftJis) {
  const std::string a150 = repeat("あ", 150);
  struct Case {
    std::string typed;
    bool taken;
    std::string want;
  };
  const Case cases[] = {
      {"ヒント\n", true, sjis("ヒント")},
      {"ヒント\r\nnext\n", true, sjis("ヒント")},
      {"①Ⅱ～\n", true, sjis("①Ⅱ～")},
      {a150 + "\n", true, sjis(repeat("あ", 99))},  // 198 bytes: no room for half
      {"x" + a150 + "\n", true, "x" + sjis(repeat("あ", 99))},
      // Read up to 800 bytes, which end amid a character.
      {"x" + repeat("あ", 400) + "\n", true, "x" + sjis(repeat("あ", 99))},
      {"", true, ""},
      {"a😀b\n", false, ""},
      {"\xFF\xFE z\n", false, ""},
  };
  ScopedEncoding chosen(ConsoleEncoding::Utf8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.substr(0, 20));
    ConsoleCapture cap(c.typed);
    char buf[200];
    EXPECT_EQ(c.taken, console_read_line(buf));
    EXPECT_EQ(c.want, buf);
  }
}

// A key pressed on a UTF-8 console may be several bytes: it is read whole
// and echoed as typed, and the next key is the next character.
TEST(ConsoleReadKey, OnAUtf8ConsoleTakesAWholeCharacter) {
  ScopedEncoding chosen(ConsoleEncoding::Utf8);
  ConsoleCapture cap("はy");
  EXPECT_EQ(0xE3, console_read_key());
  EXPECT_EQ('y', console_read_key());
  EXPECT_EQ(-1, console_read_key());
  EXPECT_EQ("はy", cap.out());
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
