// The table of formats. The rows with a switch letter give the usage text its
// lines in this order; the first row is the default output.

#include <array>
#include <string_view>

#include "formats/formats.h"
#include "formats/interchange.h"
#include "messages/messages.h"
#include "text/text.h"

namespace {

template <std::size_t N>
using ExtensionList = std::array<std::string_view, N>;

constexpr ExtensionList<2> NNO_EXTENSIONS = {".NNO", ".NMO"};
constexpr ExtensionList<1> TXT_EXTENSIONS = {".TXT"};
constexpr ExtensionList<1> LPA_EXTENSIONS = {".LPA"};
constexpr ExtensionList<1> PUZ_EXTENSIONS = {".PUZ"};
constexpr ExtensionList<1> NUM_EXTENSIONS = {".NUM"};
constexpr ExtensionList<1> LGC_EXTENSIONS = {".LGC"};
constexpr ExtensionList<1> MLO_EXTENSIONS = {".MLO"};
constexpr ExtensionList<1> QST_EXTENSIONS = {".QST"};
constexpr ExtensionList<1> DAT_EXTENSIONS = {".DAT"};
constexpr ExtensionList<1> PLG_EXTENSIONS = {".PLG"};
constexpr ExtensionList<1> LAD_EXTENSIONS = {".LAD"};
constexpr ExtensionList<1> DA2_EXTENSIONS = {".DA2"};
constexpr ExtensionList<1> NON_EXTENSIONS = {".NON"};
constexpr ExtensionList<2> XML_EXTENSIONS = {".XML", ".PBN"};
constexpr ExtensionList<1> NIN_EXTENSIONS = {".NIN"};
constexpr ExtensionList<1> MK_EXTENSIONS = {".MK"};
constexpr ExtensionList<1> G_EXTENSIONS = {".G"};
constexpr ExtensionList<1> PBM_EXTENSIONS = {".PBM"};
constexpr ExtensionList<1> PNG_EXTENSIONS = {".PNG"};

// name, extensions read, reader, set reader, writer, output extension,
// switch, usage line, solution writer
// A row a line reads as the table it is.
// clang-format off
const Format FORMATS[] = {
    {"nno", NNO_EXTENSIONS, read_nno, nullptr, write_nno, ".NNO", 0, {}, nullptr},
    {"txt", TXT_EXTENSIONS, read_txt, nullptr, write_fquiz, ".TXT", 't',
     msg::USAGE_FQUIZ, nullptr},
    {"lpa", LPA_EXTENSIONS, read_logicaid, nullptr, write_logicaid, ".LPA", 'l',
     msg::USAGE_LOGICAID, nullptr},
    {"htm", {}, nullptr, nullptr, write_html, ".HTM", 'h', msg::USAGE_HTML,
     nullptr},
    {"puz", PUZ_EXTENSIONS, read_puz, nullptr, nullptr, {}, 0, {}, nullptr},
    {"num", NUM_EXTENSIONS, read_num, nullptr, nullptr, {}, 0, {}, nullptr},
    {"lgc", LGC_EXTENSIONS, read_lgc, nullptr, nullptr, {}, 0, {}, nullptr},
    {"mlo", MLO_EXTENSIONS, read_mlo, nullptr, nullptr, {}, 0, {}, nullptr},
    {"qst", QST_EXTENSIONS, read_qst, nullptr, nullptr, {}, 0, {}, nullptr},
    {"dat", DAT_EXTENSIONS, read_dat, nullptr, nullptr, {}, 0, {}, nullptr},
    {"plg", PLG_EXTENSIONS, read_plg, nullptr, nullptr, {}, 0, {}, nullptr},
    {"lad", LAD_EXTENSIONS, read_lad, nullptr, nullptr, {}, 0, {}, nullptr},
    {"da2", DA2_EXTENSIONS, read_da2, nullptr, nullptr, {}, 0, {}, nullptr},
    {"non", NON_EXTENSIONS, read_non, nullptr, write_non, ".NON", 0, {}, nullptr},
    {"xml", XML_EXTENSIONS, read_pbn_xml, read_pbn_xml_set, write_pbn_xml, ".XML", 0,
     {}, nullptr},
    {"nin", NIN_EXTENSIONS, read_nin, nullptr, write_nin, ".NIN", 0, {}, nullptr},
    {"mk", MK_EXTENSIONS, read_mk, nullptr, write_mk, ".MK", 0, {}, nullptr},
    {"g", G_EXTENSIONS, read_g, nullptr, write_g, ".G", 0, {}, nullptr},
    {"pbm", PBM_EXTENSIONS, read_pbm, nullptr, write_pbm, ".PBM", 0, {}, nullptr},
    {"png", PNG_EXTENSIONS, read_png, nullptr, write_png, ".PNG", 0, {}, nullptr},
    {"svg", {}, nullptr, nullptr, write_svg, ".SVG", 0, {}, write_svg_solution},
};
// clang-format on

}  // namespace

std::span<const Format> all_formats() { return FORMATS; }

const Format& default_format() { return FORMATS[0]; }

const Format* format_for_extension(std::string_view extension) {
  for (const Format& f : FORMATS) {
    if (f.read == nullptr && f.read_set == nullptr) continue;
    for (std::string_view e : f.extensions)
      if (same_ascii_ignoring_case(e, extension)) return &f;
  }
  return nullptr;
}

const Format* format_named(std::string_view name) {
  for (const Format& f : FORMATS)
    if (f.write != nullptr && same_ascii_ignoring_case(f.name, name)) return &f;
  return nullptr;
}

const Format* format_for_switch(char letter) {
  for (const Format& f : FORMATS)
    if (f.switch_letter != 0 && ascii_upper(f.switch_letter) == ascii_upper(letter))
      return &f;
  return nullptr;
}
