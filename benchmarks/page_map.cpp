// Which pages of each mapping a command has in memory when it ends: runs
// the command under ptrace, stops it at its exit_group call and reads its
// /proc maps and pagemap. With -p, also a line per mapping of its pages,
// 1 for present, for a look at where in a file the pages lie. Start-up
// memory is the sum, so this tells which file (and which part of it) a run
// pays for.
//
//   page_map [-p] COMMAND [ARGS...]
//   -> "PAGES KIB NAME" per mapping of a file or an anonymous area, then
//      "total KIB"

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Mapping {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::string perms;
  std::string name;
};

std::vector<Mapping> read_maps(pid_t pid) {
  std::vector<Mapping> maps;
  std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string range, perms, offset, device, inode, name;
    fields >> range >> perms >> offset >> device >> inode;
    std::getline(fields >> std::ws, name);
    Mapping m;
    m.start = std::stoull(range.substr(0, range.find('-')), nullptr, 16);
    m.end = std::stoull(range.substr(range.find('-') + 1), nullptr, 16);
    m.perms = perms;
    m.name = name.empty() ? "[anonymous]" : name;
    maps.push_back(m);
  }
  return maps;
}

// Runs the child to its exit_group, leaving it stopped there.
bool run_to_exit(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) < 0 || !WIFSTOPPED(status)) return false;
  ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  for (;;) {
    if (ptrace(PTRACE_SYSCALL, child, nullptr, nullptr) != 0) return false;
    if (waitpid(child, &status, 0) < 0 || WIFEXITED(status)) return false;
    if (WIFSTOPPED(status) && WSTOPSIG(status) == (SIGTRAP | 0x80)) {
      user_regs_struct regs{};
      ptrace(PTRACE_GETREGS, child, nullptr, &regs);
      if (regs.orig_rax == SYS_exit_group) return true;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  const bool pattern = argc > 1 && std::strcmp(argv[1], "-p") == 0;
  if (pattern) ++first;
  if (argc <= first) {
    std::fprintf(stderr, "usage: page_map [-p] COMMAND [ARGS...]\n");
    return 2;
  }
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
    }
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    execvp(argv[first], argv + first);
    _exit(127);
  }
  if (child < 0 || !run_to_exit(child)) {
    std::fprintf(stderr, "page_map: the command did not reach its exit\n");
    return 2;
  }
  const int pagemap = open(("/proc/" + std::to_string(child) + "/pagemap").c_str(), O_RDONLY);
  if (pagemap < 0) {
    std::perror("page_map: pagemap");
    return 2;
  }
  std::map<std::string, long> pages;
  long total = 0;
  for (const Mapping& m : read_maps(child)) {
    std::string bits;
    long present = 0;
    for (std::uint64_t a = m.start; a < m.end; a += 4096) {
      std::uint64_t entry = 0;
      if (pread(pagemap, &entry, sizeof entry, off_t(a / 4096 * 8)) != sizeof entry) break;
      // Present, or swapped out: either way the run had the page.
      const bool had = (entry >> 63 & 1) != 0 || (entry >> 62 & 1) != 0;
      present += had;
      bits += had ? '1' : '0';
    }
    pages[m.name + " " + m.perms] += present;
    total += present;
    if (pattern) std::printf("%s %s %s\n", m.name.c_str(), m.perms.c_str(), bits.c_str());
  }
  for (const auto& [name, n] : pages)
    if (n > 0) std::printf("%ld %ld %s\n", n, n * 4, name.c_str());
  std::printf("total %ld\n", total * 4);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return 0;
}
