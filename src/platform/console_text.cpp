// The console's byte work shared by the hosts: see console_text.h.

#include "platform/console_text.h"

#include <algorithm>
#include <functional>
#include <span>

#include "platform/platform.h"
#include "text/ascii.h"
#include "text/sjis.h"

namespace platform_detail {
namespace {

constexpr int CR = 0x0D;
constexpr int LF = 0x0A;

std::string* sink = nullptr;

// While a test feeds input, it comes from `fed`; running out is the end.
bool feeding = false;
std::string fed;
std::size_t fed_pos = 0;

int next_byte() {
  if (feeding) return fed_pos < fed.size() ? static_cast<unsigned char>(fed[fed_pos++]) : -1;
  return read_input_byte();
}

// One line of input without its LF, a CR kept only when something other
// than the LF follows it; bytes past `keep` are read and dropped.
std::string read_line_bytes(std::size_t keep) {
  std::string line;
  bool pending_cr = false;
  for (int c = next_byte(); c >= 0 && c != LF; c = next_byte()) {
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

bool is_control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// The UTF-8 of the Shift_JIS runs shown so far, by a hash of their bytes: a
// batch shows the same few texts for every file, and converting costs some
// forty instructions a byte.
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
    i += is_lead_byte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
  return i;
}

}  // namespace

bool console_captured() { return sink != nullptr; }
bool input_fed() { return feeding; }

void console_out(std::string_view bytes) {
  if (bytes.empty()) return;
  if (sink)
    sink->append(bytes);
  else
    put_console(bytes);
}

int read_key_bytes(std::string& seq) {
  const int key = next_byte();
  if (key < 0) return key;
  seq.assign(1, char(key));
  int more = key >= 0xF0 ? 3 : key >= 0xE0 ? 2 : key >= 0xC0 ? 1 : 0;
  if (!console_utf8() || key > 0xF4) more = 0;
  for (; more > 0; --more) {
    const int c = next_byte();
    if (c < 0) break;
    seq += char(c);
    if ((c & 0xC0) != 0x80) break;
  }
  return key;
}

bool read_typed_line(std::size_t room, std::string& line) {
  if (!console_utf8()) {
    line = read_line_bytes(room);
    return true;
  }
  // A UTF-8 character takes at most four bytes for Shift_JIS's two, so this
  // many bytes always fill the room.
  const std::size_t keep = 4 * room + 4;
  std::string typed = read_line_bytes(keep);
  if (typed.size() == keep) typed.resize(whole_characters(typed));
  if (!utf8_to_sjis(typed, line, false)) return false;
  line.resize(cut_at(line, room));
  return true;
}

std::size_t cut_at(std::string_view line, std::size_t room) {
  std::size_t n = 0;
  while (n < line.size()) {
    std::size_t step = 1;
    if (is_lead_byte(static_cast<unsigned char>(line[n])) && n + 1 < line.size()) step = 2;
    if (n + step > room) break;
    n += step;
  }
  return n;
}

bool has_controls(std::string_view name) {
  return std::any_of(name.begin(), name.end(), is_control);
}

std::string without_controls(std::string_view name) {
  std::string shown(name);
  std::replace_if(shown.begin(), shown.end(), is_control, '?');
  return shown;
}

}  // namespace platform_detail

void console_write(std::string_view bytes) {
  using namespace platform_detail;
  if (!console_utf8() || is_ascii(bytes)) {
    console_out(bytes);
    return;
  }
  ConvertedRun& text = slot_of(bytes, converted_texts);
  if (text.sjis == bytes) {
    console_out(text.utf8);
    return;
  }
  std::string& utf8 = text.utf8;  // one piece: a terminal sees whole lines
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
  console_out(utf8);
}

void console_write_raw(std::string_view bytes) { platform_detail::console_out(bytes); }

void console_capture(std::string* to) {
  platform_detail::flush_console_now();
  platform_detail::sink = to;
  if (to) {
    platform_detail::feeding = true;  // a capturing test never waits on the real input
  } else {
    platform_detail::feeding = false;
    platform_detail::fed.clear();
    platform_detail::fed_pos = 0;
  }
}

void console_feed_input(std::string_view bytes) {
  platform_detail::fed.assign(bytes);
  platform_detail::fed_pos = 0;
  platform_detail::feeding = platform_detail::sink != nullptr || !bytes.empty();
}
