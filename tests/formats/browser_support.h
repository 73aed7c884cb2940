// Running headless Chromium from a test: finding it, and running it with
// the switches a test wants (no network, a scratch profile, no sandbox for
// root), keeping only what it prints on standard output.
#pragma once

#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
// The Windows build's tests run under wine, which has no Chromium.
inline std::string find_chromium() { return ""; }
inline std::string run_chromium(const std::string&, const std::string&,
                                const std::vector<std::string>&, const std::string&) {
  return "";
}
#else
// MIZUHANE_CHROMIUM, else chromium or chromium-browser on PATH; "" if none.
inline std::string find_chromium() {
  if (const char* given = std::getenv("MIZUHANE_CHROMIUM"); given && *given)
    return access(given, X_OK) == 0 ? given : "";
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "";
  while (!dirs.empty()) {
    const std::size_t colon = dirs.find(':');
    const std::string dir(dirs.substr(0, colon));
    dirs = colon == std::string_view::npos ? "" : dirs.substr(colon + 1);
    for (const char* program : {"chromium", "chromium-browser"}) {
      const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
  }
  return "";
}

#endif

inline constexpr const char* NO_CHROMIUM =
    "chromium not found (on PATH as chromium or chromium-browser, or in "
    "MIZUHANE_CHROMIUM; scripts/setup --browser installs it)";

#ifndef _WIN32
// Runs `args` and returns its standard output; standard error is dropped
// (Chromium complains there about the missing session bus).
inline std::string run_capture(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return "";
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 2);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv;
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, n);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return text;
}

// Chromium run headless on `url` with `switches` (say "--dump-dom"), its
// profile in `profile_dir`, bounded in time where `timeout` exists.
inline std::string run_chromium(const std::string& chromium,
                                const std::string& profile_dir,
                                const std::vector<std::string>& switches,
                                const std::string& url) {
  std::vector<std::string> args;
  if (access("/usr/bin/timeout", X_OK) == 0)
    args = {"/usr/bin/timeout", "--kill-after=10", "120"};
  args.insert(args.end(),
              {chromium, "--headless", "--disable-gpu",
               "--disable-background-networking", "--disable-component-update",
               "--disable-sync", "--no-first-run", "--hide-scrollbars",
               "--user-data-dir=" + profile_dir});
  if (geteuid() == 0) args.push_back("--no-sandbox");  // root has no sandbox
  args.insert(args.end(), switches.begin(), switches.end());
  args.push_back(url);
  return run_capture(args);
}
#endif
