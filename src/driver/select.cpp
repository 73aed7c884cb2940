// Choosing the reader by extension and the writer by output format, reading
// an input once, handing an output's bytes to the host, and the question
// before an existing file is replaced.

#include <string_view>
#include <vector>

#include "driver/driver.h"
#include "driver/file_console.h"
#include "messages/messages.h"
#include "driver/report.h"
#include "platform/platform.h"
#include "text/text.h"

namespace {

// The longest extension looked up, its "." included.
constexpr std::size_t EXTENSION_LIMIT = 7;

// No puzzle of any format needs more; a larger input is refused unread.
constexpr std::size_t INPUT_LIMIT = std::size_t(16) << 20;

// Asks before an existing file is replaced; true when the user said yes.
bool confirm_overwrite() {
  console_write(msg::OVERWRITE_QUESTION);
  int key = console_read_key();
  console_write("\n");
  return key == 'y' || key == 'Y';
}

std::string_view extension_of(std::string_view name) {
  std::string_view file = name.substr(file_part_start(name));
  std::size_t dot = file.rfind('.');
  if (dot == std::string_view::npos) return {};
  return file.substr(dot);
}

// The row that reads `in` among those of its extension: the only one, or
// the one whose sniffer bids highest (the first of equal bids).
const Format& best_row(const Format& first, std::string_view extension,
                       const Input& in) {
  if (first.sniff == nullptr) return first;
  const Format* best = &first;
  int best_bid = -1;
  // No row before the first that reads the extension reads it.
  const std::span<const Format> rows = all_formats();
  const std::uint64_t key = extension_key(extension);
  for (const Format& f : rows.subspan(std::size_t(&first - rows.data()))) {
    if (f.read == nullptr || !f.has_extension(extension, key)) continue;
    const int bid = f.sniff != nullptr ? f.sniff(in) : 0;
    if (bid > best_bid) {
      best = &f;
      best_bid = bid;
    }
  }
  return *best;
}

// Whether the rows of `first`'s extension read the text alone: then the
// host applies the text rules as it reads, and the file is copied once.
bool reads_text_alone(const Format& first) {
  return first.bytes_as == BytesAs::TEXT && first.sniff == nullptr;
}

ReadResult read_input(const Format& first, const Input& in, Sheet* sheet) {
  const Format& row = best_row(first, extension_of(in.name), in);
  if (sheet == nullptr || row.read_sheet == nullptr)
    return ReadResult{row.read(in), &row};
  if (Status read = row.read_sheet(in, *sheet); !read)
    return ReadResult{read.fault(), &row};
  return ReadResult{Puzzles{}, &row, true};
}

// The rows' reader on bytes already read, under the text rules where a row
// takes them.
ReadResult read_with(const Format& first, std::string_view name,
                     std::span<const std::uint8_t> bytes, Sheet* sheet) {
  std::vector<std::uint8_t> text;
  if (first.bytes_as != BytesAs::BINARY || first.sniff != nullptr)
    text = text_mode_bytes(bytes);
  return read_input(first, Input{.name = name, .bytes = bytes, .text = text},
                    sheet);
}

// Whether `name` may be written: 0, else 1 when the format has no such
// writer or WRITE_DECLINED when the user kept the file.
int may_write(const std::string& name, bool has_writer, bool overwrite,
              FileConsole& console) {
  if (!has_writer) return 1;
  if (!overwrite && file_exists(name.c_str())) {
    console.before_question();
    if (!confirm_overwrite()) return WRITE_DECLINED;
  }
  return 0;
}

template <typename Model>
int write_with(const std::string& name, const Format& format,
               Status (*write)(const Model&, Sink&), const Model& p,
               FileConsole& console) {
  if (write == nullptr) return 1;
  Sink out(format.out_mode, name);
  Status done = write(p, out);
  if (done) done = write_output(name.c_str(), out.bytes());
  if (done) return 0;
  console.fail(done.fault());
  return 1;
}

}  // namespace

// The extension runs from the last "." of the file-name part.
const Format* reader_of(std::string_view name) {
  const std::string_view extension = extension_of(name);
  if (extension.empty() || extension.size() > EXTENSION_LIMIT) return nullptr;
  return format_for_extension(extension);
}

ReadResult read_source(const char* name,
                       const std::vector<std::uint8_t>* bytes, Sheet* sheet) {
  const Format* format = reader_of(name);
  if (format == nullptr) return ReadResult{Fault::of(FaultKind::UNSUPPORTED)};
  if (bytes != nullptr) return read_with(*format, name, *bytes, sheet);
  // One capture, so that the call allocates nothing.
  struct Reading {
    const Format& format;
    std::string_view name;
    Sheet* sheet;
    bool text_alone;
    ReadResult result;
  } r{*format, name, sheet, reads_text_alone(*format),
      ReadResult{Fault::of(FaultKind::OPEN), format}};
  const auto use = [&r](std::span<const std::uint8_t> read) {
    r.result =
        r.text_alone
            ? read_input(r.format,
                         Input{.name = r.name, .bytes = {}, .text = read},
                         r.sheet)
            : read_with(r.format, r.name, read, r.sheet);
  };
  switch (with_input_file(name, INPUT_LIMIT,
                          r.text_alone ? OpenMode::Text : OpenMode::Binary,
                          use)) {
    case WholeFile::READ:
      return std::move(r.result);
    case WholeFile::CANNOT_OPEN:
      return ReadResult{Fault::of(FaultKind::OPEN), format};
    case WholeFile::TOO_LARGE:
      return ReadResult{Fault::of(FaultKind::FILE_TOO_LARGE), format};
  }
  return std::move(r.result);
}

int read_puzzles(const char* name, Puzzles& out, bool verbose) {
  out.clear();
  ReadResult r = read_source(name, nullptr);
  if (!r.got) {
    show_fault(r.got.fault(), verbose);
    return 1;
  }
  out = std::move(*r.got);
  return 0;
}

int select_reader(const char* name, Puzzle& p) {
  reset_puzzle(p);
  Puzzles got;
  if (read_puzzles(name, got) != 0) return 1;
  if (got.empty()) return report_error(ERR_CONTENT);
  p = std::move(got.front());
  return 0;
}

int select_writer(const std::string& name, const Format& format,
                  WriterRole role, const Puzzle& p, bool overwrite,
                  FileConsole& console) {
  const bool solution = role == WriterRole::SOLUTION;
  const bool has_writer = solution ? format.write_solution != nullptr : format.writes();
  if (int no = may_write(name, has_writer, overwrite, console)) return no;
  return write_as(name, format, role, p, console);
}

int select_writer(const std::string& name, const Format& format,
                  WriterRole role, const Sheet& s, bool overwrite,
                  FileConsole& console) {
  const SheetWriterFn write =
      role == WriterRole::PUZZLE ? format.write_sheet : nullptr;
  if (int no = may_write(name, write != nullptr, overwrite, console)) return no;
  return write_with(name, format, write, s, console);
}

int select_writer(const std::string& name, const Format& format,
                  WriterRole role, const Puzzle& p, bool overwrite) {
  FileConsole console(false, false);
  return select_writer(name, format, role, p, overwrite, console);
}

int write_as(const std::string& name, const Format& format, WriterRole role,
             const Puzzle& p, FileConsole& console) {
  const bool solution = role == WriterRole::SOLUTION;
  return write_with(name, format, solution ? format.write_solution : format.write,
                    p, console);
}

int write_as(const std::string& name, const Format& format, WriterRole role,
             const Puzzle& p) {
  FileConsole console(false, false);
  return write_as(name, format, role, p, console);
}

Status write_output(const char* name, std::string_view bytes,
                    const std::function<void()>& made) {
  OutStream out;
  if (!out.create(name, OpenMode::Binary)) return Fault::of(FaultKind::WRITE);
  if (made) made();
  out.write(bytes);
  if (!out.commit()) return Fault::of(FaultKind::WRITE);
  return {};
}
