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

#include "formats/colour_names.h"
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

struct Declared {
  char symbol;
  Colour colour;
};

struct Preamble {
  std::vector<std::string_view> text;
  std::vector<Declared> declared;
  bool background_declared = false;
};

// The colour of a declaration: the first word that names one; a hex value
// takes the name that follows it.
std::optional<Colour> declared_colour(std::string_view rest) {
  std::vector<std::string_view> words;
  while (!(rest = trim(rest)).empty()) {
    const std::size_t end = rest.find_first_of(" \t");
    words.push_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end);
  }
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::optional<Colour> c = colour_named(words[i]);
    if (!c) continue;
    if (words[i].starts_with('#') && i + 1 < words.size() &&
        colour_named(words[i + 1]))
      c->name = std::string(words[i + 1]);
    return c;
  }
  return std::nullopt;
}

// A colour line: input char, ":", output char (a space too), the colour.
Status read_colour_line(std::string_view line, Preamble& pre) {
  if (line.size() < 2 || line[1] != ':') return {};
  const std::string_view rest = line.substr(std::min<std::size_t>(3, line.size()));
  std::optional<Colour> c = declared_colour(rest);
  if (!c) {
    if (rest.find_first_of("/\\") != std::string_view::npos)
      return Fault::of(FaultKind::TRIANGLES, "a colour of triangle cells");
    c = plain_colour(trim(rest), {128, 128, 128});
  }
  c->symbol = line[0];
  if (line[0] == '0') {
    pre.background_declared = true;
    pre.declared.insert(pre.declared.begin(), {'0', *c});
  } else if (pre.declared.size() < Inks::MAX_INKS) {
    pre.declared.push_back({line[0], *c});
  } else {
    return Fault::of(FaultKind::TOO_MANY_COLOURS);
  }
  return {};
}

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
      if (Status s = read_colour_line(line, pre); !s) return at_line(s, at);
    } else if (!line.empty()) {
      pre.text.push_back(line);
    }
  }
  return {};
}

// The palette: the background, then the inks as declared; an ink used but
// not declared is black when it is "1".
Status make_palette(const Preamble& pre, Draft& d) {
  std::vector<Declared> all = pre.declared;
  if (!pre.background_declared)
    all.insert(all.begin(), {'0', plain_colour("white", {255, 255, 255}, '0')});
  std::vector<std::uint8_t> index_of_ink;
  for (const std::string& ink : d.inks.names()) {
    std::size_t k = 1;
    while (k < all.size() && std::string_view(&all[k].symbol, 1) != ink) ++k;
    if (k == all.size()) {
      if (ink != DEFAULT_INK)
        return Fault::content(0, "a colour that is not declared");
      all.push_back({'1', plain_colour("black", {0, 0, 0}, '1')});
    }
    index_of_ink.push_back(std::uint8_t(std::min<std::size_t>(k, 255)));
  }
  if (all.size() > std::size_t(MAX_COLOURS))
    return Fault::of(FaultKind::TOO_MANY_COLOURS);
  for (const Declared& c : all) d.palette.push_back(c.colour);
  for (auto* lists : {&d.row_colours, &d.col_colours})
    for (std::vector<std::uint8_t>& line : *lists)
      for (std::uint8_t& v : line) v = index_of_ink[v];
  return {};
}

bool is_colour_puzzle(const Preamble& pre, const Draft& d) {
  int inks = 0;
  for (const Declared& c : pre.declared) {
    if (c.colour.split != 0) return true;
    if (c.symbol != '0') ++inks;
  }
  return inks > 1 || d.inks.several();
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
  if (is_colour_puzzle(pre, d)) return make_palette(pre, d);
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

// The character each colour is written with: its own letter where it has
// one ("1" stands for itself, written without a suffix), else a free one.
std::vector<char> symbols_of(const Puzzle& p) {
  std::vector<char> out(p.palette.size(), 0);
  std::string used = "0";
  for (std::size_t k = 1; k < p.palette.size(); ++k) {
    const char c = p.palette[k].symbol;
    if ((is_ascii_letter(static_cast<unsigned char>(c)) || c == '1') &&
        used.find(c) == std::string::npos) {
      out[k] = c;
      used += c;
    }
  }
  constexpr std::string_view FREE =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (std::size_t k = 1; k < p.palette.size(); ++k) {
    if (out[k] != 0) continue;
    for (char c : FREE)
      if (used.find(c) == std::string::npos) {
        out[k] = c;
        used += c;
        break;
      }
  }
  out[0] = '0';
  return out;
}

void write_colour_lines(Sink& out, const Puzzle& p,
                        const std::vector<char>& symbols) {
  out.write("#d\n");
  for (std::size_t k = 0; k < p.palette.size(); ++k) {
    const Colour& c = p.palette[k];
    out.write("   ");
    out.put(symbols[k]);
    out.put(':');
    out.put(k == 0 ? ' ' : symbols[k]);
    out.write("  ");
    if (c.split != 0) {
      const bool named = colour_named(c.name) && c.name.find(c.split) != std::string::npos;
      out.write(named ? c.name : hex_of(c.rgb) + c.split + hex_of(c.second));
    } else {
      out.write(hex_of(c.rgb));
      if (!c.name.empty() && c.name[0] != '#' &&
          c.name.find_first_of(" \t") == std::string::npos &&
          rgb_of(c.name) == c.rgb) {
        out.write("   ");
        out.write(c.name);
      }
    }
    out.put('\n');
  }
}

void write_colour_lists(Sink& out, const std::vector<ClueList>& lines,
                        const std::vector<std::vector<std::uint8_t>>& colours,
                        const std::vector<char>& symbols) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (std::size_t k = 0; k < runs_in(lines[i]); ++k) {
      if (k > 0) out.put(' ');
      out.put_number(lines[i][k]);
      const int c = clue_colour(colours, i, k);
      const char s = c < int(symbols.size()) ? symbols[c] : '1';
      if (s != '1') out.put(s);
    }
    out.put('\n');
  }
}

Status write_g(const Puzzle& p, Sink& out) {
  write_text(out, title_of(p));
  std::string by = p.author;
  if (!by.empty() && !p.licence.empty()) by += ", ";
  write_text(out, by + p.licence);
  write_text(out, p.description);
  if (is_colour(p)) {
    const std::vector<char> symbols = symbols_of(p);
    write_colour_lines(out, p, symbols);
    out.write(": rows\n");
    write_colour_lists(out, p.row_clues, p.row_colours, symbols);
    out.write(": columns\n");
    write_colour_lists(out, p.col_clues, p.col_colours, symbols);
    return {};
  }
  out.write(COLOUR_LINES);
  out.write(": rows\n");
  write_lists(out, p.row_clues, ' ', "");
  out.write(": columns\n");
  write_lists(out, p.col_clues, ' ', "");
  return {};
}
