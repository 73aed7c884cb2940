// Puzzle files of our own making for the benchmarks. The two-way formats
// are written by our own writers; every import layout has a small generator
// here that follows the layout its reader takes.

#include "bench_inputs.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "driver/driver.h"
#include "platform/testing.h"

namespace {

// Turns a grid of cells into the bytes of a puzzle file, and checks such bytes by reading them
// back. make_picture draws the grid; the functions listed in LAYOUTS take its clue lists or cells
// and set them out as one layout wants them. Three of them go through load_model, the driver's
// writers and a scratch file instead. check_read_back runs the reader on the bytes and has
// compare_model hold the result against the grid. Console capture and the memory file are switched
// on and off in pairs, and two functions keep a static Puzzle, so calls must not overlap.
constexpr int MAX_RUN = 99;   // two digits per entry in .NUM and .TXT
constexpr int MAX_RUNS = 45;  // a .NUM line holds 49 entries with its "00"
constexpr int FQUIZ_ROWS = 30;
constexpr int FQUIZ_COLS = 40;
constexpr int BLOCK_LINES = 99;  // the player's limit: .NNO blocks and sections
constexpr std::string_view HINT = "Bench";

// Numerical Recipes' LCG; the high half is the better half.
struct Lcg {
  std::uint32_t state;
  int below(int n) {
    // The unsigned state wraps modulo 2 to the 32, so one seed gives the same sequence, and the
    // same picture, on every host.
    state = state * 1664525u + 1013904223u;
    // The shift leaves 16 bits; n must be at least 1. below(6) gives 0 to 5.
    return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(n));
  }
};

// Band index of each line: bands of 1 to 6 lines.
std::vector<int> bands(int lines, Lcg& lcg) {
  std::vector<int> band(lines);
  int index = 0;
  for (int i = 0; i < lines;) {
    int height = 1 + lcg.below(6);
    // The second test cuts the last band at the edge: 7 lines with heights 4 and 5 give 0 0 0 0 1
    // 1 1. The last element plus one is therefore the number of bands.
    for (int k = 0; k < height && i < lines; ++k) band[i++] = index;
    ++index;
  }
  return band;
}

// Counts the filled stretches of a line through a callback, so rows and columns share the code.
// Cells 1 1 0 1 give 2, 1; a blank line gives an empty list, not a 0.
std::vector<int> runs_of(int length, auto&& at) {
  std::vector<int> runs;
  int run = 0;
  for (int i = 0; i < length; ++i) {
    if (at(i)) {
      ++run;
    } else if (run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  // A run that touches the end of the line has no blank after it to close it.
  if (run > 0) runs.push_back(run);
  return runs;
}

// The run count is tested as well as the lengths: a line of 100 cells can hold up to 50 runs, more
// than MAX_RUNS.
bool bounded(const std::vector<int>& runs) {
  if (runs.size() > MAX_RUNS) return false;
  for (int n : runs)
    if (n > MAX_RUN) return false;
  return true;
}

bool all_lines_bounded(const BenchPicture& pic) {
  for (int r = 0; r < pic.rows; ++r)
    if (!bounded(pic.row_runs(r))) return false;
  for (int c = 0; c < pic.cols; ++c)
    if (!bounded(pic.col_runs(c))) return false;
  return true;
}

// ---- Small writing helpers ---------------------------------------------

std::string join(const std::vector<int>& runs, std::string_view sep) {
  // The text layouts write a blank line as a single 0, since an empty line would carry no clue at
  // all.
  if (runs.empty()) return "0";
  std::string out;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (i > 0) out += sep;
    out += std::to_string(runs[i]);
  }
  return out;
}

// Every row list, then every column list, one per line.
std::string row_lines(const BenchPicture& pic, std::string_view prefix,
                      std::string_view sep) {
  std::string out;
  for (int r = 0; r < pic.rows; ++r)
    out += std::string(prefix) + join(pic.row_runs(r), sep) + "\n";
  return out;
}

std::string col_lines(const BenchPicture& pic, std::string_view prefix,
                      std::string_view sep) {
  std::string out;
  for (int c = 0; c < pic.cols; ++c)
    out += std::string(prefix) + join(pic.col_runs(c), sep) + "\n";
  return out;
}

std::string picture_lines(const BenchPicture& pic, char on, char off) {
  std::string out;
  for (int r = 0; r < pic.rows; ++r) {
    for (int c = 0; c < pic.cols; ++c) out += pic.filled(r, c) ? on : off;
    out += "\n";
  }
  return out;
}

std::string format(const char* pattern, int a, int b) {
  // The patterns passed here take two ints and stay well below 64 bytes; snprintf would cut off a
  // longer result.
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, a, b);
  return buf;
}

// Low byte first, whatever the host's own order: 300 goes out as 2C 01.
void put16(std::string& out, int value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

int widest(const std::vector<std::vector<int>>& lists) {
  // Starting at 1 keeps one place per line even when every list is empty, so a blank picture still
  // has a table to write.
  std::size_t n = 1;
  for (const auto& l : lists) n = std::max(n, l.size());
  return static_cast<int>(n);
}

std::vector<std::vector<int>> all_rows(const BenchPicture& pic) {
  std::vector<std::vector<int>> out;
  for (int r = 0; r < pic.rows; ++r) out.push_back(pic.row_runs(r));
  return out;
}

std::vector<std::vector<int>> all_cols(const BenchPicture& pic) {
  std::vector<std::vector<int>> out;
  for (int c = 0; c < pic.cols; ++c) out.push_back(pic.col_runs(c));
  return out;
}

// DOS text: what the old programs wrote and what the readers must drop.
std::string crlf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  // Call this once, on the finished text: a second pass would put another carriage return before
  // each newline.
  for (char ch : text) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where the writers put the files they generate; removed at exit.
struct ScratchDir {
  std::string path = make_scratch_dir();
  ~ScratchDir() { remove_tree(path); }
};

const std::string& scratch() {
  // Made on the first call, so a run that needs no writer creates no directory. Being static, it
  // is destroyed at normal exit and also by std::exit, which takes the directory away on the
  // failure path too.
  static const ScratchDir dir;
  return dir.path;
}

// Writes the picture as the driver writes the format named `format` and
// returns the file it wrote.
std::string by_writer(const BenchPicture& pic, std::string_view format) {
  // Reused from call to call; load_model resets it first, so nothing is left over from the picture
  // before.
  static Puzzle p;
  load_model(pic, p);
  std::string sink;
  console_capture(&sink);
  // The name must be one that format_named knows, as the result is dereferenced at once. The
  // parameter hides the helper format() in this function.
  const Format& f = *format_named(format);
  const std::string path = scratch() + "/GEN" + std::string(f.out_extension);
  const int result = write_as(path, f, WriterRole::PUZZLE, p);
  // Capture ends before the result is looked at, so no path leaves the console pointing at the
  // local sink.
  console_capture(nullptr);
  if (result != 0) {
    std::fprintf(stderr, "writing %s failed: %s\n", path.c_str(), sink.c_str());
    std::exit(1);
  }
  std::string bytes = slurp(path);
  // The bytes are in memory by now, and the next picture in this format will use the same path.
  std::remove(path.c_str());
  return bytes;
}

// ---- One generator per layout ---------------------------------------------

std::string make_nno(const BenchPicture& pic, std::string_view) {
  return by_writer(pic, "nno");
}

std::string make_fquiz(const BenchPicture& pic, std::string_view) {
  return by_writer(pic, "txt");
}

std::string make_logicaid(const BenchPicture& pic, std::string_view) {
  return by_writer(pic, "lpa");
}

// The marker form: "X" opens the rows, "Y" the columns, "E" ends.
std::string make_nmo(const BenchPicture& pic, std::string_view) {
  // Rows are joined with spaces and columns with commas, so one file puts both separators before
  // the reader.
  return crlf("; made for the benchmark\nhint:Bench\nX\n" + row_lines(pic, "", " ") +
              "Y\n" + col_lines(pic, "", ",") + "E\n");
}

std::string make_dat_marker(const BenchPicture& pic, std::string_view) {
  return crlf("X\n" + row_lines(pic, "", " ") + "Y\n" + col_lines(pic, "", " ") +
              "E\n");
}

// Each clue line's first byte is skipped by the reader.
std::string make_section_text(const BenchPicture& pic, std::string_view) {
  return crlf("[YokoSection]\n" + col_lines(pic, " ", ",") + "[End]\n" +
              "[TateSection]\n" + row_lines(pic, " ", ",") + "[End]\n");
}

// Fills a list up to the table's width with zeros: {3, 1} at width 4 gives "3 1 0 0". No run has
// length 0, so the first 0 marks the end.
std::string padded(const std::vector<int>& runs, int width) {
  std::string out;
  for (int k = 0; k < width; ++k) {
    if (k > 0) out += ' ';
    out += std::to_string(k < static_cast<int>(runs.size()) ? runs[k] : 0);
  }
  return out + "\n";
}

std::string make_puz(const BenchPicture& pic, std::string_view) {
  const auto rows = all_rows(pic);
  const auto cols = all_cols(pic);
  const int row_width = widest(rows);
  const int col_width = widest(cols);
  // The header gives columns before rows, then the two table widths in the opposite order, the row
  // lists' first. The lists below follow that second order.
  std::string out = std::to_string(pic.cols) + " " + std::to_string(pic.rows) + " " +
                    std::to_string(row_width) + " " + std::to_string(col_width) + "\n";
  for (const auto& l : rows) out += padded(l, row_width);
  for (const auto& l : cols) out += padded(l, col_width);
  return crlf(out + std::string(HINT) + "\n");
}

// Two digits per run and no separator: {12, 3} becomes "120300" with the closing pair. MAX_RUN
// guards this, since 100 would make n / 10 ten and give a character that is no digit. A blank line
// is just "00".
std::string pairs(const std::vector<int>& runs) {
  std::string out;
  for (int n : runs) {
    out += static_cast<char>('0' + n / 10);
    out += static_cast<char>('0' + n % 10);
  }
  return out + "00\n";
}

std::string make_num(const BenchPicture& pic, std::string_view) {
  std::string out = "bench\n" + format("%d, %d\n", pic.cols, pic.rows);
  for (const auto& l : all_rows(pic)) out += pairs(l);
  for (const auto& l : all_cols(pic)) out += pairs(l);
  return crlf(out);
}

// One cell per line, row by row.
std::string make_lgc_picture(const BenchPicture& pic, std::string_view) {
  std::string out = format("%d %d\n", pic.cols, pic.rows);
  for (int r = 0; r < pic.rows; ++r)
    for (int c = 0; c < pic.cols; ++c) out += pic.filled(r, c) ? "1\n" : "0\n";
  return crlf(out);
}

// The comma between the sizes keeps the picture layout from taking it.
std::string make_lgc_clues(const BenchPicture& pic, std::string_view) {
  return crlf(format("%d,%d\n", pic.cols, pic.rows) + row_lines(pic, "", " ") +
              col_lines(pic, "", " "));
}

// A title without digits sends the file past the other two layouts.
std::string make_lgc_titled(const BenchPicture& pic, std::string_view) {
  // Each size line pairs the longest list of one direction with the line count of the other:
  // longest row list and columns, then longest column list and rows.
  return crlf(std::string(HINT) + "\n" +
              format("%d %d\n", widest(all_rows(pic)), pic.cols) +
              format("%d %d\n", widest(all_cols(pic)), pic.rows) +
              row_lines(pic, "", "-") + col_lines(pic, "", "-"));
}

std::string make_mlo(const BenchPicture& pic, std::string_view) {
  return crlf(format("%d\n%d\n", pic.cols, pic.rows) + picture_lines(pic, '1', '0'));
}

std::string make_qst(const BenchPicture& pic, std::string_view) {
  // The empty line before "columns" parts the two lists; each list starts under its own heading.
  return crlf(format("%d %d\n", pic.cols, pic.rows) + "rows\n" +
              row_lines(pic, "", ", ") + "\ncolumns\n" + col_lines(pic, "", ", "));
}

// The first line repeats the file's own (working) name.
std::string make_dat_picture(const BenchPicture& pic, std::string_view name) {
  return crlf(std::string(name) + "\n" + format("%d, %d\n", pic.cols, pic.rows) +
              picture_lines(pic, '#', '0'));
}

std::string make_dat_clue_text(const BenchPicture& pic, std::string_view) {
  // The line with a lone "-" parts row lists from column lists; no list can look like it, as a
  // blank one is written "0".
  return crlf(std::string(HINT) + "\n" + format("x=%d\ny=%d\n", pic.cols, pic.rows) +
              row_lines(pic, "", " ") + "-\n" + col_lines(pic, "", " "));
}

// A 16-bit count, then one byte per run: {3, 1} gives 02 00 03 01. A blank line is a zero count
// with nothing after it.
void put_record(std::string& out, const std::vector<int>& runs) {
  put16(out, static_cast<int>(runs.size()));
  for (int n : runs) out += static_cast<char>(n);
}

// Column records, row records, six spare bytes, cells column by column.
std::string make_dat_binary(const BenchPicture& pic, std::string_view) {
  std::string out;
  put16(out, pic.cols);
  put16(out, pic.rows);
  for (const auto& l : all_cols(pic)) put_record(out, l);
  for (const auto& l : all_rows(pic)) put_record(out, l);
  out.append(6, '\0');
  for (int c = 0; c < pic.cols; ++c)
    for (int r = 0; r < pic.rows; ++r) out += pic.filled(r, c) ? '\1' : '\0';
  // Returned without crlf(): these are raw bytes, and a run of ten is the same byte as a newline,
  // so the conversion would insert a byte into the record.
  return out;
}

// The size line reads (R rows, C columns): rows first.
std::string make_plg(const BenchPicture& pic, std::string_view) {
  // Although the size line puts rows first, the column lists come before the row lists here.
  return crlf(format("(%d \x8Ds, %d \x97\xF1)\n", pic.rows, pic.cols) + "columns\n" +
              col_lines(pic, "", " ") + "rows\n" + row_lines(pic, "", " ") +
              "picture\n" + picture_lines(pic, '*', '.'));
}

std::string make_lad(const BenchPicture& pic, std::string_view) {
  // The sizes stand on lines of their own, rows first, after three text lines and an empty one.
  return crlf("LOGART\n" + std::string(HINT) + "\nmade for the benchmark\n\n" +
              format("%d\n%d\n", pic.rows, pic.cols) + row_lines(pic, "", " ") +
              col_lines(pic, "", " ") + picture_lines(pic, '1', '0'));
}

// Row records and column lines are right- and bottom-aligned, with 0xFF
// in the places before a short list, as the old program filled them.
std::string make_da2(const BenchPicture& pic, std::string_view) {
  const auto rows = all_rows(pic);
  const auto cols = all_cols(pic);
  const int row_width = widest(rows);
  const int col_height = widest(cols);
  std::string out = "DA2\x01\x03";
  put16(out, pic.cols);
  put16(out, pic.rows);
  put16(out, row_width);
  put16(out, col_height);
  out += '\0';
  // The char '\0' adds a real zero byte after the hint; an ordinary "\0" literal would count as
  // empty and add none.
  out += std::string(HINT) + '\0';
  for (const auto& l : rows) {
    // {3, 1} in a width of 4 gives FF FF 03 01; an empty list is all FF.
    const int pad = row_width - static_cast<int>(l.size());
    out.append(pad, '\xFF');
    for (int n : l) out += static_cast<char>(n);
  }
  // Columns are written level by level across the picture, not list by list.
  for (int k = 0; k < col_height; ++k) {
    for (const auto& l : cols) {
      // Negative while k is still above a short list. With height 4 and the list {3, 1}, k = 0 and
      // 1 give -2 and -1, written as FF, and k = 2 and 3 give entries 0 and 1.
      const int at = k - (col_height - static_cast<int>(l.size()));
      out += at < 0 ? '\xFF' : static_cast<char>(l[at]);
    }
  }
  for (int r = 0; r < pic.rows; ++r)
    for (int c = 0; c < pic.cols; ++c) out += pic.filled(r, c) ? '\1' : '\0';
  return out;
}

constexpr int FULL = 100;  // the player's tables' side

// The label tells apart layouts that share an extension: two use .TXT, three .LGC and four .DAT.
// The sizes are what formats_bench draws its pictures at, and the flag decides whether
// compare_model also checks the cells. The array is static, so pointers into it stay valid for the
// whole run.
constexpr InputLayout LAYOUTS[] = {
    {"nno", ".NNO", BLOCK_LINES, BLOCK_LINES, false, make_nno},
    {"nmo", ".NMO", BLOCK_LINES, BLOCK_LINES, false, make_nmo},
    {"fquiz", ".TXT", FQUIZ_ROWS, FQUIZ_COLS, false, make_fquiz},
    {"logicaid", ".LPA", FULL, FULL, false, make_logicaid},
    {"section_text", ".TXT", BLOCK_LINES, BLOCK_LINES, false, make_section_text},
    {"puz", ".PUZ", FULL, FULL, false, make_puz},
    {"num", ".NUM", FULL, FULL, false, make_num},
    {"lgc_picture", ".LGC", FULL, FULL, true, make_lgc_picture},
    {"lgc_clues", ".LGC", FULL, FULL, false, make_lgc_clues},
    {"lgc_titled", ".LGC", FULL, FULL, false, make_lgc_titled},
    {"mlo", ".MLO", FULL, FULL, true, make_mlo},
    {"qst", ".QST", FULL, FULL, false, make_qst},
    {"dat_marker", ".DAT", BLOCK_LINES, BLOCK_LINES, false, make_dat_marker},
    {"dat_picture", ".DAT", FULL, FULL, true, make_dat_picture},
    {"dat_clue_text", ".DAT", FULL, FULL, false, make_dat_clue_text},
    {"dat_binary", ".DAT", FULL, FULL, true, make_dat_binary},
    {"plg", ".PLG", FULL, FULL, true, make_plg},
    {"lad", ".LAD", FULL, FULL, true, make_lad},
    {"da2", ".DA2", FULL, FULL, true, make_da2},
};

// A model line's runs, up to its first 0.
std::vector<int> model_list(const ClueList& line) {
  return std::vector<int>(line.begin(), line.begin() + std::ptrdiff_t(runs_in(line)));
}

// Reports the first difference only, with lines and cells counted from 0. The sizes come first
// because the loops after them index the puzzle by the picture's dimensions.
std::string compare_model(const InputLayout& layout, const BenchPicture& pic,
                          const Puzzle& p) {
  if (p.rows != pic.rows || p.cols != pic.cols)
    return format("size %d x %d", p.cols, p.rows);
  for (int r = 0; r < pic.rows; ++r)
    if (model_list(p.row_clues[r]) != pic.row_runs(r)) return "row " + std::to_string(r);
  for (int c = 0; c < pic.cols; ++c)
    if (model_list(p.col_clues[c]) != pic.col_runs(c)) return "column " + std::to_string(c);
  if (!clue_sums_agree(p)) return "clue sums";
  // A layout of clues alone has nothing more to compare; asking it for a solution would report a
  // fault in a good file.
  if (!layout.has_picture) return "";
  if (!p.has_solution) return "no solution";
  for (int r = 0; r < pic.rows; ++r)
    for (int c = 0; c < pic.cols; ++c)
      if (cell_filled(p, r, c) != pic.filled(r, c))
        return format("cell %d, %d", r, c);
  return "";
}

}  // namespace

std::vector<int> BenchPicture::row_runs(int r) const {
  return runs_of(cols, [&](int c) { return filled(r, c); });
}

std::vector<int> BenchPicture::col_runs(int c) const {
  return runs_of(rows, [&](int r) { return filled(r, c); });
}

BenchPicture make_picture(int rows, int cols, std::uint32_t seed) {
  BenchPicture pic;
  pic.rows = rows;
  pic.cols = cols;
  // The generator lives outside the loop, so a rejected picture is followed by fresh draws. Set up
  // inside, it would repeat the same rejected picture for ever.
  Lcg lcg{seed * 2654435761u + 12345u};
  do {  // a line filled end to end would exceed the two-digit layouts
    const std::vector<int> row_band = bands(rows, lcg);
    const std::vector<int> col_band = bands(cols, lcg);
    // One value per crossing of a row band and a column band. back() needs at least one line each
    // way, so rows and cols must be 1 or more. With 5 column bands, row band 2 and column band 3
    // meet at 2 * 5 + 3 = 13.
    std::vector<std::uint8_t> on((row_band.back() + 1) * (col_band.back() + 1));
    for (auto& b : on) b = lcg.below(5) < 2;  // 40 % of the bands filled
    pic.cells.assign(rows * cols, 0);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c)
        pic.cells[r * cols + c] = on[row_band[r] * (col_band.back() + 1) + col_band[c]];
  } while (!all_lines_bounded(pic));
  return pic;
}

std::span<const InputLayout> input_layouts() { return LAYOUTS; }

void load_model(const BenchPicture& pic, Puzzle& p) {
  reset_puzzle(p);
  size_puzzle(p, pic.rows, pic.cols);
  for (int r = 0; r < pic.rows; ++r)
    for (int c = 0; c < pic.cols; ++c) set_cell(p, r, c, pic.filled(r, c));
  p.has_solution = true;
  p.hint = std::string(HINT);
  // Comes last, once the size and every cell are in place.
  derive_clues(p);
}

std::string check_read_back(const InputLayout& layout, const BenchPicture& pic,
                            std::string_view name, std::string_view bytes) {
  std::string sink;
  console_capture(&sink);
  set_memory_file(name, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  static Puzzle p;
  const int result = select_reader(std::string(name).c_str(), p);
  // Both the memory file and the capture are undone before the result is tested, so a refusal
  // leaves neither behind for the next call.
  set_memory_file("", {});
  console_capture(nullptr);
  // The sink holds what was printed to the console during the read, which gives the reason for the
  // refusal.
  if (result != 0) return "refused: " + sink;
  return compare_model(layout, pic, p);
}

std::string make_scratch_dir() {
  std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string pattern = base + "/mizuhane-bench-XXXXXX";
  // mkdtemp replaces the six X's in the string itself, so the pattern must be writable and
  // afterwards holds the name of the directory made.
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  return pattern;
}

void remove_tree(const std::string& dir) {
  // With an error code remove_all reports a failed removal instead of throwing, which matters
  // because the destructor of ScratchDir calls this at exit.
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}
