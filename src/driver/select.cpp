// Choosing the reader by extension (and, for .TXT, by the first line), the
// writer by output format, the overwrite question, and the three shared
// error messages.

#include <cstring>
#include <string_view>

#include "driver/driver.h"
#include "messages/messages.h"
#include "driver/names.h"
#include "platform/platform.h"
#include "text/text.h"

namespace {

struct ReaderEntry {
  std::string_view extension;
  int (*read)(const char* name);
};

constexpr ReaderEntry READERS[] = {
    {".DA2", read_da2}, {".DAT", read_dat}, {".LAD", read_lad},
    {".LGC", read_lgc}, {".MLO", read_mlo}, {".PLG", read_plg},
    {".NUM", read_num}, {".NNO", read_nno}, {".NMO", read_nno},
    {".QST", read_qst}, {".TXT", read_txt}, {".LPA", read_logicaid},
    {".PUZ", read_puz},
};

struct WriterEntry {
  std::string_view extension;
  int (*write)(const char* name);
};

// Indexed by output format code.
constexpr WriterEntry WRITERS[] = {
    {"", nullptr},
    {".NNO", write_nno},
    {".TXT", write_fquiz},
    {".LPA", write_logicaid},
    {".HTM", write_html},
};

constexpr int LINE_LIMIT = 200;

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Asks before an existing file is replaced; true when the user said yes.
bool confirm_overwrite() {
  console_write(msg::OVERWRITE_QUESTION);
  int key = console_read_key();
  console_write("\n");
  return key == 'y' || key == 'Y';
}

}  // namespace

std::string_view output_extension(int format) {
  return (format >= FMT_NNO && format <= FMT_HTML) ? WRITERS[format].extension
                                                   : std::string_view{};
}

int select_reader(const char* name) {
  reset_puzzle();
  std::string_view whole(name);
  std::string_view file = whole.substr(file_part_start(whole));
  std::size_t dot = file.find('.');
  if (dot != std::string_view::npos) {
    char ext[8] = {};
    std::string_view tail = file.substr(dot);
    if (tail.size() < sizeof ext) {
      std::memcpy(ext, tail.data(), tail.size());
      upper_ascii(ext);
      for (const ReaderEntry& e : READERS)
        if (e.extension == ext) return e.read(name);
    }
  }
  console_write(msg::UNSUPPORTED);
  return 1;
}

int read_txt(const char* name) {
  InStream in;
  if (!in.open(name, OpenMode::Text)) return report_error(ERR_OPEN);
  char line[LINE_LIMIT];
  while (in.get_line(line) && line[0] == '\n') {
  }
  in.close();
  std::string_view first(line);
  if (starts_with(first, "[TateSection]") || starts_with(first, "[YokoSection]"))
    return read_section_text(name);
  return read_fquiz(name);
}

int select_writer(std::string& name, int format) {
  if (format < FMT_NNO || format > FMT_HTML) return 1;
  upper_ascii(std::span<char>(name.data(), name.size()));
  std::size_t start = file_part_start(name);
  std::size_t dot = sjis_find_last(std::string_view(name).substr(start), '.');
  if (dot != NOT_FOUND) name.resize(start + dot);
  name += WRITERS[format].extension;

  if (!opt_overwrite && file_exists(name.c_str()) && !confirm_overwrite())
    return 1;
  return WRITERS[format].write(name.c_str());
}
