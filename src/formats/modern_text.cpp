// The title and hint of the interchange formats and pictures, and their
// clue lists as written.

#include "formats/modern_text.h"

#include <cstring>

#include "text/convert.h"
#include "formats/sheet.h"
#include "text/text.h"

void set_title(Puzzle& p, std::string_view utf8) {
  p.title = std::string(utf8);
  std::string sjis;
  utf8_to_sjis(utf8, sjis, true);
  std::size_t n = 0;
  while (n < sjis.size()) {
    const std::size_t step =
        is_lead_byte(static_cast<unsigned char>(sjis[n])) && n + 1 < sjis.size()
            ? 2
            : 1;
    if (n + step > std::size_t(HINT_BYTES - 1)) break;
    n += step;
  }
  // A line end inside would split the hint line of an old format; no
  // second byte of Shift_JIS is below 0x40.
  p.hint.assign(sjis, 0, n);
  for (char& c : p.hint)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
}

std::string title_of(const Puzzle& p) {
  if (!p.title.empty()) return p.title;
  std::string_view hint = p.hint;
  // The old readers keep the line end of the hint line.
  while (!hint.empty() && static_cast<unsigned char>(hint.back()) <= 0x20)
    hint.remove_suffix(1);
  while (!hint.empty() && static_cast<unsigned char>(hint.front()) <= 0x20)
    hint.remove_prefix(1);
  std::string utf8;
  sjis_to_utf8(hint, utf8, true);
  return utf8;
}

void write_list(Sink& out, const ClueList& line, char gap,
                std::string_view empty) {
  const std::size_t n = runs_in(line);
  if (n == 0) {
    out.write(empty);
    return;
  }
  for (std::size_t k = 0; k < n; ++k) {
    if (k > 0) out.put(gap);
    out.put_number(line[k]);
  }
}

void write_lists(Sink& out, const std::vector<ClueList>& lines, char gap,
                 std::string_view empty) {
  for (const ClueList& line : lines) {
    write_list(out, line, gap, empty);
    out.put('\n');
  }
}
