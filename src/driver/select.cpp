// Choosing the reader by extension and the writer by output format, and the
// question before an existing file is replaced.

#include <string_view>

#include "driver/driver.h"
#include "messages/messages.h"
#include "platform/platform.h"
#include "text/text.h"

namespace {

// The longest extension looked up, its "." included.
constexpr std::size_t EXTENSION_LIMIT = 7;

// Asks before an existing file is replaced; true when the user said yes.
bool confirm_overwrite() {
  console_write(msg::OVERWRITE_QUESTION);
  int key = console_read_key();
  console_write("\n");
  return key == 'y' || key == 'Y';
}

}  // namespace

// The extension runs from the first "." of the file-name part.
const Format* reader_of(std::string_view name) {
  std::string_view file = name.substr(file_part_start(name));
  std::size_t dot = file.find('.');
  if (dot == std::string_view::npos) return nullptr;
  std::string_view extension = file.substr(dot);
  if (extension.size() > EXTENSION_LIMIT) return nullptr;
  return format_for_extension(extension);
}

int select_reader(const char* name, Puzzle& p) {
  reset_puzzle(p);
  const Format* format = reader_of(name);
  if (format == nullptr || format->read == nullptr) {
    console_write(msg::UNSUPPORTED);
    return 1;
  }
  return format->read(name, p);
}

int select_writer(const std::string& name, WriteFn write, const Puzzle& p) {
  if (write == nullptr) return 1;
  if (!opt_overwrite && file_exists(name.c_str()) && !confirm_overwrite())
    return WRITE_DECLINED;
  return write(name.c_str(), p);
}
