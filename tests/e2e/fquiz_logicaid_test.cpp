// FQUIZ text and LogicAid output through the built program: the samples,
// and real puzzles carried .LPA -> .TXT -> .LPA without loss.

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// A corpus puzzle ("W H", then H row lines, then W column lines) as the
// LogicAid writer would write it.
std::string nin_as_lpa(const std::string& nin) {
  std::istringstream in(nin);
  std::string line;
  std::getline(in, line);
  int w = 0, h = 0;
  std::istringstream(line) >> w >> h;
  std::vector<std::string> lists;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string list, n;
    while (words >> n) list += (list.empty() ? "" : " ") + n;
    lists.push_back(list.empty() ? "0" : list);
  }
  std::string out =
      "#LogicAid#\r\n" + std::to_string(w) + " " + std::to_string(h) + "\r\n";
  for (int i = h; i < h + w; ++i) out += lists.at(i) + "\r\n";
  for (int i = 0; i < h; ++i) out += lists.at(i) + "\r\n";
  return out;
}

std::vector<std::string> corpus_puzzles() {
  std::vector<std::string> names;
  const std::string dir = corpus("jwilk-nonogram");
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n.size() > 4 && n.ends_with(".nin")) names.push_back(dir + "/" + n);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// "P007" for puzzle 7: names that sort, and match "P00?" in groups of ten.
std::string name_of(std::size_t i) {
  std::string digits = std::to_string(i);
  return "P" + std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') +
         digits;
}

}  // namespace

TEST(FquizLogicaidCli, LogicaidFromTheFquizSample) {
  TempDir dir;
  write_file(dir.file("kasa.txt"), read_file(sample("kasa.txt")));
  RunResult r = run_mizuhane(dir.path(), {"-l", "kasa.txt"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(sjis("ファイル:KASA.TXT\n問題のサイズ:横 11   縦 10\nヒント：かさ\n"
                 "KASA.TXT -> KASA.LPA\n\n"),
            r.out);
  EXPECT_EQ(read_file(sample("kasa.lpa")), read_file(dir.file("KASA.LPA")));
}

TEST(FquizLogicaidCli, FquizFromTheLogicaidSampleWithATypedHint) {
  TempDir dir;
  write_file(dir.file("kasa.lpa"), read_file(sample("kasa.lpa")));
  RunResult r = run_mizuhane(dir.path(), {"kasa.lpa", "-t"}, sjis("かさ\n"));
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(
      0u, r.out.find(sjis("ファイル:KASA.LPA\n問題のサイズ:横 11   縦 10\n")));
  EXPECT_NE(std::string::npos, r.out.find(sjis("KASA.LPA -> KASA.TXT\n")));
  EXPECT_EQ(read_file(sample("kasa.txt")), read_file(dir.file("KASA.TXT")));
}

TEST(FquizLogicaidCli, CorpusPuzzlesSurviveBothFormats) {
  const std::vector<std::string> puzzles = corpus_puzzles();
  if (puzzles.empty()) GTEST_SKIP() << no_corpus();
  TempDir dir;
  std::vector<std::string> lpa;
  for (std::size_t i = 0; i < puzzles.size(); ++i) {
    lpa.push_back(nin_as_lpa(read_file(puzzles[i])));
    write_file(dir.file(name_of(i) + ".LPA"), lpa.back());
    int w = 0, h = 0;
    std::istringstream(lpa.back().substr(12)) >> w >> h;
    if (w > 40 || h > 30) lpa.back().clear();  // FQUIZ text cannot hold it
  }
  // Ten at a time: one command line takes at most 100 names. The .LPA
  // files go before the way back, so each one found was written anew.
  for (std::size_t tens = 0; tens * 10 < puzzles.size(); ++tens) {
    const std::string p = name_of(tens * 10).substr(0, 3) + "?";
    ASSERT_EQ(0, run_mizuhane(dir.path(), {"-n", "-t", p + ".LPA"}).status);
    for (std::size_t i = tens * 10;
         i < std::min(puzzles.size(), tens * 10 + 10); ++i)
      std::remove(dir.file(name_of(i) + ".LPA").c_str());
    // Puzzles too large for FQUIZ text fail on the way back.
    run_mizuhane(dir.path(), {"-l", p + ".TXT"});
  }
  for (std::size_t i = 0; i < puzzles.size(); ++i) {
    SCOPED_TRACE(puzzles[i]);
    if (lpa[i].empty()) continue;
    EXPECT_EQ(0u, read_file(dir.file(name_of(i) + ".TXT")).find("hint:\r\n["));
    EXPECT_EQ(lpa[i], read_file(dir.file(name_of(i) + ".LPA")));
  }
}
