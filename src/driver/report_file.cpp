// The report of a run: see report_file.h. Names are bytes; JSON needs text,
// so a name that is not UTF-8 is read as the Shift_JIS of old disks.

#include "driver/report_file.h"

#include <cstdio>
#include <string>

#include "messages/messages.h"
#include "driver/report.h"
#include "platform/platform.h"
#include "text/text.h"

namespace {

// Turns the puzzle records of a run into one CSV or JSON text and writes it out. The extension of
// the report's name picks the form, and the whole text is built in memory before write_output is
// called. CSV goes through fields(), whose order must match these headings, so a new column has to
// be added in both places. JSON reads the records directly, leaves out keys that do not apply, and
// turns names into UTF-8, where CSV keeps their bytes.
constexpr std::string_view COLUMNS[] = {"input",  "member",  "puzzle",
                                        "layout", "width",   "height",
                                        "verdict", "outputs", "error",
                                        "reason"};

// `ext` must be given in lower case, since only the letters of `name` are folded: "OUT.CSV"
// matches ".csv".
bool ends_with_ignoring_case(std::string_view name, std::string_view ext) {
  if (name.size() < ext.size()) return false;
  const std::string_view tail = name.substr(name.size() - ext.size());
  for (std::size_t i = 0; i < ext.size(); ++i) {
    const char c = tail[i];
    const char lower = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    if (lower != ext[i]) return false;
  }
  return true;
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) {
    if (!out.empty()) out += ' ';
    out += n;
  }
  return out;
}

// A negative size, as in a record whose size was not set, gives an empty field; 0 is still
// printed.
std::string number(int n) { return n < 0 ? std::string() : std::to_string(n); }

// The fields of a row, in COLUMNS' order.
std::vector<std::string> fields(const PuzzleRecord& r) {
  return {r.input,   r.member,  r.member_puzzle > 0 ? std::to_string(r.member_puzzle) : "",
          r.layout,  number(r.width), number(r.height),
          r.verdict, joined(r.outputs), r.error, r.reason};
}

// A CSV field, quoted when it holds a comma, a quote or a line end.
void put_csv(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    // A quote inside a quoted field is doubled: a"b is written as "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// The top bits of a lead byte give the length: 0xE3 shifted right by 4 is 14, so two continuation
// bytes must follow. Empty input passes.
bool is_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3
                                     : (c >> 3) == 30 ? 4 : 0;
    // A length of 0 means the byte cannot start a character. The second test catches a character
    // cut off at the end, before the loop below would read past it.
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

void put_json_string(std::string& out, std::string_view bytes) {
  std::string text;
  if (is_utf8(bytes)) {
    text.assign(bytes);
  } else {
    sjis_to_utf8(bytes, text, true);
  }
  out += '"';
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the test for control
    // characters, so the comparison needs the unsigned value.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  out += '"';
}

std::string csv(std::span<const PuzzleRecord> rows) {
  std::string out;
  for (std::size_t i = 0; i < std::size(COLUMNS); ++i) {
    if (i > 0) out += ',';
    out += COLUMNS[i];
  }
  out += "\r\n";  // as RFC 4180 has it
  for (const PuzzleRecord& r : rows) {
    const std::vector<std::string> f = fields(r);
    for (std::size_t i = 0; i < f.size(); ++i) {
      if (i > 0) out += ',';
      put_csv(out, f[i]);
    }
    out += "\r\n";
  }
  return out;
}

std::string json(std::span<const PuzzleRecord> rows) {
  std::string out = "[";
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const PuzzleRecord& r = rows[k];
    // The comma comes before each record but the first, because JSON allows none after the last.
    out += k == 0 ? "\n  {" : ",\n  {";
    const auto key = [&](std::string_view name) {
      out += '"';
      out += name;
      out += "\": ";
    };
    key("input");
    put_json_string(out, r.input);
    if (!r.member.empty()) {
      out += ", ";
      key("member");
      put_json_string(out, r.member);
    }
    if (r.member_puzzle > 0) {
      out += ", ";
      key("puzzle");
      out += std::to_string(r.member_puzzle);
    }
    out += ", ";
    key("layout");
    put_json_string(out, r.layout);
    if (r.width >= 0) {
      out += ", ";
      key("width");
      out += std::to_string(r.width);
      out += ", ";
      key("height");
      out += std::to_string(r.height);
    }
    if (!r.verdict.empty()) {
      out += ", ";
      key("verdict");
      put_json_string(out, r.verdict);
    }
    out += ", ";
    key("outputs");
    out += '[';
    for (std::size_t i = 0; i < r.outputs.size(); ++i) {
      if (i > 0) out += ", ";
      put_json_string(out, r.outputs[i]);
    }
    out += ']';
    // The reason appears only beside an error here, while CSV always has its column.
    if (!r.error.empty()) {
      out += ", ";
      key("error");
      put_json_string(out, r.error);
      out += ", ";
      key("reason");
      put_json_string(out, r.reason);
    }
    out += '}';
  }
  // No records give "[]" on one line.
  out += rows.empty() ? "]\n" : "\n]\n";
  return out;
}

}  // namespace

ReportKind report_kind(std::string_view name) {
  if (ends_with_ignoring_case(name, ".csv")) return ReportKind::CSV;
  if (ends_with_ignoring_case(name, ".json")) return ReportKind::JSON;
  return ReportKind::NONE;
}

std::string report_text(ReportKind kind, std::span<const PuzzleRecord> rows) {
  // Any kind but JSON becomes CSV, NONE included; the command line refuses such a name beforehand.
  return kind == ReportKind::JSON ? json(rows) : csv(rows);
}

bool write_report(const std::string& name, std::span<const PuzzleRecord> rows) {
  const Status done = write_output(name.c_str(), report_text(report_kind(name), rows));
  if (done) return true;
  report_name(msg::REPORT_FAILED, name);
  return false;
}
