// The printable sheet (.SVG): an A4 page with the title on top, the column
// clues above the grid, the row clues to its left and a thicker line every
// five cells; the solution sheet is the same page with the cells filled.
//
//   <?xml ...?> <svg width="210mm" height="297mm" viewBox="0 0 210 297">
//   <title>, white page, grey clue bands, the title line, the clue numbers,
//   (the filled cells), the thin lines, the thick lines </svg>
// User units are millimetres; a wide puzzle gets the page turned sideways.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "formats/colour_names.h"
#include "formats/modern_text.h"
#include "formats/pictures.h"
#include "text/utf8.h"

namespace {

constexpr double A4_SHORT = 210;
constexpr double A4_LONG = 297;
constexpr double MARGIN = 12;
constexpr double TITLE_BAND = 14;  // the title line and room below it
constexpr double TITLE_SIZE = 6;
constexpr double MAX_CELL = 8;  // a small puzzle is not blown up past this
constexpr double THIN_LINE = 0.15;
constexpr double THICK_LINE = 0.5;
constexpr int THICK_EVERY = 5;
constexpr std::string_view SOLUTION_LABEL = "\xE8\xA7\xA3\xE7\xAD\x94";  // 解答

// ---- Text ------------------------------------------------------------------

// Titles come from files: what XML cannot hold (broken UTF-8, control
// characters, U+FFFE/U+FFFF) becomes U+FFFD or a blank, ends trimmed.
std::string clean_text(std::string_view bytes) {
  std::string out = clean_utf8(bytes);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  for (std::string_view never : {"\xEF\xBF\xBE", "\xEF\xBF\xBF"})
    for (std::size_t at; (at = out.find(never)) != std::string::npos;)
      out.replace(at, never.size(), "\xEF\xBF\xBD");
  const std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return out.substr(first, out.find_last_not_of(' ') + 1 - first);
}

std::string xml_escaped(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A guess at the printed width in ems: characters from U+0800 on (the
// Japanese ones) a full em, the rest about half of one. Only used to
// squeeze a title too long for the page.
double width_in_ems(std::string_view utf8) {
  double ems = 0;
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80 || (b >= 0xC0 && b < 0xE0))
      ems += 0.6;
    else if (b >= 0xE0)
      ems += 1.0;
  }
  return ems;
}

// The document as it is built: texts, lengths in millimetres (at most two
// decimals, no trailing zeros) and numbers appended in place, so that a
// sheet of thousands of clues makes no temporary string for each. Into the
// writer's sink, or into a piece of its own that is put in later.
class Svg {
 public:
  explicit Svg(Sink& out) : out_(&out) {}
  Svg() : out_(&own_) {}
  Svg(const Svg&) = delete;
  Svg& operator=(const Svg&) = delete;

  Svg& operator<<(std::string_view text) {
    if (out_->mode() != Sink::Mode::Binary) {
      out_->write(text);
      return *this;
    }
    // Most pieces are a few bytes: copied in place, no call for each.
    char* at = out_->room(text.size());
    std::memcpy(at, text.data(), text.size());
    out_->done(at + text.size());
    return *this;
  }
  Svg& operator<<(double length) {
    char* const start = out_->room(NUMBER_ROOM);
    auto [end, ec] = std::to_chars(start, start + NUMBER_ROOM, length,
                                   std::chars_format::fixed, 2);
    if (ec != std::errc()) end = start;
    while (end > start && end[-1] == '0') --end;
    if (end > start && end[-1] == '.') --end;
    if (end == start || std::string_view(start, std::size_t(end - start)) == "-0") {
      *start = '0';
      end = start + 1;
    }
    out_->done(end);
    return *this;
  }
  Svg& operator<<(int n) {
    char* const start = out_->room(NUMBER_ROOM);
    out_->done(std::to_chars(start, start + NUMBER_ROOM, n).ptr);
    return *this;
  }
  std::string_view str() const { return out_->bytes(); }

 private:
  // Lengths on a page and clue numbers take a few bytes; one that does not
  // fit is written as 0.
  static constexpr std::size_t NUMBER_ROOM = 32;
  Sink own_{Sink::Mode::Binary};
  Sink* out_;
};

// ---- Layout ----------------------------------------------------------------

int list_length(const ClueList& line) { return static_cast<int>(runs_in(line)); }

struct Page {
  int rows, cols;
  int row_depth, col_depth;  // clue cells beside and above the grid
  double page_w, page_h;
  double cell;
  double left, top;       // the clue bands' outer corner
  double grid_x, grid_y;  // the grid's top left
};

double cell_for(const Page& s, double page_w, double page_h) {
  const double across = (page_w - 2 * MARGIN) / (s.row_depth + s.cols);
  const double down =
      (page_h - 2 * MARGIN - TITLE_BAND) / (s.col_depth + s.rows);
  return std::min({across, down, MAX_CELL});
}

Page lay_out(const Puzzle& p) {
  Page s{};
  s.rows = lines_of(p.rows);
  s.cols = lines_of(p.cols);
  s.row_depth = s.col_depth = 1;  // an empty line still shows its "0"
  for (int r = 0; r < s.rows; ++r)
    s.row_depth = std::max(s.row_depth, list_length(p.row_clues[r]));
  for (int c = 0; c < s.cols; ++c)
    s.col_depth = std::max(s.col_depth, list_length(p.col_clues[c]));
  const double upright = cell_for(s, A4_SHORT, A4_LONG);
  const double sideways = cell_for(s, A4_LONG, A4_SHORT);
  s.page_w = sideways > upright ? A4_LONG : A4_SHORT;
  s.page_h = sideways > upright ? A4_SHORT : A4_LONG;
  s.cell = std::max(upright, sideways);
  s.left = (s.page_w - (s.row_depth + s.cols) * s.cell) / 2;
  s.top = MARGIN + TITLE_BAND;
  s.grid_x = s.left + s.row_depth * s.cell;
  s.grid_y = s.top + s.col_depth * s.cell;
  return s;
}

// ---- Drawing ---------------------------------------------------------------

void write_head(Svg& svg, const Page& s, const std::string& title) {
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << s.page_w
      << "mm\" height=\"" << s.page_h << "mm\" viewBox=\"0 0 " << s.page_w
      << " " << s.page_h << "\">\n"
      << "<title>" << xml_escaped(title) << "</title>\n"
      << "<rect width=\"" << s.page_w << "\" height=\"" << s.page_h
      << "\" fill=\"white\"/>\n";
  svg << "<g id=\"clue-bands\" fill=\"#e8e8e8\">\n"
      << "<rect x=\"" << s.left << "\" y=\"" << s.grid_y << "\" width=\""
      << s.row_depth * s.cell << "\" height=\"" << s.rows * s.cell << "\"/>\n"
      << "<rect x=\"" << s.grid_x << "\" y=\"" << s.top << "\" width=\""
      << s.cols * s.cell << "\" height=\"" << s.col_depth * s.cell << "\"/>\n"
      << "</g>\n";
  if (title.empty()) return;
  const double room = s.page_w - 2 * MARGIN;
  svg << "<text id=\"title\" x=\"" << s.page_w / 2 << "\" y=\""
      << MARGIN + TITLE_SIZE << "\" font-family=\"sans-serif\" font-size=\""
      << TITLE_SIZE << "\" text-anchor=\"middle\"";
  if (width_in_ems(title) * TITLE_SIZE > room)
    svg << " textLength=\"" << room << "\" lengthAdjust=\"spacingAndGlyphs\"";
  svg << ">" << xml_escaped(title) << "</text>\n";
}

void write_number(Svg& svg, double centre_x, double centre_y, double size,
                  int n) {
  // Three digits in the size of two would reach into the next cell.
  const bool long_number = n > 99 || n < -9;
  if (long_number) size *= 0.75;
  // The baseline a third of the size below the centre: the digits then sit
  // in the middle of their cell without relying on dominant-baseline.
  svg << "<text x=\"" << centre_x << "\" y=\"" << centre_y + size * 0.35
      << "\"";
  if (long_number) svg << " font-size=\"" << size << "\"";
  svg << ">" << n << "</text>\n";
}

void open_clue_group(Svg& svg, std::string_view id, double size) {
  svg << "<g id=\"" << id << "\" font-family=\"sans-serif\" font-size=\""
      << size << "\" text-anchor=\"middle\">\n";
}

// ---- Colour ----------------------------------------------------------------

// A cell of a colour: one square, or the two triangles of a cut cell.
void write_colour_cell(Svg& svg, double x, double y, double w, double h,
                       const Colour& c) {
  if (c.split == 0) {
    svg << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << w
        << "\" height=\"" << h << "\" fill=\"" << hex_of(c.rgb) << "\"/>\n";
    return;
  }
  // "/" parts the upper left from the lower right, "\\" the lower left from
  // the upper right; the first colour is the left one.
  const bool slash = c.split == '/';
  const double right = x + w, bottom = y + h;
  // The corner each triangle has to itself, then the cut's two ends.
  svg << "<path fill=\"" << hex_of(c.rgb) << "\" d=\"M" << x << " "
      << (slash ? y : bottom) << "L" << x << " " << (slash ? bottom : y) << "L"
      << right << " " << (slash ? y : bottom) << "Z\"/>\n";
  svg << "<path fill=\"" << hex_of(c.second) << "\" d=\"M" << right << " "
      << (slash ? bottom : y) << "L" << x << " " << (slash ? bottom : y) << "L"
      << right << " " << (slash ? y : bottom) << "Z\"/>\n";
}

const Colour& palette_entry(const Puzzle& p, int k) {
  static const Colour black = [] {
    Colour c;
    c.name = "black";
    return c;
  }();
  return k >= 0 && k < int(p.palette.size()) ? p.palette[k] : black;
}

// A clue number of a colour puzzle: on its colour, in white or black
// whichever reads.
void write_colour_number(Svg& svg, double x, double y, double cell, double size,
                         int n, const Colour& c) {
  write_colour_cell(svg, x - cell / 2, y - cell / 2, cell, cell, c);
  // On the two halves of a cut cell, black drawn round with white reads.
  if (c.split != 0)
    svg << "<g fill=\"black\" stroke=\"white\" stroke-width=\"" << size * 0.2
        << "\" paint-order=\"stroke\">\n";
  else
    svg << "<g fill=\"" << (is_dark(c.rgb) ? "white" : "black") << "\">\n";
  write_number(svg, x, y, size, n);
  svg << "</g>\n";
}

// One shape per run of a colour in a row; the background stays the page.
void write_colour_filled(Svg& svg, const Puzzle& p, const Page& s) {
  svg << "<g id=\"solution\">\n";
  for (int r = 0; r < s.rows; ++r) {
    for (int c = 0; c < s.cols;) {
      const int k = cell_colour(p, r, c);
      const int start = c++;
      if (k == 0) continue;
      const Colour& colour = palette_entry(p, k);
      while (colour.split == 0 && c < s.cols && cell_colour(p, r, c) == k) ++c;
      write_colour_cell(svg, s.grid_x + start * s.cell, s.grid_y + r * s.cell,
                        (c - start) * s.cell, s.cell, colour);
    }
  }
  svg << "</g>\n";
}

// Row clues end at the grid's left edge, column clues at its top edge; a
// colour puzzle's numbers stand on their colours.
void write_clues(Svg& svg, const Puzzle& p, const Page& s) {
  const double size = s.cell * 0.6;
  const bool colour = is_colour(p);
  // Entry `k` of line `i`'s clue, at (x, y).
  const auto entry = [&](double x, double y, const auto& clues, const auto& colours, int i,
                         int k) {
    if (colour)
      write_colour_number(svg, x, y, s.cell, size, clues[i][k],
                          palette_entry(p, clue_colour(colours, i, k)));
    else
      write_number(svg, x, y, size, clues[i][k]);
  };
  open_clue_group(svg, "row-clues", size);
  for (int r = 0; r < s.rows; ++r) {
    const int n = list_length(p.row_clues[r]);
    const double y = s.grid_y + (r + 0.5) * s.cell;
    if (n == 0) write_number(svg, s.grid_x - 0.5 * s.cell, y, size, 0);
    for (int k = 0; k < n; ++k)
      entry(s.grid_x - (n - k - 0.5) * s.cell, y, p.row_clues, p.row_colours, r, k);
  }
  svg << "</g>\n";
  open_clue_group(svg, "column-clues", size);
  for (int c = 0; c < s.cols; ++c) {
    const int n = list_length(p.col_clues[c]);
    const double x = s.grid_x + (c + 0.5) * s.cell;
    if (n == 0) write_number(svg, x, s.grid_y - 0.5 * s.cell, size, 0);
    for (int k = 0; k < n; ++k)
      entry(x, s.grid_y - (n - k - 0.5) * s.cell, p.col_clues, p.col_colours, c, k);
  }
  svg << "</g>\n";
}

// One rectangle per run of filled cells in a row.
void write_filled(Svg& svg, const Puzzle& p, const Page& s) {
  if (is_colour(p)) return write_colour_filled(svg, p, s);
  svg << "<g id=\"solution\" fill=\"black\">\n";
  for (int r = 0; r < s.rows; ++r) {
    for (int c = 0; c < s.cols;) {
      if (!cell_filled(p, r, c)) {
        ++c;
        continue;
      }
      const int start = c;
      while (c < s.cols && cell_filled(p, r, c)) ++c;
      svg << "<rect x=\"" << s.grid_x + start * s.cell << "\" y=\""
          << s.grid_y + r * s.cell << "\" width=\"" << (c - start) * s.cell
          << "\" height=\"" << s.cell << "\"/>\n";
    }
  }
  svg << "</g>\n";
}

void write_path(Svg& svg, std::string_view name, double width, const Svg& d) {
  svg << "<path class=\"" << name << "\" stroke-width=\"" << width << "\" d=\""
      << d.str() << "\"/>\n";
}

// Cell lines run across the clue bands too, so a clue is easy to follow
// to its line; the edges and every fifth line are thick.
void write_lines(Svg& svg, const Page& s) {
  Svg thin, thick, edges;
  const double right = s.grid_x + s.cols * s.cell;
  const double bottom = s.grid_y + s.rows * s.cell;
  for (int c = 0; c <= s.cols; ++c) {
    Svg& d = (c % THICK_EVERY == 0 || c == s.cols) ? thick : thin;
    d << "M" << s.grid_x + c * s.cell << " " << s.top << "V" << bottom;
  }
  for (int r = 0; r <= s.rows; ++r) {
    Svg& d = (r % THICK_EVERY == 0 || r == s.rows) ? thick : thin;
    d << "M" << s.left << " " << s.grid_y + r * s.cell << "H" << right;
  }
  // The outer edges of the clue bands close the table.
  edges << "M" << s.grid_x << " " << s.top << "H" << right << "M" << s.left
        << " " << s.grid_y << "V" << bottom;
  svg << "<g id=\"lines\" fill=\"none\" stroke=\"black\" "
         "stroke-linecap=\"square\">\n";
  write_path(svg, "band-edges", THIN_LINE, edges);
  if (!thin.str().empty()) write_path(svg, "thin", THIN_LINE, thin);
  write_path(svg, "thick", THICK_LINE, thick);
  svg << "</g>\n";
}

Status write_sheet(const Puzzle& p, Sink& out, bool solution) {
  const Page s = lay_out(p);
  std::string title = picture_title(p);
  if (solution)
    title = title.empty() ? std::string(SOLUTION_LABEL)
                          : title + "\xEF\xBC\x88" +
                                std::string(SOLUTION_LABEL) + "\xEF\xBC\x89";
  Svg svg(out);
  write_head(svg, s, title);
  write_clues(svg, p, s);
  if (solution) write_filled(svg, p, s);
  write_lines(svg, s);
  svg << "</svg>\n";
  return {};
}

}  // namespace

std::string picture_title(const Puzzle& p) { return clean_text(title_of(p)); }

Status write_svg(const Puzzle& p, Sink& out) {
  return write_sheet(p, out, false);
}

Status write_svg_solution(const Puzzle& p, Sink& out) {
  return write_sheet(p, out, true);
}
