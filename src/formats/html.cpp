// The printable HTML page (.HTM): a bordered table holding the empty grid,
// each row's clues to its right and the column clues below it. Japanese
// text goes out in 7-bit JIS between ESC $ B and ESC ( B.
//
//   <HTML> <HEAD> <META charset> <TITLE>name</TITLE> </HEAD> <BODY ...>
//   <H2>hint:...</H2>            in JIS
//   <TABLE BORDER>
//   per row:  cols grid cells, the row's clue cells, then a <TR> line
//   per clue position k < col_clue_max: <TR> (not before the first), one
//            "%2d" or blank cell per column
//   </TABLE> </BODY> </HTML>

#include <algorithm>
#include <string>
#include <string_view>

#include "formats/formats.h"
#include "formats/sheet.h"
#include "text/text.h"

namespace {

constexpr std::string_view JIS_ENTER = "\x1B$B";
constexpr std::string_view JIS_LEAVE = "\x1B(B";

// One empty grid cell: a full-width space, so every cell keeps its size.
constexpr std::string_view GRID_CELL = "<TD>\x81@</TD>";

constexpr std::string_view PAGE_HEAD =
    "<HTML>\n"
    "<HEAD>\n"
    // Without a declared character set browsers show the JIS escapes raw.
    "<META HTTP-EQUIV=\"Content-Type\" "
    "CONTENT=\"text/html; charset=ISO-2022-JP\">\n";
constexpr std::string_view PAGE_BODY =
    "</HEAD>\n"
    "<BODY BGCOLOR=\"#FFF0E0\" TEXT=\"#101010\">\n";
constexpr std::string_view PAGE_TAIL =
    "</TABLE>\n"
    "</BODY>\n"
    "</HTML>\n";

// Shift_JIS text in JIS, with an escape at each change of mode only. The
// result starts and ends outside JIS mode.
std::string jis_text(std::string_view text) {
  std::string out;
  bool jis = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (is_lead_byte(b) && i + 1 < text.size()) {
      const unsigned code =
          sjis_to_jis(b * 256u + static_cast<unsigned char>(text[++i]));
      if (!jis) out += JIS_ENTER;
      jis = true;
      out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 0xFF);
    } else {
      if (jis) out += JIS_LEAVE;
      jis = false;
      out += static_cast<char>(b);  // half-width katakana stay 8-bit
    }
  }
  if (jis) out += JIS_LEAVE;
  return out;
}

// Hints and file names come from outside: the four bytes that could end a
// tag or an attribute become entities. Double-byte characters are copied
// whole, so a second byte is never taken for one of them.
std::string escape_html(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (is_lead_byte(static_cast<unsigned char>(c)) && i + 1 < text.size()) {
      out += c;
      out += text[++i];
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}


void write_head(Sink& out, const Sheet& p, std::string_view name) {
  out.write(PAGE_HEAD);
  out.write("<TITLE>");
  out.write(escape_html(name));  // stays Shift_JIS, as the name is on disk
  out.write("</TITLE>\n");
  out.write(PAGE_BODY);
  // Two calls, so that a lead byte left alone at the end of a hint cannot
  // pair with the "<" of the closing tag; a whole hint gives the same bytes.
  out.write(jis_text("<H2>hint:" + escape_html(hint_text(p))));
  out.write(jis_text("</H2>\n"));
  out.write("<TABLE BORDER>\n");
}

// "<TD>N</TD>", N as "%d" or, with `two`, "%2d".
char* put_clue_cell(char* at, int entry, bool two) {
  at = std::copy_n("<TD>", 4, at);
  const auto byte = static_cast<std::uint8_t>(entry);
  at = two ? put_entry2(at, byte) : put_entry(at, byte);
  return std::copy_n("</TD>", 5, at);
}

constexpr std::size_t CLUE_CELL_BYTES = 13;  // "<TD>-128</TD>"

// Each row is its cells and clues made straight in the sink's buffer;
// the empty grid cells, the same in every row, are made once.
void write_row_block(Sink& out, const Sheet& p) {
  const std::string cell = jis_text(GRID_CELL);
  std::string cells;
  for (int c = 0; c < lines_in_use(p.cols); ++c) cells += cell;
  for (int r = 0; r < lines_in_use(p.rows); ++r) {
    char* at = out.room(cells.size() + MAX_ENTRIES * CLUE_CELL_BYTES + 8);
    at = std::copy_n(cells.data(), cells.size(), at);
    for (int k = 0; k < MAX_ENTRIES; ++k) {
      const int entry = clue_entry(p.row_clues[r], k);
      if (entry == 0) break;
      at = put_clue_cell(at, entry, false);
    }
    at = out.line_end(at);
    at = std::copy_n("<TR>", 4, at);
    out.done(out.line_end(at));
  }
}

// Column lists are read by position: a 0 shows as a blank cell and does not
// end the column, so entries stored behind it still appear.
void write_column_block(Sink& out, const Sheet& p) {
  const int cols = lines_in_use(p.cols);
  for (int k = 0; k < p.col_clue_max; ++k) {
    char* at = out.room(6 + MAX_LINES * CLUE_CELL_BYTES + 2);
    if (k > 0) at = out.line_end(std::copy_n("<TR>", 4, at));
    for (int c = 0; c < cols; ++c) {
      const int entry = clue_entry(p.col_clues[c], k);
      if (entry != 0) {
        at = put_clue_cell(at, entry, true);
      } else {
        at = std::copy_n("<TD> </TD>", 10, at);
      }
    }
    out.done(out.line_end(at));
  }
}

}  // namespace

// The title is the name of the file the page goes to.
Status write_html_sheet(const Sheet& p, Sink& out) {
  write_head(out, p, out.name());
  write_row_block(out, p);
  write_column_block(out, p);
  out.write(PAGE_TAIL);
  return {};
}

Status write_html(const Puzzle& puzzle, Sink& out) {
  return via_sheet(write_html_sheet, puzzle, out);
}
