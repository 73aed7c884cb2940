// File streams with the DOS text-mode rules, over POSIX descriptors: input
// buffered in a fixed block (or served from bytes in memory), output written
// to a temporary file beside the target and renamed over it when complete.

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

#include "platform/posix/lookup.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "text/ascii.h"

namespace {

constexpr int CR = 0x0D;
// Up to this size a piece is put byte by byte rather than searched and copied.
constexpr std::size_t SHORT_PIECE = 16;
constexpr int LF = 0x0A;
constexpr int DOS_EOF = 0x1A;

// Opening never waits: a FIFO would block until a writer came. O_NOCTTY
// keeps a terminal from becoming ours.
constexpr int OPEN_FLAGS = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// ---- The memory file of set_memory_file --------------------------------

std::string memory_name;
std::span<const std::uint8_t> memory_bytes;

// The heap blocks of the last large inputs and output, kept for the next
// streams, so a batch allocates and clears them once rather than once per
// file. Two inputs: a file read once into memory is read again through a
// text-mode stream of its own.
std::vector<std::uint8_t> spare_inputs[2];
std::vector<char> spare_output;

// ---- Temporaries the signal handler removes -------------------------------

// A stream's temporary lives in one of these slots while it exists; the
// handler reads only these static buffers and calls only unlink, so it stays
// async-signal-safe.
constexpr int TEMP_SLOTS = 4;
char temp_paths[TEMP_SLOTS][PATH_MAX];
volatile sig_atomic_t temp_in_use[TEMP_SLOTS];

// The ways a batch is cut short from outside: Ctrl-C, kill, the terminal
// closing, and the reader of a piped console going away.
constexpr int CLEANUP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
constexpr int CLEANUP_COUNT = int(std::size(CLEANUP_SIGNALS));
struct sigaction previous_actions[CLEANUP_COUNT];

void remove_temps_and_die(int sig) {
  platform_detail::restore_terminal();
  platform_detail::flush_console_now();  // what the batch did, shown
  for (int i = 0; i < TEMP_SLOTS; ++i)
    if (temp_in_use[i]) unlink(temp_paths[i]);
  for (int i = 0; i < CLEANUP_COUNT; ++i)
    if (CLEANUP_SIGNALS[i] == sig) sigaction(sig, &previous_actions[i], nullptr);
  // Delivered again once this handler returns and the signal is unblocked.
  raise(sig);
}

void install_handlers_once() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Past a file-size limit a write then fails (EFBIG) as on a full disk and
  // is reported, rather than the signal ending the batch.
  struct sigaction size_limit {};
  if (sigaction(SIGXFSZ, nullptr, &size_limit) == 0 &&
      size_limit.sa_handler == SIG_DFL)
    signal(SIGXFSZ, SIG_IGN);
  for (int i = 0; i < CLEANUP_COUNT; ++i) {
    sigaction(CLEANUP_SIGNALS[i], nullptr, &previous_actions[i]);
    if (previous_actions[i].sa_handler == SIG_IGN) continue;  // nohup and the like
    struct sigaction act {};
    act.sa_handler = remove_temps_and_die;
    sigemptyset(&act.sa_mask);
    for (int sig : CLEANUP_SIGNALS) sigaddset(&act.sa_mask, sig);
    sigaction(CLEANUP_SIGNALS[i], &act, nullptr);
  }
}

int claim_slot(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < TEMP_SLOTS; ++i) {
    if (temp_in_use[i]) continue;
    std::memcpy(temp_paths[i], path.c_str(), path.size() + 1);
    temp_in_use[i] = 1;  // set only once the path is whole
    return i;
  }
  return -1;
}

void release_slot(int slot) {
  if (slot >= 0) temp_in_use[slot] = 0;
}

// ---- Output helpers --------------------------------------------------------

mode_t process_umask() {
  static const mode_t mask = [] {
    mode_t m = umask(0);
    umask(m);
    return m;
  }();
  return mask;
}

mode_t new_file_mode() { return mode_t(0666 & ~process_umask()); }

// mkostemp, but the file is made with `mode` at once (so no fchmod follows
// unless the umask takes bits away): the six X's ending `path` become
// letters and digits until a name is free.
int create_temp(char* path, mode_t mode) {
  static constexpr char SYMBOLS[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::uint64_t state = [] {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return std::uint64_t(getpid()) << 32 ^
           std::uint64_t(t.tv_sec) * 1'000'000'000u ^ std::uint64_t(t.tv_nsec);
  }();
  char* x = path + std::strlen(path) - 6;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    state =
        state * 6364136223846793005u + 1442695040888963407u;  // a 64-bit LCG
    std::uint64_t bits = state >> 16;
    for (int i = 0; i < 6; ++i, bits /= 62) x[i] = SYMBOLS[bits % 62];
    int fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      if ((mode & ~process_umask()) == mode || fchmod(fd, mode) == 0) return fd;
      ::close(fd);
      unlink(path);
      return -1;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

std::string dir_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// No write bit for anyone: refused even for root, as DOS refuses a file
// with the read-only attribute whoever asks.
bool writable_bits(const struct stat& st) { return (st.st_mode & 0222) != 0; }

// How an output takes the place of what its name stands for.
struct Replacement {
  mode_t mode;
  bool keep_owner = false;  // give the new file `uid` and `gid`
  uid_t uid = 0;
  gid_t gid = 0;
};

// The target as it stands (`found`): absent, or an entry that may be
// replaced (false when it may not). The name is a directory entry: a link
// there is replaced by the new file like any other entry, never followed,
// so whatever it points to is never opened for writing.
bool replaceable(const platform_detail::Target& found, Replacement& r) {
  r.mode = new_file_mode();
  if (found.missing) return true;
  struct stat st = found.entry;
  if (!found.entry_known && lstat(found.path.c_str(), &st) != 0)
    return errno == ENOENT;
  if (S_ISDIR(st.st_mode)) return false;
  if (!S_ISLNK(st.st_mode) && !writable_bits(st)) return false;
  if (S_ISREG(st.st_mode)) {
    // The setuid and setgid bits would make the new content a program to
    // run with another's rights; they are not carried over.
    r.mode = st.st_mode & 07777 & ~mode_t(S_ISUID | S_ISGID);
  }
  // Only root can give a file away, and only root would otherwise take a
  // file from its owner by replacing it.
  static const uid_t euid = geteuid();
  static const gid_t egid = getegid();
  if (euid == 0 && (st.st_uid != 0 || st.st_gid != egid)) {
    r.keep_owner = true;
    r.uid = st.st_uid;
    r.gid = st.st_gid;
  }
  return true;
}

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= std::size_t(n);
  }
  return true;
}

}  // namespace

void platform_detail::catch_interruptions() { install_handlers_once(); }

void set_memory_file(std::string_view name, std::span<const std::uint8_t> bytes) {
  memory_name.assign(name);
  memory_bytes = name.empty() ? std::span<const std::uint8_t>() : bytes;
}

// ---- InStream --------------------------------------------------------------

InStream::~InStream() { close(); }

bool InStream::open(const char* name, OpenMode mode) {
  close();
  if (!memory_name.empty() && same_ascii_ignoring_case(name, memory_name)) {
    open_bytes(memory_bytes, mode);
    return true;
  }
  // The name as given when it exists so; only a miss is looked up ignoring
  // case. A "\" that separates for us would be taken as part of a name
  // here, so such a name always goes the long way.
  const bool plain = !platform_detail::has_dos_separator(name);
  int fd = plain ? ::open(name, OPEN_FLAGS) : -1;
  if (fd < 0 && (!plain || errno == ENOENT)) {
    const platform_detail::Target t = platform_detail::resolve_target(name);
    if (!t.missing) fd = ::open(t.path.c_str(), OPEN_FLAGS);
  }
  if (fd < 0) return false;
  // Only a regular file is a puzzle file: a FIFO, device, socket or
  // directory would block, never end, or is no file to DOS.
  // O_NONBLOCK stays: on a regular file it changes no read.
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  mode_ = mode;
  if (st.st_size >= 0 && std::size_t(st.st_size) < WHOLE_FILE_BYTES)
    read_whole(std::size_t(st.st_size));
  return true;
}

void InStream::open_bytes(std::span<const std::uint8_t> bytes, OpenMode mode) {
  close();
  mode_ = mode;
  if (mode == OpenMode::Text && bytes.size() <= WHOLE_FILE_BYTES) {
    // Copied, so the text rules can be applied to the whole at once.
    std::uint8_t* into = room_for(bytes.size());
    if (!bytes.empty()) std::memcpy(into, bytes.data(), bytes.size());
    data_ = into;
    len_ = bytes.size();
    apply_text_rules();
    return;
  }
  data_ = bytes.data();
  len_ = bytes.size();
}

void InStream::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  at_end_ = false;
  data_ = buf_;
  pos_ = 0;
  len_ = 0;
  // The smaller spare makes way for a larger block.
  const bool second = spare_inputs[0].capacity() > spare_inputs[1].capacity();
  std::vector<std::uint8_t>& smaller = spare_inputs[second ? 1 : 0];
  if (whole_.capacity() > smaller.capacity()) smaller.swap(whole_);
  std::vector<std::uint8_t>().swap(whole_);
}

std::uint8_t* InStream::room_for(std::size_t size) {
  if (size <= sizeof buf_) return buf_;
  for (std::vector<std::uint8_t>& spare : spare_inputs)
    if (whole_.size() < size && spare.size() >= size) whole_.swap(spare);
  if (whole_.size() < size) whole_.resize(size);
  return whole_.data();
}

// One read of one byte more than the file holds: a short read tells that
// the end has come, so nothing more is read.
void InStream::read_whole(std::size_t size) {
  std::uint8_t* into = room_for(size + 1);
  ssize_t n;
  do {
    n = ::read(fd_, into, size + 1);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {  // a read error ends the file as fgetc's EOF would
    at_end_ = true;
    return;
  }
  data_ = into;
  len_ = std::size_t(n);
  if (len_ > size) return;  // it grew: the rest comes a block at a time
  at_end_ = true;
  apply_text_rules();
}

namespace {

// ---- The CRs of text mode ---------------------------------------------------

// Takes the CRs out of text[from, n), the bytes kept moving down to `to`;
// returns where the kept bytes end. Eight bytes at a time, the CRs taken out
// of the word before it is stored, so short lines cost no call per CR; a
// long line goes on to its CR with one search and one move.
std::size_t drop_crs_by_words(std::uint8_t* text, std::size_t from,
                              std::size_t to, std::size_t n) {
  constexpr std::uint64_t LOW7 = 0x7F7F7F7F7F7F7F7FULL;
  constexpr std::uint64_t CRS = 0x0101010101010101ULL * CR;
  constexpr std::size_t LONG_LINE = 48;
  std::size_t since_cr = 0;  // LONG_LINE: the last line was long
  while (std::endian::native == std::endian::little && from + 8 <= n) {
    if (since_cr >= LONG_LINE) {
      if (text[from] == CR) {
        ++from;
        since_cr = 0;
        continue;
      }
      const void* cr = std::memchr(text + from, CR, n - from);
      const std::size_t run =
          cr ? std::size_t(static_cast<const std::uint8_t*>(cr) - text) - from : n - from;
      std::memmove(text + to, text + from, run);
      to += run;
      from += run + (cr ? 1 : 0);
      since_cr = run >= LONG_LINE ? LONG_LINE : 0;
      continue;
    }
    std::uint64_t w;
    std::memcpy(&w, text + from, 8);
    const std::uint64_t x = w ^ CRS;  // a CR's byte becomes 0
    std::uint64_t crs = ~(((x & LOW7) + LOW7) | x) & ~LOW7;  // its top bit
    std::size_t kept = 8;
    since_cr =
        crs != 0 ? std::size_t(std::countl_zero(crs)) / 8 : since_cr + 8;
    while (crs != 0) {  // the first CR out, the bytes after it (and the
                        // marks of the later CRs) moved down a byte
      const std::uint64_t before = ((crs & (0 - crs)) >> 7) - 1;
      w = (w & before) | ((w >> 8) & ~before);
      crs = (crs >> 8) & ~before;
      --kept;
    }
    // The reading is never behind the writing, and the next eight bytes
    // are read only after these are stored.
    std::memcpy(text + to, &w, 8);
    to += kept;
    from += 8;
  }
  for (; from < n; ++from) {
    const std::uint8_t b = text[from];
    text[to] = b;
    to += b != CR;
  }
  return to;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The same sixteen bytes at a time with a byte shuffle, which every x86-64
// processor of the last fifteen years has but the baseline does not: the
// .LGC pictures have a CR every three bytes.
#define MIZUHANE_SHUFFLED_CRS 1

// For each set of CRs among eight bytes, the places of the bytes kept, in
// order, and how many there are.
struct KeptBytes {
  std::uint8_t place[256][8];
  std::uint8_t count[256];
};

constexpr KeptBytes make_kept_bytes() {
  KeptBytes k{};
  for (unsigned crs = 0; crs < 256; ++crs) {
    std::uint8_t n = 0;
    for (std::uint8_t i = 0; i < 8; ++i)
      if (!((crs >> i) & 1)) k.place[crs][n++] = i;
    for (std::uint8_t i = n; i < 8; ++i) k.place[crs][i] = 0x80;  // a zero
    k.count[crs] = n;
  }
  return k;
}
constexpr KeptBytes KEPT_BYTES = make_kept_bytes();

__attribute__((target("ssse3"))) std::size_t drop_crs_shuffled(
    std::uint8_t* text, std::size_t from, std::size_t to, std::size_t n) {
  const __m128i crs = _mm_set1_epi8(CR);
  // Each store ends within the sixteen bytes just loaded: to <= from.
  for (; from + 16 <= n; from += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from));
    const unsigned found = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, crs)));
    if (found == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(text + to), v);
      to += 16;
      continue;
    }
    const unsigned low = found & 0xFF;
    const unsigned high = found >> 8;
    const __m128i low_kept = _mm_shuffle_epi8(
        v, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(KEPT_BYTES.place[low])));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(text + to), low_kept);
    to += KEPT_BYTES.count[low];
    const __m128i high_kept = _mm_shuffle_epi8(
        _mm_srli_si128(v, 8),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(KEPT_BYTES.place[high])));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(text + to), high_kept);
    to += KEPT_BYTES.count[high];
  }
  return drop_crs_by_words(text, from, to, n);
}

// One question to the processor, when the first text file comes: on a
// virtual machine each costs a trap into the host, and the compiler's own
// check links in a constructor that asks a dozen at every start.
bool has_shuffle() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  return __get_cpuid(1, &a, &b, &c, &d) && (c & bit_SSSE3) != 0;
}
#endif

int shuffle_crs = -1;  // whether to, once known

std::size_t drop_crs(std::uint8_t* text, std::size_t from, std::size_t n) {
#ifdef MIZUHANE_SHUFFLED_CRS
  if (shuffle_crs < 0) shuffle_crs = has_shuffle() ? 1 : 0;
  if (shuffle_crs == 1) return drop_crs_shuffled(text, from, from, n);
#endif
  return drop_crs_by_words(text, from, from, n);
}

}  // namespace

void text_rules_by_words(bool on) { shuffle_crs = on ? 0 : -1; }

// The whole text mode at once: cut at the first 0x1A, CRs dropped. What is
// left reads as binary, which then gives exactly what the rules would.
void InStream::apply_text_rules() {
  if (mode_ != OpenMode::Text) return;
  std::uint8_t* text = const_cast<std::uint8_t*>(data_);  // our own buffer
  std::size_t n = len_;
  if (const void* mark = std::memchr(text, DOS_EOF, n))
    n = std::size_t(static_cast<const std::uint8_t*>(mark) - text);
  if (const void* first_cr = std::memchr(text, CR, n))
    n = drop_crs(text, std::size_t(static_cast<const std::uint8_t*>(first_cr) - text), n);
  len_ = n;
  mode_ = OpenMode::Binary;
}

bool InStream::refill() {
  if (fd_ < 0 || at_end_) return false;
  for (;;) {
    ssize_t n = ::read(fd_, buf_, sizeof buf_);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {  // a read error ends the file as fgetc's EOF would
      at_end_ = true;
      return false;
    }
    data_ = buf_;
    pos_ = 0;
    len_ = std::size_t(n);
    return true;
  }
}

void InStream::end_at_mark() {
  // Nothing after the mark is ever delivered, in memory or on disk.
  at_end_ = true;
  pos_ = len_;
}

// The line readers take bytes straight from the buffer, a run at a time,
// by the same rules as get(): at most `limit` buffered bytes, up to and
// including a LF; in text mode CRs are dropped and a 0x1A ends the file.
// Returns how many bytes were delivered into `dst` (only counted when it
// is null); `line_done` is set when the line or the file ended. The buffer
// must hold a byte.
std::size_t InStream::take_line_bytes(char* dst, std::size_t limit,
                                      bool& line_done) {
  const std::uint8_t* from = data_ + pos_;
  std::size_t raw = std::min(len_ - pos_, limit);
  if (const void* lf = std::memchr(from, LF, raw)) {
    raw = std::size_t(static_cast<const std::uint8_t*>(lf) - from) + 1;
    line_done = true;
  }
  pos_ += raw;
  if (mode_ == OpenMode::Binary) {
    if (dst != nullptr) std::memcpy(dst, from, raw);
    return raw;
  }
  if (const void* mark = std::memchr(from, DOS_EOF, raw)) {
    raw = std::size_t(static_cast<const std::uint8_t*>(mark) - from);
    end_at_mark();
    line_done = true;
  }
  std::size_t n = 0;
  while (raw > 0) {  // the pieces between CRs
    const void* cr = std::memchr(from, CR, raw);
    const std::size_t piece =
        cr != nullptr ? std::size_t(static_cast<const std::uint8_t*>(cr) - from)
                      : raw;
    if (dst != nullptr) std::memcpy(dst + n, from, piece);
    n += piece;
    const std::size_t step = cr != nullptr ? piece + 1 : piece;
    from += step;
    raw -= step;
  }
  return n;
}

bool InStream::get_line(std::span<char> buf) {
  if (buf.empty()) return false;
  const std::size_t room = buf.size() - 1;
  if (all_in_memory()) {  // the common case, in one search and one copy
    std::size_t n = std::min(len_ - pos_, room);
    if (n > 0) {  // an empty memory stream may have no bytes at all
      const std::uint8_t* from = data_ + pos_;
      if (const void* lf = std::memchr(from, LF, n))
        n = std::size_t(static_cast<const std::uint8_t*>(lf) - from) + 1;
      std::memcpy(buf.data(), from, n);
    }
    buf[n] = 0;
    pos_ += n;
    return n > 0;
  }
  std::size_t n = 0;
  bool line_done = false;
  while (!line_done && n < room && (pos_ < len_ || refill()))
    n += take_line_bytes(buf.data() + n, room - n, line_done);
  buf[n] = 0;
  return n > 0;
}

bool InStream::get_whole_line(std::span<char> head) {
  if (all_in_memory()) {  // the common case, in one search and one copy
    std::size_t line = len_ - pos_;
    const std::uint8_t* from = data_ + pos_;
    if (line > 0) {  // an empty memory stream may have no bytes at all
      if (const void* lf = std::memchr(from, LF, line))
        line = std::size_t(static_cast<const std::uint8_t*>(lf) - from) + 1;
    }
    const std::size_t keep = std::min(line, head.size());
    if (keep > 0) std::memcpy(head.data(), from, keep);
    std::fill(head.begin() + std::ptrdiff_t(keep), head.end(), '\0');
    pos_ += line;
    return line > 0;
  }
  std::size_t n = 0;
  bool any = false;
  bool line_done = false;
  while (!line_done && (pos_ < len_ || refill())) {
    std::size_t got = 0;
    if (n < head.size()) {
      got = take_line_bytes(head.data() + n, head.size() - n, line_done);
      n += got;
    } else {  // past the head the line is only walked over
      got = take_line_bytes(nullptr, SIZE_MAX, line_done);
    }
    any = any || got > 0;
  }
  std::fill(head.begin() + std::ptrdiff_t(n), head.end(), '\0');
  return any;
}

std::size_t InStream::read(std::span<std::uint8_t> out) {
  std::size_t n = 0;
  if (mode_ != OpenMode::Binary) {
    for (int c; n < out.size() && (c = get()) >= 0;) out[n++] = std::uint8_t(c);
    return n;
  }
  while (n < out.size() && (pos_ < len_ || refill())) {
    const std::size_t take = std::min(out.size() - n, len_ - pos_);
    std::memcpy(out.data() + n, data_ + pos_, take);
    pos_ += take;
    n += take;
  }
  return n;
}

// ---- OutStream -------------------------------------------------------------

OutStream::~OutStream() { discard(); }

namespace {

// What the quick road of OutStream::create came to.
constexpr int QUICK_MADE = 1;
constexpr int QUICK_REFUSED = 0;
constexpr int QUICK_NOT_TAKEN = -1;

// The temporary beside `target` in `dir`; a long name still leaves room for
// the temporary's own.
std::string temp_pattern(const std::string& dir, const std::string& base) {
  return (dir == "/" ? "" : dir) + "/." + base.substr(0, 200) + ".mzh-XXXXXX";
}

// The owner a replaced file had; EPERM: a disk that keeps no owners, or
// root squashed.
bool give_owner(int fd, const Replacement& r) {
  return !r.keep_owner || fchown(fd, r.uid, r.gid) == 0 || errno == EPERM;
}

void drop_temp(int fd, int slot) {
  ::close(fd);
  unlink(temp_paths[slot]);
  release_slot(slot);
}

}  // namespace

bool OutStream::create(const char* name, OpenMode open_mode) {
  discard();
  failed_ = false;
  mode_ = open_mode;
  len_ = 0;
  install_handlers_once();
  const int quick = create_quickly(name);
  if (quick != QUICK_NOT_TAKEN) return quick == QUICK_MADE;
  return create_looked_up(name);
}

// In a directory whose listing the host keeps exact, the temporary is made
// first and the listing, brought up to date by that one read of the
// reports, tells whether the target exists: a new output costs no stat.
int OutStream::create_quickly(const char* name) {
  const auto kept = platform_detail::kept_directory(name);
  if (!kept || !S_ISDIR(kept->mode) || (kept->mode & 0222) == 0) return QUICK_NOT_TAKEN;
  // The slot is claimed before the file exists, so no signal can strand it.
  const int slot = claim_slot(temp_pattern(kept->dir, kept->base));
  if (slot < 0) return QUICK_NOT_TAKEN;
  const int fd = create_temp(temp_paths[slot], new_file_mode());
  if (fd < 0) {
    release_slot(slot);
    return QUICK_NOT_TAKEN;  // the ordinary road finds out why
  }
  platform_detail::Target found;
  if (!platform_detail::confirm_kept(*kept, base_of(temp_paths[slot]), found)) {
    drop_temp(fd, slot);
    return QUICK_NOT_TAKEN;
  }
  Replacement r{};
  if (!replaceable(found, r) ||
      (r.mode != new_file_mode() && fchmod(fd, r.mode) != 0) || !give_owner(fd, r)) {
    drop_temp(fd, slot);
    return QUICK_REFUSED;
  }
  keep_temp(fd, slot, found.path);
  return QUICK_MADE;
}

bool OutStream::create_looked_up(const char* name) {
  const platform_detail::Target found = platform_detail::resolve_target(name);
  if (found.path.empty()) return false;
  Replacement r{};
  if (!replaceable(found, r)) return false;
  const std::string& target = found.path;
  std::string dir = dir_of(target);
  // The lookup stat-ed the directory when it had to search it.
  struct stat dst = found.dir;
  if (!found.dir_known && stat(dir.c_str(), &dst) != 0) return false;
  if (!S_ISDIR(dst.st_mode) || !writable_bits(dst)) return false;

  const int slot = claim_slot(temp_pattern(dir, base_of(target)));
  if (slot < 0) return false;
  const int fd = create_temp(temp_paths[slot], r.mode);
  if (fd < 0) {
    release_slot(slot);
    return false;
  }
  if (!give_owner(fd, r)) {
    drop_temp(fd, slot);
    return false;
  }
  keep_temp(fd, slot, target);
  return true;
}

void OutStream::keep_temp(int fd, int slot, const std::string& target) {
  fd_ = fd;
  slot_ = slot;
  temp_ = temp_paths[slot];
  target_ = target;
}

bool OutStream::flush() {
  if (fd_ < 0) return false;
  if (!failed_ && len_ > 0 && !write_all(fd_, buf_, len_)) failed_ = true;
  len_ = 0;
  return !failed_;
}

bool OutStream::make_room(std::size_t need) {
  if (len_ + need <= cap_) return true;
  if (len_ + need <= WHOLE_FILE_BYTES) {
    const std::size_t cap =
        std::min(WHOLE_FILE_BYTES, std::max(2 * cap_, len_ + need));
    if (buf_ == own_ && big_.size() < cap && spare_output.size() >= cap)
      big_.swap(spare_output);
    if (big_.size() < cap) big_.resize(cap);
    if (buf_ == own_) std::memcpy(big_.data(), own_, len_);
    buf_ = big_.data();
    cap_ = big_.size();
    return true;
  }
  return flush() && need <= cap_;  // past the whole: written in pieces
}

void OutStream::release_buffer() {
  if (big_.capacity() > spare_output.capacity()) spare_output.swap(big_);
  std::vector<char>().swap(big_);
  buf_ = own_;
  cap_ = sizeof own_;
  len_ = 0;
}

void OutStream::write(std::string_view bytes) {
  if (fd_ < 0 || failed_) return;
  if (bytes.size() <= SHORT_PIECE && (len_ + 2 * SHORT_PIECE <= cap_ ||
                                      make_room(2 * SHORT_PIECE))) {
    // Tags and separators: copied here, cheaper than searching and copying.
    std::size_t len = len_;  // a local, which byte stores cannot alias
    const bool text = mode_ == OpenMode::Text;
    for (char c : bytes) {
      if (c == LF && text) buf_[len++] = char(CR);
      buf_[len++] = c;
    }
    len_ = len;
    return;
  }
  // Room for every byte as a CR LF, and eight more: the text goes eight
  // bytes at a time up to each LF, found within the eight; a long line
  // goes on to its LF with one search and one copy.
  const std::size_t worst = 2 * bytes.size() + 8;
  if (mode_ == OpenMode::Text && len_ + worst <= WHOLE_FILE_BYTES && make_room(worst)) {
    constexpr std::uint64_t LOW7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr std::uint64_t LFS = 0x0101010101010101ULL * LF;
    constexpr std::size_t LONG_LINE = 48;
    char* to = buf_ + len_;
    const char* from = bytes.data();
    std::size_t left = bytes.size();
    std::size_t since_lf = 0;  // LONG_LINE: the last line was long
    while (left >= 8) {
      if (since_lf >= LONG_LINE) {
        const void* lf = std::memchr(from, LF, left);
        const std::size_t run =
            lf ? std::size_t(static_cast<const char*>(lf) - from) : left;
        std::memcpy(to, from, run);
        to += run;
        from += run;
        left -= run;
        if (lf) {
          *to++ = char(CR);
          *to++ = char(LF);
          ++from;
          --left;
        }
        since_lf = run >= LONG_LINE ? LONG_LINE : 0;  // the next one likely too
        continue;
      }
      std::uint64_t w;
      std::memcpy(&w, from, 8);
      std::memcpy(to, &w, 8);  // what lies past a LF is stored again
      const std::uint64_t x = w ^ LFS;
      const std::uint64_t lf = ~(((x & LOW7) + LOW7) | x) & ~LOW7;
      if (lf == 0) {
        to += 8;
        from += 8;
        left -= 8;
        since_lf += 8;
        continue;
      }
      const std::size_t at = std::size_t(std::endian::native == std::endian::little
                                             ? std::countr_zero(lf) / 8
                                             : std::countl_zero(lf) / 8);
      to += at;
      *to++ = char(CR);
      *to++ = char(LF);
      from += at + 1;
      left -= at + 1;
      since_lf = 0;
    }
    for (; left > 0; --left) {
      if (*from == LF) *to++ = char(CR);
      *to++ = *from++;
    }
    len_ = std::size_t(to - buf_);
    return;
  }
  while (!bytes.empty()) {
    if (fd_ < 0 || failed_) return;
    if (len_ + 2 > cap_ && !make_room(bytes.size() + 2)) return;
    // One byte of the room is kept for the CR of a LF, so a run always fits
    // and every pass moves at least one byte.
    std::size_t run = std::min(bytes.size(), cap_ - len_ - 1);
    const char* lf =
        mode_ == OpenMode::Binary
            ? nullptr
            : static_cast<const char*>(std::memchr(bytes.data(), LF, run));
    if (lf != nullptr) run = std::size_t(lf - bytes.data());
    std::memcpy(buf_ + len_, bytes.data(), run);
    len_ += run;
    bytes.remove_prefix(run);
    if (lf != nullptr) {
      buf_[len_++] = char(CR);
      buf_[len_++] = char(LF);
      bytes.remove_prefix(1);
    }
  }
}

void OutStream::put_number(int value, int width) {
  unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
  int length = value < 0 ? 2 : 1;
  for (unsigned rest = magnitude / 10; rest != 0; rest /= 10) ++length;
  for (int pad = length; pad < width; ++pad) put(' ');
  if (fd_ < 0 || failed_) return;
  if (len_ + std::size_t(length) > cap_ && !make_room(std::size_t(length))) return;
  // Straight into the buffer, backwards from the units: clue numbers have
  // a digit or two, and a general formatter and a copy cost more than that.
  char* at = buf_ + len_ + length;
  len_ += std::size_t(length);
  do {
    *--at = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--at = '-';
}

bool OutStream::commit() {
  if (fd_ < 0) return false;
  bool ok = flush();
  release_buffer();
  if (::close(fd_) != 0) ok = false;
  fd_ = -1;
  if (ok && std::rename(temp_.c_str(), target_.c_str()) != 0) ok = false;
  if (!ok) unlink(temp_.c_str());
  release_slot(slot_);
  slot_ = -1;
  return ok;
}

void OutStream::discard() {
  release_buffer();
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  unlink(temp_.c_str());
  release_slot(slot_);
  slot_ = -1;
}

bool file_exists(const char* name) {
  if (!memory_name.empty() && same_ascii_ignoring_case(name, memory_name)) return true;
  const platform_detail::Target t = platform_detail::resolve_target(name);
  if (t.missing || t.path.empty()) return false;
  struct stat st = t.entry;
  if (!t.entry_known && lstat(t.path.c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) return false;
  if (!S_ISREG(st.st_mode)) return true;  // the output would replace it
  return faccessat(AT_FDCWD, t.path.c_str(), R_OK, AT_EACCESS) == 0;
}
