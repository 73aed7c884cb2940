// The Windows host layer on a real disk (under wine in CI): names with
// Japanese characters through the wide-character API, the disk's own
// case-insensitive lookup, outputs that replace a file in one step or not
// at all, and the console's bytes on a pipe.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "test_support.h"

namespace {

std::wstring wide(std::string_view sjis_bytes) {
  // A Shift-JIS character takes one or two bytes and becomes one UTF-16 unit, so one unit for each
  // byte is always room enough. The resize below cuts the rest: 魚.non is 6 bytes but 5 units.
  std::wstring out(sjis_bytes.size(), L'\0');
  const int n = MultiByteToWideChar(932, 0, sjis_bytes.data(), int(sjis_bytes.size()),
                                    out.data(), int(out.size()));
  out.resize(std::size_t(n));
  return out;
}

// The names Windows itself lists, in UTF-16.
std::vector<std::wstring> listed(const std::string& folder) {
  // Asks Windows directly instead of going through the platform layer, so a name the layer
  // converts wrongly in both directions is still noticed.
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW e;
  HANDLE h = FindFirstFileW((wide(folder) + L"\\*").c_str(), &e);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    // Leaves out the entries "." and "..", but keeps a name like .hidden, whose second character
    // is neither a dot nor the end.
    if (e.cFileName[0] != L'.' || (e.cFileName[1] != 0 && e.cFileName[1] != L'.'))
      names.emplace_back(e.cFileName);
  } while (FindNextFileW(h, &e));
  FindClose(h);
  // The order of the listing depends on the file system, so it is sorted before tests compare it.
  std::sort(names.begin(), names.end());
  return names;
}

// False can come from the create or from the commit, so tests that expect a refusal accept either.
// Binary mode keeps the bytes on disk equal to those passed in.
bool write_through(const std::string& name, std::string_view bytes) {
  OutStream out;
  if (!out.create(name.c_str(), OpenMode::Binary)) return false;
  out.write(bytes);
  return out.commit();
}

// Read while the globals are initialised, before any test runs, so sample() and read_file() must
// work without anything set up in main.
const std::string FISH = read_file(sample("fish.non"));

TEST(WindowsNames, JapaneseNamesReachTheDiskAsTheirCharacters) {
  TempDir dir;
  // 5C is also the backslash, so code that looks for path separators byte by byte would cut this
  // name in two.
  const std::string name = sjis("魚ソ表.non");  // ソ and 表 end in 5C
  ASSERT_TRUE(write_through(dir.file(name), FISH));
  // The expected name is spelled in UTF-16 escapes and does not pass through the conversion under
  // test.
  EXPECT_EQ(std::vector<std::wstring>{L"\u9B5A\u30BD\u8868.non"}, listed(dir.path()));
  InStream in;
  ASSERT_TRUE(in.open(dir.file(name).c_str(), OpenMode::Binary));
  EXPECT_EQ(FISH.size(), in.size());
  // The result carries the folder as the pattern gave it and the name as the disk has it, though
  // the pattern's extension is in capitals.
  EXPECT_EQ(std::vector<std::string>{dir.path() + "/" + name},
            find_matching(dir.path() + "/*.NON"));
  const InputIdentity id = input_identity(dir.file(name));
  ASSERT_TRUE(id.entry.has_value());
  EXPECT_TRUE(id.plain);
  EXPECT_FALSE(id.folder);
}

TEST(WindowsNames, TheCommandLineGivesJapaneseNamesWhole) {
  TempDir dir;
  const std::string name = sjis("魚ソ表.non");
  ASSERT_TRUE(write_through(dir.file(name), FISH));
  const RunResult r = run_mizuhane(dir.path(), {"-y", "-n", name});
  EXPECT_EQ(0, r.status) << r.out;
  // The message shows the extension in capitals, while the Japanese characters must keep their
  // bytes.
  EXPECT_NE(std::string::npos, r.out.find(sjis("魚ソ表.NON -> 魚ソ表.NNO"))) << r.out;
  const std::vector<std::wstring> names = listed(dir.path());
  // The folder still holds the input, so the output is searched for instead of comparing the whole
  // list.
  EXPECT_NE(names.end(), std::find(names.begin(), names.end(), L"\u9B5A\u30BD\u8868.NNO"));
}

TEST(WindowsNames, AReplacedFileKeepsTheCaseTheDiskHasItIn) {
  TempDir dir;
  write_file(dir.file("cup.nno"), "old");
  EXPECT_TRUE(file_exists(dir.file("CUP.NNO").c_str()));
  ASSERT_TRUE(write_through(dir.file("CUP.NNO"), "new"));
  EXPECT_EQ(std::vector<std::wstring>{L"cup.nno"}, listed(dir.path()));
  EXPECT_EQ("new", read_file(dir.file("cup.nno")));
  // The identity belongs to the file and not to the spelling, so two spellings of one name must
  // give equal entries.
  EXPECT_EQ(input_identity(dir.file("cup.nno")).entry,
            input_identity(dir.file("Cup.Nno")).entry);
}

TEST(WindowsNames, WildcardsFollowTheDosRulesNotWindowsOwn) {
  TempDir dir;
  // "*.*" below must find four of these: a.non, B.NON, abc.nonx and readme. The name with a
  // leading dot and the folder made next are left out.
  for (const char* n : {"a.non", "B.NON", "abc.nonx", "readme", ".hidden.non"})
    write_file(dir.file(n), "x");
  ASSERT_EQ(0, mkdir(dir.file("sub.non").c_str(), 0755));
  const std::string in = dir.path() + "/";
  // Capitals sort before small letters here, so B.NON comes first.
  EXPECT_EQ((std::vector<std::string>{in + "B.NON", in + "a.non"}), find_matching(in + "*.non"));
  // "*.*" takes a name without a dot too; Windows' own "*.non" would also
  // take abc.nonx through its short name.
  EXPECT_EQ(4u, find_matching(in + "*.*").size());
  // The question mark stands for the one letter E, and the case of the other letters does not
  // matter.
  EXPECT_EQ(std::vector<std::string>{in + "readme"}, find_matching(in + "R?ADME"));
}

// ---- Outputs ------------------------------------------------------------------

TEST(WindowsOutput, AReadOnlyFileIsRefusedAndStaysWhole) {
  TempDir dir;
  const std::string target = dir.file("KEEP.NNO");
  write_file(target, "old");
  ASSERT_TRUE(SetFileAttributesW(wide(target).c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(write_through(target, "new"));
  EXPECT_EQ("old", read_file(target));
  EXPECT_EQ(std::vector<std::string>{"KEEP.NNO"}, dir.list());  // no temporary left
  // Windows does not delete a read-only file, so the attribute has to go before the folder can be
  // cleared away.
  SetFileAttributesW(wide(target).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(WindowsOutput, AFolderAsOutputIsRefused) {
  TempDir dir;
  ASSERT_EQ(0, mkdir(dir.file("A.NNO").c_str(), 0755));
  EXPECT_FALSE(write_through(dir.file("A.NNO"), "new"));
  // The folder is still there, with no temporary beside it.
  EXPECT_EQ(std::vector<std::string>{"A.NNO"}, dir.list());
}

// Another program holding the file open without sharing it: the
// replacement fails at the end, and the old file is as it was.
TEST(WindowsOutput, ALockedFileIsLeftAsItWasWithNoTemporary) {
  TempDir dir;
  const std::string target = dir.file("LOCKED.NNO");
  write_file(target, "old");
  // Share mode 0 keeps every other open of the file out until this handle is closed.
  HANDLE lock = CreateFileW(wide(target).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, lock);
  EXPECT_FALSE(write_through(target, "new"));
  // Has to come before read_file, which the lock would shut out as well.
  CloseHandle(lock);
  EXPECT_EQ("old", read_file(target));
  EXPECT_EQ(std::vector<std::string>{"LOCKED.NNO"}, dir.list());
}

TEST(WindowsOutput, AnUncommittedStreamLeavesNoTrace) {
  TempDir dir;
  write_file(dir.file("A.NNO"), "old");
  {
    OutStream out;
    ASSERT_TRUE(out.create(dir.file("A.NNO").c_str()));
    out.write("half\n");
    // The target and its temporary: the new bytes are kept in the same folder until the stream
    // ends, and its destructor removes them when nothing was committed.
    EXPECT_EQ(2u, dir.list().size());  // the temporary beside it
  }
  EXPECT_EQ("old", read_file(dir.file("A.NNO")));
  EXPECT_EQ(std::vector<std::string>{"A.NNO"}, dir.list());
}

TEST(WindowsOutput, TextModeWritesCrLfAndTheProgramRefusesADevice) {
  TempDir dir;
  {
    OutStream out;
    // Without a mode, create() means text, so each LF is written as CR LF.
    ASSERT_TRUE(out.create(dir.file("T.TXT").c_str()));
    out.write("a\nb\n");
    ASSERT_TRUE(out.commit());
  }
  EXPECT_EQ("a\r\nb\r\n", read_file(dir.file("T.TXT")));
  InStream in;
  // Windows itself would open NUL as a device from any folder, so the stream must refuse it on its
  // own account.
  EXPECT_FALSE(in.open("NUL", OpenMode::Binary));
  EXPECT_FALSE(in.open(dir.path().c_str(), OpenMode::Binary));
}

// ---- The console on a pipe ----------------------------------------------------

TEST(WindowsConsole, APipeGetsShiftJisUnlessUtf8IsChosen) {
  TempDir dir;
  const std::string sjis_usage = sjis("使い方:");
  const RunResult plain = run_mizuhane(dir.path(), {});
  EXPECT_NE(std::string::npos, plain.out.find(sjis_usage));
  const RunResult utf8 = run_mizuhane(dir.path(), {"--encoding=utf-8"});
  EXPECT_NE(std::string::npos, utf8.out.find("使い方:"));
  // The Shift-JIS bytes must be gone, not merely joined by the UTF-8 ones.
  EXPECT_EQ(std::string::npos, utf8.out.find(sjis_usage));
}

TEST(WindowsConsole, HintAndKeyAreReadFromAPipeInTheChosenEncoding) {
  TempDir dir;
  // The smallest puzzle with a solution, one filled cell, so the run gets as far as writing its
  // output.
  write_file(dir.file("a.non"), "width 1\nheight 1\nrows\n1\ncolumns\n1\n");
  const RunResult r =
      run_mizuhane(dir.path(), {"--encoding=utf-8", "a.non"}, "魚\n");
  EXPECT_EQ(0, r.status) << r.out;
  // The line arrives as UTF-8 but is stored as Shift-JIS, so the console's encoding must not reach
  // the file.
  EXPECT_NE(std::string::npos, read_file(dir.file("A.NNO")).find(sjis("魚"))) << r.out;
}

}  // namespace
