// .mk files (Olšák's simple form): the size, the row lines, a "#" line,
// the column lines.
//
//   5 5        height, then width (the other way round from .nin)
//   1          `height` row lines, top row first; "0" is an empty line
//   ...
//   #          a line that begins with "#"
//   1          `width` column lines, leftmost first
//
// A blank line is an empty line where the count asks for it, else it only
// separates. A colour puzzle has .g's colour lines after the size, and
// clue numbers with their colour's char:
//
//   2 3
//   #d
//      0:   #FFFFFF   white
//      r:r  #FF0000   red
//      b:b  #0000FF   blue
//   1r 1b
//   ...

#include <string>
#include <string_view>
#include <vector>

#include "formats/colour_lines.h"
#include "formats/draft.h"
#include "formats/interchange.h"
#include "formats/modern_text.h"

namespace {

Status read_block(std::span<const std::string_view> lines, int count,
                  std::vector<ClueList>& out,
                  std::vector<std::vector<std::uint8_t>>* colours, Inks& inks) {
  std::vector<std::string_view> picked;
  if (!pick_block(lines, count, picked))
    return Fault::content(0, "a clue block of another length than its side");
  out.resize(picked.size());
  if (colours != nullptr) colours->resize(picked.size());
  for (std::size_t i = 0; i < picked.size(); ++i) {
    Status s =
        read_numbers(picked[i], true, colours ? Suffix::ONE_BYTE : Suffix::NONE,
                     out[i], inks, colours ? &(*colours)[i] : nullptr);
    if (!s) return s;
  }
  return {};
}

bool opens_colour_lines(std::string_view line) {
  line = trim(line);
  return line.size() >= 2 && line[0] == '#' &&
         (line[1] == 'd' || line[1] == 'D');
}

// The colour lines after "#d", up to the first line that is none.
Status read_colours(std::span<const std::string_view> lines, std::size_t& at,
                    ColourLines& colours) {
  for (++at; at < lines.size(); ++at) {
    const std::string_view line = trim(lines[at]);
    if (line.size() < 2 || line[1] != ':') break;
    if (Status s = read_colour_line(line, colours); !s) return at_line(s, at);
  }
  return {};
}

Status read_lines(std::span<const std::string_view> lines, Draft& d) {
  std::size_t at = 0;
  while (at < lines.size() && is_blank(lines[at])) ++at;
  int height = 0;
  int width = 0;
  if (at >= lines.size() || !read_two_numbers(lines[at], height, width))
    return Fault::content(int(at) + 1, "the size needs two numbers");
  if (Status s = sides_fit(width, height, at); !s) return s;
  ++at;
  std::size_t first = at;
  while (first < lines.size() && is_blank(lines[first])) ++first;
  const bool colour = first < lines.size() && opens_colour_lines(lines[first]);
  ColourLines colours;
  if (colour) {
    at = first;
    if (Status s = read_colours(lines, at, colours); !s) return s;
  }
  std::size_t mark = at;
  while (mark < lines.size() && trim(lines[mark]).substr(0, 1) != "#") ++mark;
  if (mark >= lines.size())
    return Fault::content(0, "no \"#\" line before the columns");
  if (Status s = read_block(lines.subspan(at, mark - at), height, d.rows,
                            colour ? &d.row_colours : nullptr, d.inks);
      !s)
    return at_line(s, at);
  if (Status s = read_block(lines.subspan(mark + 1), width, d.cols,
                            colour ? &d.col_colours : nullptr, d.inks);
      !s)
    return at_line(s, mark + 1);
  d.has_rows = d.has_cols = true;
  if (!colour) return {};
  if (d.inks.too_many()) return Fault::of(FaultKind::TOO_MANY_COLOURS);
  if (makes_colour_puzzle(colours, d)) return take_colours(colours, d);
  d.row_colours.clear();
  d.col_colours.clear();
  return {};
}

}  // namespace

Result<Puzzles> read_mk(const Input& in) {
  return read_line_file(in, read_lines);
}

Status write_mk(const Puzzle& p, Sink& out) {
  const int rows = lines_of(p.rows);
  const int cols = lines_of(p.cols);
  out.put_number(rows);
  out.put(' ');
  out.put_number(cols);
  out.put('\n');
  if (is_colour(p)) {
    const std::vector<char> symbols = colour_symbols(p);
    write_colour_lines(out, p, symbols);
    write_colour_lists(out, p.row_clues, p.row_colours, symbols, "0");
    out.write("#\n");
    write_colour_lists(out, p.col_clues, p.col_colours, symbols, "0");
    return {};
  }
  write_lists(out, p.row_clues, ' ', "0");
  out.write("#\n");
  write_lists(out, p.col_clues, ' ', "0");
  return {};
}
