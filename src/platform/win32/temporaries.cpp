// The temporaries of outputs not yet complete, and the console handler that
// removes them when a batch is cut short from outside.

#include "platform/win32/temporaries.h"

#include <windows.h>

#include <atomic>
#include <cstring>

namespace {

// The handler runs in a thread of its own while the batch goes on: it
// reads only these static buffers, each published by its flag.
constexpr int TEMP_SLOTS = 4;
constexpr std::size_t PATH_ROOM = 32768;  // the longest path Windows takes
wchar_t temp_paths[TEMP_SLOTS][PATH_ROOM];
std::atomic<bool> temp_in_use[TEMP_SLOTS];

BOOL WINAPI remove_temps(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      break;
    default:
      return FALSE;
  }
  platform_detail::restore_console();
  platform_detail::flush_console_now();  // what the batch did, shown
  for (int i = 0; i < TEMP_SLOTS; ++i)
    if (temp_in_use[i]) DeleteFileW(temp_paths[i]);
  // The next handler, Windows' own, ends the process as Ctrl-C would have.
  return FALSE;
}

}  // namespace

void platform_detail::catch_interruptions() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  SetConsoleCtrlHandler(remove_temps, TRUE);
}

int platform_detail::claim_slot(const std::wstring& path) {
  if (path.size() >= PATH_ROOM) return -1;
  for (int i = 0; i < TEMP_SLOTS; ++i) {
    if (temp_in_use[i]) continue;
    std::memcpy(temp_paths[i], path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    temp_in_use[i] = true;  // set only once the path is whole
    return i;
  }
  return -1;
}

void platform_detail::release_slot(int slot) {
  if (slot >= 0) temp_in_use[slot] = false;
}
