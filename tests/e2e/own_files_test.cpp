// A run never replaces one of its own inputs, nor an output it wrote
// earlier: the file whose output would do so fails and writes nothing, and
// every input is left as it was. Converting a file in place stays allowed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

using Files = std::map<std::string, std::string>;  // name -> bytes

void lay_out(const TempDir& dir, const Files& files) {
  for (const auto& [name, bytes] : files) write_file(dir.file(name), bytes);
}

// Every file of `before` still holds what it held.
void expect_intact(const TempDir& dir, const Files& before) {
  for (const auto& [name, bytes] : before)
    EXPECT_EQ(bytes, read_file(dir.file(name))) << name << " was changed";
}

std::string input_clash(const std::string& output, const std::string& input) {
  return output + sjis(" は入力ファイル ") + input +
         sjis(" と同じなので、書き込みません。\n");
}

std::string output_clash(const std::string& output, const std::string& from) {
  return output + sjis(" は ") + from +
         sjis(" から書き込んだファイルと同じなので、書き込みません。\n");
}

TEST(OwnFiles, AnInputIsNeverReplacedBeforeItIsRead) {
  TempDir dir;
  const Files inputs = {{"smile.nmo", read_file(sample("smile.nmo"))},
                        {"smile.nno", read_file(sample("smile.nno"))}};
  lay_out(dir, inputs);
  const RunResult r =
      run_mizuhane(dir.path(), {"-y", "-n", "smile.nmo", "smile.nno"});
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos,
            r.out.find(input_clash("SMILE.NNO", "smile.nno")))
      << r.out;
  // The second file, converted in place, is the file's own conversion.
  EXPECT_NE(std::string::npos, r.out.find("SMILE.NNO -> SMILE.NNO\n"));
  expect_intact(dir, inputs);  // its hint is still its own
  EXPECT_EQ((std::vector<std::string>{"smile.nmo", "smile.nno"}), dir.list());
}

TEST(OwnFiles, TwoInputsOfOneOutputWriteItOnce) {
  TempDir dir;
  const Files inputs = {{"fish.g", read_file(sample("fish.g"))},
                        {"fish.mlo", read_file(sample("fish.mlo"))},
                        {"fish.non", read_file(sample("fish.non"))}};
  lay_out(dir, inputs);
  const RunResult r =
      run_mizuhane(dir.path(), {"-y", "-n", "fish.g", "fish.mlo", "fish.non"});
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.out.find("FISH.G -> FISH.NNO\n"));
  const std::string clash = output_clash("FISH.NNO", "fish.g");
  const std::size_t first = r.out.find(clash);
  ASSERT_NE(std::string::npos, first) << r.out;
  EXPECT_NE(std::string::npos,
            r.out.find(clash, first + 1));  // both later ones
  expect_intact(dir, inputs);
  // What stands is the first file's conversion.
  const TempDir alone;
  write_file(alone.file("fish.g"), inputs.at("fish.g"));
  ASSERT_EQ(0, run_mizuhane(alone.path(), {"-y", "-n", "fish.g"}).status);
  EXPECT_EQ(read_file(alone.file("FISH.NNO")), read_file(dir.file("FISH.NNO")));
}

TEST(OwnFiles, APuzzlesetMemberNeverReplacesAnotherInput) {
  TempDir dir;
  const Files inputs = {
      {"set3.xml", read_file(fixture("pbn_xml/two_puzzles.xml"))},
      {"set3_2.non", read_file(sample("fish.non"))}};
  lay_out(dir, inputs);
  const RunResult r = run_mizuhane(
      dir.path(), {"--to=non", "-y", "-n", "set3.xml", "set3_2.non"});
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.out.find("SET3.XML -> SET3_1.NON\n")) << r.out;
  EXPECT_NE(std::string::npos,
            r.out.find(input_clash("SET3_2.NON", "set3_2.non")));
  expect_intact(dir, inputs);
}

TEST(OwnFiles, AnotherNameOfAnInputIsThatInput) {
  // A hard link and a name in another case reach the same file.
  TempDir dir;
  const Files inputs = {{"a.mlo", read_file(sample("fish.mlo"))},
                        {"keep.nno", read_file(sample("smile.nno"))}};
  lay_out(dir, inputs);
  ASSERT_EQ(0, link(dir.file("keep.nno").c_str(), dir.file("A.NNO").c_str()));
  const RunResult r =
      run_mizuhane(dir.path(), {"-y", "-n", "a.mlo", "KEEP.NNO"});
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.out.find(input_clash("A.NNO", "KEEP.NNO")))
      << r.out;
  expect_intact(dir, inputs);
}

TEST(OwnFiles, AFileNamedTwiceIsConvertedInPlaceOnce) {
  TempDir dir;
  const Files inputs = {{"smile.nno", read_file(sample("smile.nno"))}};
  lay_out(dir, inputs);
  const RunResult r =
      run_mizuhane(dir.path(), {"-y", "-n", "smile.nno", "smile.nno"});
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.out.find("SMILE.NNO -> SMILE.NNO\n"));
  EXPECT_NE(std::string::npos,
            r.out.find(output_clash("SMILE.NNO", "smile.nno")));
  // Alone, the same conversion succeeds.
  EXPECT_EQ(0, run_mizuhane(dir.path(), {"-y", "-n", "smile.nno"}).status);
}

}  // namespace
