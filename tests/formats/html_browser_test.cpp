// Opens a written page in headless Chromium, as a user would open it, and
// checks that the browser decodes the JIS text instead of showing escapes.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "driver/driver.h"
#include "messages/report.h"
#include "text/text.h"
#include "model/model_helpers.h"
#include "test_support.h"

namespace {

std::string find_chromium() {
  if (const char* given = std::getenv("MIZUHANE_CHROMIUM"); given && *given) {
    return access(given, X_OK) == 0 ? given : "";
  }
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

// Runs `args` and returns its standard output; standard error is dropped
// (Chromium complains there about the missing session bus).
std::string run_capture(const std::vector<std::string>& args) {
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
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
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

TEST(WriteHtmlInBrowser, ShowsTheHintAndBlankCellsWithoutEscapes) {
  const std::string chromium = find_chromium();
  if (chromium.empty()) {
    GTEST_SKIP() << "chromium not found (on PATH as chromium or "
                    "chromium-browser, or in MIZUHANE_CHROMIUM)";
  }
  TempDir dir;
  {
    ScopedChdir cd(dir.path());
    reset_puzzle(puzzle);
    puzzle.rows = 3;
    puzzle.cols = 3;
    set_lists(puzzle.row_clues, {{2}, {2}, {1, 1}});
    set_lists(puzzle.col_clues, {{1, 1}, {2}, {2}});
    puzzle.col_clue_max = 2;
    set_hint("\x82\xCB\x82\xB1");  // neko
    ASSERT_EQ(0, write_html("CAT.HTM", puzzle));
  }
  std::vector<std::string> args;
  if (access("/usr/bin/timeout", X_OK) == 0) {
    args = {"/usr/bin/timeout", "--kill-after=10", "120"};
  }
  args.insert(args.end(),
              {chromium, "--headless", "--disable-gpu",
               "--disable-background-networking", "--disable-component-update",
               "--disable-sync", "--no-first-run",
               "--user-data-dir=" + dir.file("profile"), "--dump-dom",
               "file://" + dir.file("CAT.HTM")});
  if (geteuid() == 0) args.insert(args.end() - 1, "--no-sandbox");

  const std::string dom = run_capture(args);
  ASSERT_NE(std::string::npos, dom.find("<table")) << dom;
  EXPECT_NE(std::string::npos, dom.find("hint:ねこ</h2>")) << dom;
  EXPECT_NE(std::string::npos, dom.find("<td>\u3000</td>")) << dom;
  EXPECT_EQ(std::string::npos, dom.find('\x1B')) << dom;
  EXPECT_EQ(std::string::npos, dom.find("$B")) << dom;
  EXPECT_EQ(std::string::npos, dom.find("(B")) << dom;
}

}  // namespace
