// The console lines of errors and of messages that name files.

#include "driver/report.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "messages/fault_text.h"
#include "messages/messages.h"
#include "model/fault.h"
#include "platform/platform.h"

// Writes error and file-name messages to the console, sending message text through console_write
// and names through console_write_name, so that report_names, which fills the first "%s" itself
// and hands the rest to report_name, never searches a name for a mark.
int report_error(int code) {
  static constexpr const msg::Text* MESSAGES[] = {
      nullptr, &msg::OPEN_FAILED, &msg::CONTENT_WRONG, &msg::WRITE_FAILED};
  if (code >= ERR_OPEN && code <= ERR_WRITE) {
    console_write(*MESSAGES[code]);
    console_write("\n");
  }
  return 1;
}

void report_name(std::string_view message, std::string_view name) {
  const std::size_t at = message.find("%s");
  if (at == std::string_view::npos) {
    console_write(message);
    return;
  }
  console_write(message.substr(0, at));
  console_write_name(name);
  console_write(message.substr(at + 2));
}

void report_names(std::string_view message, std::string_view first,
                  std::string_view second) {
  const std::size_t at = message.find("%s");
  if (at == std::string_view::npos) {
    console_write(message);
    return;
  }
  console_write(message.substr(0, at));
  console_write_name(first);
  // The search resumes behind the first mark, so a "%s" inside `first` stays as it is. When the
  // rest holds no mark, it is written alone.
  report_name(message.substr(at + 2), second);
}

void show_fault(const Fault& fault, bool verbose) {
  console_write(fault_text(fault));
  if (verbose) console_write(fault_detail(fault));
}
