// Comparing the runs of the picture with the clue lists, line by line.

#include "model/check.h"

namespace {

// Walks the cells of one line and the list beside them in step; a run that
// the list does not have, or an entry left over, is a difference.
class LineMatch {
 public:
  explicit LineMatch(const ClueLine& line) : line_(line) {}

  void cell(bool filled) {
    if (filled) {
      ++run_;
    } else {
      close();
    }
  }
  bool end() {
    close();
    return ok_ && (k_ >= MAX_ENTRIES || line_[k_] == 0);
  }

 private:
  void close() {
    if (run_ == 0) return;
    if (k_ >= MAX_ENTRIES || line_[k_] != run_) ok_ = false;
    ++k_;
    run_ = 0;
  }
  const ClueLine& line_;
  int k_ = 0;
  int run_ = 0;
  bool ok_ = true;
};

}  // namespace

bool picture_gives_clues(const Puzzle& p) {
  const int rows = lines_in_use(p.rows);
  const int cols = lines_in_use(p.cols);
  for (int r = 0; r < rows; ++r) {
    LineMatch m(p.row_clues[r]);
    for (int c = 0; c < cols; ++c) m.cell(cell_filled(p, r, c));
    if (!m.end()) return false;
  }
  for (int c = 0; c < cols; ++c) {
    LineMatch m(p.col_clues[c]);
    for (int r = 0; r < rows; ++r) m.cell(cell_filled(p, r, c));
    if (!m.end()) return false;
  }
  return true;
}
