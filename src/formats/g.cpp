// .g files (Olšák's own format): free text, colour lines, then sections
// opened by lines that begin with ":".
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
// More than one ink declared or used makes a colour puzzle:
//
//   #d
//      0:   #FFFFFF   white   the background
//      a:a  #FF0000   red     "2a 1b" in the clues
//      b:b  blue
//      c:/  red/blue          a cell cut along "/": red left, blue right
//
// A colour named with "/" or "\" is a cell cut along that diagonal, one
// colour more for the solver. "#t" declares a triddler, which is refused.

#include <string>
#include <string_view>
#include <vector>

#include "formats/colour_lines.h"
#include "formats/draft.h"
#include "formats/interchange.h"
#include "formats/modern_text.h"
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
  ColourLines colours;
};

Status read_preamble(std::span<const std::string_view> lines, std::size_t& at,
                     Preamble& pre) {
  bool colours = false;
  for (; at < lines.size() && !opens_section(lines[at]); ++at) {
    const std::string_view line = trim(lines[at]);
    if (lines[at].starts_with('#')) {
      const char kind = line.size() > 1 ? line[1] : ' ';
      if (kind == 't' || kind == 'T')
        return at_line(Fault::of(FaultKind::TRIANGLES, "a triddler"), at);
      colours = colours || kind == 'd' || kind == 'D';
    } else if (colours) {
      if (Status s = read_colour_line(line, pre.colours); !s)
        return at_line(s, at);
    } else if (!line.empty()) {
      pre.text.push_back(line);
    }
  }
  return {};
}

// The lines after the ":" line at `at`, up to the next one or the end;
// `at` is left on that next ":" line.
Status read_section(std::span<const std::string_view> lines, std::size_t& at,
                    std::vector<ClueList>& out,
                    std::vector<std::vector<std::uint8_t>>& colours,
                    Inks& inks) {
  for (++at; at < lines.size() && !opens_section(lines[at]); ++at) {
    if (out.size() >= std::size_t(MAX_SIDE))
      return at_line(
          Fault::of(FaultKind::TOO_BIG, "more lines than the model holds"), at);
    out.emplace_back();
    colours.emplace_back();
    Status s = read_numbers(lines[at], false, Suffix::ONE_BYTE, out.back(),
                            inks, &colours.back());
    if (!s) return at_line(s, at);
  }
  return {};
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

Status read_lines(std::span<const std::string_view> lines, Draft& d) {
  std::size_t at = 0;
  Preamble pre;
  if (Status s = read_preamble(lines, at, pre); !s) return s;
  if (at >= lines.size()) return Fault::content(0, "no \":\" line of rows");
  if (Status s = read_section(lines, at, d.rows, d.row_colours, d.inks); !s)
    return s;
  if (at >= lines.size()) return Fault::content(0, "no \":\" line of columns");
  if (Status s = read_section(lines, at, d.cols, d.col_colours, d.inks); !s)
    return s;
  d.has_rows = d.has_cols = true;
  take_text(pre, d);
  if (d.inks.too_many()) return Fault::of(FaultKind::TOO_MANY_COLOURS);
  if (makes_colour_puzzle(pre.colours, d)) return take_colours(pre.colours, d);
  d.row_colours.clear();
  d.col_colours.clear();
  return {};
}

// Free text, one line a line; a line that would read as a section or a
// declaration is set in by a space.
void write_text(Sink& out, std::string_view text) {
  for (std::string_view line : split_lines(text)) {
    line = trim(line);
    if (line.empty()) continue;
    if (line[0] == ':' || line[0] == '#') out.put(' ');
    out.write(line);
    out.put('\n');
  }
}

}  // namespace

Result<Puzzles> read_g(const Input& in) {
  return read_line_file(in, read_lines);
}

Status write_g(const Puzzle& p, Sink& out) {
  write_text(out, title_of(p));
  std::string by = p.author;
  if (!by.empty() && !p.licence.empty()) by += ", ";
  write_text(out, by + p.licence);
  write_text(out, p.description);
  if (is_colour(p)) {
    const std::vector<char> symbols = colour_symbols(p);
    write_colour_lines(out, p, symbols);
    out.write(": rows\n");
    write_colour_lists(out, p.row_clues, p.row_colours, symbols, "");
    out.write(": columns\n");
    write_colour_lists(out, p.col_clues, p.col_colours, symbols, "");
    return {};
  }
  out.write(COLOUR_LINES);
  out.write(": rows\n");
  write_lists(out, p.row_clues, ' ', "");
  out.write(": columns\n");
  write_lists(out, p.col_clues, ' ', "");
  return {};
}
