// Olšák's colour lines: reading the declarations into a draft's palette,
// and writing a colour puzzle's palette and clues.

#include "formats/colour_lines.h"

#include <algorithm>
#include <optional>
#include <string>

#include "formats/colour_names.h"

namespace {

// The colour of a declaration: the first word that names one; a hex value
// takes the name that follows it.
std::optional<Colour> declared_colour(std::string_view rest) {
  // The words are views into the caller's line, split at spaces and tabs; trimming on each pass
  // swallows runs of blanks, so no empty word is stored.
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
    // For "#FF0000 red" the value stays that of the hex word and only the name comes from the next
    // word, even when that name stands for another RGB.
    if (words[i].starts_with('#') && i + 1 < words.size() &&
        colour_named(words[i + 1]))
      c->name = std::string(words[i + 1]);
    return c;
  }
  return std::nullopt;
}

}  // namespace

// A colour line: input char, ":", output char (a space too), the colour.
Status read_colour_line(std::string_view line, ColourLines& pre) {
  if (line.size() < 2 || line[1] != ':') return {};
  // Skips the input char, ":" and output char; the min keeps substr from throwing on a line of
  // just two bytes such as "a:".
  const std::string_view rest =
      line.substr(std::min<std::size_t>(3, line.size()));
  std::optional<Colour> c = declared_colour(rest);
  if (!c) {
    if (rest.find_first_of("/\\") != std::string_view::npos)
      return Fault::of(FaultKind::TRIANGLES, "a colour of triangle cells");
    c = plain_colour(trim(rest), {128, 128, 128});
  }
  c->symbol = line[0];
  // The background goes to the front wherever its line stands, because take_colours relies on
  // index 0 being the background and searches inks from 1.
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

// The palette: the background, then the inks as declared; an ink used but
// not declared is black when it is "1".
Status take_colours(const ColourLines& pre, Draft& d) {
  // Works on a copy, so that the default white background and an undeclared "1" can be added while
  // `pre` stays as read.
  std::vector<DeclaredColour> all = pre.declared;
  if (!pre.background_declared)
    all.insert(all.begin(), {'0', plain_colour("white", {255, 255, 255}, '0')});
  std::vector<std::uint8_t> index_of_ink;
  // Maps each ink number to its palette index. With 0, a and b declared and the inks b and 1 used,
  // b is found at 2, black is appended at 3, and the map is {2, 3}.
  for (const std::string& ink : d.inks.names()) {
    std::size_t k = 1;
    while (k < all.size() && std::string_view(&all[k].symbol, 1) != ink) ++k;
    if (k == all.size()) {
      if (ink != DEFAULT_INK)
        return Fault::content(0, "a colour that is not declared");
      all.push_back({'1', plain_colour("black", {0, 0, 0}, '1')});
    }
    // The cap keeps the cast to a byte from wrapping to a small, wrong index; the palette size
    // itself is checked after the loop.
    index_of_ink.push_back(std::uint8_t(std::min<std::size_t>(k, 255)));
  }
  // Checked before the draft is touched, so a fault leaves its palette and clue colours as they
  // were.
  if (all.size() > std::size_t(MAX_COLOURS))
    return Fault::of(FaultKind::TOO_MANY_COLOURS);
  for (const DeclaredColour& c : all) d.palette.push_back(c.colour);
  // The entries are overwritten in place, ink number by palette index, so this may run only once
  // on a draft.
  for (auto* lists : {&d.row_colours, &d.col_colours})
    for (std::vector<std::uint8_t>& line : *lists)
      for (std::uint8_t& v : line) v = index_of_ink[v];
  return {};
}

// The background doesn't count as an ink: 0 and a declared give one ink, which is no colour puzzle
// unless the clues use several.
bool makes_colour_puzzle(const ColourLines& pre, const Draft& d) {
  int inks = 0;
  for (const DeclaredColour& c : pre.declared) {
    if (c.colour.split != 0) return true;
    if (c.symbol != '0') ++inks;
  }
  return inks > 1 || d.inks.several();
}

// The character each colour is written with: its own letter where it has
// one ("1" stands for itself, written without a suffix), else a free one.
std::vector<char> colour_symbols(const Puzzle& p) {
  // A 0 marks an entry still without a character. Own letters are all claimed before free ones are
  // handed out, or a free letter could take one that a later entry owns. Inks with the symbols a,
  // a and / come out as a, b and c.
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

// `symbols` is indexed by palette entry, so it has to come from colour_symbols for this same
// puzzle.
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
    // A cut colour's name is written only if it parses and contains the cut character; otherwise
    // both halves go out in hex, as in "#FF0000/#0000FF", which colour_named can read back.
    if (c.split != 0) {
      const bool named =
          colour_named(c.name) && c.name.find(c.split) != std::string::npos;
      out.write(named ? c.name : hex_of(c.rgb) + c.split + hex_of(c.second));
    } else {
      out.write(hex_of(c.rgb));
      // The name is added only when it is one word that gives the same RGB: "red" follows #FF0000
      // but is left out after #CC0000. A reader would split a name with blanks into several words.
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
                        const std::vector<char>& symbols,
                        std::string_view empty) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (runs_in(lines[i]) == 0) out.write(empty);
    for (std::size_t k = 0; k < runs_in(lines[i]); ++k) {
      if (k > 0) out.put(' ');
      out.put_number(lines[i][k]);
      const int c = clue_colour(colours, i, k);
      // A colour index beyond the symbols counts as "1", which is written bare: a run of 3 in
      // colour a and one of 2 in colour 1 give "3a 2".
      const char s = c < int(symbols.size()) ? symbols[c] : '1';
      if (s != '1') out.put(s);
    }
    out.put('\n');
  }
}
