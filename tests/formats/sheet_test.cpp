// The sheet road against the model's: every player's reader on every
// fixture (whole and cut short) gives the same fault or a sheet that the
// sum check, the screen rule, every sheet writer and the answer file treat
// as the model's reader's puzzle is treated.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "formats/formats.h"
#include "formats/sheet.h"
#include "platform/platform.h"
#include "test_support.h"
#include "text/text.h"

namespace {

// The leading dot stays, so "a.txt" gives ".TXT", and a name without an extension gives an empty
// string.
std::string extension_of(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  for (char& c : ext) c = ascii_upper(c);
  return ext;
}

// A failed write becomes the word "fault", so two roads that both fail compare equal whatever
// their faults were, and one failing alone shows up as a difference.
std::string written(Status (*write)(const Sheet&, Sink&), const Sheet& s,
                    Sink::Mode mode) {
  Sink out(mode, "OUT.X");
  const Status done = write(s, out);
  return done ? std::string(out.bytes()) : "fault";
}

std::string written(WriterFn write, const Puzzle& p, Sink::Mode mode) {
  Sink out(mode, "OUT.X");
  const Status done = write(p, out);
  return done ? std::string(out.bytes()) : "fault";
}

// Takes a Puzzle or a Sheet, the overload of write_answer being chosen by the argument; both get
// the same names, so only the model can make the bytes differ.
std::string answer_of(const auto& model) {
  Sink out(Sink::Mode::Text, "OUT.ANS");
  write_answer(model, "OUT.NNO", out);
  return std::string(out.bytes());
}

// Both roads of one row on one input.
void expect_same_roads(const Format& row, const Input& in) {
  Sheet s;
  const Status on_sheet = row.read_sheet(in, s);
  Result<Puzzles> on_model = row.read(in);
  // A failed ASSERT leaves only this function, so the caller still goes on to its next input.
  ASSERT_EQ(bool(on_sheet), bool(on_model));
  if (!on_sheet) {
    EXPECT_EQ(on_sheet.fault().kind, on_model.fault().kind);
    EXPECT_EQ(on_sheet.fault().line, on_model.fault().line);
    return;
  }
  // A sheet holds a single puzzle, so the comparison needs the model's reader to give exactly one.
  ASSERT_EQ(1u, on_model->size());
  Puzzle& p = on_model->front();
  if (s.rows <= 0 || s.cols <= 0) return;  // the driver refuses both alike
  EXPECT_EQ(clue_sums_agree(p), clue_sums_agree(s));
  EXPECT_EQ(fits_player(p), fits_player(s));
  // Cleared on both sides only after the checks above, so that every writer starts from the same
  // orientation.
  s.rotated = 0;
  p.rotated = false;
  for (const Format& out : all_formats()) {
    if (out.write_sheet == nullptr) continue;
    SCOPED_TRACE(out.name);
    EXPECT_EQ(written(out.write, p, out.out_mode),
              written(out.write_sheet, s, out.out_mode));
  }
  EXPECT_EQ(answer_of(p), answer_of(s));
}

}  // namespace

TEST(SheetRoad, GivesWhatTheModelGivesForEveryFixture) {
  int inputs = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(fixture(""))) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = extension_of(entry.path());
    const std::string file = read_file(entry.path().string());
    // A view into `file`, which must outlive every cut taken from it.
    const std::span<const std::uint8_t> all(
        reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    // About sixteen cuts a file: 100 bytes give a step of 6 and lengths 100, 94 and so on down to
    // 4. The floor of 1 keeps the loop moving for files under 16 bytes.
    const std::size_t step = std::max<std::size_t>(1, all.size() / 16);
    for (const Format& row : all_formats()) {
      if (row.read_sheet == nullptr || !row.has_extension(ext)) continue;
      for (std::size_t cut = 0; cut <= all.size(); cut += step) {
        const auto bytes = all.first(all.size() - cut);
        // Made anew from the shortened bytes, so the text rules see the file as if it ended at the
        // cut.
        const std::vector<std::uint8_t> text = text_mode_bytes(bytes);
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(entry.path().string() + " in " + std::to_string(bytes.size()) +
                     " bytes as " + std::string(row.name));
        expect_same_roads(row, Input{.name = name, .bytes = bytes, .text = text});
        ++inputs;
      }
    }
  }
  // Without this the test would pass having compared nothing.
  EXPECT_GT(inputs, 0) << "no fixture of a player's format found";
}

TEST(SheetRoad, SumsThatDifferAreFoundOnTheSheet) {
  Sheet s;
  reset_sheet(s);
  s.rotated = 0;
  s.rows = 1;
  s.cols = 2;
  s.row_clues[0][0] = 2;
  s.col_clues[0][0] = 1;
  // The row adds up to 2 and the columns to 1 + 0, so the sums differ.
  s.row_clue_max = s.col_clue_max = 1;
  EXPECT_FALSE(clue_sums_agree(s));
  EXPECT_EQ(clue_sums_agree(to_puzzle(s)), clue_sums_agree(s));
  s.col_clues[1][0] = 1;
  EXPECT_TRUE(clue_sums_agree(s));
  s.col_clue_max = 0;  // the lists are walked no further than the maximum
  EXPECT_EQ(clue_sums_agree(to_puzzle(s)), clue_sums_agree(s));
  // The row still gives 2, but with no column entries walked the columns give 0.
  EXPECT_FALSE(clue_sums_agree(s));
}
