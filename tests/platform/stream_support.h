// What the stream tests share: bytes as a span, a stream drained byte by
// byte, what the text-mode rules deliver of some bytes, and a forked
// child's end.
#pragma once

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.h"

inline std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

inline std::string drain(InStream& in) {
  std::string got;
  for (int c = in.get(); c >= 0; c = in.get()) got += char(c);
  return got;
}

// What the line reads must deliver: the bytes by the text-mode rules, cut
// as fgets cuts them (or as whole lines), whatever the disk reads return.
inline std::string delivered(std::string_view bytes, OpenMode mode) {
  if (mode == OpenMode::Binary) return std::string(bytes);
  std::string text;
  for (char c : bytes.substr(0, bytes.find('\x1A')))
    if (c != '\r') text += c;
  return text;
}

#ifndef _WIN32
// Waits for a forked child and gives its exit status, or 128 + signal.
inline int wait_child(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}
#endif
