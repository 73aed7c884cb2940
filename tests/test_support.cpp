// Shared test helpers: scratch directories, file access, console capture,
// and running the built program as a user would.

#include "test_support.h"

#ifndef _WIN32  // the Windows counterparts are in test_support_win32.cpp
#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/testing.h"

std::string fixture(std::string_view relative) {
  return std::string(MIZUHANE_FIXTURES) + "/" + std::string(relative);
}

std::string corpus(std::string_view relative) {
  return std::string(MIZUHANE_CORPUS) + "/" + std::string(relative);
}

std::string no_corpus() {
  return "needs the shared corpus of real puzzles, which is not at " + corpus("");
}

std::string sample(std::string_view relative) {
  return std::string(MIZUHANE_SAMPLES) + "/" + std::string(relative);
}

// A file that cannot be opened comes back as an empty string, the same as an empty file.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

#ifndef _WIN32
bool path_exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

namespace {

// Works from the leaves up, since rmdir takes only empty directories. lstat keeps a symbolic link
// to a directory from being followed: the link is unlinked and its target stays. Errors are
// ignored, and a missing path is no error.
void remove_tree(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    // A test may have taken its own permissions away from a directory; without them it could not
    // be listed or emptied.
    chmod(path.c_str(), 0700);
    if (DIR* d = opendir(path.c_str())) {
      while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") remove_tree(path + "/" + n);
      }
      closedir(d);
    }
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

}  // namespace

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/mizuhane-test-XXXXXX";
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
}

TempDir::TempDir(InMemory) {
  struct stat st;
  std::string templ = (stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) &&
                       access("/dev/shm", W_OK) == 0)
                          ? "/dev/shm/mizuhane-test-XXXXXX"
                          : "/tmp/mizuhane-test-XXXXXX";
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
}

TempDir::~TempDir() { remove_tree(path_); }

// Leaves out every name that starts with a dot, unlike TempDir::list, which shows hidden files
// too. A directory that cannot be opened gives an empty list.
std::vector<std::string> entries_of(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* d = opendir(path.c_str())) {
    while (const dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct stat lstat_of(const std::string& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st;
}

std::vector<std::string> TempDir::list() const {
  std::vector<std::string> names;
  if (DIR* d = opendir(path_.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

ScopedChdir::ScopedChdir(const std::string& dir) {
  char buf[4096];
  if (getcwd(buf, sizeof buf)) old_ = buf;
  if (chdir(dir.c_str()) != 0) throw std::runtime_error("chdir " + dir);
}

ScopedChdir::~ScopedChdir() {
  if (!old_.empty() && chdir(old_.c_str()) != 0) std::abort();
}

#endif

ConsoleCapture::ConsoleCapture(std::string_view input) {
  console_capture(&out_);
  console_feed_input(input);
}

ConsoleCapture::~ConsoleCapture() {
  console_capture(nullptr);
  console_feed_input({});
}

#ifndef _WIN32
// ---- Running the built program ---------------------------------------------

namespace {

// Long enough for a big batch under the sanitizers, short enough that a
// hang shows as a failure.
constexpr std::chrono::seconds RUN_TIME_LIMIT{60};

// Our environment with LC_ALL=C, which outweighs the other locale
// variables: the program's console is then the specified Japanese in
// Shift_JIS whatever locale the machine running the tests has.
std::vector<std::string> pinned_environment() {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (!std::string_view(*e).starts_with("LC_ALL=")) env.emplace_back(*e);
  env.emplace_back("LC_ALL=C");
  return env;
}

// The pointers lead into v's own strings, so v must outlive the result and stay unchanged. exec
// needs the null pointer at the end.
std::vector<char*> c_strings(std::vector<std::string>& v) {
  std::vector<char*> out;
  for (std::string& s : v) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

void make_pipe(int ends[2]) {
  // O_CLOEXEC keeps the program from inheriting the spare ends. If it held the write end of its
  // own input, it would never see that input end.
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

// A fresh pseudo-terminal set up as `options` say, before the program can
// see it: input typed ahead is not echoed either. Gives the master and
// `slave`, the program's end.
int open_terminal(const RunOptions& options, int& slave) {
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
    throw std::runtime_error("no pseudo-terminal");
  slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  termios mode{};
  if (slave < 0 || tcgetattr(slave, &mode) != 0)
    throw std::runtime_error("no pseudo-terminal");
  if (!options.terminal_echo) mode.c_lflag &= ~tcflag_t(ECHO);
  // With ONLCR on, each newline the program prints would arrive as a carriage return and a
  // newline.
  mode.c_oflag &= ~tcflag_t(ONLCR);
  tcsetattr(slave, TCSANOW, &mode);
  winsize size{};
  size.ws_col = static_cast<unsigned short>(options.terminal_columns);
  size.ws_row = 24;
  ioctl(slave, TIOCSWINSZ, &size);
  return master;
}

// In the child: signals as a shell leaves them (not as nohup or a CI runner
// may have set them for us), and the file-size limit.
void set_limits(const RunOptions& options) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT})
    signal(sig, SIG_DFL);
  // By default a write past the limit ends the program with this signal; when it is ignored, the
  // write fails with EFBIG instead. A negative limit sets none, while 0 is a real limit.
  signal(SIGXFSZ, options.ignore_sigxfsz ? SIG_IGN : SIG_DFL);
  if (options.file_size_limit >= 0) {
    const rlimit limit = {rlim_t(options.file_size_limit),
                          rlim_t(options.file_size_limit)};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
}

void set_nonblocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Appends what `fd` has now to `to`; false at its end (EIO on a terminal
// whose last user has gone).
bool read_some(int fd, std::string& to) {
  char buf[4096];
  ssize_t n = read(fd, buf, sizeof buf);
  if (n > 0) to.append(buf, std::size_t(n));
  return n > 0 || (n < 0 && (errno == EAGAIN || errno == EINTR));
}

// write() with SIGPIPE held back, so a program that stopped reading cannot
// end the test; -1 with EPIPE then.
ssize_t write_quietly(int fd, std::string_view bytes) {
  sigset_t pipe_signal, old;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &old);
  ssize_t n = write(fd, bytes.data(), bytes.size());
  if (n < 0 && errno == EPIPE) {
    // The failed write left a SIGPIPE pending for this thread. It is taken here without waiting,
    // because restoring the mask would otherwise deliver it; errno is set again since this call
    // may change it.
    const timespec no_wait{};
    sigtimedwait(&pipe_signal, nullptr, &no_wait);
    errno = EPIPE;
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return n;
}

}  // namespace

RunningMizuhane::RunningMizuhane(const std::string& dir,
                                 const std::vector<std::string>& args,
                                 const RunOptions& options)
    : terminal_(options.terminal_columns > 0),
      deadline_(std::chrono::steady_clock::now() + RUN_TIME_LIMIT) {
  std::vector<std::string> argv_strings = {MIZUHANE_BIN};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<std::string> env_strings =
      options.environment.value_or(pinned_environment());
  std::vector<char*> argv = c_strings(argv_strings);
  std::vector<char*> envp = c_strings(env_strings);
  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2], slave = -1;
  make_pipe(err);
  if (terminal_) {
    input_ = output_ = open_terminal(options, slave);
  } else {
    make_pipe(in);
    make_pipe(out);
    input_ = in[1];
    output_ = out[0];
  }
  errors_ = err[0];
  pid_ = fork();
  if (pid_ == 0) {
    if (terminal_) {  // its controlling terminal, as after a login
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
    }
    dup2(terminal_ ? slave : in[0], 0);
    dup2(terminal_ ? slave : out[1], 1);
    dup2(err[1], 2);
    if (slave > 2) close(slave);
    set_limits(options);
    if (chdir(dir.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  for (int fd : {in[0], out[1], err[1], slave})
    if (fd >= 0) close(fd);
  if (pid_ < 0) throw std::runtime_error("fork failed");
  for (int fd : {input_, output_, errors_}) set_nonblocking(fd);
  feed(options.input);
}

RunningMizuhane::~RunningMizuhane() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    reap(0);
  }
  // On a terminal input_ and output_ are the same descriptor, which must be closed once only.
  for (int fd : {input_, terminal_ ? -1 : output_, errors_})
    if (fd >= 0) close(fd);
}

bool RunningMizuhane::time_left() const {
  return std::chrono::steady_clock::now() < deadline_;
}

void RunningMizuhane::reap(int options) {
  int status = 0;
  if (waitpid(pid_, &status, options) != pid_) return;
  if (WIFSTOPPED(status)) return;
  wait_status_ = status;
  reaped_ = true;
}

void RunningMizuhane::write_pending() {
  if (input_ < 0) return;
  while (!pending_.empty()) {
    const ssize_t n = write_quietly(input_, pending_);
    if (n < 0 && errno == EAGAIN) return;
    if (n <= 0) {  // it will read no more
      pending_.clear();
      break;
    }
    pending_.erase(0, std::size_t(n));
  }
  // Closing gives the program its end of input, so it waits until all bytes are out. A terminal
  // stays open, as output is still read from the same descriptor.
  if (close_input_ && !terminal_) {
    close(input_);
    input_ = -1;
  }
}

// One round: writes what input it can take, then reads what it has printed,
// waiting up to `wait_ms` for something to happen.
void RunningMizuhane::pump(int wait_ms) {
  write_pending();
  pollfd fds[3];
  nfds_t n = 0;
  // Streams that have ended are left out, since poll would report them at once and the callers'
  // loops would spin.
  if (out_open_) fds[n++] = {output_, POLLIN, 0};
  if (err_open_) fds[n++] = {errors_, POLLIN, 0};
  if (input_ >= 0 && !pending_.empty()) fds[n++] = {input_, POLLOUT, 0};
  if (poll(fds, n, wait_ms) <= 0) return;
  for (nfds_t i = 0; i < n; ++i) {
    if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    // On a terminal the same descriptor can be listed twice, so out_open_ is checked again in case
    // the first read met the end.
    if (fds[i].fd == output_ && out_open_)
      out_open_ = read_some(output_, out_);
    else if (fds[i].fd == errors_)
      err_open_ = read_some(errors_, err_);
  }
  write_pending();
}

void RunningMizuhane::feed(std::string_view bytes) {
  pending_.append(bytes);
  // pump also reads output here; a program blocked on a full output pipe would never take the rest
  // of its input.
  while (!pending_.empty() && input_ >= 0 && out_open_ && time_left())
    pump(100);
}

bool RunningMizuhane::read_until(std::string_view marker) {
  // The search covers all output so far and uses none of it up, so a marker printed earlier
  // matches at once.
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

bool RunningMizuhane::terminal_modes(termios& modes) const {
  return terminal_ && tcgetattr(output_, &modes) == 0;
}

bool RunningMizuhane::wait_for_raw_mode() {
  termios modes{};
  while (out_open_ && time_left()) {
    // ICANON off is taken as the sign of raw mode. Between looks pump goes on reading output, and
    // only running out of time sets hung_, not the program's end.
    if (terminal_modes(modes) && !(modes.c_lflag & ICANON)) return true;
    pump(1);
  }
  if (out_open_) hung_ = true;
  return false;
}

void RunningMizuhane::send_signal(int sig) {
  if (!reaped_) kill(pid_, sig);
}

namespace {

// The path that process `pid` has open as `fd`.
std::string open_path(int pid, unsigned long long fd) {
  const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
  char path[4096];
  const ssize_t n = readlink(link.c_str(), path, sizeof path);
  return n > 0 ? std::string(path, std::size_t(n)) : "";
}

}  // namespace

// Traced, it stops at each system call's entry and exit; at the write it
// waits for, the signal is queued and the tracing ends, so the kernel
// finishes that write and delivers the signal on the way back.
std::string RunningMizuhane::signal_at_write(std::string_view part, int sig,
                                             std::string_view input) {
  if (reaped_ ||
      ptrace(PTRACE_SEIZE, pid_, 0, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0)
    return "";
  // A program that never comes to that write is killed at the run's time
  // limit, as a hang; waitpid has no time-out of its own.
  std::mutex m;
  std::condition_variable cv;
  bool over = false, killed = false;
  std::thread watchdog([&] {
    std::unique_lock lock(m);
    if (!cv.wait_until(lock, deadline_, [&] { return over; })) {
      killed = true;
      kill(pid_, SIGKILL);
    }
  });
  ptrace(PTRACE_INTERRUPT, pid_, 0, 0);
  std::string found;
  int status = 0;
  bool ended = false, fed = false;
  for (;;) {
    if (waitpid(pid_, &status, 0) != pid_) {
      if (errno == EINTR) continue;
      break;
    }
    if (!WIFSTOPPED(status)) {
      ended = true;
      break;
    }
    if (!fed) {  // stopped now, so nothing it does with the input is missed
      pending_.append(input);
      write_pending();
      fed = true;
    }
    int pass_on = 0;
    if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
      __ptrace_syscall_info call{};
      if (ptrace(PTRACE_GET_SYSCALL_INFO, pid_, sizeof call, &call) > 0 &&
          call.op == PTRACE_SYSCALL_INFO_ENTRY && call.entry.nr == SYS_write) {
        std::string path = open_path(pid_, call.entry.args[0]);
        if (path.find(part) != std::string::npos) {
          found = std::move(path);
          kill(pid_, sig);
          ptrace(PTRACE_DETACH, pid_, 0, 0);
          break;
        }
      }
    } else if (status >> 16 == 0) {
      pass_on = WSTOPSIG(status);  // a signal on its way to the program
    }
    ptrace(PTRACE_SYSCALL, pid_, 0, pass_on);
  }
  {
    std::lock_guard lock(m);
    over = true;
  }
  cv.notify_one();
  watchdog.join();
  if (ended) {
    wait_status_ = status;
    reaped_ = true;
  }
  hung_ = hung_ || killed;
  return found;
}

// Ends the input, drains both outputs, then collects the exit status. The output is moved into the
// result, so call it once, after the last read_until.
RunResult RunningMizuhane::finish() {
  close_input_ = true;
  write_pending();
  while ((out_open_ || err_open_) && time_left()) pump(100);
  while (!reaped_ && time_left()) {
    // A program may close its outputs and go on running, so the wait polls and the deadline still
    // applies.
    reap(WNOHANG);
    if (!reaped_) usleep(1000);
  }
  if (!reaped_) {
    hung_ = true;
    kill(pid_, SIGKILL);
    reap(0);
  }
  RunResult r;
  if (WIFEXITED(wait_status_)) r.status = WEXITSTATUS(wait_status_);
  if (WIFSIGNALED(wait_status_)) r.signal = WTERMSIG(wait_status_);
  r.hung = hung_;
  r.out = std::move(out_);
  r.err = std::move(err_);
  return r;
}

RunResult run_mizuhane(const std::string& dir,
                       const std::vector<std::string>& args,
                       const RunOptions& options) {
  return RunningMizuhane(dir, args, options).finish();
}

RunResult run_mizuhane(const std::string& dir,
                       const std::vector<std::string>& args,
                       std::string_view input) {
  return run_mizuhane(dir, args, RunOptions{.input = input});
}

std::string sjis(std::string_view utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open");
  std::string in(utf8);
  std::string out(in.size() * 2 + 8, '\0');
  char* ip = in.data();
  size_t il = in.size();
  char* op = out.data();
  size_t ol = out.size();
  size_t rc = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) throw std::runtime_error("iconv: not Shift_JIS text");
  out.resize(out.size() - ol);
  return out;
}

#endif

std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

Sheet puzzle;
