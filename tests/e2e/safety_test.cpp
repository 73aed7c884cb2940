// The built program among the things a directory may hold: links where an
// output goes, special files where an input is expected, names in two cases
// and names from Japanese disks, other users' files, and a limit on the size
// of the files it may write.

#include <gtest/gtest.h>

#ifndef _WIN32  // the Windows counterparts are in tests/platform/win32/
#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/conversion_support.h"
#include "test_support.h"

namespace {

using Names = std::vector<std::string>;

const std::string SMALL =
    read_file(fixture("mlo/minimal.mlo"));  // 4 x 3, solved
const std::string SMALL_NNO =
    ";ZOKAN.EXE Ver.1.00\r\nhint:\r\n{\r\n2\r\n3\r\n1 1\r\n}\r\n{\r\n1 "
    "1\r\n2\r\n1\r\n2\r\n}\r\n";

// What the console shows for a small (or big) puzzle `in` up to its output.
std::string heading(const std::string& in, const std::string& out,
                    bool big = false, const std::string& hint_line = "") {
  return sjis("ファイル:") + in +
         sjis(big ? "\n問題のサイズ:横 98   縦 98\n"
                    "注意：大きすぎて ZOKAN.EXE で使えません。\n"
                  : "\n問題のサイズ:横 4   縦 3\n") +
         hint_line + in + " -> " + out + "\n";
}

// The same for the small puzzle read from an .NMO file, whose empty hint
// line is shown.
std::string nmo_heading(const std::string& in, const std::string& out) {
  return heading(in, out, false, sjis("ヒント：\n"));
}

std::string cannot_open(const std::string& in) {
  return sjis("ファイル:") + in + sjis("\nファイルが開けません\n\n");
}

std::string question() {
  return sjis("同名のファイルがあります。上書きしていいですか？(Y/N)");
}

bool is_temporary(std::string_view name) {
  return name.find(".mzh-") != std::string_view::npos;
}

}  // namespace

// ---- Links where an output goes ---------------------------------------------

// The output name is an entry of the input's directory: a link there is
// replaced by the new file, and the file it points to, outside that
// directory or a device, is never written. Asked about or not, a link to
// something and a dangling one are treated alike.
TEST(OutputThroughALink, ReplacesTheLinkAndNeverWritesWhereItPoints) {
  struct Case {
    const char* points_to;
    bool ask;  // without -y: the question comes and is answered "y"
  };
  constexpr Case cases[] = {
      {"../else/t.txt", false},    {"../else/t.txt", true},
      {"../else/none.txt", false}, {"../else/none.txt", true},
      {"/dev/null", false},        {"../else", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.points_to << (c.ask ? ", asked" : ", -y"));
    TempDir dir;
    mkdir(dir.file("in").c_str(), 0755);
    mkdir(dir.file("else").c_str(), 0755);
    write_file(dir.file("else/t.txt"), "precious\n");
    write_file(dir.file("in/a.mlo"), SMALL);
    ASSERT_EQ(0, symlink(c.points_to, dir.file("in/A.NNO").c_str()));
    RunResult r = c.ask ? run_mizuhane(dir.file("in"), {"-n", "a.mlo"}, "y")
                        : run_mizuhane(dir.file("in"), {"-y", "-n", "a.mlo"});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(
        heading("A.MLO", "A.NNO") + (c.ask ? question() + "y\n" : "") + "\n",
        r.out);
    EXPECT_TRUE(S_ISREG(lstat_of(dir.file("in/A.NNO")).st_mode));
    EXPECT_EQ(SMALL_NNO, read_file(dir.file("in/A.NNO")));
    EXPECT_EQ("precious\n", read_file(dir.file("else/t.txt")));
    EXPECT_EQ(Names{"t.txt"}, entries_of(dir.file("else")));
  }
}

// ---- Special files where an input is expected -------------------------------

// A FIFO would wait for a writer for ever, /dev/zero never ends: whatever is
// no regular file cannot be opened, at once, and the batch goes on.
TEST(SpecialInput, IsRefusedAtOnceAndTheBatchGoesOn) {
  TempDir dir;
  ASSERT_EQ(0, mkfifo(dir.file("X.PUZ").c_str(), 0644));
  ASSERT_EQ(0, symlink("/dev/zero", dir.file("Z.NNO").c_str()));
  ASSERT_EQ(0, symlink("X.PUZ", dir.file("F.MLO").c_str()));
  mkdir(dir.file("D.MLO").c_str(), 0755);
  {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s",
                  dir.file("S.TXT").c_str());
    ASSERT_EQ(0, bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr));
    close(fd);
  }
  write_file(dir.file("OK.MLO"), SMALL);
  RunResult r = run_mizuhane(dir.path(), {"-y", "-n", "X.PUZ", "Z.NNO", "F.MLO",
                                          "D.MLO", "S.TXT", "OK.MLO"});
  ASSERT_FALSE(r.hung);
  EXPECT_EQ(1, r.status);
  const std::string folder = "D.MLO はフォルダです。-R を付けると中のファイルを変換します。\n";
  EXPECT_EQ(cannot_open("X.PUZ") + cannot_open("Z.NNO") + cannot_open("F.MLO") +
                sjis("ファイル:D.MLO\n" + folder + "\n") + cannot_open("S.TXT") +
                heading("OK.MLO", "OK.NNO") + "\n" +
                sjis(batch_summary(1, 5, 0,
                                   {{"X.PUZ", "ファイルが開けません\n"},
                                    {"Z.NNO", "ファイルが開けません\n"},
                                    {"F.MLO", "ファイルが開けません\n"},
                                    {"D.MLO", folder},
                                    {"S.TXT", "ファイルが開けません\n"}})),
            r.out);
  EXPECT_EQ(SMALL_NNO, read_file(dir.file("OK.NNO")));
  EXPECT_EQ(
      (Names{"D.MLO", "F.MLO", "OK.MLO", "OK.NNO", "S.TXT", "X.PUZ", "Z.NNO"}),
      dir.list());
}

// ---- Names ------------------------------------------------------------------

// The file opened is the name as given when it exists so, else the one
// that matches it ignoring case; the upper-cased name is what is shown and
// what the output is named after. A wildcard takes each file once.
TEST(NameAsGiven, OpensTheFileNamedBeforeItsOtherCase) {
  TempDir dir;
  write_file(dir.file("a.mlo"), SMALL);
  write_file(dir.file("A.MLO"), "junk\r\n");
  write_file(dir.file("b.mlo"), SMALL);
  RunResult r = run_mizuhane(dir.path(), {"-y", "-n", "a.mlo", "B.MLO"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(heading("A.MLO", "A.NNO") + "\n" + heading("B.MLO", "B.NNO") + "\n" +
                sjis(batch_summary(2, 0, 0)),
            r.out);
  EXPECT_EQ(SMALL_NNO, read_file(dir.file("A.NNO")));

  r = run_mizuhane(dir.path(), {"-y", "-n", "*.MLO"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(sjis("ファイル:A.MLO\nファイルの内容が違うようです\n\n") +
                heading("A.MLO", "A.NNO") + "\n" + heading("B.MLO", "B.NNO") +
                "\n" +
                sjis(batch_summary(2, 1, 0,
                                   {{"A.MLO", "ファイルの内容が違うようです\n"}})),
            r.out);
}

// ツ (83 63) upper-cased byte by byte would be イ (83 43): neither stands
// for the other, whichever of the two is there.
TEST(NameAsGiven, AShiftJisNameIsNeverAnotherCharacter) {
  const std::string tsu = "\x83\x63", i = "\x83\x43";
  TempDir dir;
  write_file(dir.file(i + ".mlo"), big_puzzle());
  RunResult r = run_mizuhane(dir.path(), {"-y", "-n", tsu + ".mlo"});
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.out.find(sjis("ファイルが開けません\n")))
      << r.out;
  write_file(dir.file(tsu + ".mlo"), SMALL);
  r = run_mizuhane(dir.path(), {"-y", "-n", tsu + ".mlo"});
  EXPECT_EQ(0, r.status);
  EXPECT_NE(std::string::npos, r.out.find(sjis("問題のサイズ:横 4   縦 3\n")))
      << r.out;
}

// A 0x5C second byte (ソ 83 5C, 表 95 5C) is part of its character: such
// names open, as files and as directories, and a directory named by the
// lead byte alone (83) is never taken for them.
TEST(ShiftJisNames, ABackslashSecondByteIsNoSeparator) {
  const std::string so = "\x83\x5C", hyo = "\x95\x5C";
  TempDir dir;
  write_file(dir.file(so + ".nmo"), SMALL_NNO);
  write_file(dir.file(hyo + ".nmo"), SMALL_NNO);
  mkdir(dir.file(so).c_str(), 0755);
  write_file(dir.file(so + "/a.nmo"), SMALL_NNO);
  write_file(dir.file(so + "/b.nmo"), SMALL_NNO);
  mkdir(dir.file("\x83").c_str(), 0755);
  write_file(dir.file("\x83/.nmo"), "junk\r\n");
  write_file(dir.file("\x83/.NMO"), "junk\r\n");
  RunResult r = run_mizuhane(dir.path(), {"-y", "-n", so + ".nmo", hyo + ".NMO",
                                          so + "/a.nmo", so + "\\B.NMO"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(nmo_heading(so + ".NMO", so + ".NNO") + "\n" +
                nmo_heading(hyo + ".NMO", hyo + ".NNO") + "\n" +
                nmo_heading(so + "/A.NMO", so + "/A.NNO") + "\n" +
                nmo_heading(so + "\\B.NMO", so + "\\B.NNO") + "\n" +
                sjis(batch_summary(4, 0, 0)),
            r.out);
  for (const std::string& out :
       {so + ".NNO", hyo + ".NNO", so + "/A.NNO", so + "/B.NNO"})
    EXPECT_EQ(SMALL_NNO, read_file(dir.file(out))) << out;
}

// A name that holds a "\\" and exists as given is that file, and its
// output stands beside it, named alike; where no such file exists the
// "\\" separates folders as before.
TEST(NameAsGiven, ALiteralBackslashNameIsOpenedAsGiven) {
  TempDir dir;
  write_file(dir.file("x\\y.nno"), SMALL_NNO);
  RunResult r = run_mizuhane(dir.path(), {"-y", "-n", "x\\y.nno"});
  EXPECT_EQ(0, r.status) << r.out;
  EXPECT_EQ(SMALL_NNO, read_file(dir.file("X\\Y.NNO")));
  mkdir(dir.file("sub").c_str(), 0755);
  write_file(dir.file("sub/a.mlo"), SMALL);
  r = run_mizuhane(dir.path(), {"-y", "-n", "sub\\a.mlo"});
  EXPECT_EQ(0, r.status) << r.out;
  EXPECT_EQ(SMALL_NNO, read_file(dir.file("sub/A.NNO")));
}

// ---- Other users' files -----------------------------------------------------

// As root, a replaced file stays its owner's, with its group and its
// permissions less the setuid and setgid bits.
TEST(OtherUsersFile, KeepsItsOwnerAndLosesSetuidWhenReplaced) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root to give a file to another user";
  TempDir dir;
  write_file(dir.file("a.mlo"), SMALL);
  write_file(dir.file("A.NNO"), "nobody's\r\n");
  ASSERT_EQ(0, chown(dir.file("A.NNO").c_str(), 65534, 65534));
  ASSERT_EQ(0, chmod(dir.file("A.NNO").c_str(), 04770));
  RunResult r = run_mizuhane(dir.path(), {"-y", "-n", "a.mlo"});
  EXPECT_EQ(0, r.status);
  const struct stat st = lstat_of(dir.file("A.NNO"));
  EXPECT_EQ(65534u, st.st_uid);
  EXPECT_EQ(65534u, st.st_gid);
  EXPECT_EQ(0770u, st.st_mode & 07777);
  EXPECT_EQ(SMALL_NNO, read_file(dir.file("A.NNO")));
}

// ---- A limit on the size of files -------------------------------------------

// Past the limit a write fails as on a full disk: the file's write error,
// no temporary left, the next file converted; no death by SIGXFSZ.
TEST(FileSizeLimit, IsAWriteErrorAndTheBatchGoesOn) {
  struct Case {
    const char* option;
    const char* ext;
  };
  constexpr Case cases[] = {{"-h", ".HTM"}, {"-t", ".TXT"}, {"-n", ".NNO"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ext);
    TempDir dir;
    write_file(dir.file("a.mlo"), SMALL);
    write_file(dir.file("b.mlo"), big_puzzle());
    write_file(dir.file("c.mlo"), SMALL);
    write_file(dir.file(std::string("B") + c.ext), "previous\r\n");
    // Standard output is a pipe, so the limit bounds only the files.
    RunResult r = run_mizuhane(dir.path(), {"-y", "-n", c.option, "*.MLO"},
                               {.file_size_limit = 1000});
    EXPECT_EQ(1, r.status);
    const std::string ext = c.ext;
    EXPECT_EQ(heading("A.MLO", "A" + ext) + "\n" +
                  heading("B.MLO", "B" + ext, true) +
                  sjis("ファイルが書き込めません\n") + "\n" +
                  heading("C.MLO", "C" + ext) + "\n" +
                  sjis(batch_summary(2, 1, 0, {{"B.MLO", "ファイルが書き込めません\n"}})),
              r.out);
    EXPECT_EQ("previous\r\n", read_file(dir.file("B" + ext)));
    EXPECT_TRUE(path_exists(dir.file("C" + ext)));
    for (const std::string& name : dir.list())
      EXPECT_FALSE(is_temporary(name)) << name;
  }
}
#else
TEST(Safety, PosixOnly) {
  GTEST_SKIP() << "Windows has no symbolic links, special files, owners or "
                  "file-size limits of the kinds tested here";
}
#endif
