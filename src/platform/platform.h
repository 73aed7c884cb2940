// The host layer: file streams with the DOS text-mode rules, file names
// resolved as on a case-insensitive disk, directory search for wildcards,
// and the console. Only src/platform touches the host's own interfaces.
// The hooks that tests use are in platform/testing.h.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/convert.h"
#include "text/fast.h"

enum class OpenMode {
  Text,    // CR dropped wherever it stands, 0x1A ends the file
  Binary,  // bytes as they stand
};

// A buffered input stream over a file (or over bytes in memory). A file of
// up to WHOLE_FILE_BYTES is read in one call, and in text mode its rules
// are applied to the whole of it at once; a larger one is read and ruled a
// block of BUFFER_BYTES at a time.
class InStream {
 public:
  static constexpr std::size_t BUFFER_BYTES = 16384;
  static constexpr std::size_t WHOLE_FILE_BYTES = 256 * 1024;

  InStream() = default;
  ~InStream();
  InStream(const InStream&) = delete;
  InStream& operator=(const InStream&) = delete;

  // Opens `name` as given when it exists so, else its case-insensitive
  // match; false when neither can be opened or it is no regular file (a
  // FIFO, device, socket or directory is refused at once, never waited on).
  bool open(const char* name, OpenMode mode);
  // Reads from `bytes`, which must outlive the stream.
  void open_bytes(std::span<const std::uint8_t> bytes, OpenMode mode);
  void close();
  // The size of the file opened, in bytes, as it was at open().
  std::uint64_t size() const { return size_; }

  // fgetc: the next byte 0-255, or -1 at the end. Inline: readers of
  // binary and character formats call it for every byte.
  int get() {
    for (;;) {
      if (pos_ >= len_ && !refill()) return -1;
      const int c = data_[pos_++];
      if (mode_ == OpenMode::Binary) return c;
      if (c == 0x0D) continue;  // CR
      if (c == 0x1A) {
        end_at_mark();
        return -1;
      }
      return c;
    }
  }
  // fgets: stores at most buf.size() - 1 bytes, stopping after a LF (which
  // is kept), and always zero-terminates. Returns false, with buf[0] = 0,
  // when the end came before any byte was stored.
  bool get_line(std::span<char> buf);
  // The same for a line buffer that is read only up to its zero: the bytes
  // behind the zero are left as they come, as a line in memory is copied
  // eight bytes at a time. Inline: the clue readers call it for every line.
  bool get_line_scratch(std::span<char> buf) {
    const std::size_t room = buf.empty() ? 0 : buf.size() - 1;
    const std::size_t left = all_in_memory() ? len_ - pos_ : 0;
    const std::uint8_t* from = data_ + pos_;
    // Whole words while both the stream and the buffer hold eight more.
    for (std::size_t n = 0; std::endian::native == std::endian::little &&
                            n + 8 <= room && n + 8 <= left;
         n += 8) {
      std::uint64_t w;
      std::memcpy(&w, from + n, 8);
      std::memcpy(buf.data() + n, &w, 8);
      if (const std::uint64_t lf = fast::marks_of(w, '\n')) {
        n += static_cast<std::size_t>(fast::first_marked(lf)) + 1;
        buf[n] = 0;
        pos_ += n;
        return true;
      }
    }
    return get_line(buf);  // the line from its start, the ordinary way
  }
  // A picture row: reads one line to its LF however long, keeps its first
  // head.size() bytes (the LF too when it falls inside) and zeroes the rest
  // of `head`, so a row as wide as the grid never spills into the next.
  // Returns false when the end came before any byte.
  bool get_whole_line(std::span<char> head);
  // fread: fills `out` from the stream as far as it goes (under the rules of
  // the mode); returns how many bytes were stored.
  std::size_t read(std::span<std::uint8_t> out);
  // Binary mode only: the next byte read is the file's byte at `offset`;
  // false when there is none such or the host cannot go there.
  bool seek(std::uint64_t offset);
  // Whether all the rest of the stream is in memory under the rules of its
  // mode, as a file read whole is.
  bool all_in_memory() const {
    return mode_ == OpenMode::Binary && (fd_ < 0 || at_end_);
  }
  // Then those bytes, the ones get() would give one by one, for a reader
  // that walks many short lines; else none.
  std::span<const std::uint8_t> rest_in_memory() const {
    if (!all_in_memory()) return {};
    return {data_ + pos_, len_ - pos_};
  }
  // Passes over `n` bytes of rest_in_memory().
  void skip(std::size_t n) { pos_ += n < len_ - pos_ ? n : len_ - pos_; }

 private:
  bool refill();
  void end_at_mark();  // a text-mode 0x1A: the file ends here
  std::size_t take_line_bytes(char* dst, std::size_t limit, bool& line_done);
  std::uint8_t* room_for(std::size_t size);  // buf_, or whole_ grown to size
  void read_whole(std::size_t size);
  void apply_text_rules();  // on the whole file, held in our own buffer
  int fd_ = -1;
  std::uint64_t size_ = 0;
  OpenMode mode_ = OpenMode::Binary;
  bool at_end_ = false;
  // data_[0] is the file's first byte and data_ holds all of it.
  bool holds_whole_file_ = false;
  // buf_, whole_, or the bytes of a memory stream
  const std::uint8_t* data_ = buf_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  std::vector<std::uint8_t> whole_;  // a file too large for buf_
  std::uint8_t buf_[BUFFER_BYTES];
};

// An output file, text mode ("wt": LF written as CR LF) unless created
// binary (bytes as they stand, for the formats of today). The bytes go to a
// temporary file beside the target, which replaces the target only when
// commit() succeeds; a stream destroyed uncommitted leaves no trace.
class OutStream {
 public:
  // The buffer in the stream itself; past it the output is gathered on the
  // heap, so a file of up to WHOLE_FILE_BYTES goes to disk in one write.
  // Larger ones are written in pieces of that size.
  static constexpr std::size_t BUFFER_BYTES = 32768;
  static constexpr std::size_t WHOLE_FILE_BYTES = 4 * 1024 * 1024;

  OutStream() = default;
  ~OutStream();
  OutStream(const OutStream&) = delete;
  OutStream& operator=(const OutStream&) = delete;

  // False when the target cannot be written (directory, read-only file,
  // missing or read-only directory). The target is a directory entry: a
  // symbolic link there is replaced by the new file, never written through.
  // A replaced file keeps its permission bits (less setuid and setgid) and,
  // when we run as root, its owner and group.
  bool create(const char* name, OpenMode mode = OpenMode::Text);
  void put(char c) {
    if (fd_ < 0 || failed_) return;
    if (len_ + 2 > cap_ && !make_room(2)) return;
    if (c == '\n' && mode_ == OpenMode::Text) buf_[len_++] = '\r';
    buf_[len_++] = c;
  }
  void write(std::string_view bytes);
  // For a writer that makes a block in place, saving a copy: room for
  // `size` bytes straight in the buffer, or null when the stream failed.
  // The bytes go out as they stand, line ends from line_end(); done(end)
  // then takes what was made up to `end`.
  char* room(std::size_t size) {
    if (fd_ < 0 || failed_) return nullptr;
    if (len_ + size > cap_ && !make_room(size)) return nullptr;
    return buf_ + len_;
  }
  void done(const char* end) { len_ = static_cast<std::size_t>(end - buf_); }
  // The mode's line end at `at`: CR LF in text mode, LF in binary.
  char* line_end(char* at) const {
    if (mode_ == OpenMode::Text) *at++ = '\r';
    *at++ = '\n';
    return at;
  }
  // printf's "%d", or "%*d" with `width`: right-aligned in spaces.
  void put_number(int value, int width = 0);
  // Flushes, closes and renames over the target; false on any failure.
  bool commit();

 private:
  bool flush();
  // Room for `need` more bytes: the buffer grown, or written out past
  // WHOLE_FILE_BYTES; false when a write failed.
  bool make_room(std::size_t need);
  void discard();
  void release_buffer();
  int create_quickly(const char* name);  // made, refused, or not taken
  bool create_looked_up(const char* name);
  void keep_temp(int fd, int slot, const std::string& target);
  int fd_ = -1;
  bool failed_ = false;
  OpenMode mode_ = OpenMode::Text;
  int slot_ = -1;     // where the signal handler finds temp_
  std::string temp_;
  std::string target_;
  std::size_t len_ = 0;
  char* buf_ = own_;  // own_, or big_
  std::size_t cap_ = BUFFER_BYTES;
  std::vector<char> big_;
  char own_[BUFFER_BYTES];
};

// An input file read whole, once: as InStream::open finds it (the name as
// given, else its case-insensitive match; no special files), the bytes as
// they stand, or with OpenMode::Text under the DOS text-mode rules, applied
// in place (a text reader then costs one copy of the file, not two). A file
// of more than `limit` bytes is not read.
enum class WholeFile { READ, CANNOT_OPEN, TOO_LARGE };
WholeFile read_input_file(const char* name, std::size_t limit,
                          std::vector<std::uint8_t>& out,
                          OpenMode mode = OpenMode::Binary);
// The same bytes handed to `use` where the host holds them, uncopied when
// the file was read in one call; they last until `use` returns, which is
// called only when the file was read.
WholeFile with_input_file(
    const char* name, std::size_t limit, OpenMode mode,
    const std::function<void(std::span<const std::uint8_t>)>& use);
// The same bytes under the DOS text-mode rules: CR dropped wherever it
// stands, the first 0x1A the end.
std::vector<std::uint8_t> text_mode_bytes(std::span<const std::uint8_t> bytes);

// Makes the folder `path` and those above it that are missing; true when
// it stands as a folder at the end.
bool make_directories(std::string_view path);
// Calls `each` with the path below `folder` of every file in its tree:
// each folder's entries in byte order, links to folders not followed,
// names beginning with "." passed over.
void walk_tree(std::string_view folder,
               const std::function<void(const std::string& relative)>& each);

// Which file a name stands for on the host: two names of one file (another
// case, a link, a hard link) have the same identity.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileId&) const = default;
};
// An input as reading it finds it: the directory entry named, and the file
// read through it (another one when the entry is a symbolic link).
struct InputIdentity {
  std::optional<FileId> entry;
  std::optional<FileId> file;
  bool folder = false;  // the name is a folder's (through a link or not)
  // A regular file of one name: no link, no other hard link. Only the
  // entry of its own name (in its folder, in any case) can be it.
  bool plain = false;
  bool is(const FileId& id) const { return entry == id || file == id; }
};
InputIdentity input_identity(std::string_view name);
// The folder `folder` (as resolve_name finds it; "" is the working one).
std::optional<FileId> folder_identity(std::string_view folder);
// The directory entry that writing `name` would replace (a link itself, not
// what it points to), or nullopt when there is none.
std::optional<FileId> entry_identity(std::string_view name);

// Whether the output name is taken, as the old tool tested it: a regular
// file that can be opened for reading. A link or special file there counts
// too (the output would replace that entry); a directory does not.
bool file_exists(const char* name);

// The host path that `name` stands for: separators as last_separator
// (text/sjis.h) has them, the name as given when it exists so, else each
// component matched case-insensitively (ASCII letters outside double-byte
// characters) when no exact match exists. A component that matches nothing
// is kept as written (upper-cased names then create upper-cased files).
std::string resolve_name(std::string_view name);

// Names matching a wildcard pattern ("*" and "?" in its last component),
// case-insensitively, regular files only, no names beginning with ".",
// sorted by byte value, each file once. Each keeps the pattern's directory
// part as written.
std::vector<std::string> find_matching(std::string_view pattern);

// ---- Archives --------------------------------------------------------------

// libarchive converts member names by the thread's locale. Between these
// two calls that locale writes UTF-8 where the host lets a thread have one
// (a name stored as Unicode then comes through as UTF-8, one stored in an
// old code page as its bytes); the token goes back to archive_names_end.
std::uintptr_t archive_names_begin();
void archive_names_end(std::uintptr_t token);

// ---- Encodings -------------------------------------------------------------

// Shift_JIS and UTF-8: sjis_to_utf8 and utf8_to_sjis, declared for the core
// in text/convert.h, are given by the host layer.

// ---- Environment ------------------------------------------------------------

// The value of the environment variable `name`; empty when it is not set.
std::string_view environment_value(const char* name);

// ---- Console: everything the user sees goes through here ----------------

// Console text is Shift_JIS inside the program (English texts are ASCII).
// It goes out as the driver chooses from the locale or --encoding=: UTF-8
// (and a typed hint comes in as UTF-8), or the Shift_JIS bytes as they are.
// Auto is the host's own default, which here is Shift_JIS.
enum class ConsoleEncoding { Auto, Utf8, ShiftJis };
void console_set_encoding(ConsoleEncoding encoding);
// Console text goes to standard error from now on, so that standard output
// can carry a converted file; called before anything is shown.
void console_use_standard_error();
// A converted file on standard output; false when it could not be written.
bool write_standard_output(std::string_view bytes);
// Standard input read whole, as read_input_file reads a file.
WholeFile read_standard_input(std::size_t limit, std::vector<std::uint8_t>& out);
// True when console text goes out as UTF-8.
bool console_utf8();
// The terminal's width in columns; 0 when standard output is no terminal.
int console_columns();

// Shift_JIS text, converted on the way out when the console is UTF-8.
void console_write(std::string_view bytes);
// Bytes as they are, never converted: file names, which are shown as the
// bytes they are.
void console_write_raw(std::string_view bytes);
// A file name's bytes: as they are, but on a terminal a control byte (00-1F,
// 7F) shows as "?".
void console_write_name(std::string_view bytes);
// After each file of a batch: on a terminal, hands what is buffered to it.
// Elsewhere output goes out when the buffer fills, before input is read, at
// exit and when the batch is interrupted, so a pipe or file gets a batch's
// messages in a few writes and an interrupted batch still shows what it did.
void console_flush();
// printf into console_write: the format and every argument are console text.
void console_print(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
// The hint line: one line of standard input without its line end, bytes
// past buf.size() - 1 dropped. End of input leaves buf empty. On a UTF-8
// console the line is converted to Shift_JIS, the cut never splitting a
// character; false, with buf empty, when the line holds a character that
// Shift_JIS has no form for (or bytes that are no UTF-8), so that the
// driver can ask again.
bool console_read_line(std::span<char> buf);
// The overwrite answer: pending input is discarded on a terminal, then one
// key is read (raw, echoed). Returns the key, or -1 at the end of input.
int console_read_key();
// The console in memory, for a shell that shows it itself (the browser
// page) and for the tests: output collected in `sink` instead of standard
// output, and input served from `bytes` (copied) instead of standard input.
// While capturing, input is fed (empty unless given), so nothing ever waits
// on the real standard input; fed input that runs out is the end of input.
// console_capture(nullptr) restores both output and input, as does feeding
// no bytes while not capturing.
void console_capture(std::string* sink);
void console_feed_input(std::string_view bytes);
