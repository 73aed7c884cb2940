// The table of formats. The rows with a switch letter give the usage text its
// lines in this order; the first row is the default output.

#include <string_view>

#include "formats/dat.h"
#include "formats/formats.h"
#include "formats/interchange.h"
#include "formats/lgc.h"
#include "formats/pictures.h"
#include "messages/messages.h"
#include "text/text.h"

// QNonograms' clue files and the input of Bosch's solver.
Result<Puzzles> read_cwd(const Input& in);
// These declarations have to agree with the definitions in their own sources. The table below
// stores the functions as plain ReaderFn and WriterFn pointers, so a parameter changed on one side
// alone no longer compiles or links.
Status write_cwd(const Puzzle& p, Sink& out);
Result<Puzzles> read_lp(const Input& in);
Status write_lp(const Puzzle& p, Sink& out);

namespace {

// Each row names only what its format has; the rest are "none". Made by
// the loader (constinit), not by code run at start.
// clang-format off
constinit const Format FORMATS[] = {
    {.name = "nno", .extensions = ".NNO .NMO", .read = read_nno,
     .read_sheet = read_nno_sheet, .write = write_nno,
     .write_sheet = write_nno_sheet, .out_extension = ".NNO", .player = true},
    {.name = "txt", .extensions = ".TXT", .read = read_fquiz,
     .read_sheet = read_fquiz_sheet, .bytes_as = BytesAs::BINARY,
     .sniff = sniff_fquiz, .write = write_fquiz,
     .write_sheet = write_fquiz_sheet, .out_extension = ".TXT",
     .switch_letter = 't', .usage = &msg::USAGE_FQUIZ, .player = true},
    // Read only: the .TXT files that open with a section header.
    {.name = "sections", .extensions = ".TXT", .read = read_section_text,
     .read_sheet = read_section_text_sheet, .sniff = sniff_section_text},
    {.name = "lpa", .extensions = ".LPA", .read = read_logicaid,
     .read_sheet = read_logicaid_sheet, .write = write_logicaid,
     .write_sheet = write_logicaid_sheet, .out_extension = ".LPA",
     .switch_letter = 'l', .usage = &msg::USAGE_LOGICAID, .player = true},
    {.name = "htm", .write = write_html, .write_sheet = write_html_sheet,
     .out_extension = ".HTM", .switch_letter = 'h', .usage = &msg::USAGE_HTML,
     .player = true},
    {.name = "puz", .extensions = ".PUZ", .read = read_puz,
     .read_sheet = read_puz_sheet, .bytes_as = BytesAs::TEXT},
    {.name = "num", .extensions = ".NUM", .read = read_num,
     .read_sheet = read_num_sheet, .bytes_as = BytesAs::TEXT},
    // The layouts of one extension, chosen by their sniffers' bids.
    {.name = "lgc", .extensions = ".LGC", .read = read_lgc_picture,
     .read_sheet = read_lgc_picture_sheet, .sniff = sniff_lgc_picture},
    {.name = "lgc-clues", .extensions = ".LGC", .read = read_lgc_clues,
     .read_sheet = read_lgc_clues_sheet, .sniff = sniff_lgc_clues},
    {.name = "lgc-titled", .extensions = ".LGC", .read = read_lgc_titled,
     .read_sheet = read_lgc_titled_sheet, .sniff = sniff_lgc_titled},
    {.name = "mlo", .extensions = ".MLO", .read = read_mlo,
     .read_sheet = read_mlo_sheet, .bytes_as = BytesAs::TEXT},
    {.name = "qst", .extensions = ".QST", .read = read_qst,
     .read_sheet = read_qst_sheet, .bytes_as = BytesAs::TEXT},
    // The marker form is the player's own .NNO under another name.
    {.name = "dat-marker", .extensions = ".DAT", .read = read_nno,
     .read_sheet = read_nno_sheet, .sniff = sniff_dat_marker},
    {.name = "dat", .extensions = ".DAT", .read = read_dat_picture,
     .read_sheet = read_dat_picture_sheet, .sniff = sniff_dat_picture},
    {.name = "dat-clue-text", .extensions = ".DAT", .read = read_dat_clue_text,
     .read_sheet = read_dat_clue_text_sheet, .sniff = sniff_dat_clue_text},
    {.name = "dat-binary", .extensions = ".DAT", .read = read_dat_binary,
     .read_sheet = read_dat_binary_sheet, .bytes_as = BytesAs::BINARY,
     .sniff = sniff_dat_binary},
    {.name = "plg", .extensions = ".PLG", .read = read_plg,
     .read_sheet = read_plg_sheet, .bytes_as = BytesAs::TEXT},
    {.name = "lad", .extensions = ".LAD", .read = read_lad,
     .read_sheet = read_lad_sheet, .bytes_as = BytesAs::TEXT},
    {.name = "da2", .extensions = ".DA2", .read = read_da2,
     .read_sheet = read_da2_sheet, .bytes_as = BytesAs::BINARY},
    {.name = "non", .extensions = ".NON", .read = read_non,
     .bytes_as = BytesAs::BINARY, .write = write_non,
     .out_mode = Sink::Mode::Binary, .out_extension = ".NON"},
    {.name = "xml", .extensions = ".XML .PBN", .read = read_pbn_xml,
     .bytes_as = BytesAs::BINARY, .write = write_pbn_xml,
     .out_mode = Sink::Mode::Binary, .out_extension = ".XML", .colour = true},
    {.name = "nin", .extensions = ".NIN", .read = read_nin,
     .bytes_as = BytesAs::BINARY, .write = write_nin,
     .out_mode = Sink::Mode::Binary, .out_extension = ".NIN"},
    {.name = "mk", .extensions = ".MK", .read = read_mk,
     .bytes_as = BytesAs::BINARY, .write = write_mk,
     .out_mode = Sink::Mode::Binary, .out_extension = ".MK", .colour = true},
    {.name = "g", .extensions = ".G", .read = read_g,
     .bytes_as = BytesAs::BINARY, .write = write_g,
     .out_mode = Sink::Mode::Binary, .out_extension = ".G", .colour = true},
    {.name = "cwd", .extensions = ".CWD", .read = read_cwd,
     .bytes_as = BytesAs::BINARY, .write = write_cwd,
     .out_mode = Sink::Mode::Binary, .out_extension = ".CWD"},
    {.name = "lp", .extensions = ".LP", .read = read_lp,
     .bytes_as = BytesAs::BINARY, .write = write_lp,
     .out_mode = Sink::Mode::Binary, .out_extension = ".LP"},
    {.name = "pbm", .extensions = ".PBM", .read = read_pbm,
     .bytes_as = BytesAs::BINARY, .write = write_pbm,
     .out_mode = Sink::Mode::Binary, .out_extension = ".PBM",
     .needs_solution = true},
    {.name = "png", .extensions = ".PNG", .read = read_png,
     .bytes_as = BytesAs::BINARY, .write = write_png,
     .out_mode = Sink::Mode::Binary, .out_extension = ".PNG",
     .needs_solution = true, .colour = true},
    {.name = "svg", .write = write_svg, .out_mode = Sink::Mode::Binary,
     .out_extension = ".SVG", .write_solution = write_svg_solution,
     .colour = true},
};
// clang-format on

}  // namespace

// The span views the static table itself, so it and pointers to its rows stay valid for the whole
// run. Rows come in table order, and some only read or only write, so callers test reads() or
// writes() before using a pointer.
std::span<const Format> all_formats() { return FORMATS; }

// Position alone decides this: a row put above "nno" becomes the default output, so whatever
// stands first needs a writer.
const Format& default_format() { return FORMATS[0]; }

bool Format::has_extension(std::string_view extension) const {
  std::string_view rest = extensions;
  while (!rest.empty()) {
    const std::size_t gap = rest.find(' ');
    // On the last word `gap` is npos, and substr then takes all that is left.
    if (same_ascii_ignoring_case(rest.substr(0, gap), extension)) return true;
    // Must come before the removal below: npos + 1 wraps to 0, which would remove nothing and loop
    // forever.
    if (gap == std::string_view::npos) break;
    rest.remove_prefix(gap + 1);
  }
  return false;
}

// The first reading row in table order wins, and no sniffer is asked. For an extension that
// several rows share, such as ".DAT", this gives "dat-marker" whatever the file holds; choosing by
// bid is left to the caller.
const Format* format_for_extension(std::string_view extension) {
  // Made once, so a row with a single extension costs one integer comparison: ".puz" becomes
  // 0x2E50555A, the bytes of ".PUZ". Rows with several extensions, and a key of 0 (empty or over
  // eight bytes), fall back to comparing text.
  const std::uint64_t key = extension_key(extension);
  for (const Format& f : FORMATS)
    if (f.reads() && f.has_extension(extension, key)) return &f;
  return nullptr;
}

// A name picks one exact row, so layouts that share an extension can each be reached, "dat-binary"
// for instance. Rows that are only written, such as "htm" and "svg", are passed over and give
// nullptr.
const Format* format_reading(std::string_view name) {
  for (const Format& f : FORMATS)
    if (f.reads() && same_ascii_ignoring_case(f.name, name)) return &f;
  return nullptr;
}

// The counterpart of format_reading, for output: "svg" is found here, while "puz" gives nullptr
// because its row has no writer.
const Format* format_named(std::string_view name) {
  for (const Format& f : FORMATS)
    if (f.writes() && same_ascii_ignoring_case(f.name, name)) return &f;
  return nullptr;
}

// Unlike the lookups by name, this does not test writes(), so a row given a switch letter must
// also have a writer. Letters must differ between rows regardless of case, since the first match
// is returned.
const Format* format_for_switch(char letter) {
  // Rows without a switch hold 0, so they are skipped before comparing; otherwise a `letter` of 0
  // would match the first of them, "nno".
  for (const Format& f : FORMATS)
    if (f.switch_letter != 0 && ascii_upper(f.switch_letter) == ascii_upper(letter))
      return &f;
  return nullptr;
}
