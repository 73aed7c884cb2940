// Character references: the names puzzle sites use, numbers for the rest.

#include "text/entities.h"

#include "text/text.h"
#include "text/utf8.h"

namespace {

// One table of names and code points serves both directions. decode_entities makes a single pass
// over the text and hands each "&...;" to entity_value, which reads a number or looks the name up;
// ascii_text goes the other way, from code point to name or number. What cannot be read as a
// reference is copied through unchanged, byte by byte.
struct Entity {
  std::string_view name;
  long code;
};

// The names text on puzzle sites uses; the rest is written as numbers.
constexpr Entity ENTITIES[] = {
    {"amp", 38},     {"lt", 60},      {"gt", 62},      {"quot", 34},
    {"apos", 39},    {"nbsp", 160},   {"iexcl", 161},  {"cent", 162},
    {"pound", 163},  {"yen", 165},    {"sect", 167},   {"copy", 169},
    {"laquo", 171},  {"reg", 174},    {"deg", 176},    {"plusmn", 177},
    {"micro", 181},  {"para", 182},   {"middot", 183}, {"raquo", 187},
    {"frac12", 189}, {"iquest", 191}, {"Agrave", 192}, {"Aacute", 193},
    {"Acirc", 194},  {"Atilde", 195}, {"Auml", 196},   {"Aring", 197},
    {"AElig", 198},  {"Ccedil", 199}, {"Egrave", 200}, {"Eacute", 201},
    {"Ecirc", 202},  {"Euml", 203},   {"Iacute", 205}, {"Ntilde", 209},
    {"Oacute", 211}, {"Ouml", 214},   {"times", 215},  {"Oslash", 216},
    {"Uacute", 218}, {"Uuml", 220},   {"szlig", 223},  {"agrave", 224},
    {"aacute", 225}, {"acirc", 226},  {"atilde", 227}, {"auml", 228},
    {"aring", 229},  {"aelig", 230},  {"ccedil", 231}, {"egrave", 232},
    {"eacute", 233}, {"ecirc", 234},  {"euml", 235},   {"igrave", 236},
    {"iacute", 237}, {"icirc", 238},  {"iuml", 239},   {"ntilde", 241},
    {"ograve", 242}, {"oacute", 243}, {"ocirc", 244},  {"otilde", 245},
    {"ouml", 246},   {"divide", 247}, {"oslash", 248}, {"ugrave", 249},
    {"uacute", 250}, {"ucirc", 251},  {"uuml", 252},   {"yuml", 255},
    {"ndash", 8211}, {"mdash", 8212}, {"lsquo", 8216}, {"rsquo", 8217},
    {"ldquo", 8220}, {"rdquo", 8221}, {"bull", 8226},  {"hellip", 8230},
    {"euro", 8364},  {"trade", 8482},
};

constexpr std::size_t ENTITY_NAME_LIMIT = 8;

// Names match by exact case, since case tells letters apart: "Eacute" is 201, "eacute" 233.
long entity_code(std::string_view name) {
  for (const Entity& e : ENTITIES)
    if (e.name == name) return e.code;
  return -1;
}

std::string_view entity_name(long code) {
  if (code == 39) return {};  // "&apos;" is XML's, not HTML's
  for (const Entity& e : ENTITIES)
    if (e.code == code) return e.name;
  return {};
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#169", "#xA9" or a name, without "&" and ";"; -1 when not an entity.
long entity_value(std::string_view body) {
  if (body.empty()) return -1;
  if (body[0] != '#') return entity_code(body);
  body.remove_prefix(1);
  const bool hex = !body.empty() && (body[0] == 'x' || body[0] == 'X');
  if (hex) body.remove_prefix(1);
  // "#" or "#x" with no digits after it is no reference.
  if (body.empty()) return -1;
  long v = 0;
  for (char c : body) {
    const int d =
        hex ? hex_value(c)
            : (is_digit(static_cast<unsigned char>(c)) ? c - '0' : -1);
    if (d < 0) return -1;
    // "#xA9" gives 10, then 10 * 16 + 9 = 169.
    v = v * (hex ? 16 : 10) + d;
    // Checked after every digit, so `v` stays small enough for a 32-bit long however many digits
    // come.
    if (v > 0x10FFFF) return -1;
  }
  // Zero and the surrogates D800-DFFF are no characters of their own, so such a reference stays as
  // written.
  if (v == 0 || (v >= 0xD800 && v <= 0xDFFF)) return -1;
  return v;
}

void append_number_entity(std::string& out, long cp) {
  out += "&#";
  out += std::to_string(cp);
  out += ';';
}

}  // namespace

std::string decode_entities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      // Looked for only as far as the longest entity reaches.
      const std::string_view ahead = text.substr(i + 1, ENTITY_NAME_LIMIT + 2);
      // The window holds ten bytes, so a body of up to nine fits before its ";". "#1114111" and
      // "#x10FFFF", the largest code point, take eight; a number padded with more zeros may fall
      // outside and is left alone.
      const std::size_t semi = ahead.find(';');
      if (semi != std::string_view::npos) {
        const long cp = entity_value(ahead.substr(0, semi));
        if (cp > 0) {
          append_utf8(out, cp);
          // Leaves `i` on the ";", which the loop's own step then passes: for "&lt;" at 0, `semi`
          // is 2 and `i` becomes 3. The decoded character is not looked at again, so "&amp;lt;"
          // gives "&lt;".
          i += semi + 1;
          continue;
        }
      }
    }
    out += text[i];
  }
  return out;
}

std::string ascii_text(std::string_view utf8, Escape escape) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t len;
    long cp = decode_utf8(utf8, i, len);
    i += len;
    // Bytes that do not decode become the replacement character, written as "&#65533;".
    if (cp < 0) cp = 0xFFFD;
    // Must come before the printable range, which holds these characters too. Each has a name in
    // the table, so entity_name is not empty here.
    if (cp == '&' || (escape == Escape::NON && cp == '"') ||
        (escape == Escape::XML && (cp == '<' || cp == '>'))) {
      out += '&';
      out += entity_name(cp);
      out += ';';
    } else if (cp >= 0x20 && cp < 0x7F) {
      out += char(cp);
    } else if (escape == Escape::XML &&
               (cp < 0x20 || cp == 0xFFFE || cp == 0xFFFF)) {
      // XML 1.0 has no such characters, not even as references.
      if (cp == '\n' || cp == '\t') out += char(cp);
    } else if (std::string_view name = entity_name(cp);
               escape == Escape::NON && !name.empty()) {
      out += '&';
      out += name;
      out += ';';
    } else {
      // Under XML every character above 0x7E that is allowed ends here, so 233 is "&#233;" where
      // NON writes "&eacute;". Under NON a control character does too: a LF becomes "&#10;".
      append_number_entity(out, cp);
    }
  }
  return out;
}
