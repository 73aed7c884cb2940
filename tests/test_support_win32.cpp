// The shared test helpers' Windows side: scratch folders beside the build,
// and the built program run through CreateProcessW with its standard
// streams on pipes. A terminal, signals and resource limits have no
// counterpart here; the tests that need them skip on Windows.

#include <windows.h>
#include <direct.h>
#include <io.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <cwchar>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Where the run began, so scratch folders sit on the drive the fixtures
// are on, and their paths, written "/…", mean the same files anywhere.
const std::string& start_folder() {
  static const std::string start = [] {
    char buf[4096];
    return std::string(_getcwd(buf, sizeof buf) ? buf : ".");
  }();
  return start;
}

std::wstring wide(std::string_view bytes) {
  std::wstring out;
  const int n = MultiByteToWideChar(932, 0, bytes.data(), int(bytes.size()), nullptr, 0);
  out.resize(std::size_t(n));
  MultiByteToWideChar(932, 0, bytes.data(), int(bytes.size()), out.data(), n);
  return out;
}

std::string make_temp(const std::string& under) {
  static unsigned count = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string path = under + "/mizuhane-test-" + std::to_string(GetCurrentProcessId()) +
                             "-" + std::to_string(count++);
    if (_mkdir(path.c_str()) == 0) return path;
  }
  throw std::runtime_error("cannot make a scratch folder");
}

void remove_tree(const std::string& path) {
  std::error_code ec;
  // Read-only files would stop remove_all: their attribute goes first.
  for (auto it = fs::recursive_directory_iterator(wide(path), ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
  fs::remove_all(wide(path), ec);
}

std::vector<std::string> names_in(const std::string& path, bool hidden_too) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW e;
  HANDLE h = FindFirstFileW((wide(path) + L"\\*").c_str(), &e);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring n = e.cFileName;
    if (n == L"." || n == L"..") continue;
    if (!hidden_too && n[0] == L'.') continue;
    const int size = WideCharToMultiByte(932, 0, n.data(), int(n.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(std::size_t(size), '\0');
    WideCharToMultiByte(932, 0, n.data(), int(n.size()), bytes.data(), size, nullptr, nullptr);
    names.push_back(bytes);
  } while (FindNextFileW(h, &e));
  FindClose(h);
  std::sort(names.begin(), names.end());
  return names;
}

// Long enough for a big batch, short enough that a hang shows as a failure.
constexpr std::chrono::seconds RUN_TIME_LIMIT{60};

// The processes started, by id, for their exit status.
std::map<int, HANDLE> processes;

// One argument as CommandLineToArgvW reads it back.
std::wstring quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  std::size_t slashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    out.append(c == L'"' ? 2 * slashes + 1 : slashes, L'\\');
    slashes = 0;
    out += c;
  }
  out.append(2 * slashes, L'\\');
  return out + L"\"";
}

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// What the pipe holds now, appended to `to`; false once it is closed.
bool read_ready(int fd, std::string& to) {
  DWORD ready = 0;
  if (!PeekNamedPipe(handle_of(fd), nullptr, 0, nullptr, &ready, nullptr)) return false;
  while (ready > 0) {
    char buf[65536];
    DWORD n = 0;
    if (!ReadFile(handle_of(fd), buf, std::min<DWORD>(ready, sizeof buf), &n, nullptr))
      return false;
    to.append(buf, n);
    ready -= n;
  }
  return true;
}

}  // namespace

bool path_exists(const std::string& path) {
  return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

TempDir::TempDir() : path_(make_temp(start_folder())) {}
TempDir::TempDir(InMemory) : TempDir() {}
TempDir::~TempDir() { remove_tree(path_); }

std::vector<std::string> entries_of(const std::string& path) { return names_in(path, false); }

struct stat lstat_of(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st;
}

std::vector<std::string> TempDir::list() const { return names_in(path_, true); }

ScopedChdir::ScopedChdir(const std::string& dir) {
  char buf[4096];
  if (_getcwd(buf, sizeof buf)) old_ = buf;
  if (_chdir(dir.c_str()) != 0) throw std::runtime_error("chdir " + dir);
}

ScopedChdir::~ScopedChdir() {
  if (!old_.empty() && _chdir(old_.c_str()) != 0) std::abort();
}

RunningMizuhane::RunningMizuhane(const std::string& dir, const std::vector<std::string>& args,
                                 const RunOptions& options)
    : deadline_(std::chrono::steady_clock::now() + RUN_TIME_LIMIT) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE in_read, in_write, out_read, out_write, err_read, err_write;
  // Room for every input a test types, so writing it never waits.
  if (!CreatePipe(&in_read, &in_write, &inherit, 1 << 20) ||
      !CreatePipe(&out_read, &out_write, &inherit, 0) ||
      !CreatePipe(&err_read, &err_write, &inherit, 0))
    throw std::runtime_error("CreatePipe failed");
  for (HANDLE ours : {in_write, out_read, err_read}) SetHandleInformation(ours, HANDLE_FLAG_INHERIT, 0);
  std::wstring command = quoted(wide(MIZUHANE_BIN));
  for (const std::string& a : args) command += L" " + quoted(wide(a));
  // Unless a test gives its own, ours with LC_ALL=C: the console is then
  // the specified Japanese in Shift_JIS, as on POSIX.
  std::wstring environment;
  if (options.environment) {
    for (const std::string& e : *options.environment) environment += wide(e) + L'\0';
  } else {
    wchar_t* ours = GetEnvironmentStringsW();
    for (const wchar_t* e = ours; *e != 0; e += std::wcslen(e) + 1)
      if (std::wstring_view(e).substr(0, 7) != L"LC_ALL=") environment += std::wstring(e) + L'\0';
    FreeEnvironmentStringsW(ours);
    environment += L"LC_ALL=C";
    environment += L'\0';
  }
  environment += L'\0';
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = in_read;
  start.hStdOutput = out_write;
  start.hStdError = err_write;
  PROCESS_INFORMATION made{};
  // Under wine a start fails now and then, before anything has run: tried
  // again, twice at most.
  bool ok = false;
  DWORD error = 0;
  for (int attempt = 0; attempt < 3 && !ok; ++attempt) {
    if (attempt > 0) Sleep(50);
    ok = CreateProcessW(wide(MIZUHANE_BIN).c_str(), command.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW,
                        environment.data(),
                        wide(dir).c_str(), &start, &made);
    if (!ok) error = GetLastError();
  }
  for (HANDLE theirs : {in_read, out_write, err_write}) CloseHandle(theirs);
  if (!ok) throw std::runtime_error("CreateProcessW failed: error " + std::to_string(error));
  CloseHandle(made.hThread);
  pid_ = int(made.dwProcessId);
  processes[pid_] = made.hProcess;
  input_ = _open_osfhandle(reinterpret_cast<intptr_t>(in_write), 0);
  output_ = _open_osfhandle(reinterpret_cast<intptr_t>(out_read), 0);
  errors_ = _open_osfhandle(reinterpret_cast<intptr_t>(err_read), 0);
  feed(options.input);
}

RunningMizuhane::~RunningMizuhane() {
  if (pid_ > 0 && !reaped_) {
    TerminateProcess(processes[pid_], 137);
    reap(0);
  }
  for (int fd : {input_, output_, errors_})
    if (fd >= 0) _close(fd);
  if (pid_ > 0) {
    CloseHandle(processes[pid_]);
    processes.erase(pid_);
  }
}

bool RunningMizuhane::time_left() const { return std::chrono::steady_clock::now() < deadline_; }

void RunningMizuhane::reap(int options) {
  HANDLE h = processes[pid_];
  if (WaitForSingleObject(h, options == 0 ? INFINITE : 0) != WAIT_OBJECT_0) return;
  DWORD code = 0;
  GetExitCodeProcess(h, &code);
  wait_status_ = int(code);
  reaped_ = true;
}

void RunningMizuhane::write_pending() {
  if (input_ < 0) return;
  if (!pending_.empty()) {
    DWORD n = 0;
    WriteFile(handle_of(input_), pending_.data(), DWORD(pending_.size()), &n, nullptr);
    pending_.clear();
  }
  if (close_input_) {
    _close(input_);
    input_ = -1;
  }
}

void RunningMizuhane::pump(int wait_ms) {
  write_pending();
  const std::size_t before = out_.size() + err_.size();
  if (out_open_) out_open_ = read_ready(output_, out_);
  if (err_open_) err_open_ = read_ready(errors_, err_);
  if (out_.size() + err_.size() == before) Sleep(DWORD(std::min(wait_ms, 2)));
}

void RunningMizuhane::feed(std::string_view bytes) {
  pending_.append(bytes);
  write_pending();
}

bool RunningMizuhane::read_until(std::string_view marker) {
  while (out_.find(marker) == std::string::npos) {
    if (!out_open_) return false;
    if (!time_left()) {
      hung_ = true;
      return false;
    }
    pump(100);
  }
  return true;
}

bool RunningMizuhane::terminal_modes(termios&) const { return false; }
bool RunningMizuhane::wait_for_raw_mode() { return false; }

// Windows has no signals to send a process: it is ended, as a signal
// that is not caught would end it.
void RunningMizuhane::send_signal(int sig) {
  if (!reaped_) TerminateProcess(processes[pid_], DWORD(128 + sig));
}

std::string RunningMizuhane::signal_at_write(std::string_view, int, std::string_view) {
  return "";
}

RunResult RunningMizuhane::finish() {
  close_input_ = true;
  write_pending();
  while ((out_open_ || err_open_) && time_left()) pump(100);
  while (!reaped_ && time_left()) {
    reap(1);
    if (!reaped_) Sleep(1);
  }
  if (!reaped_) {
    hung_ = true;
    TerminateProcess(processes[pid_], 137);
    reap(0);
  }
  RunResult r;
  r.status = wait_status_;
  r.hung = hung_;
  r.out = std::move(out_);
  r.err = std::move(err_);
  return r;
}

RunResult run_mizuhane(const std::string& dir, const std::vector<std::string>& args,
                       const RunOptions& options) {
  return RunningMizuhane(dir, args, options).finish();
}

RunResult run_mizuhane(const std::string& dir, const std::vector<std::string>& args,
                       std::string_view input) {
  return run_mizuhane(dir, args, RunOptions{.input = input});
}

std::string sjis(std::string_view utf8) {
  std::string out;
  if (!utf8_to_sjis(utf8, out)) throw std::runtime_error("not Shift_JIS text");
  return out;
}
