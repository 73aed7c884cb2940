// webpbn XML files (.XML, .PBN): a puzzleset of one or more puzzles, each
// with its clues, its goal picture, or both.
//
//   <puzzleset>                         may hold source, title, author and
//   <puzzle type="grid"                 copyright for all its puzzles
//     defaultcolor="black" backgroundcolor="white">
//   <title>Lander</title>               also author, copyright, source, id,
//   <color name="black" char="X">000</color>     description, note
//   <clues type="columns">              one <line> per column, leftmost
//   <line><count>1</count></line>       first; <count color="..."> per run
//   </clues>
//   <clues type="rows"> ... </clues>    the size is the number of lines
//   <solution type="goal">              goal or solution; saved is progress
//   <image>|..X..| ...</image>          one |...| per row, a char a cell
//   </solution></puzzle></puzzleset>
//
// The parser skips the DOCTYPE without loading anything and expands no
// entity itself: references are decoded here, HTML's names among them.
// Names of elements and attributes are compared without case.

#include <algorithm>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "formats/colour_names.h"
#include "formats/draft.h"
#include "formats/interchange.h"
#include "formats/modern_text.h"
#include "text/entities.h"
#include "text/text.h"
#include "text/utf8.h"

namespace {

// Turns a webpbn document into puzzles, and a puzzle back into such a document. Reading parses the
// text into a tree, gathers the set's shared texts and its puzzle nodes, then fills one Draft per
// puzzle: colours first, since picture and clues are both read against them, then the picture, the
// clues and the texts. Until make_palette runs, clue entries and cells hold provisional ink
// numbers; it turns them into palette indexes, and for a plain puzzle they are dropped instead.
// The first fault ends the read, and no puzzle is returned. Writing goes straight to the sink in
// one of two forms, plain or colour.
constexpr unsigned PARSE_FLAGS = pugi::parse_default & ~pugi::parse_escapes;
constexpr std::size_t MAX_SET_PUZZLES = 100;  // as many as one batch converts

// ---- Nodes ---------------------------------------------------------------

bool is(const pugi::xml_node& n, std::string_view name) {
  // The node type is tested first, so text and null nodes match no name.
  return n.type() == pugi::node_element && same_word(n.name(), name);
}

bool is_xml_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trim_xml(std::string_view s) {
  while (!s.empty() && is_xml_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_xml_space(s.back())) s.remove_suffix(1);
  return s;
}

// The line of a byte offset the parser gives, from 1.
int line_at(std::string_view text, std::ptrdiff_t offset) {
  const std::string_view before = text.substr(0, std::size_t(offset));
  return int(std::count(before.begin(), before.end(), '\n')) + 1;
}

// Every piece of character data right under `n`, references decoded.
std::string raw_text(const pugi::xml_node& n) {
  std::string s;
  // Text can come in several nodes, for instance on both sides of a comment: "1<!-- a -->2" gives
  // "12". Text inside child elements is not taken.
  for (pugi::xml_node c : n.children())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
      s += c.value();
  return decode_entities(s);
}

std::string text_of(const pugi::xml_node& n) {
  return clean_utf8(trim_xml(raw_text(n)));
}

// The first attribute that matches wins. `otherwise` stands in only for a missing attribute: one
// that is present but empty gives an empty string.
std::string attribute(const pugi::xml_node& n, std::string_view name,
                      std::string_view otherwise) {
  for (pugi::xml_attribute a : n.attributes())
    if (same_word(a.name(), name)) return decode_entities(a.value());
  return std::string(otherwise);
}

// Changes ASCII letters only, so the bytes of a UTF-8 sequence stay whole. Colour names pass
// through here before they are compared, as those comparisons are exact.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// Puts the gap in only when both sides have text, so a missing part leaves no stray separator:
// "a", ", " and "" give "a".
std::string joined(std::string a, std::string_view gap, std::string_view b) {
  if (a.empty()) return std::string(b);
  if (!b.empty()) {
    a += gap;
    a += b;
  }
  return a;
}

// ---- One puzzle ------------------------------------------------------------

struct SetText {
  std::string source;
  std::string title;
  std::string author;
  std::string copyright;
};

// Ties a char of the picture to a colour name; the name, not the char, is what gets compared with
// the background.
struct CellChar {
  char c;
  std::string colour;
};

struct Declared {
  std::string name;
  std::string value;  // the hex digits
  // Zero when the file gave no char, or one that is not exactly one byte long.
  char c;
};

struct Colours {
  std::string ink;         // of counts without their own
  std::string background;  // cells of this colour are blank
  // These two hold without any declaration, so a picture of "." and "X" reads in a file with no
  // color elements. Declaring either char replaces its colour.
  std::vector<CellChar> chars{{'.', "white"}, {'X', "black"}};
  std::vector<Declared> declared;

  // Keeps one entry per char: a later declaration of the same char overwrites the colour of the
  // earlier one.
  void declare(char c, std::string colour) {
    for (CellChar& cc : chars)
      if (cc.c == c) {
        cc.colour = std::move(colour);
        return;
      }
    chars.push_back({c, std::move(colour)});
  }
  // The pointer leads into `chars` and holds only until the next declare(). Null means that the
  // char has no colour.
  const std::string* colour_of(char c) const {
    for (const CellChar& cc : chars)
      if (cc.c == c) return &cc.colour;
    return nullptr;
  }
};

// Appends one clue to `list` and its ink number to `entry_inks`, always both or neither, so that
// the two stay parallel. Only the leading digits count: "3a" is read as 3.
Status read_count(const pugi::xml_node& count, const Colours& colours,
                  ClueList& list, std::vector<std::uint8_t>& entry_inks,
                  Inks& inks) {
  const std::string text(trim_xml(raw_text(count)));
  if (text.empty() || !is_digit(static_cast<unsigned char>(text[0])))
    return Fault::content(0, "a count that is no number");
  // The value is held at MAX_CLUE_VALUE + 1 while digits go on, so a long number cannot overflow
  // the int, yet still shows as larger than the limit.
  int v = 0;
  for (std::size_t i = 0;
       i < text.size() && is_digit(static_cast<unsigned char>(text[i])); ++i)
    v = std::min(MAX_CLUE_VALUE + 1, v * 10 + (text[i] - '0'));
  // A count of 0 adds nothing, so a line holding only 0 becomes an empty list. Its colour is not
  // added to the inks either, and so cannot make the puzzle a colour one.
  if (v == 0) return {};
  if (list.size() >= std::size_t(MAX_SIDE))
    return Fault::of(FaultKind::LIST_LONG);
  list.push_back(v);
  // An ink is numbered as `inks` hands it out, not by palette index; make_palette does the
  // translation. A count without a colour takes the puzzle's default.
  entry_inks.push_back(
      std::uint8_t(inks.add(lower(attribute(count, "color", colours.ink)))));
  return {};
}

Status read_clues(const pugi::xml_node& clues, const Colours& colours,
                  std::vector<ClueList>& lists,
                  std::vector<std::vector<std::uint8_t>>& entry_inks,
                  Inks& inks) {
  for (pugi::xml_node line : clues.children()) {
    if (!is(line, "line")) continue;
    // Tested before the lists grow, so at most MAX_SIDE lines are ever stored.
    if (lists.size() >= std::size_t(MAX_SIDE))
      return Fault::of(FaultKind::TOO_BIG, "more lines than the model holds");
    // A line element gets its list even when it has no counts, because the number of lists is the
    // size of the puzzle. Both vectors grow together to keep line i of one beside line i of the
    // other.
    lists.emplace_back();
    entry_inks.emplace_back();
    for (pugi::xml_node count : line.children()) {
      if (!is(count, "count")) continue;
      if (Status s =
              read_count(count, colours, lists.back(), entry_inks.back(), inks);
          !s)
        return s;
    }
  }
  return {};
}

// UNKNOWN drops the picture without a fault, whereas BAD refuses the file.
enum class Row { TAKEN, UNKNOWN, BAD };

// One row of the image, the text between its bars. A cell still unknown
// ("?", "[ab]") makes it no solution; a char of no colour is a fault.
Row read_image_row(std::string_view row, const Colours& colours, Draft& d) {
  for (char c : row) {
    // The row ends at the first char that decides it: with "%" undeclared, "X?%" is UNKNOWN but
    // "X%?" is BAD. Cells already appended stay in the draft, which is why the caller passes one
    // it can throw away.
    if (c == '?' || c == '[') return Row::UNKNOWN;
    const std::string* colour = colours.colour_of(c);
    if (colour == nullptr) return Row::BAD;
    const bool filled = *colour != colours.background;
    // Blank is 0 and an ink is its number plus one, so the first ink met is stored as 1.
    // goal_index in make_palette relies on this shift.
    d.goal_colours.push_back(filled ? std::uint8_t(d.goal_inks.add(*colour) + 1)
                                    : 0);
    d.goal.push_back(filled);
  }
  return Row::TAKEN;
}

// Reads the picture into the draft. A picture with unknown cells is no
// solution and is left out; one too large is refused.
Status read_image(const pugi::xml_node& image, const Colours& colours,
                  Draft& d) {
  const std::string text = raw_text(image);
  // The rows gather in a draft of their own, so that a picture given up halfway leaves nothing in
  // `d`.
  Draft picture;
  std::size_t i = 0;
  for (;;) {
    while (i < text.size() && is_xml_space(text[i])) ++i;
    if (i >= text.size()) break;
    // For "|..X|" with i at 0, close is 4, the row is the 3 chars between, and i moves on to 5.
    // Rows share no bar: in "|ab|cd|" the second would start at "c", which is no bar, and the
    // picture is left out.
    const std::size_t close = text.find('|', i + 1);
    if (text[i] != '|' || close == std::string::npos) return {};
    const std::string_view row =
        std::string_view(text).substr(i + 1, close - i - 1);
    if (picture.goal_rows >= MAX_SIDE || row.size() > std::size_t(MAX_SIDE))
      return Fault::of(FaultKind::TOO_BIG, "a picture larger than the model");
    // The first row sets the width, so there is nothing to compare until one has been taken.
    if (picture.goal_rows > 0 && row.size() != std::size_t(picture.goal_cols))
      return Fault::content(0, "picture rows of different lengths");
    const Row taken = read_image_row(row, colours, picture);
    if (taken == Row::BAD) return Fault::content(0, "a cell of no colour");
    if (taken == Row::UNKNOWN) return {};
    picture.goal_cols = int(row.size());
    ++picture.goal_rows;
    i = close + 1;
  }
  // Rows with nothing between their bars, or no rows at all, count as no picture.
  if (picture.goal.empty()) return {};
  d.goal = std::move(picture.goal);
  d.goal_colours = std::move(picture.goal_colours);
  d.goal_rows = picture.goal_rows;
  d.goal_cols = picture.goal_cols;
  d.goal_inks = picture.goal_inks;
  return {};
}

// Collects two views of the color elements: `chars` to read the picture by, and `declared` to
// build the palette from. Names are lowered here, as are the colours of the counts, so that "Red"
// and "red" are one ink.
Colours colours_of(const pugi::xml_node& puzzle) {
  Colours colours;
  colours.ink = lower(attribute(puzzle, "defaultcolor", "black"));
  colours.background = lower(attribute(puzzle, "backgroundcolor", "white"));
  for (pugi::xml_node c : puzzle.children()) {
    if (!is(c, "color")) continue;
    const std::string ch = attribute(c, "char", "");
    const std::string name = lower(attribute(c, "name", ""));
    // A char of several bytes cannot stand for one cell, as rows are read byte by byte; such a
    // colour is still declared, only without a char.
    if (ch.size() == 1) colours.declare(ch[0], name);
    if (colours.declared.size() < Inks::MAX_INKS)
      colours.declared.push_back({name, std::string(trim_xml(raw_text(c))),
                                  ch.size() == 1 ? ch[0] : char(0)});
  }
  return colours;
}

// The goal, or a solution found where the file has no goal.
pugi::xml_node picture_of(const pugi::xml_node& puzzle) {
  pugi::xml_node found;
  for (pugi::xml_node s : puzzle.children()) {
    if (!is(s, "solution")) continue;
    const std::string type = attribute(s, "type", "goal");
    // A goal ends the search at once, even after a solution was found. A solution element without
    // a type counts as a goal, and other types, such as saved, are passed over.
    if (same_word(type, "goal")) return s;
    if (same_word(type, "solution") && !found) found = s;
  }
  // A null node when there is neither; it has no children, so the caller's loop then does nothing.
  return found;
}

// Where an element is repeated, the last one counts. The set's texts fill in only what the puzzle
// leaves empty; id, description and note have no such fallback.
void read_texts(const pugi::xml_node& puzzle, const SetText& set, Draft& d) {
  std::string source;
  std::string id;
  std::string note;
  for (pugi::xml_node n : puzzle.children()) {
    if (is(n, "title"))
      d.title = text_of(n);
    else if (is(n, "author"))
      d.author = text_of(n);
    else if (is(n, "copyright"))
      d.copyright = text_of(n);
    else if (is(n, "source"))
      source = text_of(n);
    else if (is(n, "id"))
      id = text_of(n);
    else if (is(n, "description"))
      d.description = text_of(n);
    else if (is(n, "note"))
      note = text_of(n);
  }
  if (d.title.empty()) d.title = set.title;
  if (d.author.empty()) d.author = set.author;
  if (d.copyright.empty()) d.copyright = set.copyright;
  // "webpbn.com" and "#1" make the catalogue line "webpbn.com #1".
  d.source = joined(source.empty() ? set.source : source, " ", id);
  d.description = joined(d.description, "\n", note);
}

// The colour of a name: as declared (its hex value; a cut in the name
// makes a cut cell), else as the name says, else grey.
Colour palette_colour(const Colours& colours, const std::string& name) {
  // The first declaration of a name decides. "black" declared as "000" takes the declared hex
  // value; with a value that is no colour it keeps what colour_named gives. A cut colour keeps the
  // two halves its name gives, and its hex value is not used.
  for (const Declared& dc : colours.declared) {
    if (dc.name != name) continue;
    std::optional<Colour> c = colour_named(name);
    const std::optional<Rgb> rgb = rgb_of(dc.value);
    if (!c || (c->split == 0 && rgb))
      c = plain_colour(name, rgb ? *rgb : Rgb{128, 128, 128});
    // The char from the file stays with the colour, so that names_of can write the same one again.
    c->symbol = dc.c;
    return *c;
  }
  std::optional<Colour> c = colour_named(name);
  return c ? *c : plain_colour(name, {128, 128, 128});
}

// The palette of a colour puzzle: the background, the colours declared, then
// those used without a declaration; each entry's and cell's index with it.
Status make_palette(const Colours& colours, Draft& d) {
  // The background must be index 0, as blank cells hold 0.
  std::vector<std::string> names{colours.background};
  // Gives the index of a name and appends the name if it is new, so the order of the calls below
  // is the order of the palette.
  auto index_of = [&](const std::string& name) {
    std::size_t k = 0;
    while (k < names.size() && names[k] != name) ++k;
    if (k == names.size()) names.push_back(name);
    return k;
  };
  for (const Declared& dc : colours.declared)
    if (!dc.name.empty()) index_of(dc.name);
  // These map provisional numbers to palette indexes. With a white background, black and red
  // declared, clue inks red then black, and red in the goal, the palette is white, black, red;
  // clue_index is {2, 1} and goal_index {0, 2}. The leading 0 keeps blank cells blank.
  std::vector<std::uint8_t> clue_index, goal_index{0};
  for (const std::string& ink : d.inks.names()) {
    const std::size_t k = index_of(ink);
    // A run in the background colour could not be told from blank cells. The goal needs no such
    // test, because read_image_row never adds the background as an ink.
    if (k == 0) return Fault::content(0, "a clue of the background colour");
    clue_index.push_back(std::uint8_t(std::min<std::size_t>(k, 255)));
  }
  for (const std::string& ink : d.goal_inks.names())
    goal_index.push_back(
        std::uint8_t(std::min<std::size_t>(index_of(ink), 255)));
  // The limits are tested before any entry is translated. Until here an index above 255 is held at
  // 255, so that it does not wrap round to a small one.
  if (names.size() > std::size_t(MAX_COLOURS) || d.inks.too_many() ||
      d.goal_inks.too_many())
    return Fault::of(FaultKind::TOO_MANY_COLOURS);
  for (const std::string& name : names)
    d.palette.push_back(palette_colour(colours, name));
  // Each entry is replaced in place, so this may run only once for a draft.
  for (auto* lists : {&d.row_colours, &d.col_colours})
    for (std::vector<std::uint8_t>& line : *lists)
      for (std::uint8_t& v : line) v = clue_index[v];
  for (std::uint8_t& v : d.goal_colours) v = goal_index[v];
  return {};
}

Status read_puzzle(const pugi::xml_node& puzzle, const SetText& set, Draft& d) {
  if (!same_word(attribute(puzzle, "type", "grid"), "grid"))
    return Fault::of(FaultKind::NOT_A_GRID, "a puzzle of another type");
  // Must come first: the picture needs the chars and the background, the clues the default ink.
  const Colours colours = colours_of(puzzle);
  for (pugi::xml_node image : picture_of(puzzle).children()) {
    if (!is(image, "image")) continue;
    if (Status s = read_image(image, colours, d); !s) return s;
    // Only the first image of the chosen solution is read.
    break;
  }
  for (pugi::xml_node clues : puzzle.children()) {
    if (!is(clues, "clues")) continue;
    const std::string type = attribute(clues, "type", "");
    const bool rows = same_word(type, "rows");
    // A clues element without a type ends up here too, as its type is then empty.
    if (!rows && !same_word(type, "columns"))
      return Fault::of(FaultKind::TRIANGLES, "clues of a triddler's side");
    // Marks the block as present even if it holds no lines, which also catches a second block of
    // the same type.
    bool& given = rows ? d.has_rows : d.has_cols;
    if (given) return Fault::content(0, "a clue block given twice");
    given = true;
    Status s = read_clues(clues, colours, rows ? d.rows : d.cols,
                          rows ? d.row_colours : d.col_colours, d.inks);
    if (!s) return s;
  }
  read_texts(puzzle, set, d);
  // Only when neither the clues nor the goal have several inks is the puzzle plain. Its colour
  // lists are then cleared, as they still hold provisional numbers that belong to no palette.
  if (d.inks.several() || d.goal_inks.several())
    return make_palette(colours, d);
  d.row_colours.clear();
  d.col_colours.clear();
  d.goal_colours.clear();
  return {};
}

Status read_set(const pugi::xml_node& root, Puzzles& out) {
  SetText set;
  // The puzzles are only collected at first and read after the loop, so that a title or author
  // standing after a puzzle in the set still reaches it.
  std::vector<pugi::xml_node> puzzles;
  if (is(root, "puzzle")) {
    puzzles.push_back(root);
  } else if (is(root, "puzzleset")) {
    for (pugi::xml_node n : root.children()) {
      if (is(n, "puzzle")) {
        if (puzzles.size() >= MAX_SET_PUZZLES)
          return Fault::of(FaultKind::TOO_MANY_PUZZLES);
        puzzles.push_back(n);
      } else if (is(n, "source")) {
        set.source = text_of(n);
      } else if (is(n, "title")) {
        set.title = text_of(n);
      } else if (is(n, "author")) {
        set.author = text_of(n);
      } else if (is(n, "copyright")) {
        set.copyright = text_of(n);
      }
    }
  }
  // A root element of any other name also ends here, since nothing was collected.
  if (puzzles.empty()) return Fault::content(0, "no puzzle in the file");
  for (const pugi::xml_node& n : puzzles) {
    Draft d;
    if (Status s = read_puzzle(n, set, d); !s) return s;
    out.emplace_back();
    // The new puzzle is reset before finish_draft fills it from the draft.
    reset_puzzle(out.back());
    if (Status s = finish_draft(d, out.back()); !s) return s;
  }
  return {};
}

// ---- Writing ---------------------------------------------------------------

constexpr std::string_view HEAD =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE pbn SYSTEM \"http://webpbn.com/pbn-0.3.dtd\">\n"
    "<puzzleset>\n"
    "<puzzle type=\"grid\" defaultcolor=\"black\">\n";
constexpr std::string_view COLOURS =
    "<color name=\"white\" char=\".\">fff</color>\n"
    "<color name=\"black\" char=\"X\">000</color>\n";
constexpr std::string_view TAIL = "</puzzle>\n</puzzleset>\n";

// An empty text writes no element at all. Only the text is escaped; the tag is written as it
// stands and must be a plain name.
void write_element(Sink& out, std::string_view tag, std::string_view utf8) {
  if (utf8.empty()) return;
  out.put('<');
  out.write(tag);
  out.put('>');
  out.write(ascii_text(utf8, Escape::XML));
  out.write("</");
  out.write(tag);
  out.write(">\n");
}

// The catalogue "webpbn.com #1" as its source and its id, as read.
void write_source(Sink& out, std::string_view source) {
  std::size_t hash = 0;
  while ((hash = source.find('#', hash)) != std::string_view::npos) {
    // The id starts at a "#" that opens the text or follows a space. In "webpbn.com #1" that is
    // position 11, giving source "webpbn.com" and id "#1", which read_texts joins with a space
    // again. In "C#1" the "#" is passed over and the whole text is the source.
    if (hash == 0 || source[hash - 1] == ' ') break;
    ++hash;
  }
  if (hash == std::string_view::npos) {
    write_element(out, "source", source);
    return;
  }
  write_element(out, "source", trim(source.substr(0, hash)));
  write_element(out, "id", source.substr(hash));
}

void write_clues(Sink& out, std::string_view type,
                 const std::vector<ClueList>& lines) {
  out.write("<clues type=\"");
  out.write(type);
  out.write("\">\n");
  for (const ClueList& line : lines) {
    // A line without runs is still written, as the reader takes the size from the number of line
    // elements.
    out.write("<line>");
    for (std::size_t k = 0; k < runs_in(line); ++k) {
      out.write("<count>");
      out.put_number(line[k]);
      out.write("</count>");
    }
    out.write("</line>\n");
  }
  out.write("</clues>\n");
}

void write_goal(Sink& out, const Puzzle& p, int rows, int cols) {
  out.write("<solution type=\"goal\">\n<image>\n");
  for (int r = 0; r < rows; ++r) {
    out.put('|');
    // The two chars are those that COLOURS declares.
    for (int c = 0; c < cols; ++c) out.put(cell_filled(p, r, c) ? 'X' : '.');
    out.write("|\n");
  }
  out.write("</image>\n</solution>\n");
}

// ---- Writing colour --------------------------------------------------------

// Each colour's name and char as written: its own where it has them and
// they are unique, else made up.
struct ColourNames {
  std::vector<std::string> names;
  std::vector<char> chars;
};

// Slashes are allowed because a cut colour carries its cut in its name. Quotes, "&" and "<" are
// not, so a name can go into an attribute without escaping.
bool usable_name(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!is_ascii_letter(static_cast<unsigned char>(c)) &&
        !is_digit(static_cast<unsigned char>(c)) && c != '/' && c != '\\' &&
        c != '-' && c != '_')
      return false;
  return true;
}

// Both vectors run parallel to the palette: entry k names palette colour k. Colours are served in
// palette order, so an earlier one may take the char that a later one has as its own.
ColourNames names_of(const Puzzle& p) {
  ColourNames out;
  constexpr std::string_view FREE =
      ".XabcdefghijklmnopqrstuvwyzABCDEFGHIJKLMNOPQRSTUVWYZ0123456789";
  for (std::size_t k = 0; k < p.palette.size(); ++k) {
    std::string name = lower(p.palette[k].name);
    // A colour whose name is unusable or already given out gets one from its index, such as
    // "colour3" for index 3; the background gets "white".
    if (!usable_name(name) ||
        std::find(out.names.begin(), out.names.end(), name) != out.names.end())
      name = k == 0 ? "white" : "colour" + std::to_string(k);
    out.names.push_back(name);
    char c = p.palette[k].symbol;
    const bool taken =
        std::find(out.chars.begin(), out.chars.end(), c) != out.chars.end();
    // A bar would end the row when read back, "?" and "[" would mark an unknown cell, and "<", "&"
    // and quotes would disturb the XML.
    if (c <= ' ' || c > '~' || c == '|' || c == '?' || c == '[' || c == ']' ||
        c == '<' || c == '>' || c == '&' || c == '"' || taken) {
      // The order of FREE matters: with no chars of their own, the background gets "." and the
      // next colour "X", as in a plain puzzle.
      for (char f : FREE)
        if (std::find(out.chars.begin(), out.chars.end(), f) ==
            out.chars.end()) {
          c = f;
          break;
        }
    }
    out.chars.push_back(c);
  }
  return out;
}

void write_colour_clues(Sink& out, std::string_view type,
                        const std::vector<ClueList>& lines,
                        const std::vector<std::vector<std::uint8_t>>& colours,
                        const ColourNames& names) {
  out.write("<clues type=\"");
  out.write(type);
  out.write("\">\n");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out.write("<line>");
    for (std::size_t k = 0; k < runs_in(lines[i]); ++k) {
      // The colour is written on each count, so the clues do not lean on the puzzle's default
      // colour.
      const std::size_t c = std::size_t(clue_colour(colours, i, k));
      out.write("<count color=\"");
      out.write(c < names.names.size() ? names.names[c] : "black");
      out.write("\">");
      out.put_number(lines[i][k]);
      out.write("</count>");
    }
    out.write("</line>\n");
  }
  out.write("</clues>\n");
}

// Needs a palette with at least the background in it, as its entry 0 is used unconditionally.
void write_colour_puzzle(const Puzzle& p, Sink& out) {
  const ColourNames names = names_of(p);
  out.write(
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE pbn SYSTEM \"http://webpbn.com/pbn-0.3.dtd\">\n"
      "<puzzleset>\n<puzzle type=\"grid\" defaultcolor=\"");
  out.write(names.names.size() > 1 ? names.names[1] : "black");
  out.write("\" backgroundcolor=\"");
  out.write(names.names[0]);
  out.write("\">\n");
  write_source(out, p.source);
  write_element(out, "title", title_of(p));
  write_element(out, "author", p.author);
  write_element(out, "copyright", joined(p.copyright, ", ", p.licence));
  write_element(out, "description", p.description);
  // The background is declared along with the rest, so that its hex value and char are kept as
  // well.
  for (std::size_t k = 0; k < p.palette.size(); ++k) {
    out.write("<color name=\"");
    out.write(names.names[k]);
    out.write("\" char=\"");
    out.put(names.chars[k]);
    out.write("\">");
    out.write(hex_digits(p.palette[k].rgb));
    out.write("</color>\n");
  }
  write_colour_clues(out, "columns", p.col_clues, p.col_colours, names);
  write_colour_clues(out, "rows", p.row_clues, p.row_colours, names);
  if (p.has_solution) {
    out.write("<solution type=\"goal\">\n<image>\n");
    for (int r = 0; r < p.rows; ++r) {
      out.put('|');
      for (int c = 0; c < p.cols; ++c) {
        const std::size_t k = std::size_t(cell_colour(p, r, c));
        // An index outside the palette is written as "?", which makes read_image leave out the
        // whole picture rather than show a wrong colour.
        out.put(k < names.chars.size() ? names.chars[k] : '?');
      }
      out.write("|\n");
    }
    out.write("</image>\n</solution>\n");
  }
  out.write(TAIL);
}

}  // namespace

Result<Puzzles> read_pbn_xml(const Input& in) {
  Result<std::string_view> text = modern_text(in);
  if (!text) return text.fault();
  // The nodes handed to read_set are only handles into this document, so it must outlive that
  // call.
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed =
      doc.load_buffer(text->data(), text->size(), PARSE_FLAGS);
  if (!parsed) return Fault::content(line_at(*text, parsed.offset), "not XML");
  Puzzles out;
  if (Status s = read_set(doc.document_element(), out); !s) return s.fault();
  return out;
}

Status write_pbn_xml(const Puzzle& p, Sink& out) {
  // The plain form below writes no colour on its counts and knows only "." and "X", so a colour
  // puzzle has to branch off before anything is written.
  if (is_colour(p)) {
    write_colour_puzzle(p, out);
    return {};
  }
  const int rows = lines_of(p.rows);
  const int cols = lines_of(p.cols);
  out.write(HEAD);
  write_source(out, p.source);
  write_element(out, "title", title_of(p));
  write_element(out, "author", p.author);
  // The format has no licence of its own: it goes with the copyright.
  write_element(out, "copyright", joined(p.copyright, ", ", p.licence));
  write_element(out, "description", p.description);
  out.write(COLOURS);
  write_clues(out, "columns", p.col_clues);
  write_clues(out, "rows", p.row_clues);
  if (p.has_solution) write_goal(out, p, rows, cols);
  out.write(TAIL);
  return {};
}
