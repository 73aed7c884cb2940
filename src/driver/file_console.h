// What one file's conversion shows: every line goes through here, so that
// -q can keep all but failures back, a failure's message can be repeated in
// the summary, and -v can add where a reader stopped.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "driver/report.h"
#include "model/fault.h"
#include "platform/platform.h"

class FileConsole {
 public:
  FileConsole(bool quiet, bool verbose) : quiet_(quiet), verbose_(verbose) {}

  // The file's heading: a message whose one "%s" is the file's name. Shown
  // at once, or under -q before the file's first failure or question.
  void heading(std::string_view pattern, std::string_view name) {
    pattern_ = std::string(pattern);
    name_ = std::string(name);
    if (!quiet_) show_heading();
  }
  // A line of progress, console text or a name's bytes: left out under -q.
  void note(std::string_view text) {
    if (!quiet_) console_write(text);
  }
  void note_raw(std::string_view bytes) {
    if (!quiet_) console_write_name(bytes);
  }
  void note_name(std::string_view pattern, std::string_view name) {
    if (!quiet_) report_name(pattern, name);
  }
  // A failure: always shown; the first one is the file's message, and its
  // kind (a word for reports) the file's.
  void fail(std::string_view text, std::string_view kind = "failed") {
    show_heading();
    console_write(text);
    keep(text, kind);
  }
  void fail_names(std::string_view pattern, std::string_view first,
                  std::string_view second, std::string_view kind) {
    show_heading();
    report_names(pattern, first, second);
    std::string text(pattern);
    for (std::string_view name : {first, second})
      if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, name);
    keep(text, kind);
  }
  void fail(const Fault& fault) {
    show_heading();
    const std::string text = fault_text(fault);
    console_write(text);
    if (verbose_) console_write(fault_detail(fault));
    if (!fault_ && message_.empty()) fault_ = fault;
    keep(text, fault_kind_name(fault.kind));
  }
  // Before a question to the user, who must see what it is about.
  void before_question() { show_heading(); }

  const std::string& message() const { return message_; }
  const std::string& kind() const { return kind_; }
  const std::optional<Fault>& fault() const { return fault_; }

 private:
  void keep(std::string_view text, std::string_view kind) {
    if (!message_.empty()) return;
    message_ = std::string(text);
    kind_ = std::string(kind);
  }
  void show_heading() {
    if (shown_) return;
    shown_ = true;
    report_name(pattern_, name_);
  }
  bool quiet_;
  bool verbose_;
  bool shown_ = false;
  std::string pattern_;
  std::string name_;
  std::string message_;
  std::string kind_;
  std::optional<Fault> fault_;
};
