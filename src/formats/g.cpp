// .g files (Olšák's own format, black and white): free text, colour lines,
// then sections opened by lines that begin with ":".
//
//   Lander                   free text: the title, then the author, then
//   Doc Example, CC0-1.0     a description
//   #d                       colour lines follow: input char, ":", output
//      0:   #FFFFFF   white  char, colour; "0" is the background, "1" the
//      1:X  #000000   black  colour of numbers without a suffix
//   : rows                   one clue line per row, "3 1b": a number may
//   1                        carry the input char of its colour; a blank
//   ...                      line is an empty row
//   : columns                the columns run to the end, or to a third
//   1                        ":" line (what follows is not read)
//
// "#t" declares a triddler, and a colour of "/" or "\" cells a triangle.

#include <string>
#include <string_view>
#include <vector>

#include "formats/interchange.h"
#include "formats/modern_text.h"
#include "messages/report.h"
#include "text/utf8.h"

namespace {

constexpr std::string_view COLOUR_LINES =
    "#d\n"
    "   0:   #FFFFFF   white\n"
    "   1:X  #000000   black\n";

bool opens_section(std::string_view line) {
  return !line.empty() && line[0] == ':';
}

struct Preamble {
  std::vector<std::string_view> text;
  int inks_declared = 0;
};

// A colour line: input char, ":", output char (a space too), the colour.
DraftFault read_colour_line(std::string_view line, Preamble& pre) {
  if (line.size() < 2 || line[1] != ':') return DraftFault::NONE;
  if (line[0] != '0') ++pre.inks_declared;
  const std::string_view colour =
      line.substr(std::min<std::size_t>(3, line.size()));
  if (colour.find_first_of("/\\") != std::string_view::npos)
    return DraftFault::TRIANGLES;
  return DraftFault::NONE;
}

DraftFault read_preamble(std::span<const std::string_view> lines, std::size_t& at,
                    Preamble& pre) {
  bool colours = false;
  for (; at < lines.size() && !opens_section(lines[at]); ++at) {
    const std::string_view line = trim(lines[at]);
    if (lines[at].starts_with('#')) {
      const char kind = line.size() > 1 ? line[1] : ' ';
      if (kind == 't' || kind == 'T') return DraftFault::TRIANGLES;
      colours = colours || kind == 'd' || kind == 'D';
    } else if (colours) {
      if (DraftFault f = read_colour_line(line, pre); f != DraftFault::NONE) return f;
    } else if (!line.empty()) {
      pre.text.push_back(line);
    }
  }
  return pre.inks_declared > 1 ? DraftFault::COLOUR : DraftFault::NONE;
}

// The lines after the ":" line at `at`, up to the next one or the end;
// `at` is left on that next ":" line.
DraftFault read_section(std::span<const std::string_view> lines, std::size_t& at,
                   std::vector<ClueList>& out, Inks& inks) {
  for (++at; at < lines.size() && !opens_section(lines[at]); ++at) {
    if (out.size() >= std::size_t(MAX_LINES)) return DraftFault::SIZE;
    out.emplace_back();
    DraftFault f =
        read_numbers(lines[at], false, Suffix::ONE_BYTE, out.back(), inks);
    if (f != DraftFault::NONE) return f;
  }
  return DraftFault::NONE;
}

void take_text(const Preamble& pre, Draft& d) {
  for (std::size_t i = 0; i < pre.text.size(); ++i) {
    const std::string line = clean_utf8(pre.text[i]);
    if (i == 0) {
      d.title = line;
    } else if (i == 1) {
      d.author = line;
    } else {
      if (!d.description.empty()) d.description += '\n';
      d.description += line;
    }
  }
}

DraftFault read_lines(std::span<const std::string_view> lines, Draft& d) {
  std::size_t at = 0;
  Preamble pre;
  if (DraftFault f = read_preamble(lines, at, pre); f != DraftFault::NONE) return f;
  if (at >= lines.size()) return DraftFault::CONTENT;
  if (DraftFault f = read_section(lines, at, d.rows, d.inks); f != DraftFault::NONE)
    return f;
  if (at >= lines.size()) return DraftFault::CONTENT;
  if (DraftFault f = read_section(lines, at, d.cols, d.inks); f != DraftFault::NONE)
    return f;
  d.has_rows = d.has_cols = true;
  take_text(pre, d);
  return DraftFault::NONE;
}

// Free text, one line a line; a line that would read as a section or a
// declaration is set in by a space.
void write_text(OutStream& out, std::string_view text) {
  for (std::string_view line : split_lines(text)) {
    line = trim(line);
    if (line.empty()) continue;
    if (line[0] == ':' || line[0] == '#') out.put(' ');
    out.write(line);
    out.put('\n');
  }
}

}  // namespace

int read_g(const char* name, Puzzle& p) {
  return read_line_file(name, p, read_lines);
}

int write_g(const char* name, const Puzzle& p) {
  OutStream out;
  if (!out.create(name, OpenMode::Binary)) return report_error(ERR_WRITE);
  write_text(out, title_of(p));
  std::string by = p.author;
  if (!by.empty() && !p.licence.empty()) by += ", ";
  write_text(out, by + p.licence);
  write_text(out, p.description);
  out.write(COLOUR_LINES);
  out.write(": rows\n");
  write_lists(out, p.row_clues, lines_in_use(p.rows), ' ', "");
  out.write(": columns\n");
  write_lists(out, p.col_clues, lines_in_use(p.cols), ' ', "");
  return commit_output(out);
}
