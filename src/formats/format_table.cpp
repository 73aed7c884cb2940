// The table of formats. The rows with a switch letter give the usage text its
// lines in this order; the first row is the default output.

#include <string_view>

#include "formats/formats.h"
#include "formats/interchange.h"
#include "formats/pictures.h"
#include "messages/messages.h"
#include "text/text.h"

namespace {

// Each row names only what its format has; the rest are "none".
// clang-format off
const Format FORMATS[] = {
    {.name = "nno", .extensions = ".NNO .NMO", .out_extension = ".NNO",
     .read_file = read_nno, .write_file = write_nno},
    {.name = "txt", .extensions = ".TXT", .out_extension = ".TXT",
     .switch_letter = 't', .usage = msg::USAGE_FQUIZ,
     .read_file = read_txt, .write_file = write_fquiz},
    {.name = "lpa", .extensions = ".LPA", .out_extension = ".LPA",
     .switch_letter = 'l', .usage = msg::USAGE_LOGICAID,
     .read_file = read_logicaid, .write_file = write_logicaid},
    {.name = "htm", .out_extension = ".HTM", .switch_letter = 'h',
     .usage = msg::USAGE_HTML, .write_file = write_html},
    {.name = "puz", .extensions = ".PUZ", .read_file = read_puz},
    {.name = "num", .extensions = ".NUM", .read_file = read_num},
    {.name = "lgc", .extensions = ".LGC", .read_file = read_lgc},
    {.name = "mlo", .extensions = ".MLO", .read_file = read_mlo},
    {.name = "qst", .extensions = ".QST", .read_file = read_qst},
    {.name = "dat", .extensions = ".DAT", .read_file = read_dat},
    {.name = "plg", .extensions = ".PLG", .read_file = read_plg},
    {.name = "lad", .extensions = ".LAD", .read_file = read_lad},
    {.name = "da2", .extensions = ".DA2", .read_file = read_da2},
    {.name = "non", .extensions = ".NON", .read = read_non,
     .bytes_as = BytesAs::BINARY, .write = write_non,
     .out_mode = Sink::Mode::Binary, .out_extension = ".NON"},
    {.name = "xml", .extensions = ".XML .PBN", .read = read_pbn_xml,
     .bytes_as = BytesAs::BINARY, .write = write_pbn_xml,
     .out_mode = Sink::Mode::Binary, .out_extension = ".XML"},
    {.name = "nin", .extensions = ".NIN", .read = read_nin,
     .bytes_as = BytesAs::BINARY, .write = write_nin,
     .out_mode = Sink::Mode::Binary, .out_extension = ".NIN"},
    {.name = "mk", .extensions = ".MK", .read = read_mk,
     .bytes_as = BytesAs::BINARY, .write = write_mk,
     .out_mode = Sink::Mode::Binary, .out_extension = ".MK"},
    {.name = "g", .extensions = ".G", .read = read_g,
     .bytes_as = BytesAs::BINARY, .write = write_g,
     .out_mode = Sink::Mode::Binary, .out_extension = ".G"},
    {.name = "pbm", .extensions = ".PBM", .read = read_pbm,
     .bytes_as = BytesAs::BINARY, .write = write_pbm,
     .out_mode = Sink::Mode::Binary, .out_extension = ".PBM"},
    {.name = "png", .extensions = ".PNG", .read = read_png,
     .bytes_as = BytesAs::BINARY, .write = write_png,
     .out_mode = Sink::Mode::Binary, .out_extension = ".PNG"},
    {.name = "svg", .write = write_svg, .out_mode = Sink::Mode::Binary,
     .out_extension = ".SVG", .write_solution = write_svg_solution},
};
// clang-format on

// ASCII letters only: the names and extensions of the table are ASCII.
char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

}  // namespace

std::span<const Format> all_formats() { return FORMATS; }

const Format& default_format() { return FORMATS[0]; }

bool Format::has_extension(std::string_view extension) const {
  std::string_view rest = extensions;
  while (!rest.empty()) {
    const std::size_t gap = rest.find(' ');
    if (same_ignoring_case(rest.substr(0, gap), extension)) return true;
    if (gap == std::string_view::npos) break;
    rest.remove_prefix(gap + 1);
  }
  return false;
}

const Format* format_for_extension(std::string_view extension) {
  for (const Format& f : FORMATS)
    if (f.reads() && f.has_extension(extension)) return &f;
  return nullptr;
}

const Format* format_named(std::string_view name) {
  for (const Format& f : FORMATS)
    if (f.writes() && same_ignoring_case(f.name, name)) return &f;
  return nullptr;
}

const Format* format_for_switch(char letter) {
  for (const Format& f : FORMATS)
    if (f.switch_letter != 0 && upper(f.switch_letter) == upper(letter))
      return &f;
  return nullptr;
}
