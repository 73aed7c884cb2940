// Archive members handed on one at a time: names kept as stored, paths that
// would leave the output folder refused, bombs refused unpacked, damage told.
// The archives are made here: LZH, ZIP and tar.gz byte by byte, 7z with
// libarchive's writer.

#include "driver/archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif
#include <zlib.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/archive_support.h"
#include "test_support.h"

namespace {

// Shift_JIS names whose second bytes are "\": HYO (95 5C), SO (83 5C).
constexpr std::string_view HYO = "\x95\x5C";
constexpr std::string_view SO = "\x83\x5C";
constexpr std::string_view HYOSHI = "\x95\x5C\x8E\x86";  // two characters

struct Walked {
  ArchiveResult result{};
  std::vector<std::string> asked;
  std::vector<std::pair<std::string, std::string>> members;  // path, bytes
  std::vector<std::pair<std::string, MemberRefusal>> refused;
};

// Walks `bytes`, wanting every member but the .TXT ones.
Walked walk(std::string_view bytes, const ArchiveLimits& limits = {}) {
  Walked w;
  ArchiveListener listener;
  listener.wanted = [&w](std::string_view path) {
    w.asked.emplace_back(path);
    return !(path.size() >= 4 && path.substr(path.size() - 4) == ".TXT");
  };
  listener.member = [&w](ArchiveMember&& m) {
    w.members.emplace_back(m.path, std::string(m.bytes.begin(), m.bytes.end()));
  };
  listener.refused = [&w](std::string_view path, MemberRefusal why) {
    w.refused.emplace_back(path, why);
  };
  const std::span<const std::uint8_t> span(
      reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  w.result = read_archive(span, listener, limits);
  return w;
}

using Members = std::vector<std::pair<std::string, std::string>>;
using Refusals = std::vector<std::pair<std::string, MemberRefusal>>;

long max_rss_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

TEST(IsArchiveName, TakesTheArchiveExtensionsOfTheFilePart) {
  struct Case {
    std::string_view name;
    bool want;
  };
  const Case cases[] = {
      {"A.ZIP", true},
      {"a.lzh", true},
      {"X.LHA", true},
      {"x.7z", true},
      {"x.Tar", true},
      {"X.TGZ", true},
      {"old/x.tar.gz", true},
      {"x.non.gz", false},
      {"x.gz", false},
      {"x.zip.non", false},
      {"ZIP", false},
      {"x.zipx", false},
      {"a.zip/x.non", false},
      {"DIR.LZH\\X.NON", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, is_archive_name(c.name));
  }
}

// Each format: files handed on in order with their folders, the folders
// themselves and the unwanted file passed over.
TEST(ReadArchive, HandsOnEachWantedFileWithItsFolders) {
  const std::string a = "4 4\r\n", b = std::string(3000, 'x') + "end";
  const std::vector<Entry> entries = {{"PUZ", "", true},
                                      {"PUZ/A.NON", a},
                                      {"README.TXT", "read me"},
                                      {"PUZ/SUB/B.NON", b}};
  struct Case {
    const char* format;
    std::string bytes;
  };
  const Case cases[] = {
      {"LZH level 0", lzh({{0, "PUZ\\A.NON", a},
                           {0, "README.TXT", "read me"},
                           {0, "PUZ\\SUB\\B.NON", b}})},
      {"LZH level 1", lzh({{1, "A.NON", a, "PUZ\xFF"},
                           {1, "README.TXT", "read me"},
                           {1, "B.NON", b, "PUZ\xFFSUB\xFF"}})},
      {"LZH level 2", lzh({{2, "A.NON", a, "PUZ\xFF"},
                           {2, "README.TXT", "read me"},
                           {2, "B.NON", b, "PUZ\xFFSUB\xFF"}})},
      {"ZIP", zip({stored("PUZ/", ""), stored("PUZ/A.NON", a),
                   compressed("README.TXT", "read me"),
                   compressed("PUZ/SUB/B.NON", b)})},
      {"tar.gz", gzipped(ustar(entries))},
      {"7z", seven_zip(entries)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const Walked w = walk(c.bytes);
    EXPECT_EQ(ArchiveResult::READ, w.result);
    EXPECT_EQ(
        (std::vector<std::string>{"PUZ/A.NON", "README.TXT", "PUZ/SUB/B.NON"}),
        w.asked);
    EXPECT_EQ((Members{{"PUZ/A.NON", a}, {"PUZ/SUB/B.NON", b}}), w.members);
    EXPECT_TRUE(w.refused.empty());
  }
}

// Old names come out as their Shift_JIS bytes ("\" a separator only where
// it is no second byte), Unicode ones (a flagged ZIP name, 7z) as UTF-8,
// in any locale.
TEST(ReadArchive, KeepsNamesAsStoredWhateverTheLocale) {
  SKIP_ON_WINDOWS("C.UTF-8 locale in its C runtime");
  const std::string hyo = std::string(HYO), so = std::string(SO),
                    hyoshi = std::string(HYOSHI);
  const std::string utf8 =
      "\xE8\xA1\xA8/\xE3\x82\xBD.non";  // the same two, in UTF-8
  const std::string lzh_bytes =
      lzh({{0, hyo + "\\" + so + ".NON", "0"},
           {1, so + ".NON", "1", hyoshi + "\xFF"},
           {2, hyoshi + so + ".NON", "2", hyo + "\xFF" + so + "\xFF"}});
  const std::string zip_bytes = zip({stored(hyo + "\\" + so + ".non", "0"),
                                     stored(hyoshi + "/" + so + ".non", "1"),
                                     stored(utf8, "2", UTF8_FLAG)});
  const Members lzh_want = {{hyo + "/" + so + ".NON", "0"},
                            {hyoshi + "/" + so + ".NON", "1"},
                            {hyo + "/" + so + "/" + hyoshi + so + ".NON", "2"}};
  const Members zip_want = {{hyo + "/" + so + ".non", "0"},
                            {hyoshi + "/" + so + ".non", "1"},
                            {utf8, "2"}};
  // UTF-8 in a ustar name: every "\" separates, also after a byte that
  // would lead a Shift_JIS character (82 5C).
  const std::string tgz_bytes = gzipped(ustar({{"\xE3\x81\x82\\x.NON", "3"}}));
  const Members tgz_want = {{"\xE3\x81\x82/x.NON", "3"}};
  // libarchive's writer takes the name by the locale, as its reader does.
  ASSERT_NE(nullptr, std::setlocale(LC_ALL, "C.UTF-8"));
  const std::string seven_bytes = seven_zip({{utf8, "4"}});
  int locales = 0;
  for (const char* locale : {"C", "C.UTF-8", "ja_JP.UTF-8", "ja_JP.SJIS"}) {
    if (std::setlocale(LC_ALL, locale) == nullptr)
      continue;  // not on this host
    ++locales;
    SCOPED_TRACE(locale);
    const Walked from_lzh = walk(lzh_bytes);
    EXPECT_EQ(ArchiveResult::READ, from_lzh.result);
    EXPECT_EQ(lzh_want, from_lzh.members);
    const Walked from_zip = walk(zip_bytes);
    EXPECT_EQ(ArchiveResult::READ, from_zip.result);
    EXPECT_EQ(zip_want, from_zip.members);
    EXPECT_EQ(tgz_want, walk(tgz_bytes).members);
    EXPECT_EQ((Members{{utf8, "4"}}), walk(seven_bytes).members);
  }
  std::setlocale(LC_ALL, "C");
  EXPECT_GE(locales, 1);
}

// Refused with the name as stored ("\" as "/"), and the walk goes on.
TEST(ReadArchive, RefusesPathsThatWouldLeaveTheOutputFolder) {
  SKIP_ON_WINDOWS("ZIP names with a backslash kept: libarchive there reads every backslash as a separator, so a Shift_JIS name with a 5C second byte is refused");
  const std::string so = std::string(SO);
  const std::vector<std::string> unsafe = {"../evil.non",
                                           "/abs.non",
                                           "\\abs.non",
                                           "C:\\x.non",
                                           "c:x.non",
                                           "a/../../b.non",
                                           "a\\..\\b.non",
                                           ".../x.non",
                                           "a/.. /x.non",
                                           ".",
                                           ""};
  const std::vector<std::pair<std::string, std::string>> safe = {
      {"./ok.non", "ok.non"},
      {"a//b/./c.non", "a/b/c.non"},
      {so + "..\\x.non", so + "../x.non"},  // "ソ.." is a name, not ".."
      {"..x.non", "..x.non"}};
  std::vector<ZipMember> members;
  Refusals refusals;
  Members handed;
  for (const std::string& name : unsafe) {
    members.push_back(stored(name, "bad"));
    std::string shown = name;
    for (char& c : shown)
      if (c == '\\') c = '/';
    refusals.emplace_back(shown, MemberRefusal::UNSAFE_PATH);
  }
  for (const auto& [name, path] : safe) {
    members.push_back(stored(name, "good"));
    handed.emplace_back(path, "good");
  }
  const Walked from_zip = walk(zip(members));
  EXPECT_EQ(ArchiveResult::READ, from_zip.result);
  EXPECT_EQ(refusals, from_zip.refused);
  EXPECT_EQ(handed, from_zip.members);

  const Walked from_lzh = walk(lzh({{0, "..\\evil.non", "bad"},
                                    {0, "\\abs.non", "bad"},
                                    {2, "x.non", "bad", "..\xFF"},
                                    {0, "ok.non", "good"}}));
  EXPECT_EQ(ArchiveResult::READ, from_lzh.result);
  EXPECT_EQ((Refusals{{"../evil.non", MemberRefusal::UNSAFE_PATH},
                      {"/abs.non", MemberRefusal::UNSAFE_PATH},
                      {"../x.non", MemberRefusal::UNSAFE_PATH}}),
            from_lzh.refused);
  EXPECT_EQ((Members{{"ok.non", "good"}}), from_lzh.members);
}

// 200 MiB of zeros in 200 KB, or an LZH member claiming 1 GiB: refused by
// the size its header declares, before any of it is unpacked; the member
// after it still comes.
TEST(ReadArchive, RefusesABombWithoutUnpackingIt) {
  const std::string bombs[] = {
      zip({zeros("BOMB.NON", 200), stored("OK.NON", "ok")}),
      lzh({{0, "BOMB.NON", "x", {}, 1u << 30}, {0, "OK.NON", "ok"}}),
  };
  for (const std::string& bytes : bombs) {
    const long before = max_rss_kib();
    const Walked w = walk(bytes);
    EXPECT_LT(max_rss_kib() - before, 32 * 1024);
    EXPECT_EQ(ArchiveResult::READ, w.result);
    EXPECT_EQ((Refusals{{"BOMB.NON", MemberRefusal::TOO_LARGE}}), w.refused);
    EXPECT_EQ((Members{{"OK.NON", "ok"}}), w.members);
  }
}

// Headers that understate the size: unpacking stops at the ratio bound
// (deflate packs zeros about 1,030 times) or, without it, at the member
// bound, never holding more than a member may have.
TEST(ReadArchive, StopsUnpackingAMemberThatOutgrowsWhatItDeclared) {
  ZipMember lying = zeros("BOMB.NON", 200);
  lying.size = 1000;
  const std::string bytes = zip({lying, stored("OK.NON", "ok")});
  struct Case {
    ArchiveLimits limits;
    std::vector<MemberRefusal> either;
  };
  const Case cases[] = {
      {{}, {MemberRefusal::EXPANSION, MemberRefusal::TOO_LARGE}},
      {{MEMBER_LIMIT, MEMBER_COUNT_LIMIT, 1000000}, {MemberRefusal::TOO_LARGE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limits.expansion);
    const long before = max_rss_kib();
    const Walked w = walk(bytes, c.limits);
    EXPECT_LT(max_rss_kib() - before, 64 * 1024);
    EXPECT_EQ(ArchiveResult::READ, w.result);
    ASSERT_EQ(1u, w.refused.size());
    EXPECT_EQ("BOMB.NON", w.refused[0].first);
    EXPECT_NE(c.either.end(),
              std::find(c.either.begin(), c.either.end(), w.refused[0].second));
    EXPECT_EQ((Members{{"OK.NON", "ok"}}), w.members);
  }
}

TEST(ReadArchive, RefusesMembersPackedBeyondTheRatio) {
  const ArchiveLimits ratio_100{MEMBER_LIMIT, MEMBER_COUNT_LIMIT, 100};
  const std::string text =
      repeat("1 2 3\r\n4 5\r\n", 1000);  // packs some 50 times
  {
    SCOPED_TRACE("by its data, its header understating it");
    ZipMember lying = zeros("ZERO.NON", 1);
    lying.size = 1000;
    const Walked w =
        walk(zip({lying, compressed("TEXT.NON", text)}), ratio_100);
    EXPECT_EQ(ArchiveResult::READ, w.result);
    EXPECT_EQ((Refusals{{"ZERO.NON", MemberRefusal::EXPANSION}}), w.refused);
    EXPECT_EQ((Members{{"TEXT.NON", text}}), w.members);
  }
  {
    SCOPED_TRACE("by its header, beyond a thousand times the whole archive");
    ZipMember claims = stored("CLAIMS.NON", "x");
    claims.size = 5 << 20;
    const Walked w = walk(zip({claims}));
    EXPECT_EQ((Refusals{{"CLAIMS.NON", MemberRefusal::EXPANSION}}), w.refused);
    EXPECT_TRUE(w.members.empty());
  }
  {
    // In a compressed stream there is no passing over the rest of it but
    // unpacking it: the walk stops there.
    SCOPED_TRACE("in a tar.gz");
    const std::string tgz = gzipped(
        ustar({{"ZERO.NON", std::string(1 << 20, '\0')}, {"TEXT.NON", text}}));
    const Walked w = walk(tgz, ratio_100);
    EXPECT_EQ(ArchiveResult::DAMAGED, w.result);
    EXPECT_EQ((Refusals{{"ZERO.NON", MemberRefusal::EXPANSION}}), w.refused);
    EXPECT_TRUE(w.members.empty());
  }
}

TEST(ReadArchive, RefusesAMemberOverTheSizeLimit) {
  const ArchiveLimits small{4096, MEMBER_COUNT_LIMIT, EXPANSION_LIMIT};
  const std::string big(5000, 'x');
  for (const std::string& bytes :
       {zip({stored("BIG.NON", big), stored("OK.NON", "ok")}),
        lzh({{0, "BIG.NON", big}, {0, "OK.NON", "ok"}}),
        seven_zip({{"BIG.NON", big}, {"OK.NON", "ok"}})}) {
    const Walked w = walk(bytes, small);
    EXPECT_EQ(ArchiveResult::READ, w.result);
    EXPECT_EQ((Refusals{{"BIG.NON", MemberRefusal::TOO_LARGE}}), w.refused);
    EXPECT_EQ((Members{{"OK.NON", "ok"}}), w.members);
  }
}

TEST(ReadArchive, StopsAfterTheMemberCountLimit) {
  std::vector<LzhMember> members;
  for (int i = 0; i < 4; ++i)
    members.push_back({0, "P" + std::to_string(i) + ".NON", "x"});
  const ArchiveLimits three{MEMBER_LIMIT, 3, EXPANSION_LIMIT};
  const Walked over = walk(lzh(members), three);
  EXPECT_EQ(ArchiveResult::TOO_MANY, over.result);
  EXPECT_EQ(3u, over.members.size());
  members.pop_back();
  EXPECT_EQ(ArchiveResult::READ, walk(lzh(members), three).result);
}

// The archive itself damaged: the members before the damage still come.
TEST(ReadArchive, TellsADamagedArchive) {
  const std::string two_lzh =
      lzh({{0, "A.NON", "aaaa"}, {0, "B.NON", std::string(500, 'b')}});
  const std::string two_zip =
      zip({stored("A.NON", "aaaa"), stored("B.NON", std::string(500, 'b'))});
  std::string bad_sum = two_lzh;
  bad_sum[1] ^= 1;  // the first header's checksum
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t handed;
  };
  const Case cases[] = {
      {"empty", "", 0},
      {"not an archive", "4 4\r\n1 1\r\n", 0},
      {"LZH cut in the second member", two_lzh.substr(0, two_lzh.size() - 100),
       1},
      {"LZH header checksum", bad_sum, 0},
      {"ZIP cut in the second member", two_zip.substr(0, 100), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Walked w = walk(c.bytes);
    EXPECT_EQ(ArchiveResult::DAMAGED, w.result);
    EXPECT_EQ(c.handed, w.members.size());
  }
}

// A member whose data fails its check is refused; the walk goes on.
TEST(ReadArchive, RefusesAMemberWhoseDataIsDamaged) {
  ZipMember bad = stored("BAD.NON", "some data");
  bad.crc ^= 1;
  std::string bad_lzh = lzh({{0, "BAD.NON", "some data"}, {0, "OK.NON", "ok"}});
  bad_lzh[bad_lzh.find("some")] = 'S';
  for (const std::string& bytes :
       {zip({bad, stored("OK.NON", "ok")}), bad_lzh}) {
    const Walked w = walk(bytes);
    EXPECT_EQ((Refusals{{"BAD.NON", MemberRefusal::DAMAGED}}), w.refused);
    EXPECT_EQ((Members{{"OK.NON", "ok"}}), w.members);
  }
}
