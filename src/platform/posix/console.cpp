// The console: buffered standard output (UTF-8 when the driver chose it,
// else the Shift_JIS bytes), the hint line and the overwrite key read from
// standard input byte by byte (so the two share a pipe without either
// reading ahead), and the test hooks that stand in for both.

#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/posix/temporaries.h"
#include "platform/testing.h"
#include "text/ascii.h"
#include "text/sjis.h"

namespace {

constexpr int CR = 0x0D;
constexpr int LF = 0x0A;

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
std::string* sink = nullptr;

// While a test feeds input, it comes from `fed`; running out is the end.
bool feeding = false;
std::string fed;
std::size_t fed_pos = 0;

ConsoleEncoding chosen = ConsoleEncoding::Auto;

void write_stdout(const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(console_fd, data, size);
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

void first_use_once() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  std::atexit(flush_out);
  // Also no death by SIGXFSZ when standard output is a file past its limit.
  platform_detail::catch_interruptions();
}

void put_out(std::string_view bytes) {
  if (bytes.empty()) return;
  if (sink) {
    sink->append(bytes);
    return;
  }
  first_use_once();
  if (out_len + bytes.size() > sizeof out_buf) flush_out();
  if (bytes.size() >= sizeof out_buf) {
    write_stdout(bytes.data(), bytes.size());
    return;
  }
  std::memcpy(out_buf + out_len, bytes.data(), bytes.size());
  out_len += bytes.size();  // after the copy, for the signal handler
  // A person watching a batch sees each line as it happens.
  if (to_terminal() && bytes.back() == '\n') flush_out();
}

bool is_ascii(std::string_view bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

int read_byte() {
  if (feeding)
    return fed_pos < fed.size() ? static_cast<unsigned char>(fed[fed_pos++])
                                : -1;
  for (;;) {
    unsigned char c;
    ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n == 1) return c;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

// One key: a byte, or on a UTF-8 console the whole character it begins, so
// no piece of it is left to be read as the next hint. `seq` gets its bytes.
int read_key_bytes(std::string& seq) {
  const int key = read_byte();
  if (key < 0) return key;
  seq.assign(1, char(key));
  int more = key >= 0xF0 ? 3 : key >= 0xE0 ? 2 : key >= 0xC0 ? 1 : 0;
  if (!console_utf8() || key > 0xF4) more = 0;
  for (; more > 0; --more) {
    const int c = read_byte();
    if (c < 0) break;
    seq += char(c);
    if ((c & 0xC0) != 0x80) break;
  }
  return key;
}

// The terminal's own settings while the key is read raw, for the signal
// handler to put back.
termios cooked;
volatile sig_atomic_t raw_now = 0;

// A terminal gives one key at once, unechoed; Ctrl-C comes as a key too
// (it declines), and a signal sent from outside puts the terminal back.
int read_raw_key(std::string& seq) {
  tcflush(STDIN_FILENO, TCIFLUSH);  // keys typed ahead never answer
  if (tcgetattr(STDIN_FILENO, &cooked) != 0) return read_key_bytes(seq);
  platform_detail::catch_interruptions();
  termios raw = cooked;
  raw.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw_now = 1;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  int key = read_key_bytes(seq);
  tcsetattr(STDIN_FILENO, TCSANOW, &cooked);
  raw_now = 0;
  return key;
}

// One line of input without its LF, a CR kept only when something other
// than the LF follows it; bytes past `keep` are read and dropped.
std::string read_line_bytes(std::size_t keep) {
  std::string line;
  bool pending_cr = false;
  for (int c = read_byte(); c >= 0 && c != LF; c = read_byte()) {
    if (pending_cr && line.size() < keep) line += char(CR);
    pending_cr = c == CR;
    if (!pending_cr && line.size() < keep) line += char(c);
  }
  return line;
}

// The length of `utf8` without a character cut short at its end, as a line
// cut at the byte limit may leave one.
std::size_t whole_characters(std::string_view utf8) {
  std::size_t start = utf8.size();
  for (int back = 0; back < 4 && start > 0; ++back) {
    const unsigned char c = static_cast<unsigned char>(utf8[--start]);
    if ((c & 0xC0) == 0x80) continue;
    const std::size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return utf8.size() - start >= need ? utf8.size() : start;
  }
  return utf8.size();
}

}  // namespace

void platform_detail::restore_terminal() {
  if (raw_now) tcsetattr(STDIN_FILENO, TCSANOW, &cooked);
}

void console_set_encoding(ConsoleEncoding encoding) { chosen = encoding; }

void console_use_standard_error() { console_fd = STDERR_FILENO; }

bool write_standard_output(std::string_view bytes) {
  const char* data = bytes.data();
  std::size_t size = bytes.size();
  while (size > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= std::size_t(n);
  }
  return true;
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
  if (sink) return 0;
  winsize size{};
  if (ioctl(console_fd, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

namespace {

// The UTF-8 of the Shift_JIS runs shown so far, by a hash of their bytes: a
// batch shows the same few texts for every file, and iconv costs some forty
// instructions a byte.
struct ConvertedRun {
  std::string sjis;
  std::string utf8;
};
constexpr std::size_t CONVERTED_RUNS = 64;
ConvertedRun converted_runs[CONVERTED_RUNS];
// Whole texts too, most of which come again as they stand.
constexpr std::size_t CONVERTED_TEXTS = 32;
ConvertedRun converted_texts[CONVERTED_TEXTS];

ConvertedRun& slot_of(std::string_view sjis, std::span<ConvertedRun> table) {
  return table[std::hash<std::string_view>{}(sjis) % table.size()];
}

std::string_view utf8_of_run(std::string_view sjis) {
  ConvertedRun& slot = slot_of(sjis, converted_runs);
  if (slot.sjis != sjis) {
    slot.sjis.assign(sjis);
    sjis_to_utf8(sjis, slot.utf8, true);
  }
  return slot.utf8;
}

// Where the run of non-ASCII characters from `i` ends: a lead byte takes
// the byte after it whatever it is, as the converter does, so a run ends
// where the whole text's conversion is between two characters too.
std::size_t end_of_run(std::string_view bytes, std::size_t i) {
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) >= 0x80)
    i += is_lead_byte(static_cast<unsigned char>(bytes[i])) &&
                 i + 1 < bytes.size()
             ? 2
             : 1;
  return i;
}

}  // namespace

void console_write(std::string_view bytes) {
  if (!console_utf8() || is_ascii(bytes)) {
    put_out(bytes);
    return;
  }
  ConvertedRun& text = slot_of(bytes, converted_texts);
  if (text.sjis == bytes) {
    put_out(text.utf8);
    return;
  }
  std::string& utf8 = text.utf8;  // one put_out: a terminal sees whole lines
  text.sjis.assign(bytes);
  utf8.clear();
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t ascii = i;
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
    utf8.append(bytes.substr(ascii, i - ascii));
    const std::size_t run = i;
    i = end_of_run(bytes, i);
    if (i > run) utf8.append(utf8_of_run(bytes.substr(run, i - run)));
  }
  put_out(utf8);
}

void console_write_raw(std::string_view bytes) { put_out(bytes); }

void console_write_name(std::string_view bytes) {
  const auto control = [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  };
  if (sink || !to_terminal() ||
      std::none_of(bytes.begin(), bytes.end(), control)) {
    put_out(bytes);
    return;
  }
  // A name could otherwise retitle or clear the terminal it is shown on.
  std::string shown(bytes);
  std::replace_if(shown.begin(), shown.end(), control, '?');
  put_out(shown);
}

void console_flush() {
  if (!sink && to_terminal()) flush_out();
}

void platform_detail::flush_console_now() {
  // Only write(): this runs in the signal handler too.
  const char* data = out_buf;
  std::size_t size = out_len;
  while (size > 0) {
    const ssize_t n = ::write(console_fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    data += n;
    size -= std::size_t(n);
  }
  out_len = 0;
}


bool console_read_line(std::span<char> buf) {
  if (buf.empty()) return true;
  buf[0] = 0;
  flush_out();
  const std::size_t room = buf.size() - 1;
  if (!console_utf8()) {
    const std::string line = read_line_bytes(room);
    std::memcpy(buf.data(), line.data(), line.size());
    buf[line.size()] = 0;
    return true;
  }
  // A UTF-8 character takes at most four bytes for Shift_JIS's two, so this
  // many bytes always fill the room.
  const std::size_t keep = 4 * room + 4;
  std::string typed = read_line_bytes(keep);
  if (typed.size() == keep) typed.resize(whole_characters(typed));
  std::string line;
  if (!utf8_to_sjis(typed, line, false)) return false;
  std::size_t n = 0;
  while (n < line.size()) {
    std::size_t step = 1;
    if (is_lead_byte(static_cast<unsigned char>(line[n])) &&
        n + 1 < line.size())
      step = 2;
    if (n + step > room) break;
    n += step;
  }
  std::memcpy(buf.data(), line.data(), n);
  buf[n] = 0;
  return true;
}

int console_read_key() {
  flush_out();
  std::string seq;
  int key = (!feeding && isatty(STDIN_FILENO)) ? read_raw_key(seq)
                                               : read_key_bytes(seq);
  if (key >= 0) {
    if (console_utf8())
      console_write_raw(seq);  // typed in the terminal's own encoding
    else
      console_write(seq);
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
