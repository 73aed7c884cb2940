// The temporaries of outputs not yet complete, and the handlers that remove
// them when a batch is cut short from outside.

#include "platform/posix/temporaries.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <iterator>

namespace {

// A stream's temporary lives in one of these slots while it exists; the
// handler reads only these static buffers and calls only unlink, so it stays
// async-signal-safe.
constexpr int TEMP_SLOTS = 4;
char temp_paths[TEMP_SLOTS][PATH_MAX];
volatile sig_atomic_t temp_in_use[TEMP_SLOTS];

// The ways a batch is cut short from outside: Ctrl-C, kill, the terminal
// closing, and the reader of a piped console going away.
constexpr int CLEANUP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
constexpr int CLEANUP_COUNT = int(std::size(CLEANUP_SIGNALS));
struct sigaction previous_actions[CLEANUP_COUNT];

void remove_temps_and_die(int sig) {
  platform_detail::restore_terminal();
  platform_detail::flush_console_now();  // what the batch did, shown
  for (int i = 0; i < TEMP_SLOTS; ++i)
    if (temp_in_use[i]) unlink(temp_paths[i]);
  for (int i = 0; i < CLEANUP_COUNT; ++i)
    if (CLEANUP_SIGNALS[i] == sig) sigaction(sig, &previous_actions[i], nullptr);
  // Delivered again once this handler returns and the signal is unblocked.
  raise(sig);
}

void install_handlers_once() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Past a file-size limit a write then fails (EFBIG) as on a full disk and
  // is reported, rather than the signal ending the batch.
  struct sigaction size_limit {};
  if (sigaction(SIGXFSZ, nullptr, &size_limit) == 0 &&
      size_limit.sa_handler == SIG_DFL)
    signal(SIGXFSZ, SIG_IGN);
  for (int i = 0; i < CLEANUP_COUNT; ++i) {
    sigaction(CLEANUP_SIGNALS[i], nullptr, &previous_actions[i]);
    if (previous_actions[i].sa_handler == SIG_IGN) continue;  // nohup and the like
    struct sigaction act {};
    act.sa_handler = remove_temps_and_die;
    sigemptyset(&act.sa_mask);
    for (int sig : CLEANUP_SIGNALS) sigaddset(&act.sa_mask, sig);
    sigaction(CLEANUP_SIGNALS[i], &act, nullptr);
  }
}

}  // namespace

void platform_detail::catch_interruptions() { install_handlers_once(); }

int platform_detail::claim_slot(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < TEMP_SLOTS; ++i) {
    if (temp_in_use[i]) continue;
    std::memcpy(temp_paths[i], path.c_str(), path.size() + 1);
    temp_in_use[i] = 1;  // set only once the path is whole
    return i;
  }
  return -1;
}

char* platform_detail::slot_path(int slot) { return temp_paths[slot]; }

void platform_detail::release_slot(int slot) {
  if (slot >= 0) temp_in_use[slot] = 0;
}
