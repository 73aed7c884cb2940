// The console: buffered standard output, the hint line and the overwrite key
// read from standard input byte by byte (so the two share a pipe without
// either reading ahead), and the test hooks that stand in for both.

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {

constexpr int CR = 0x0D;
constexpr int LF = 0x0A;

char out_buf[4096];
std::size_t out_len = 0;
std::string* sink = nullptr;

// While a test feeds input, it comes from `fed`; running out is the end.
bool feeding = false;
std::string fed;
std::size_t fed_pos = 0;

void write_stdout(const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(STDOUT_FILENO, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nowhere to report a lost console
    data += n;
    size -= std::size_t(n);
  }
}

void flush_out() {
  write_stdout(out_buf, out_len);
  out_len = 0;
}

void flush_at_exit_once() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  std::atexit(flush_out);
}

int read_byte() {
  if (feeding)
    return fed_pos < fed.size() ? static_cast<unsigned char>(fed[fed_pos++]) : -1;
  for (;;) {
    unsigned char c;
    ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n == 1) return c;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

// The terminal's own settings while the key is read raw, for the signal
// handler to put back.
termios cooked;
volatile sig_atomic_t raw_now = 0;

// A terminal gives one key at once, unechoed; Ctrl-C comes as a key too
// (it declines), and a signal sent from outside puts the terminal back.
int read_raw_key() {
  tcflush(STDIN_FILENO, TCIFLUSH);  // keys typed ahead never answer
  if (tcgetattr(STDIN_FILENO, &cooked) != 0) return read_byte();
  platform_detail::catch_interruptions();
  termios raw = cooked;
  raw.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw_now = 1;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  int key = read_byte();
  tcsetattr(STDIN_FILENO, TCSANOW, &cooked);
  raw_now = 0;
  return key;
}

}  // namespace

void platform_detail::restore_terminal() {
  if (raw_now) tcsetattr(STDIN_FILENO, TCSANOW, &cooked);
}

void console_write(std::string_view bytes) {
  if (sink) {
    sink->append(bytes);
    return;
  }
  flush_at_exit_once();
  if (out_len + bytes.size() > sizeof out_buf) flush_out();
  if (bytes.size() >= sizeof out_buf) {
    write_stdout(bytes.data(), bytes.size());
    return;
  }
  std::memcpy(out_buf + out_len, bytes.data(), bytes.size());
  out_len += bytes.size();
  // A person watching a batch sees each line as it happens.
  static const bool to_terminal = isatty(STDOUT_FILENO);
  if (to_terminal && !bytes.empty() && bytes.back() == '\n') flush_out();
}

void console_flush() {
  if (!sink) flush_out();
}

void console_print(const char* format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) return;
  if (std::size_t(n) < sizeof small) {
    console_write(std::string_view(small, std::size_t(n)));
    return;
  }
  std::string big(std::size_t(n) + 1, '\0');
  va_start(args, format);
  std::vsnprintf(big.data(), big.size(), format, args);
  va_end(args);
  console_write(std::string_view(big.data(), std::size_t(n)));
}

void console_read_line(std::span<char> buf) {
  if (buf.empty()) return;
  flush_out();
  std::size_t n = 0;
  bool pending_cr = false;  // kept only if something other than LF follows
  for (int c = read_byte(); c >= 0 && c != LF; c = read_byte()) {
    if (pending_cr && n + 1 < buf.size()) buf[n++] = char(CR);
    pending_cr = c == CR;
    if (!pending_cr && n + 1 < buf.size()) buf[n++] = char(c);
  }
  buf[n] = 0;
}

int console_read_key() {
  flush_out();
  int key = (!feeding && isatty(STDIN_FILENO)) ? read_raw_key() : read_byte();
  if (key >= 0) {
    char echo = char(key);
    console_write(std::string_view(&echo, 1));
  }
  return key;
}

void console_capture(std::string* to) {
  flush_out();
  sink = to;
  if (to) {
    feeding = true;  // a capturing test never waits on the real stdin
  } else {
    feeding = false;
    fed.clear();
    fed_pos = 0;
  }
}

void console_feed_input(std::string_view bytes) {
  fed.assign(bytes);
  fed_pos = 0;
  feeding = sink != nullptr || !bytes.empty();
}
