// File names on a case-sensitive disk looked up as DOS would: each
// component ignoring case, "\" separating, double-byte characters whole.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "test_support.h"

TEST(ResolveName, MatchesEachComponentIgnoringCase) {
  TempDir dir;
  write_file(dir.file("a.puz"), "");
  write_file(dir.file("b.nno"), "");
  write_file(dir.file("B.NNO"), "");
  mkdir(dir.file("sub").c_str(), 0755);
  write_file(dir.file("sub/x.Dat"), "");
  ScopedChdir here(dir.path());
  struct Case {
    std::string_view name, want;
  };
  const Case cases[] = {
      {"A.PUZ", "a.puz"},
      {"a.puz", "a.puz"},
      {"B.NNO", "B.NNO"},  // an exact match wins
      {"b.nno", "b.nno"},
      {"b.NNO", "B.NNO"},  // else the smallest of the matches
      {"SUB\\X.DAT", "sub/x.Dat"},
      {"Sub/x.dat", "sub/x.Dat"},
      {"SUB\\\\X.DAT", "sub/x.Dat"},
      {".\\SUB\\..\\A.PUZ", "./sub/../a.puz"},
      {"SUB\\", "sub/"},
      {"NEW.NNO", "NEW.NNO"},  // nothing matches: kept as written
      {"NOSUB\\A.PUZ", "NOSUB\\A.PUZ"},  // no such folder: one name
      {"A.PUZ\\X", "a.puz/X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, resolve_name(c.name));
  }
  EXPECT_EQ(dir.path() + "/sub/x.Dat", resolve_name(dir.path() + "\\SUB\\X.DAT"));
  std::string long_name(300, 'q');  // no fixed limit on names
  write_file(dir.file("sub/" + long_name.substr(0, 250)), "");
  EXPECT_EQ("sub/" + long_name.substr(0, 250),
            resolve_name("SUB\\" + std::string(250, 'Q')));
}

// Names from Japanese disks: a 0x5C second byte (ソ 83 5C, 表 95 5C) is part
// of its character, and case is ignored only for ASCII letters outside
// double-byte characters, so ツ (83 63) is never イ (83 43).
TEST(ResolveName, ShiftJisNamesKeepTheirBytes) {
  TempDir dir;
  ScopedChdir here(dir.path());
  mkdir("\x83\x5C", 0755);                // ソ
  write_file("\x83\x5C/a.nmo", "");
  write_file("\x95\x5C.nmo", "");         // 表.nmo
  mkdir("\x83", 0755);                    // what ソ.NMO would split into
  write_file("\x83/.nmo", "");
  write_file("\x83\x43.puz", "");         // イ.puz
  write_file("\x83\x61.nno", "");         // ヂ.nno, 83 61
  struct Case {
    std::string_view name, want;
  };
  constexpr Case cases[] = {
      {"\x95\x5C.NMO", "\x95\x5C.nmo"},
      {"\x83\x5C\\A.NMO", "\x83\x5C/a.nmo"},
      {"\x83\x5C/A.NMO", "\x83\x5C/a.nmo"},
      {"\x83\x5C.NMO", "\x83\x5C.NMO"},   // no such file, and not 83/.nmo
      {"\x83\x63.PUZ", "\x83\x63.PUZ"},   // ツ.PUZ is no イ.puz
      {"\x83\x43.PUZ", "\x83\x43.puz"},
      {"\x83\x41.NNO", "\x83\x41.NNO"},   // ア.NNO (83 41) is no ヂ.nno
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.name)));
    EXPECT_EQ(c.want, resolve_name(c.name));
  }
  InStream in;
  EXPECT_TRUE(in.open("\x95\x5C.nmo", OpenMode::Text));
  EXPECT_TRUE(in.open("\x83\x5C\\a.nmo", OpenMode::Text));
  EXPECT_FALSE(in.open("\x83\x5C.nmo", OpenMode::Text));
  OutStream out;
  ASSERT_TRUE(out.create("\x83\x5C\\B.NNO"));
  ASSERT_TRUE(out.commit());
  EXPECT_TRUE(path_exists(dir.file("\x83\x5C/B.NNO")));
}
