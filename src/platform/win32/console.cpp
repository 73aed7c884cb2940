// The console on Windows. On a console window text goes out through
// WriteConsoleW, so Japanese shows whatever the code page; on a pipe or a
// file it goes out as bytes, UTF-8 when the console's code page is 65001
// (Windows' stand-in for a UTF-8 locale), else Shift_JIS. Input is read
// the same two ways.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console_text.h"
#include "platform/platform.h"
#include "platform/win32/temporaries.h"
#include "platform/win32/wide.h"
#include "text/ascii.h"
#include "text/sjis.h"

namespace {

// Off a console window the console goes out when this fills, at exit,
// before input is read, and when the batch is cut short.
char out_buf[16384];
std::size_t out_len = 0;
// Standard output, or standard error when standard output carries a
// converted file.
DWORD console_which = STD_OUTPUT_HANDLE;
HANDLE console_handle() { return GetStdHandle(console_which); }
bool is_window(HANDLE h) {
  DWORD mode;
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) != 0;
}
bool to_window() {
  static const bool window = is_window(console_handle());
  return window;
}
bool input_window() {
  static const bool window = is_window(GetStdHandle(STD_INPUT_HANDLE));
  return window;
}
ConsoleEncoding chosen = ConsoleEncoding::Auto;

bool write_handle(HANDLE h, const char* data, std::size_t size) {
  while (size > 0) {
    const DWORD most = size > 0x40000000u ? 0x40000000u : DWORD(size);
    DWORD n = 0;
    if (!WriteFile(h, data, most, &n, nullptr) || n == 0) return false;
    data += n;
    size -= n;
  }
  return true;
}

// Bytes in the console's encoding, shown on the window as the characters
// they are.
void write_window(std::string_view bytes) {
  const std::wstring text = platform_detail::widen(
      bytes, console_utf8() ? platform_detail::UTF8 : platform_detail::SHIFT_JIS);
  const wchar_t* at = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    DWORD n = 0;
    const DWORD most = left > 8192 ? 8192 : DWORD(left);
    if (!WriteConsoleW(console_handle(), at, most, &n, nullptr) || n == 0) return;
    at += n;
    left -= n;
  }
}

void flush_out() {
  if (out_len > 0) write_handle(console_handle(), out_buf, out_len);
  out_len = 0;
}

void first_use_once() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  std::atexit(flush_out);
  platform_detail::catch_interruptions();
}

}  // namespace

void platform_detail::put_console(std::string_view bytes) {
  first_use_once();
  if (to_window()) {  // each piece whole, so no character is cut in two
    write_window(bytes);
    return;
  }
  if (out_len + bytes.size() > sizeof out_buf) flush_out();
  if (bytes.size() >= sizeof out_buf) {
    write_handle(console_handle(), bytes.data(), bytes.size());
    return;
  }
  std::memcpy(out_buf + out_len, bytes.data(), bytes.size());
  out_len += bytes.size();
}

int platform_detail::read_input_byte() {
  unsigned char c;
  DWORD n = 0;
  if (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &c, 1, &n, nullptr) && n == 1) return c;
  return -1;
}

namespace {

// A line typed in the console window, as UTF-8; empty at the end of input.
std::string read_window_line() {
  std::wstring line;
  wchar_t w[256];
  for (;;) {
    DWORD n = 0;
    if (!ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), w, 256, &n, nullptr) || n == 0) break;
    line.append(w, n);
    if (line.back() == L'\n') break;
  }
  while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r')) line.pop_back();
  if (line.size() == 1 && line[0] == 26) line.clear();  // Ctrl-Z: the end
  return platform_detail::narrow(line, platform_detail::UTF8);
}

// The console window's input mode while the key is read raw, for the
// console handler to put back.
DWORD cooked = 0;
volatile LONG raw_now = 0;

// A console window gives one key at once, unechoed, as UTF-8; Ctrl-C
// comes as a key too (it declines).
int read_window_key(std::string& utf8) {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  FlushConsoleInputBuffer(in);  // keys typed ahead never answer
  if (!GetConsoleMode(in, &cooked)) return -1;
  platform_detail::catch_interruptions();
  raw_now = 1;
  SetConsoleMode(in, cooked & ~DWORD(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                     ENABLE_PROCESSED_INPUT));
  wchar_t w[2];
  DWORD n = 0;
  const bool got = ReadConsoleW(in, w, 1, &n, nullptr) && n == 1;
  if (got && w[0] >= 0xD800 && w[0] < 0xDC00 && ReadConsoleW(in, w + 1, 1, &n, nullptr))
    n = 2;
  SetConsoleMode(in, cooked);
  raw_now = 0;
  if (!got) return -1;
  utf8 = platform_detail::narrow(std::wstring_view(w, n), platform_detail::UTF8);
  return utf8.empty() ? -1 : static_cast<unsigned char>(utf8[0]);
}

}  // namespace

void platform_detail::restore_console() {
  if (raw_now) SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), cooked);
}

void platform_detail::flush_console_now() { flush_out(); }

void console_set_encoding(ConsoleEncoding encoding) { chosen = encoding; }

void console_use_standard_error() { console_which = STD_ERROR_HANDLE; }

bool write_standard_output(std::string_view bytes) {
  return write_handle(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), bytes.size());
}

WholeFile read_standard_input(std::size_t limit, std::vector<std::uint8_t>& out) {
  out.clear();
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  std::uint8_t block[16384];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(in, block, sizeof block, &n, nullptr)) {
      // The writer of a pipe closing is its end.
      if (GetLastError() == ERROR_BROKEN_PIPE) return WholeFile::READ;
      return WholeFile::CANNOT_OPEN;
    }
    if (n == 0) return WholeFile::READ;
    if (out.size() + n > limit) {
      out.clear();
      return WholeFile::TOO_LARGE;
    }
    out.insert(out.end(), block, block + n);
  }
}

bool console_utf8() {
  if (chosen != ConsoleEncoding::Auto) return chosen == ConsoleEncoding::Utf8;
  if (platform_detail::console_captured()) return false;  // a test's: no console
  static const bool utf8 = to_window() && GetConsoleOutputCP() == platform_detail::UTF8;
  return utf8;
}

int console_columns() {
  if (platform_detail::console_captured() || !to_window()) return 0;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(console_handle(), &info)) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}

void console_write_name(std::string_view bytes) {
  using namespace platform_detail;
  if (console_captured()) {
    console_out(bytes);
    return;
  }
  std::string shown = to_window() ? without_controls(bytes) : std::string(bytes);
  // A name is Shift_JIS here, as the command line gave it: shown in the
  // console's own encoding.
  if (console_utf8() && !is_ascii(shown)) {
    std::string utf8;
    sjis_to_utf8(shown, utf8, true);
    shown.swap(utf8);
  }
  console_out(shown);
}

void console_flush() {
  if (!platform_detail::console_captured() && to_window()) flush_out();
}


bool console_read_line(std::span<char> buf) {
  using namespace platform_detail;
  if (buf.empty()) return true;
  buf[0] = 0;
  flush_out();
  const std::size_t room = buf.size() - 1;
  std::string line;
  if (!input_fed() && input_window()) {
    if (!utf8_to_sjis(read_window_line(), line, false)) return false;
    line.resize(cut_at(line, room));
  } else if (!read_typed_line(room, line)) {
    return false;
  }
  std::memcpy(buf.data(), line.data(), line.size());
  buf[line.size()] = 0;
  return true;
}

int console_read_key() {
  using namespace platform_detail;
  flush_out();
  std::string seq;
  if (!input_fed() && input_window()) {
    const int key = read_window_key(seq);
    if (key < 0) return key;
    std::string sjis;
    utf8_to_sjis(seq, sjis, true);
    console_write(sjis);
    return static_cast<unsigned char>(sjis.empty() ? '?' : sjis[0]);
  }
  const int key = read_key_bytes(seq);
  if (key >= 0) {
    if (console_utf8())
      console_write_raw(seq);  // typed in the console's own encoding
    else
      console_write(seq);
  }
  return key;
}
