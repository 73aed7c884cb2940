// A run over many inputs: the names of the command line expanded (folders
// walked with -R, archives opened member by member), each input converted
// in turn with the clash rule over all of them, a progress line on a
// terminal, then the summary and the report.

#include "driver/batch.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "driver/archive.h"
#include "driver/driver.h"
#include "driver/report_file.h"
#include "messages/messages.h"
#include "driver/report.h"
#include "platform/platform.h"
#include "text/text.h"

namespace {

// An input as the command line and the walks give it, before it is read.
// A tree may plan tens of thousands, so a plan holds no string of its own:
// its name is the run's record of the input.
// 8 bytes a name: a tree gives a run one for each of its files.
struct Planned {
  enum Kind : std::uint8_t { FILE, ARCHIVE, FOLDER, EMPTY_FOLDER, STANDARD_INPUT };
  std::uint32_t kind : 3 = FILE;
  std::uint32_t input : 29 = 0;  // its place among the run's inputs
  // A file's: where Source's `below` starts in its name; an archive's: its
  // members' folder in Batch::out_dirs_.
  std::uint32_t below_or_out_dir = 0;
};

std::string folder_of(std::string_view path) {
  const std::size_t sep = last_separator(path);
  return sep == std::string_view::npos ? std::string()
                                       : std::string(path.substr(0, sep + 1));
}

std::string file_part(std::string_view path) {
  const std::size_t sep = last_separator(path);
  return std::string(sep == std::string_view::npos ? path : path.substr(sep + 1));
}

// The archive's name without its extension: the folder its outputs go to.
std::string stem(std::string_view file) {
  const std::size_t dot = file.rfind('.');
  return std::string(dot == 0 || dot == std::string_view::npos ? file
                                                               : file.substr(0, dot));
}

bool readable_name(std::string_view name) {
  return reader_of(name) != nullptr;
}

// On a terminal, a batch that runs longer than a second shows how far it
// got: one line, drawn after each file and wiped before the next one speaks.
class BatchProgress {
 public:
  explicit BatchProgress(bool on) : on_(on && console_columns() > 0) {}
  void drawn(std::size_t done, std::size_t total) {
    if (!on_) return;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_)
            .count();
    if (seconds < 1.0) return;
    const int rate = static_cast<int>(static_cast<double>(done) / seconds + 0.5);
    console_write("\r");
    console_print(msg::BATCH_PROGRESS.data(), static_cast<int>(done),
                  static_cast<int>(total), static_cast<int>(seconds), rate);
    console_flush();
    shown_ = true;
  }
  void wipe() {
    if (!shown_) return;
    console_write("\r                                                  \r");
    shown_ = false;
  }

 private:
  bool on_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class Batch {
 public:
  explicit Batch(const Options& o) : o_(o), progress_(true) {}

  // Expands the names; a folder or wildcard that yields nothing is said.
  void plan(const std::vector<std::string>& names);
  void run();
  // The summary and the report; true when every input was converted or
  // declined.
  bool finish();
  bool planned_nothing() const { return planned_.empty(); }

 private:
  void plan_folder(const std::string& name, std::size_t input);
  void plan_file(const std::string& name, std::size_t below, std::size_t input);
  std::uint32_t out_dir_index(std::string dir);
  void convert(Source& s, std::size_t index);
  void open_archive(const std::string& name, const Planned& a);
  void record(const FileResult& r);
  void ended_file(bool spoke);
  void refuse(const std::string& name, std::string_view why);
  void from_standard_input(std::size_t index);

  const Options& o_;
  std::deque<Planned> planned_;  // grows without copies
  std::vector<std::string> out_dirs_;  // the first is the run's own
  RunFiles run_;
  Puzzle puzzle_;  // one record for the whole batch
  BatchProgress progress_;
  std::size_t done_ = 0;
  std::size_t total_ = 0;
  int converted_ = 0, failed_ = 0, declined_ = 0;
  bool refused_ = false;  // an input failed before it was converted
  std::vector<std::pair<std::string, std::string>> failures_;
  std::vector<PuzzleRecord> rows_;  // kept only for --report
};

void Batch::plan(const std::vector<std::string>& names) {
  // One look at each name tells a folder from a file and who the file is.
  out_dirs_.push_back(o_.out_dir);
  for (const std::string& name : names) {
    if (name == "-") {
      planned_.push_back(Planned{.kind = Planned::STANDARD_INPUT});
      continue;
    }
    const std::size_t input = run_.add_input(name);
    if (!run_.is_folder(input)) {
      plan_file(name, name.size() - file_part(name).size(), input);
    } else if (o_.recursive) {
      plan_folder(name, input);
    } else {
      planned_.push_back(Planned{.kind = Planned::FOLDER,
                                 .input = static_cast<std::uint32_t>(input)});
    }
  }
  total_ = planned_.size();
}

void Batch::plan_folder(const std::string& name, std::size_t input) {
  const std::size_t before = planned_.size();
  std::string root = name;
  if (!root.empty() && root.back() != '/' && root.back() != '\\') root += '/';
  walk_tree(name, [&](const std::string& relative) {
    if (readable_name(relative) || is_archive_name(relative)) {
      const std::string path = root + relative;
      plan_file(path, root.size(), run_.add_input(path));
    }
  });
  if (planned_.size() == before)
    planned_.push_back(Planned{.kind = Planned::EMPTY_FOLDER,
                               .input = static_cast<std::uint32_t>(input)});
}

void Batch::plan_file(const std::string& name, std::size_t below, std::size_t input) {
  Planned p{.input = static_cast<std::uint32_t>(input),
            .below_or_out_dir = static_cast<std::uint32_t>(below)};
  if (is_archive_name(name)) {
    p.kind = Planned::ARCHIVE;
    // The members' outputs go into a folder named after the archive.
    const std::string base = o_.out_dir.empty()
                                 ? folder_of(name)
                                 : o_.out_dir + folder_of(std::string_view(name).substr(below));
    p.below_or_out_dir = out_dir_index(base + stem(file_part(name)) + "/");
  }
  planned_.push_back(p);
}

std::uint32_t Batch::out_dir_index(std::string dir) {
  if (out_dirs_.back() != dir) out_dirs_.push_back(std::move(dir));
  return static_cast<std::uint32_t>(out_dirs_.size() - 1);
}

void Batch::run() {
  for (std::size_t i = 0; i < planned_.size(); ++i) {
    const Planned& p = planned_[i];
    const std::string name =
        p.kind == Planned::STANDARD_INPUT ? std::string("-") : run_.name(p.input);
    switch (p.kind) {
      case Planned::FILE: {
        Source s{.name = name, .out_dir = out_dirs_.front(),
                 .below = name.substr(p.below_or_out_dir)};
        convert(s, p.input);
        break;
      }
      case Planned::ARCHIVE:
        open_archive(name, p);
        break;
      case Planned::FOLDER:
        refuse(name, msg::IS_FOLDER);
        break;
      case Planned::EMPTY_FOLDER:
        refuse(name, msg::NOTHING_INSIDE);
        break;
      case Planned::STANDARD_INPUT:
        from_standard_input(i);
        break;
    }
  }
  progress_.wipe();
}

void Batch::convert(Source& s, std::size_t index) {
  progress_.wipe();
  const FileResult r = convert_source(s, o_, puzzle_, {run_, index});
  record(r);
  ended_file(!o_.quiet || r.status == FileResult::FAILED);
}

// A name that yields no file: its heading and why, a failure of the run.
void Batch::refuse(const std::string& name, std::string_view why) {
  progress_.wipe();
  const std::string shown = working_name(name);
  report_name(msg::FILE_NAME, shown);
  report_name(why, name);
  failures_.emplace_back(shown, std::string(why.substr(0, why.find("%s"))) + name +
                                    std::string(why.substr(why.find("%s") + 2)));
  ++failed_;
  ended_file(true);
}

void Batch::from_standard_input(std::size_t index) {
  Source s{.name = "-", .in_memory = true, .to_standard_output = true};
  const std::string_view ext = o_.from->extensions.substr(0, o_.from->extensions.find(' '));
  s.read_as = "-" + std::string(ext);
  switch (read_standard_input(ARCHIVE_LIMIT, s.bytes)) {
    case WholeFile::READ:
      convert(s, index);
      return;
    case WholeFile::CANNOT_OPEN:
    case WholeFile::TOO_LARGE:
      report_name(msg::FILE_NAME, "-");
      console_write(msg::FILE_TOO_LARGE);
      failures_.emplace_back("-", std::string(msg::FILE_TOO_LARGE));
      ++failed_;
      ended_file(true);
      return;
  }
}

void Batch::ended_file(bool spoke) {
  if (spoke) console_write("\n");
  ++done_;
  console_flush();
  progress_.drawn(done_, total_);
}

void Batch::open_archive(const std::string& name, const Planned& a) {
  // Read a block at a time: memory stays the same however large the archive.
  InStream in;
  const bool opened = in.open(name.c_str(), OpenMode::Binary);
  if (!opened) {
    FileResult r{.status = FileResult::FAILED, .shown = working_name(name)};
    progress_.wipe();
    report_name(msg::FILE_NAME, r.shown);
    const Fault f = Fault::of(FaultKind::OPEN);
    r.message = fault_text(f);
    console_write(r.message);
    r.puzzles.push_back(PuzzleRecord{.input = name, .error = std::string(fault_kind_name(f.kind))});
    record(r);
    ended_file(true);
    return;
  }
  --total_;  // the archive counts as its members
  bool any = false;
  ArchiveListener listener;
  listener.wanted = [](std::string_view path) { return readable_name(path); };
  listener.member = [&](ArchiveMember&& m) {
    any = true;
    ++total_;
    Source s{.name = name, .member = std::move(m.path), .in_memory = true,
             .bytes = std::move(m.bytes), .out_dir = out_dirs_[a.below_or_out_dir]};
    s.below = s.member;
    convert(s, a.input);
  };
  listener.refused = [&](std::string_view path, MemberRefusal why) {
    any = true;
    ++total_;
    progress_.wipe();
    FileResult r{.status = FileResult::FAILED,
                 .shown = working_name(name + "/" + std::string(path))};
    report_name(msg::FILE_NAME, r.shown);
    r.message = std::string(member_refusal_text(why));
    console_write(r.message);
    r.puzzles.push_back(PuzzleRecord{.input = name, .member = std::string(path),
                                     .error = "refused"});
    record(r);
    ended_file(true);
  };
  std::vector<std::uint8_t> block(std::size_t(64) << 10);
  const ArchiveBlocks blocks{
      .next = [&]() -> std::span<const std::uint8_t> {
        return std::span(block).first(in.read(block));
      },
      .seek = [&](std::uint64_t offset) { return in.seek(offset); }};
  const ArchiveResult result =
      read_archive(blocks, static_cast<std::size_t>(in.size()), listener);
  if (result != ArchiveResult::READ) {
    progress_.wipe();
    const std::string shown = working_name(name);
    report_name(msg::FILE_NAME, shown);
    const std::string text = result == ArchiveResult::TOO_MANY
                                 ? std::string(msg::ARCHIVE_TOO_MANY)
                                 : fault_text(Fault::content(0, "not an archive"));
    console_write(text);
    failures_.emplace_back(shown, text);
    ++failed_;
    console_write("\n");
    return;
  }
  if (!any) refuse(name, msg::NOTHING_INSIDE);
}

void Batch::record(const FileResult& r) {
  switch (r.status) {
    case FileResult::CONVERTED: ++converted_; break;
    case FileResult::DECLINED: ++declined_; break;
    case FileResult::FAILED:
      ++failed_;
      failures_.emplace_back(r.shown, r.message);
      break;
  }
  if (!o_.report.empty())
    for (const PuzzleRecord& row : r.puzzles) rows_.push_back(row);
}

bool Batch::finish() {
  const int files = converted_ + failed_ + declined_;
  if (files > 1) {
    console_print(msg::BATCH_SUMMARY.data(), converted_, failed_, declined_);
    if (!failures_.empty()) {
      console_write(msg::BATCH_FAILED);
      for (const auto& [name, message] : failures_) {
        console_write("  ");
        console_write_name(name);
        if (message.empty()) {
          console_write("\n");  // an older reader printed its own reason
        } else {
          console_write(": ");
          console_write(message);
        }
      }
    }
  }
  bool ok = failed_ == 0 && !refused_;
  if (!o_.report.empty() && !write_report(o_.report, rows_)) ok = false;
  return ok;
}

}  // namespace

bool run_batch(const std::vector<std::string>& names, const Options& o) {
  Batch batch(o);
  batch.plan(names);
  batch.run();
  return batch.finish();
}

std::string_view member_refusal_text(MemberRefusal why) {
  switch (why) {
    case MemberRefusal::UNSAFE_PATH: return msg::MEMBER_UNSAFE_PATH;
    case MemberRefusal::TOO_LARGE: return msg::FILE_TOO_LARGE;
    case MemberRefusal::EXPANSION: return msg::MEMBER_EXPANSION;
    case MemberRefusal::DAMAGED: break;
  }
  return msg::CONTENT_WRONG_LINE;
}
