// The interchange formats together: every real puzzle of the corpus reads,
// and puzzles keep their clues (and goal and title where a format holds
// them) through chains of writers and readers, old formats included.

#include "formats/interchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "formats/formats.h"
#include "formats/interchange_support.h"

namespace {

namespace fs = std::filesystem;

// Builds new lists from the puzzle's lines, so a snapshot in Kept survives when through() later
// overwrites that puzzle.
Lists clue_lists(const std::vector<ClueList>& lines) {
  return Lists(lines.begin(), lines.end());
}

// What a chain must keep: the clues, and the picture when it is known.
struct Kept {
  Lists rows;
  Lists cols;
  std::string goal;  // empty: no solution
  std::string title;
};

// Rows are joined without a separator: a 2 x 2 diagonal gives "X..X", and so would a single row of
// four. The string alone does not fix the shape, so the clue lists must be compared as well.
std::string goal_of(const Puzzle& p) {
  if (!p.has_solution) return {};
  std::string s;
  for (int r = 0; r < p.rows; ++r)
    for (int c = 0; c < p.cols; ++c) s += cell_filled(p, r, c) ? 'X' : '.';
  return s;
}

// Must be called before through(), which reads back into the same puzzle and leaves nothing of the
// old one to compare with.
Kept kept(const Puzzle& p) {
  return {clue_lists(p.row_clues), clue_lists(p.col_clues),
          goal_of(p), p.title};
}

// Writes `p` as the file `name` in `dir` in the format `format` names and
// reads it back into `p`, as the program does.
testing::AssertionResult through(const TempDir& dir, const char* name,
                                 const char* format, Puzzle& p) {
  const std::string path = dir.file(name);
  ConsoleCapture cap;
  // `format` must be a name that format_named knows, as its result is dereferenced unchecked.
  if (write_as(path, *format_named(format), WriterRole::PUZZLE, p) != 0)
    return testing::AssertionFailure() << "writing " << name;
  // The reader is not told the format. It has only the path to go by, so `name` needs an extension
  // that suits `format`.
  if (select_reader(path.c_str(), p) != 0)
    return testing::AssertionFailure()
           << "reading " << name << ": " << cap.out() << "\n"
           << read_file(path);
  return testing::AssertionSuccess();
}

std::vector<std::string> corpus_files() {
  std::vector<std::string> out;
  std::error_code ec;
  // With the error code a missing directory gives an empty list instead of an exception, and the
  // tests then skip. An error during the walk ends it early with the files found so far, which the
  // exact count in EveryCorpusPuzzleReads would show.
  for (fs::recursive_directory_iterator it(corpus(""), ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string ext = it->path().extension().string();
    if (it->is_regular_file() && (ext == ".non" || ext == ".nin"))
      out.push_back(it->path().string());
  }
  // Directory order is unspecified; sorting makes each run take the files, and report failures, in
  // the same order.
  std::sort(out.begin(), out.end());
  return out;
}

// Whatever does not end in .non goes to read_nin, so pass only paths from corpus_files(), which
// lets just the two extensions through.
ReaderFn reader_of(const std::string& path) {
  return path.ends_with(".non") ? read_non : read_nin;
}

// The first puzzle of the file at `path` by `reader`, into `p`.
testing::AssertionResult read_path(const std::string& path, ReaderFn reader,
                                   Puzzle& p) {
  const Result<Puzzles> got = read_input(reader, read_file(path));
  if (!got) return testing::AssertionFailure() << shown(got.fault());
  p = got->front();
  return testing::AssertionSuccess();
}

// The static list is filled on the first call and shared by later ones. Skipping is left to the
// callers, because GTEST_SKIP returns from the function it stands in and this one has to return a
// reference.
const std::vector<std::string>& corpus_or_skip() {
  static const std::vector<std::string> files = corpus_files();
  return files;
}

}  // namespace

TEST(Interchange, EveryCorpusPuzzleReads) {
  const std::vector<std::string>& files = corpus_or_skip();
  if (files.empty()) GTEST_SKIP() << "no puzzles under " << corpus("");
  EXPECT_EQ(207u, files.size());
  int with_goal = 0;
  Puzzle p;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(read_path(path, reader_of(path), p));
    EXPECT_TRUE(clue_sums_agree(p));
    // The flag is added as a number, so the total counts puzzles only while has_solution is 0 or
    // 1.
    with_goal += p.has_solution;
  }
  EXPECT_EQ(56, with_goal);  // every .non has its goal
}

TEST(Interchange, NonThroughXmlAndNinKeepsWhatEachHolds) {
  const std::vector<std::string>& files = corpus_or_skip();
  if (files.empty()) GTEST_SKIP() << "no puzzles under " << corpus("");
  TempDir dir;
  Puzzle p;
  for (const std::string& path : files) {
    if (!path.ends_with(".non")) continue;
    SCOPED_TRACE(path);
    ASSERT_TRUE(read_path(path, read_non, p));
    const Kept first = kept(p);
    // XML comes first because it holds goal and title too. NIN drops the goal, so after it only
    // the clues are compared, once the puzzle is back from the last NON step.
    ASSERT_TRUE(through(dir, "A.XML", "xml", p));
    EXPECT_EQ(first.rows, kept(p).rows);
    EXPECT_EQ(first.cols, kept(p).cols);
    EXPECT_EQ(first.goal, kept(p).goal);
    EXPECT_EQ(first.title, p.title);
    ASSERT_TRUE(through(dir, "A.NIN", "nin", p));
    ASSERT_TRUE(through(dir, "A.NON", "non", p));
    EXPECT_EQ(first.rows, kept(p).rows);
    EXPECT_EQ(first.cols, kept(p).cols);
  }
}

TEST(Interchange, NonThroughNnoKeepsCluesAndTitle) {
  const std::vector<std::string>& files = corpus_or_skip();
  if (files.empty()) GTEST_SKIP() << "no puzzles under " << corpus("");
  TempDir dir;
  Puzzle p;
  for (const std::string& path : files) {
    if (!path.ends_with(".non")) continue;
    SCOPED_TRACE(path);
    ASSERT_TRUE(read_path(path, read_non, p));
    const Kept first = kept(p);
    // The hint holds what Shift_JIS can of the title; that much comes back.
    std::string title;
    // Worked out before the chain, while p still has the hint of the file just read. first.title
    // would be the wrong value to expect wherever Shift_JIS lacks a character.
    sjis_to_utf8(p.hint, title);
    ASSERT_TRUE(through(dir, "A.NNO", "nno", p));
    ASSERT_TRUE(through(dir, "B.NON", "non", p));
    EXPECT_EQ(first.rows, kept(p).rows);
    EXPECT_EQ(first.cols, kept(p).cols);
    EXPECT_EQ(title, p.title);
  }
}

TEST(Interchange, OldFormatsThroughNonAndBack) {
  TempDir dir;
  Puzzle p;
  int seen = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(sample(""))) {
    // Upper-cased, as the program names its files: a .DAT names itself.
    std::string file = e.path().filename().string();
    // Only ASCII letters change, whatever the locale: "cup.nno" becomes "CUP.NNO", and other bytes
    // stay as they are.
    for (char& c : file) c = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    const Format* f = format_for_extension(fs::path(file).extension().string());
    // Samples with an unknown extension, or of a format that can only be written, are passed over
    // and not counted in `seen`.
    if (f == nullptr || !f->reads()) continue;
    SCOPED_TRACE(file);
    const std::string path = dir.file(file);
    write_file(path, read_file(e.path().string()));
    ConsoleCapture cap;
    ASSERT_EQ(0, select_reader(path.c_str(), p));
    const Kept first = kept(p);
    ASSERT_TRUE(through(dir, "A.NON", "non", p));
    EXPECT_EQ(first.rows, kept(p).rows);
    EXPECT_EQ(first.cols, kept(p).cols);
    EXPECT_EQ(first.goal, kept(p).goal);
    ASSERT_TRUE(through(dir, "A.NNO", "nno", p));
    EXPECT_EQ(first.rows, kept(p).rows);
    EXPECT_EQ(first.cols, kept(p).cols);
    ++seen;
  }
  // Without this bound the test would pass on a directory where no file was recognised; at least
  // 11 must go through both chains.
  EXPECT_GT(seen, 10);
}

TEST(Interchange, EveryFormatKeepsTheExample) {
  struct Step {
    const char* name;
    const char* format;
    bool goal;
  };
  // `goal` is strict both ways: for a format marked false, is_lander() fails if a solution is
  // still flagged after reading back.
  const Step steps[] = {
      {"A.NON", "non", true}, {"A.XML", "xml", true}, {"A.NIN", "nin", false},
      {"A.MK", "mk", false},  {"A.G", "g", false},   {"A.CWD", "cwd", false},
      {"A.LP", "lp", false},
  };
  TempDir dir;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // The example is read afresh for each format, so a loss in one cannot show up as a failure of
    // the next.
    ASSERT_EQ(0,
              read_as("T.NON", read_file(fixture("non/lander.non")), read_non));
    Puzzle read = to_puzzle(puzzle);
    ASSERT_TRUE(through(dir, s.name, s.format, read));
    // is_lander() looks at the global `puzzle`, so what was read back has to be put there first.
    ASSERT_TRUE(to_sheet(read, puzzle));
    EXPECT_TRUE(is_lander(s.goal));
  }
}

TEST(Interchange, WritersReportAnOutputThatCannotBeMade) {
  ASSERT_EQ(0,
            read_as("T.NON", read_file(fixture("non/lander.non")), read_non));
  TempDir dir;
  // The directory "missing" is never created, so no file can be opened under this path.
  const std::string name = dir.file("missing/OUT");
  for (const char* format : {"non", "xml", "nin", "mk", "g", "cwd", "lp"}) {
    SCOPED_TRACE(format);
    ConsoleCapture cap;
    EXPECT_EQ(
        1, write_as(name, *format_named(format), WriterRole::PUZZLE, puzzle));
    EXPECT_EQ(WRITE_FAILED, cap.out());
  }
  // A failed write must leave nothing behind, neither a file nor the missing directory.
  EXPECT_TRUE(dir.list().empty());
}
