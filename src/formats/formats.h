// The table of formats: what each one reads and writes, by which extension,
// switch and name. Reader choice, writer choice, the usage text and every
// list of formats come from here, so a new format is one file and one row.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "formats/sink.h"
#include "model/fault.h"
#include "model/puzzle.h"
#include "text/ascii.h"

namespace msg {
struct Text;
}

// What a reader is given: the file's bytes, read once by the driver.
struct Input {
  std::string_view name;  // as given, for the layouts that need it
  std::span<const std::uint8_t> bytes;  // as they stand in the file
  // The same under the DOS text-mode rules (CR dropped, 0x1A the end), for
  // the rows whose `bytes_as` asks for them.
  std::span<const std::uint8_t> text;
};
using Puzzles = std::vector<Puzzle>;
// A file of one puzzle, moved in (an initializer list would copy it).
inline Puzzles one_puzzle(Puzzle&& p) {
  Puzzles out;
  out.push_back(std::move(p));
  return out;
}
// One puzzle or several, or why the bytes are none.
using ReaderFn = Result<Puzzles> (*)(const Input& in);
// Appends the bytes of `p` in the format to `out`.
using WriterFn = Status (*)(const Puzzle& p, Sink& out);
// The player's formats read into and write from the fixed tables of their
// sheet; the driver carries a sheet from such a reader straight to such a
// writer when nothing on the way needs the puzzle model.
struct Sheet;
using SheetReaderFn = Status (*)(const Input& in, Sheet& out);
using SheetWriterFn = Status (*)(const Sheet& s, Sink& out);
// The reader and writer on the model that such a reader or writer gives.
Result<Puzzles> puzzles_of(SheetReaderFn read, const Input& in);
Status via_sheet(SheetWriterFn write, const Puzzle& p, Sink& out);

// How well the bytes fit a layout that shares its extension with others:
// 0 not at all; the row with the highest bid reads the file.
using SnifferFn = int (*)(const Input& in);

// A file-name extension of up to eight bytes as one word, upper case, so
// that looking up every file of a batch compares words; 0 for any other.
constexpr std::uint64_t extension_key(std::string_view extension) {
  if (extension.empty() || extension.size() > 8) return 0;
  std::uint64_t key = 0;
  for (char c : extension) key = key << 8 | static_cast<unsigned char>(ascii_upper(c));
  return key;
}

enum class BytesAs {
  TEXT,    // `text` is given
  BINARY,  // `bytes` is given
  BOTH,    // both: the layouts of one extension differ
};


// A row of the table of formats. Rows are written with designated
// initializers; a field left out is "none".
struct Format {
  std::string_view name = {};   // --to=NAME, lower case
  std::string_view extensions = {};  // read: upper case, with ".", space-separated
  ReaderFn read = nullptr;        // nullptr: not read
  SheetReaderFn read_sheet = nullptr;  // the same reader on the sheet alone
  BytesAs bytes_as = BytesAs::TEXT;
  SnifferFn sniff = nullptr;  // for an extension that several rows read
  WriterFn write = nullptr;   // nullptr: not written
  SheetWriterFn write_sheet = nullptr;  // the same writer from the sheet
  Sink::Mode out_mode = Sink::Mode::Text;
  std::string_view out_extension = {};  // upper case, with "."
  char switch_letter = 0;  // the single-letter switch that chooses it, or 0
  const msg::Text* usage = nullptr;  // its line of the usage text, or none
  // With -a and a known solution, the solution in this format as well,
  // written to NAME_solution plus out_extension; nullptr: none.
  WriterFn write_solution = nullptr;
  // The player's own formats: its screen limits (the warning, -c) and the
  // hint question apply to them alone.
  bool player = false;
  // The output is the solution picture: a clue-only puzzle is solved first.
  bool needs_solution = false;
  // Writes colour puzzles; every other writer's output would lose the
  // colours, and the driver refuses the puzzle.
  bool colour = false;
  // Taken from `extensions`, never written in a row.
  std::uint64_t first_extension_key =
      extension_key(extensions.substr(0, extensions.find(' ')));
  bool several_extensions = extensions.find(' ') != std::string_view::npos;

  bool reads() const {
    return read != nullptr;
  }
  bool writes() const { return write != nullptr; }
  bool has_extension(std::string_view extension) const;
  // The same, given extension_key(extension) too.
  bool has_extension(std::string_view extension, std::uint64_t key) const {
    if (key == 0 || several_extensions) return has_extension(extension);
    return key == first_extension_key;
  }
};

std::span<const Format> all_formats();

// The reader of a file-name extension (".PUZ", any case), or nullptr.
const Format* format_for_extension(std::string_view extension);
// The reader chosen by --from=NAME (any case), or nullptr.
const Format* format_reading(std::string_view name);
// The writer chosen by --to=NAME (any case), or nullptr.
const Format* format_named(std::string_view name);
// The writer chosen by a single-letter switch (any case), or nullptr.
const Format* format_for_switch(char letter);
// The default output: the player's .NNO.
const Format& default_format();

// ---- Entry points of the formats in the table ------------------------------

// .NNO and .NMO, and the .DAT marker files: reads `in.text`.
Result<Puzzles> read_nno(const Input& in);
Status read_nno_sheet(const Input& in, Sheet& out);
// .TXT: FQUIZ text (`in.bytes`, its own line ends), unless section text
// (`in.text`) bids for the file.
Result<Puzzles> read_fquiz(const Input& in);
Status read_fquiz_sheet(const Input& in, Sheet& out);
int sniff_fquiz(const Input& in);
Result<Puzzles> read_section_text(const Input& in);
Status read_section_text_sheet(const Input& in, Sheet& out);
int sniff_section_text(const Input& in);
Result<Puzzles> read_logicaid(const Input& in);
Status read_logicaid_sheet(const Input& in, Sheet& out);
Result<Puzzles> read_puz(const Input& in);
Status read_puz_sheet(const Input& in, Sheet& out);
Result<Puzzles> read_num(const Input& in);
Status read_num_sheet(const Input& in, Sheet& out);
Result<Puzzles> read_mlo(const Input& in);
Status read_mlo_sheet(const Input& in, Sheet& out);
Result<Puzzles> read_qst(const Input& in);
Status read_qst_sheet(const Input& in, Sheet& out);
Result<Puzzles> read_plg(const Input& in);
Status read_plg_sheet(const Input& in, Sheet& out);
Result<Puzzles> read_lad(const Input& in);
Status read_lad_sheet(const Input& in, Sheet& out);
Result<Puzzles> read_da2(const Input& in);
Status read_da2_sheet(const Input& in, Sheet& out);

Status write_nno(const Puzzle& p, Sink& out);
Status write_nno_sheet(const Sheet& p, Sink& out);
Status write_fquiz(const Puzzle& p, Sink& out);
Status write_fquiz_sheet(const Sheet& p, Sink& out);
Status write_logicaid(const Puzzle& p, Sink& out);
Status write_logicaid_sheet(const Sheet& p, Sink& out);
// Its title is out.name().
Status write_html(const Puzzle& p, Sink& out);
Status write_html_sheet(const Sheet& p, Sink& out);

// The answer file (.ANS) of the puzzle written as `puzzle_name`.
Status write_answer(const Puzzle& p, std::string_view puzzle_name, Sink& out);
Status write_answer(const Sheet& s, std::string_view puzzle_name, Sink& out);
