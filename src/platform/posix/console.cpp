// The console on POSIX: buffered standard output (UTF-8 when the driver
// chose it, else the Shift_JIS bytes), and standard input read byte by byte
// (so the hint line and the overwrite key share a pipe without either
// reading ahead), a key read raw on a terminal.

#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/console_text.h"
#include "platform/output_file.h"
#include "platform/platform.h"
#include "platform/posix/temporaries.h"

namespace {

// Off a terminal the console goes out when this fills, at exit, before
// input is read, and when the batch is cut short: a batch's messages in
// one write or a few, rather than one per file.
char out_buf[16384];
std::size_t out_len = 0;
// Standard output, or standard error when standard output carries a
// converted file.
int console_fd = STDOUT_FILENO;
bool to_terminal() {
  static const bool terminal = isatty(console_fd);
  return terminal;
}
ConsoleEncoding chosen = ConsoleEncoding::Auto;

// A lost console has nowhere to be reported.
void flush_out() {
  platform_detail::write_output(console_fd, out_buf, out_len);
  out_len = 0;
}

void first_use_once() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  std::atexit(flush_out);
  // Also no death by SIGXFSZ when standard output is a file past its limit.
  platform_detail::catch_interruptions();
}

}  // namespace

void platform_detail::put_console(std::string_view bytes) {
  first_use_once();
  if (out_len + bytes.size() > sizeof out_buf) flush_out();
  if (bytes.size() >= sizeof out_buf) {
    platform_detail::write_output(console_fd, bytes.data(), bytes.size());
    return;
  }
  std::memcpy(out_buf + out_len, bytes.data(), bytes.size());
  out_len += bytes.size();  // after the copy, for the signal handler
  // A person watching a batch sees each line as it happens.
  if (to_terminal() && bytes.back() == '\n') flush_out();
}

int platform_detail::read_input_byte() {
  for (;;) {
    unsigned char c;
    ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n == 1) return c;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

namespace {

// The terminal's own settings while the key is read raw, for the signal
// handler to put back.
termios cooked;
volatile sig_atomic_t raw_now = 0;

// A terminal gives one key at once, unechoed; Ctrl-C comes as a key too
// (it declines), and a signal sent from outside puts the terminal back.
int read_raw_key(std::string& seq) {
  tcflush(STDIN_FILENO, TCIFLUSH);  // keys typed ahead never answer
  if (tcgetattr(STDIN_FILENO, &cooked) != 0) return platform_detail::read_key_bytes(seq);
  platform_detail::catch_interruptions();
  termios raw = cooked;
  raw.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw_now = 1;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  int key = platform_detail::read_key_bytes(seq);
  tcsetattr(STDIN_FILENO, TCSANOW, &cooked);
  raw_now = 0;
  return key;
}

}  // namespace

void platform_detail::restore_terminal() {
  if (raw_now) tcsetattr(STDIN_FILENO, TCSANOW, &cooked);
}

void console_set_encoding(ConsoleEncoding encoding) { chosen = encoding; }

void console_use_standard_error() { console_fd = STDERR_FILENO; }

bool write_standard_output(std::string_view bytes) {
  return platform_detail::write_output(STDOUT_FILENO, bytes.data(), bytes.size());
}

WholeFile read_standard_input(std::size_t limit, std::vector<std::uint8_t>& out) {
  out.clear();
  std::uint8_t block[16384];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return WholeFile::CANNOT_OPEN;
    if (n == 0) return WholeFile::READ;
    if (out.size() + std::size_t(n) > limit) {
      out.clear();
      return WholeFile::TOO_LARGE;
    }
    out.insert(out.end(), block, block + n);
  }
}

bool console_utf8() { return chosen == ConsoleEncoding::Utf8; }

int console_columns() {
  if (platform_detail::console_captured()) return 0;
  winsize size{};
  if (ioctl(console_fd, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

void console_write_name(std::string_view bytes) {
  using namespace platform_detail;
  // A name could otherwise retitle or clear the terminal it is shown on.
  if (!console_captured() && to_terminal() && has_controls(bytes))
    console_out(without_controls(bytes));
  else
    console_out(bytes);
}

void console_flush() {
  if (!platform_detail::console_captured() && to_terminal()) flush_out();
}

// The signal handler's too: write_output calls write() alone.
void platform_detail::flush_console_now() { flush_out(); }

bool console_read_line(std::span<char> buf) {
  if (buf.empty()) return true;
  buf[0] = 0;
  flush_out();
  std::string line;
  if (!platform_detail::read_typed_line(buf.size() - 1, line)) return false;
  std::memcpy(buf.data(), line.data(), line.size());
  buf[line.size()] = 0;
  return true;
}

int console_read_key() {
  flush_out();
  std::string seq;
  int key = (!platform_detail::input_fed() && isatty(STDIN_FILENO))
                ? read_raw_key(seq)
                : platform_detail::read_key_bytes(seq);
  if (key >= 0) {
    if (console_utf8())
      console_write_raw(seq);  // typed in the terminal's own encoding
    else
      console_write(seq);
  }
  return key;
}
