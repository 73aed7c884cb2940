// The puzzle as text for the terminal: block characters on a UTF-8
// console, "#" and "." on any other, cut to the terminal's width. A colour
// puzzle is drawn in its colours on a UTF-8 terminal, else in its colours'
// letters.

#include "formats/show.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int DEFAULT_COLUMNS = 80;

// The 2 x 2 block characters, indexed by upper left 1, upper right 2,
// lower left 4, lower right 8.
constexpr std::string_view QUADRANTS[16] = {
    " ",      "\u2598", "\u259D", "\u2580", "\u2596", "\u258C",
    "\u259E", "\u259B", "\u2597", "\u259A", "\u2590", "\u259C",
    "\u2584", "\u2599", "\u259F", "\u2588"};
constexpr std::string_view FULL = "\u2588";
constexpr std::string_view UPPER = "\u2580";
constexpr std::string_view LOWER = "\u2584";

// Lines of glyphs one terminal column wide each, cut at `width` columns.
class Screen {
 public:
  explicit Screen(int width) : width_(width) {}
  void new_line() {
    lines_.emplace_back();
    used_ = 0;
  }
  void add(std::string_view glyph) {
    if (used_ >= width_) return;
    lines_.back() += glyph;
    ++used_;
  }
  void add_text(std::string_view ascii) {
    for (char c : ascii) add(std::string_view(&c, 1));
  }
  // Trailing blanks are dropped: a pipe gets no padding.
  std::string text() const {
    std::string out;
    for (const std::string& line : lines_) {
      out += line.substr(0, line.find_last_not_of(' ') + 1);
      out += '\n';
    }
    return out;
  }

 private:
  int width_;
  int used_ = 0;
  std::vector<std::string> lines_;
};

// Cells two columns wide look square; one column with two rows a line
// (half blocks) and then 2 x 2 cells a character are the fallbacks.
void draw_blocks(Screen& s, const Puzzle& p, int rows, int cols, int width) {
  // Past the last row or column is blank.
  const auto at = [&](int r, int c) -> int {
    return r < rows && c < cols && cell_filled(p, r, c);
  };
  if (2 * cols <= width) {
    for (int r = 0; r < rows; ++r) {
      s.new_line();
      for (int c = 0; c < cols; ++c) {
        s.add(cell_filled(p, r, c) ? FULL : " ");
        s.add(cell_filled(p, r, c) ? FULL : " ");
      }
    }
  } else if (cols <= width) {
    for (int r = 0; r < rows; r += 2) {
      s.new_line();
      for (int c = 0; c < cols; ++c) {
        const bool top = cell_filled(p, r, c);
        const bool bottom = r + 1 < rows && cell_filled(p, r + 1, c);
        s.add(top && bottom ? FULL : top ? UPPER : bottom ? LOWER : " ");
      }
    }
  } else {
    for (int r = 0; r < rows; r += 2) {
      s.new_line();
      for (int c = 0; c < cols; c += 2) {
        const int bits = at(r, c) | at(r, c + 1) << 1 | at(r + 1, c) << 2 |
                         at(r + 1, c + 1) << 3;
        s.add(QUADRANTS[bits]);
      }
    }
  }
}

void draw_ascii(Screen& s, const Puzzle& p, int rows, int cols, int width) {
  const bool doubled = 2 * cols <= width;
  for (int r = 0; r < rows; ++r) {
    s.new_line();
    for (int c = 0; c < cols; ++c) {
      const std::string_view glyph = cell_filled(p, r, c) ? "#" : ".";
      s.add(glyph);
      if (doubled) s.add(glyph);
    }
  }
}

// ---- Colour
// ------------------------------------------------------------------

// The letter a colour is shown with: its own where it is a letter or
// digit, else one by its place; "." the background.
char colour_letter(const Puzzle& p, int k) {
  if (k <= 0) return '.';
  const char own = k < int(p.palette.size()) ? p.palette[k].symbol : 0;
  if ((own >= 'a' && own <= 'z') || (own >= 'A' && own <= 'Z') ||
      (own >= '1' && own <= '9'))
    return own;
  if (k < int(p.palette.size()) && p.palette[k].split != 0)
    return p.palette[k].split;
  return char(k <= 26 ? 'a' + k - 1 : 'A' + k - 27);
}

std::string true_colour(Rgb c, bool background) {
  return std::string(background ? "\x1b[48;2;" : "\x1b[38;2;") +
         std::to_string(c.r) + ";" + std::to_string(c.g) + ";" +
         std::to_string(c.b) + "m";
}

// One terminal column of a cell in its colour: a full block, or for a cut
// cell the left triangle's glyph on the right triangle's colour.
std::string colour_glyph(const Puzzle& p, int k) {
  if (k <= 0 || k >= int(p.palette.size())) return " ";
  const Colour& c = p.palette[k];
  if (c.split == 0)
    return true_colour(c.rgb, false) + std::string(FULL) + "\x1b[0m";
  return true_colour(c.rgb, false) + true_colour(c.second, true) +
         (c.split == '/' ? "\u25E4" : "\u25E3") + "\x1b[0m";
}

void draw_colours(Screen& s, const Puzzle& p, int rows, int cols, int width,
                  bool terminal) {
  const bool doubled = 2 * cols <= width;
  for (int r = 0; r < rows; ++r) {
    s.new_line();
    for (int c = 0; c < cols; ++c) {
      const int k = cell_colour(p, r, c);
      const char letter = colour_letter(p, k);
      const std::string glyph =
          terminal ? colour_glyph(p, k) : std::string(1, letter);
      s.add(glyph);
      if (doubled) s.add(glyph);
    }
  }
}

int list_length(const ClueList& line) { return static_cast<int>(runs_in(line)); }

std::string right_aligned(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// A colour puzzle's clue entry carries its colour's letter.
std::string suffix(const Puzzle& p,
                   const std::vector<std::vector<std::uint8_t>>& colours,
                   int line, int k) {
  if (!is_colour(p)) return "";
  return std::string(1, colour_letter(p, clue_colour(colours, line, k)));
}

// The row clues to the left, the column clues stacked above their columns
// (the last entry next to the grid), "." for each cell; "0" for an empty line.
void draw_clues(Screen& s, const Puzzle& p, int rows, int cols, int width) {
  std::vector<std::string> row_text(rows);
  std::size_t row_width = 0;
  int col_depth = 1;
  std::size_t digits = 1;
  for (int r = 0; r < rows; ++r) {
    const int n = list_length(p.row_clues[r]);
    for (int k = 0; k < n; ++k)
      row_text[r] += (k ? " " : "") + std::to_string(p.row_clues[r][k]) +
                     suffix(p, p.row_colours, r, k);
    if (n == 0) row_text[r] = "0";
    row_width = std::max(row_width, row_text[r].size());
  }
  for (int c = 0; c < cols; ++c) {
    const int n = list_length(p.col_clues[c]);
    col_depth = std::max(col_depth, n);
    for (int k = 0; k < n; ++k)
      digits = std::max(digits, std::to_string(p.col_clues[c][k]).size() +
                                    suffix(p, p.col_colours, c, k).size());
  }
  // A blank between columns, unless that is too wide and every number has
  // one digit, so that the columns still line up unmistakably without it.
  std::size_t field = digits + 1;
  if (digits == 1 && static_cast<int>(row_width + 1 + cols * field) > width)
    field = 1;

  for (int k = 0; k < col_depth; ++k) {
    s.new_line();
    s.add_text(std::string(row_width + 1, ' '));
    for (int c = 0; c < cols; ++c) {
      const int n = list_length(p.col_clues[c]);
      const int at = k - (col_depth - std::max(n, 1));
      std::string entry;
      if (at >= 0)
        entry = n == 0 ? "0"
                       : std::to_string(p.col_clues[c][at]) +
                             suffix(p, p.col_colours, c, at);
      s.add_text(right_aligned(entry, field));
    }
  }
  for (int r = 0; r < rows; ++r) {
    s.new_line();
    s.add_text(right_aligned(row_text[r], row_width) + " ");
    for (int c = 0; c < cols; ++c) s.add_text(right_aligned(".", field));
  }
}

}  // namespace

std::string render_for_terminal(const Puzzle& p, bool utf8, int columns) {
  const int width = columns > 0 ? columns : DEFAULT_COLUMNS;
  const int rows = lines_of(p.rows);
  const int cols = lines_of(p.cols);
  Screen s(width);
  if (!p.has_solution)
    draw_clues(s, p, rows, cols, width);
  else if (is_colour(p))
    draw_colours(s, p, rows, cols, width, utf8 && columns > 0);
  else if (utf8)
    draw_blocks(s, p, rows, cols, width);
  else
    draw_ascii(s, p, rows, cols, width);
  return s.text();
}

std::string render_differences(const Puzzle& p,
                               std::span<const std::uint8_t> picture,
                               std::span<const std::uint8_t> differs,
                               bool utf8, int columns) {
  const int width = columns > 0 ? columns : DEFAULT_COLUMNS;
  const int rows = lines_of(p.rows);
  const int cols = lines_of(p.cols);
  const std::size_t cells = static_cast<std::size_t>(rows) * cols;
  if (picture.size() != cells || differs.size() != cells)
    return render_for_terminal(p, utf8, columns);
  const bool doubled = 2 * cols <= width;
  const std::string_view filled = utf8 ? FULL : "#";
  const std::string_view blank = utf8 ? " " : ".";
  const std::string_view marked = utf8 ? "\u2592" : "?";
  Screen s(width);
  for (int r = 0; r < rows; ++r) {
    s.new_line();
    for (int c = 0; c < cols; ++c) {
      const std::size_t at = static_cast<std::size_t>(r) * cols + c;
      const std::string_view glyph =
          differs[at] ? marked : picture[at] ? filled : blank;
      s.add(glyph);
      if (doubled) s.add(glyph);
    }
  }
  return s.text();
}
