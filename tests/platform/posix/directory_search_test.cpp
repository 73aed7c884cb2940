// Wildcard expansion by the DOS rules, Shift_JIS names included.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "test_support.h"

using Names = std::vector<std::string>;

// Builds one directory and compares whole result vectors, so the order of the names counts as much
// as which ones match.
TEST(FindMatching, FollowsTheDosWildcardRules) {
  TempDir dir;
  for (const char* name : {"b.puz", "A.PUZ", "c.Puz", "ab.puz", "_z.puz", "\x83\x41.puz",
                           "readme", "x.nno", ".hidden.puz", "sub/k.puz"}) {
    // The folder has to exist before sub/k.puz can be written into it.
    if (std::string_view(name).starts_with("sub/")) mkdir(dir.file("sub").c_str(), 0755);
    write_file(dir.file(name), "");
  }
  // A directory whose name fits: ?.puz must give b.puz but not d.puz.
  mkdir(dir.file("d.puz").c_str(), 0755);
  // A link to a regular file is listed under its own name, beside its target.
  symlink("b.puz", dir.file("link.puz").c_str());
  ScopedChdir here(dir.path());
  struct Case {
    std::string_view pattern;
    Names want;
  };
  // Names come in byte order: A (41), _ (5F), a (61), then 83. The dot file is in no list, *.*
  // also takes readme, which has no dot, and the folder part comes back as the pattern spells it.
  const Case cases[] = {
      {"*.PUZ",
       {"A.PUZ", "_z.puz", "ab.puz", "b.puz", "c.Puz", "link.puz", "\x83\x41.puz"}},
      {"?.puz", {"A.PUZ", "b.puz", "c.Puz"}},
      {"*.*",
       {"A.PUZ", "_z.puz", "ab.puz", "b.puz", "c.Puz", "link.puz", "readme", "x.nno",
        "\x83\x41.puz"}},
      {"READ*.*", {"readme"}},
      {"*",
       {"A.PUZ", "_z.puz", "ab.puz", "b.puz", "c.Puz", "link.puz", "readme", "x.nno",
        "\x83\x41.puz"}},
      {"*.NN?", {"x.nno"}},
      {"a*b*.P*", {"ab.puz"}},
      {"Q*", {}},
      {"SUB\\*.PUZ", {"SUB\\k.puz"}},
      {"sub/?.*", {"sub/k.puz"}},
      {"NOSUB\\*.PUZ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(c.want, find_matching(c.pattern));
  }
  EXPECT_EQ(Names{dir.path() + "\\SUB\\k.puz"},
            find_matching(dir.path() + "\\SUB\\*.puz"));
}

TEST(FindMatching, ShiftJisNamesAndEachFileOnce) {
  TempDir dir;
  ScopedChdir here(dir.path());
  // 43 and 63 differ only by the ASCII case bit, so folding second bytes would make the last two
  // .puz names equal.
  for (const char* name : {"a.puz", "A.PUZ", "\x83\x43.puz", "\x83\x63.puz",
                           "\x95\x5C.nmo"})
    write_file(name, "");
  mkdir("\x83\x5C", 0755);
  write_file("\x83\x5C/k.nmo", "");
  struct Case {
    std::string_view pattern;
    Names want;
  };
  // Splitting at the 5C inside 95 5C would search a folder named 95 and lose the file.
  const Case cases[] = {
      {"*.PUZ", {"A.PUZ", "a.puz", "\x83\x43.puz", "\x83\x63.puz"}},
      {"\x83\x63*", {"\x83\x63.puz"}},  // ツ* takes no イ
      {"\x83\x43.P?Z", {"\x83\x43.puz"}},
      {"*.NMO", {"\x95\x5C.nmo"}},
      {"\x83\x5C\\*.NMO", {"\x83\x5C\\k.nmo"}},
      {"\x95\x5C*", {"\x95\x5C.nmo"}},
  };
  for (const Case& c : cases) {
    // PrintToString escapes bytes that are not valid UTF-8, keeping the trace readable.
    SCOPED_TRACE(testing::PrintToString(std::string(c.pattern)));
    EXPECT_EQ(c.want, find_matching(c.pattern));
  }
}
