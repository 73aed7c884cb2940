// .lp files (the input of Bosch's integer-programming solver): words
// separated by white space, the size first, then a block for each line.
//
//   number_of_rows: 5
//   number_of_columns: 5
//   row_1: number_of_clusters: 1 sizes: 1
//   row_5: number_of_clusters: 0 sizes:          an empty line
//   column_1: number_of_clusters: 1 sizes: 1
//
// A block is the line's name (numbered from 1, the colon optional), a word,
// the count of runs, a word, and that many run lengths. Files differ in the
// two words ("number_of_tiles:", "width(s):"), so they are passed over, and
// the blocks may come in any order; each line has exactly one.

#include <string_view>
#include <vector>

#include "formats/draft.h"
#include "formats/modern_text.h"

namespace {

constexpr std::string_view ROWS_KEY = "number_of_rows:";
constexpr std::string_view COLUMNS_KEY = "number_of_columns:";
constexpr std::string_view ROW_PREFIX = "row_";
constexpr std::string_view COLUMN_PREFIX = "column_";
constexpr std::string_view COUNT_WORD = "number_of_clusters:";
constexpr std::string_view SIZES_WORD = "sizes:";

// The words of the file in order, each with the index of its line.
class Words {
 public:
  explicit Words(std::span<const std::string_view> lines) : lines_(lines) {}

  bool next(std::string_view& word) {
    while (line_ < lines_.size()) {
      std::string_view rest = trim(lines_[line_].substr(col_));
      if (rest.empty()) {
        ++line_;
        col_ = 0;
        continue;
      }
      col_ = std::size_t(rest.data() - lines_[line_].data());
      std::size_t n = 0;
      while (n < rest.size() && rest[n] != ' ' && rest[n] != '\t') ++n;
      word = rest.substr(0, n);
      col_ += n;
      return true;
    }
    return false;
  }
  bool next_number(int& n) {
    std::string_view word;
    return next(word) && read_one_number(word, n);
  }
  // The line of the last word, or the one after the file at its end.
  std::size_t line() const { return line_; }

 private:
  std::span<const std::string_view> lines_;
  std::size_t line_ = 0;
  std::size_t col_ = 0;
};

bool read_key(Words& words, std::string_view key, int& n) {
  std::string_view word;
  return words.next(word) && word == key && words.next_number(n);
}

constexpr std::size_t NO_LINE = std::size_t(-1);

// The line a block name stands for, rows first and then columns, from 0:
// "row_I" or "column_J", I and J from 1. NO_LINE for any other word.
std::size_t named_line(std::string_view word, std::size_t rows,
                       std::size_t cols) {
  std::size_t first = 0;
  std::size_t count = rows;
  if (word.starts_with(ROW_PREFIX)) {
    word.remove_prefix(ROW_PREFIX.size());
  } else if (word.starts_with(COLUMN_PREFIX)) {
    word.remove_prefix(COLUMN_PREFIX.size());
    first = rows;
    count = cols;
  } else {
    return NO_LINE;
  }
  if (word.ends_with(':')) word.remove_suffix(1);
  int index = 0;
  if (!read_one_number(word, index) || index < 1 || std::size_t(index) > count)
    return NO_LINE;
  return first + std::size_t(index) - 1;
}

// One block after its name: a word, the count, a word, the run lengths.
Status read_runs(Words& words, ClueList& list) {
  std::string_view word;
  int count = 0;
  if (!words.next(word) || !words.next_number(count) || !words.next(word))
    return Fault::content(0, "a line block cut short");
  if (count > MAX_SIDE) return Fault::of(FaultKind::LIST_LONG);
  for (int k = 0; k < count; ++k) {
    int run = 0;
    if (!words.next_number(run))
      return Fault::content(0, "fewer run lengths than the count");
    if (run > 0) list.push_back(run);  // a run of none is none
  }
  return {};
}

Status read_lines(std::span<const std::string_view> lines, Draft& d) {
  Words words(lines);
  int height = 0;
  int width = 0;
  if (!read_key(words, ROWS_KEY, height) ||
      !read_key(words, COLUMNS_KEY, width))
    return at_line(Fault::content(0, "the size needs its two keywords"),
                   words.line());
  if (width > MAX_SIDE || height > MAX_SIDE)
    return at_line(Fault::sized(FaultKind::TOO_BIG, width, height),
                   words.line());
  if (width < 1 || height < 1)
    return at_line(Fault::content(0, "a side of 0"), words.line());
  d.rows.resize(std::size_t(height));
  d.cols.resize(std::size_t(width));
  std::vector<bool> given(d.rows.size() + d.cols.size());
  std::string_view word;
  while (words.next(word)) {
    const std::size_t at = named_line(word, d.rows.size(), d.cols.size());
    if (at == NO_LINE)
      return at_line(Fault::content(0, "not a line of the size"), words.line());
    if (given[at])
      return at_line(Fault::content(0, "a line given twice"), words.line());
    given[at] = true;
    ClueList& list =
        at < d.rows.size() ? d.rows[at] : d.cols[at - d.rows.size()];
    if (Status s = read_runs(words, list); !s) return at_line(s, words.line());
  }
  for (bool g : given)
    if (!g) return at_line(Fault::content(0, "a line not given"), words.line());
  d.has_rows = d.has_cols = true;
  return {};
}

void write_block(Sink& out, std::string_view prefix,
                 const std::vector<ClueList>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t n = runs_in(lines[i]);
    out.write(prefix);
    out.put_number(int(i) + 1);
    out.write(": ");
    out.write(COUNT_WORD);
    out.put(' ');
    out.put_number(int(n));
    out.put(' ');
    out.write(SIZES_WORD);
    for (std::size_t k = 0; k < n; ++k) {
      out.put(' ');
      out.put_number(lines[i][k]);
    }
    out.put('\n');
  }
}

}  // namespace

Result<Puzzles> read_lp(const Input& in) {
  return read_line_file(in, read_lines);
}

Status write_lp(const Puzzle& p, Sink& out) {
  out.write(ROWS_KEY);
  out.put(' ');
  out.put_number(lines_of(p.rows));
  out.put('\n');
  out.write(COLUMNS_KEY);
  out.put(' ');
  out.put_number(lines_of(p.cols));
  out.put('\n');
  write_block(out, ROW_PREFIX, p.row_clues);
  write_block(out, COLUMN_PREFIX, p.col_clues);
  return {};
}
