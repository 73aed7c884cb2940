// The names and hex values of colours that the colour formats write.

#include "formats/colour_names.h"

namespace {

// Turns colour names and hex text into RGB values and back, and derives darkness and mixed colours
// from them. Text goes through rgb_of, which tries the name table and the hex parser; colour_named
// builds on it for whole palette entries, calling it once per half of a cut colour. Text that
// can't be read comes back as an empty optional, so callers choose their own fallback. The
// functions share only constant tables, so they may be called in any order.
struct Named {
  std::string_view name;
  Rgb rgb;
};

// The X11 names the puzzle sites and Olšák's files use, and a few more.
constexpr Named NAMES[] = {
    {"white", {255, 255, 255}},     {"black", {0, 0, 0}},
    {"red", {255, 0, 0}},           {"green", {0, 255, 0}},
    {"blue", {0, 0, 255}},          {"yellow", {255, 255, 0}},
    {"cyan", {0, 255, 255}},        {"magenta", {255, 0, 255}},
    {"orange", {255, 165, 0}},      {"brown", {165, 42, 42}},
    {"pink", {255, 192, 203}},      {"purple", {160, 32, 240}},
    {"violet", {238, 130, 238}},    {"grey", {190, 190, 190}},
    {"gray", {190, 190, 190}},      {"darkgreen", {0, 100, 0}},
    {"darkblue", {0, 0, 139}},      {"darkred", {139, 0, 0}},
    {"lightblue", {173, 216, 230}}, {"lightgreen", {144, 238, 144}},
    {"navy", {0, 0, 128}},          {"gold", {255, 215, 0}},
    {"beige", {245, 245, 220}},     {"tan", {210, 180, 140}},
    {"olive", {128, 128, 0}},       {"maroon", {176, 48, 96}},
    {"skyblue", {135, 206, 235}},   {"salmon", {250, 128, 114}},
    {"khaki", {240, 230, 140}},     {"turquoise", {64, 224, 208}},
    {"darkgray", {169, 169, 169}},  {"darkgrey", {169, 169, 169}},
    {"lightgray", {211, 211, 211}}, {"lightgrey", {211, 211, 211}},
};

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes three or six digits without "#". A short digit is doubled by the factor 17: A is 10, and
// 10 * 17 = 170 = 0xAA.
std::optional<Rgb> from_hex(std::string_view digits) {
  if (digits.size() != 3 && digits.size() != 6) return std::nullopt;
  int v[6];
  for (std::size_t i = 0; i < digits.size(); ++i)
    if ((v[i] = hex_value(digits[i])) < 0) return std::nullopt;
  if (digits.size() == 3)
    return Rgb{std::uint8_t(v[0] * 17), std::uint8_t(v[1] * 17),
               std::uint8_t(v[2] * 17)};
  return Rgb{std::uint8_t(v[0] * 16 + v[1]), std::uint8_t(v[2] * 16 + v[3]),
             std::uint8_t(v[4] * 16 + v[5])};
}

// Only `a` is folded to lower case, so `b` must already be lower case; a table name with a capital
// would never match.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (x != b[i]) return false;
  }
  return true;
}

constexpr char UPPER[] = "0123456789ABCDEF";
constexpr char LOWER[] = "0123456789abcdef";

// The high four bits come first: 165 is 10 * 16 + 5 and gives "A5" with the upper-case digits.
std::string hex(Rgb rgb, const char* digits) {
  std::string out;
  for (std::uint8_t v : {rgb.r, rgb.g, rgb.b}) {
    out += digits[v >> 4];
    out += digits[v & 15];
  }
  return out;
}

}  // namespace

// After "#" only hex digits count, so "#red" gives nothing; without it the table is tried before
// bare hex such as "ffcc00".
std::optional<Rgb> rgb_of(std::string_view name) {
  if (name.starts_with('#')) return from_hex(name.substr(1));
  for (const Named& n : NAMES)
    if (same_name(name, n.name)) return n.rgb;
  return from_hex(name);
}

// The name keeps the caller's spelling. The text is cut at the first slash of either kind, so
// "red/blue/green" fails because "blue/green" is no single colour, and an empty half fails too.
std::optional<Colour> colour_named(std::string_view name) {
  Colour c;
  c.name = std::string(name);
  const std::size_t cut = name.find_first_of("/\\");
  if (cut == std::string_view::npos) {
    const std::optional<Rgb> rgb = rgb_of(name);
    if (!rgb) return std::nullopt;
    c.rgb = *rgb;
    return c;
  }
  const std::optional<Rgb> left = rgb_of(name.substr(0, cut));
  const std::optional<Rgb> right = rgb_of(name.substr(cut + 1));
  if (!left || !right) return std::nullopt;
  c.split = name[cut];
  c.rgb = *left;
  c.second = *right;
  return c;
}

// The RGB is taken as given and not compared with the name, which lets read_colour_line pair an
// unknown name with grey.
Colour plain_colour(std::string_view name, Rgb rgb, char symbol) {
  Colour c;
  c.name = std::string(name);
  c.rgb = rgb;
  c.symbol = symbol;
  return c;
}

// The weights add up to 1000, so the limit is 128 scaled alike and no fractions are needed. Pure
// red gives 76245 and is dark; pure green gives 149685 and is not.
bool is_dark(Rgb rgb) {
  // Luma: green weighs most in what the eye takes for light.
  return 299 * rgb.r + 587 * rgb.g + 114 * rgb.b < 128 * 1000;
}

// The sums are made in int, so they can't wrap before halving, and odd ones round down: red and
// blue mix to 127, 0, 127.
Rgb overall_rgb(const Colour& c) {
  if (c.split == 0) return c.rgb;
  return Rgb{std::uint8_t((c.rgb.r + c.second.r) / 2),
             std::uint8_t((c.rgb.g + c.second.g) / 2),
             std::uint8_t((c.rgb.b + c.second.b) / 2)};
}

// The leading "#" matters to declared_colour, which takes a following word as the colour's name
// only after a value that starts with it.
std::string hex_of(Rgb rgb) { return "#" + hex(rgb, UPPER); }

std::string hex_digits(Rgb rgb) { return hex(rgb, LOWER); }
