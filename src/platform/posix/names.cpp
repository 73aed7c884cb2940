// File names as on the case-insensitive DOS disk: each path component is
// looked up case-insensitively in its directory, and wildcard patterns are
// matched by the DOS rules. Listings of the last few directories are kept,
// so a batch over a big directory reads it once, not once per file.

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/magic.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#endif
#include <limits.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/lookup.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "text/ascii.h"
#include "text/sjis.h"

namespace {

// ---- Names ------------------------------------------------------------------

// Calls `part(begin, end)` for each non-empty component of a DOS name.
template <typename Part>
void for_each_component(std::string_view name, Part part) {
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    const bool end = i == name.size();
    if (!end && is_lead_byte(static_cast<unsigned char>(name[i])) &&
        i + 1 < name.size() && name[i + 1] != '/') {
      ++i;  // a double-byte character, whatever its second byte
      continue;
    }
    if (end || name[i] == '/' || name[i] == '\\') {
      if (i > begin) part(begin, i);
      begin = i + 1;
    }
  }
}

bool leading_separator(std::string_view name) {
  return !name.empty() && (name[0] == '/' || name[0] == '\\');
}

// Names differing only in case fold alike: ASCII letters upper-cased
// outside double-byte characters. ツ (83 63) and イ (83 43) stay apart.
// `second`: the byte is the second of a double-byte character.
inline unsigned char fold_byte(unsigned char c, bool second) {
  return second ? c : ascii_upper(c);
}

// Walks the folded bytes of `s`, handing each to `take`.
template <typename Take>
void for_each_folded(std::string_view s, Take take) {
  bool second = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    take(fold_byte(c, second));
    second = !second && is_lead_byte(c) && i + 1 < s.size();
  }
}

std::uint32_t folded_hash(std::string_view s) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for_each_folded(s, [&](unsigned char c) { h = (h ^ c) * 16777619u; });
  h ^= h >> 16;  // the table takes the low bits: spread the high ones there
  h *= 0x85EBCA6Bu;
  return h ^ (h >> 13);
}

// Whether two names fold alike. A lead byte folds to itself and nothing
// else does, so both names have their double-byte characters at the same
// places when they do.
bool same_folded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  bool second = false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]);
    const unsigned char y = static_cast<unsigned char>(b[i]);
    if (fold_byte(x, second) != fold_byte(y, second)) return false;
    second = !second && is_lead_byte(x) && i + 1 < a.size();
  }
  return true;
}

// The folded name itself, for matching wildcard patterns.
std::string folded(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for_each_folded(s, [&](unsigned char c) { out += char(c); });
  return out;
}

// A directory's names, found by their fold: the bytes of all names back to
// back in one buffer and an open-addressed table of their places, so a
// listing of 10,000 names costs a few allocations, not two per name.
class NameTable {
 public:
  void clear() {
    bytes_.clear();
    entries_.clear();
    std::fill(slots_.begin(), slots_.end(), EMPTY);
    taken_ = 0;
    live_ = 0;
  }
  void reserve(std::size_t names) {
    bytes_.reserve(names * 12);
    entries_.reserve(names);
    if (slots_.size() < table_size_for(names)) rebuild(table_size_for(names));
  }
  // A name the table may not hold yet; a directory lists each name once.
  void add_new(std::string_view real) {
    // Gone names leave their bytes behind, and their slots to new names.
    if ((taken_ + 1) * 4 > slots_.size() * 3 || entries_.size() >= 2 * live_ + 64)
      rebuild(table_size_for(live_ + 1));
    const std::uint32_t hash = folded_hash(real);
    entries_.push_back({std::uint32_t(bytes_.size()), std::uint32_t(real.size()), hash});
    bytes_.append(real);
    std::size_t at = hash & (slots_.size() - 1);
    while (slots_[at] != EMPTY && slots_[at] != GONE) at = (at + 1) & (slots_.size() - 1);
    if (slots_[at] == EMPTY) ++taken_;
    slots_[at] = std::uint32_t(entries_.size() - 1);
    ++live_;
  }
  // A name renamed over an existing one arrives once more, with no report
  // of the old one going: it is held once.
  void add(std::string_view real) {
    bool held = false;
    visit(real, [&](std::size_t, std::string_view n) { held = held || n == real; });
    if (!held) add_new(real);
  }
  void remove(std::string_view real) {
    std::size_t slot = slots_.size();
    visit(real, [&](std::size_t at, std::string_view n) {
      if (slot == slots_.size() && n == real) slot = at;
    });
    if (slot == slots_.size()) return;
    slots_[slot] = GONE;
    --live_;
  }
  // Of several names differing only in case, the smallest is the one found.
  std::optional<std::string_view> find(std::string_view name) const {
    std::optional<std::string_view> best;
    visit(name, [&](std::size_t, std::string_view n) {
      if (!best || n < *best) best = n;
    });
    return best;
  }

 private:
  static constexpr std::uint32_t EMPTY = 0xFFFFFFFF;
  static constexpr std::uint32_t GONE = 0xFFFFFFFE;
  struct Entry {
    std::uint32_t at, size, hash;
  };
  static std::size_t table_size_for(std::size_t names) {
    std::size_t size = 64;
    while (size * 3 < names * 4 + 4) size *= 2;  // at most 3/4 taken
    return size;
  }
  std::string_view name_of(const Entry& e) const {
    return std::string_view(bytes_).substr(e.at, e.size);
  }
  // Calls `each(slot, name)` for the held names that fold as `name` does.
  template <typename Each>
  void visit(std::string_view name, Each each) const {
    if (live_ == 0) return;
    const std::uint32_t hash = folded_hash(name);
    for (std::size_t at = hash & (slots_.size() - 1); slots_[at] != EMPTY;
         at = (at + 1) & (slots_.size() - 1)) {
      if (slots_[at] == GONE) continue;
      const Entry& e = entries_[slots_[at]];
      if (e.hash != hash) continue;
      const std::string_view n = name_of(e);
      if (same_folded(n, name)) each(at, n);
    }
  }
  // A table of `size` slots holding the live names only, their bytes
  // gathered again when many of them went.
  void rebuild(std::size_t size) {
    std::vector<std::uint32_t> live;
    live.reserve(live_);
    for (std::uint32_t s : slots_)
      if (s != EMPTY && s != GONE) live.push_back(s);
    if (live.size() * 2 < entries_.size()) {
      std::string bytes;
      std::vector<Entry> entries;
      bytes.reserve(bytes_.size());
      entries.reserve(live.size());
      for (std::uint32_t& s : live) {
        const Entry& e = entries_[s];
        entries.push_back({std::uint32_t(bytes.size()), e.size, e.hash});
        bytes.append(name_of(e));
        s = std::uint32_t(entries.size() - 1);
      }
      bytes_ = std::move(bytes);
      entries_ = std::move(entries);
    }
    slots_.assign(size, EMPTY);
    for (std::uint32_t s : live) {
      std::size_t at = entries_[s].hash & (size - 1);
      while (slots_[at] != EMPTY) at = (at + 1) & (size - 1);
      slots_[at] = s;
    }
    taken_ = live.size();
  }
  std::string bytes_;
  std::vector<Entry> entries_;  // in the order added; gone ones stay
  std::vector<std::uint32_t> slots_;  // made by the first name
  std::size_t taken_ = 0;  // slots not EMPTY
  std::size_t live_ = 0;
};

std::string join(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  if (dir.back() == '/') return dir + std::string(name);
  return dir + "/" + std::string(name);
}

bool same_time(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool earlier(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

// ---- Kept listings: the rules -----------------------------------------------
//
// A lookup that misses the name as given needs the names of its directory.
// They are kept from one lookup to the next by these rules, and no others:
//
// 1. A listing is kept only while the host reports the directory's changes
//    (inotify). The watch is set before the directory is read, and every
//    change reported after that, ours and anybody's, is applied in order,
//    so the listing stays exact without reading the directory again: a
//    batch reads each directory once, and our own outputs join the listing
//    as they are renamed into place. The streams need not tell us anything.
// 2. Each lookup stats the directory, then takes the reports. Another
//    directory under the same path, or a stamp (mtime) that moved while
//    nothing was reported, or moved back, stands for changes the host did
//    not report (another machine on a network disk, stamps put back by a
//    copying tool): the directory is read again.
//    On a local disk the host reports every change, so an output there
//    may take the quick road instead (kept_directory, confirm_kept): no
//    stat at all (in a big directory, whose own attribute changes are not
//    watched, a stat for its mode), and one read of the reports after its
//    temporary is made.
//    Seeing that creation reported on the listing proves the path still
//    names the listed directory (no chdir, no directory moved in between);
//    without it the output takes the ordinary road.
// 3. A lost report (the queue overflowed) or the directory itself deleted or
//    moved leaves the listing inexact: the next lookup reads it again.
// 4. Without reports (no inotify, no watch to be had, or the test hook's
//    directory_watching(false)), nothing is kept: each lookup reads the
//    directory.
// 5. The listings of CACHED_DIRS directories are kept; the one used least
//    recently gives way.
//
// A lookup therefore costs a stat and one read of the report queue, an
// output on the quick road that one read only; the directory is read only
// when these rules say so.

constexpr int CACHED_DIRS = 4;

struct Listing {
  std::string path;    // empty: slot unused
  int watch = -1;      // the inotify watch, -1 without one (rule 4)
  bool exact = false;  // else read again at the next lookup (rule 3)
  dev_t dev = 0;
  ino_t ino = 0;
  timespec stamp{};       // the mtime as the last lookup saw it
  bool reported = false;  // a change reported since then (rule 2)
  bool local = false;     // on a disk that reports every change
  bool attributes = false;  // its own attribute changes are reported too
  bool mode_known = false;  // `mode` is current: no attribute change since
  mode_t mode = 0;
  unsigned long used = 0;
  NameTable names;
};

// Never destroyed: freeing a listing of thousands of names at exit would
// cost a batch more than its lookups did.
Listing (&cache)[CACHED_DIRS] = *new Listing[1][CACHED_DIRS];
unsigned long use_clock = 0;
std::size_t scans = 0;  // directories read, for directory_scans()
bool watching = true;   // directory_watching()

void forget(Listing& l) {
  l.path.clear();
  l.exact = false;
  l.names.clear();
}

// ---- Change reports (rule 1) ------------------------------------------------

#ifdef __linux__
constexpr uint32_t WATCHED = IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                             IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                             IN_ONLYDIR;

// The creation confirm_kept waits for: a name on a watch.
int expected_watch = -1;
std::string_view expected_name;
bool expected_seen = false;

int reports = -1;  // the inotify descriptor
bool reports_tried = false;

// A forked child shares the parent's report queue; reading it there would
// take the parent's reports, so the child starts again without listings.
void forget_in_child() {
  if (reports >= 0) close(reports);
  reports = -1;
  reports_tried = false;
  for (Listing& l : cache) {
    l.watch = -1;
    forget(l);
  }
}

int report_queue() {
  if (!reports_tried) {
    reports_tried = true;
    reports = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    static bool registered = false;
    if (!registered && reports >= 0) {
      registered = true;
      pthread_atfork(nullptr, nullptr, forget_in_child);
    }
  }
  return reports;
}

// Watching a directory's attributes makes the host mark each of its
// entries (its children's changes are reported too): 4 ms for 30,000
// names, more than reading them costs us. A big directory's own mode is
// taken by a stat for each output instead.
constexpr off_t BIG_DIRECTORY_BYTES = 64 * 1024;

int add_watch(const std::string& dir, bool attributes) {
  if (!watching) return -1;
  int fd = report_queue();
  if (fd < 0) return -1;
  const int watch = inotify_add_watch(fd, dir.c_str(), WATCHED | (attributes ? IN_ATTRIB : 0));
  // A watch shared with a listing under another path now has this mask.
  for (Listing& l : cache)
    if (watch >= 0 && l.watch == watch && !attributes) l.mode_known = l.attributes = false;
  return watch;
}

// Two paths may name one directory, and so share its watch.
void release_watch(Listing& l) {
  if (l.watch < 0) return;
  bool shared = false;
  for (const Listing& other : cache)
    shared = shared || (&other != &l && other.watch == l.watch);
  if (!shared && reports >= 0) inotify_rm_watch(reports, l.watch);
  l.watch = -1;
}

void apply(const inotify_event& ev) {
  if (ev.wd < 0) {  // the queue overflowed: anything may have been lost
    for (Listing& l : cache) l.exact = false;
    return;
  }
  const std::string_view name(ev.name, strnlen(ev.name, ev.len));
  if (ev.wd == expected_watch && (ev.mask & IN_CREATE) && name == expected_name)
    expected_seen = true;
  for (Listing& l : cache) {
    if (l.watch != ev.wd || l.path.empty()) continue;
    if (ev.mask & IN_IGNORED) l.watch = -1;  // the host dropped the watch
    if (ev.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
      l.exact = false;
      continue;
    }
    if (ev.mask & IN_ATTRIB) {  // names stay; the directory's own mode may not
      if (ev.len == 0) l.mode_known = false;
      continue;
    }
    if (ev.len == 0) continue;
    if (ev.mask & (IN_CREATE | IN_MOVED_TO)) l.names.add(name);
    if (ev.mask & (IN_DELETE | IN_MOVED_FROM)) l.names.remove(name);
    l.reported = true;
  }
}

// A read that leaves room for the largest report took all there were, so
// one read is enough when the queue holds less than a buffer.
void take_reports() {
  if (reports < 0) return;
  alignas(inotify_event) char buf[16384];
  constexpr ssize_t ALL_TAKEN =
      ssize_t(sizeof buf - 2 * (sizeof(inotify_event) + NAME_MAX + 1));
  for (;;) {
    const ssize_t n = read(reports, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
      const auto* ev = reinterpret_cast<const inotify_event*>(buf + at);
      apply(*ev);
      at += ssize_t(sizeof(inotify_event) + ev->len);
    }
    if (n <= ALL_TAKEN) return;
  }
}

// Disks whose every change the host reports: nothing but this machine
// writes them. Network and cluster disks are not among them.
bool reports_every_change(int dir_fd) {
  struct statfs fs;
  if (fstatfs(dir_fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
    case TMPFS_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case RAMFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}
#else
constexpr off_t BIG_DIRECTORY_BYTES = 0;
int add_watch(const std::string&, bool) { return -1; }
void release_watch(Listing& l) { l.watch = -1; }
void take_reports() {}
bool reports_every_change(int) { return false; }
#endif

// ---- Lookups ----------------------------------------------------------------

// Reads `dir` into `l`, handing each name to `visit` on the way (the
// wildcard expansion reads the directory it searches this way, so a batch
// over a pattern reads it once).
template <typename Visit>
void read_listing(Listing& l, const std::string& dir, const struct stat& st,
                  Visit visit) {
  const bool attributes = st.st_size <= BIG_DIRECTORY_BYTES;
  const int watch = add_watch(dir, attributes);  // before the reading (rule 1)
  if (l.watch != watch) release_watch(l);
  l.watch = watch;
  l.path = dir;
  l.exact = watch >= 0;
  l.dev = st.st_dev;
  l.ino = st.st_ino;
  l.stamp = st.st_mtim;
  l.mode = st.st_mode;
  l.mode_known = false;
  l.attributes = attributes;
  l.local = false;
  l.names.clear();
  if (DIR* d = opendir(dir.c_str())) {
    ++scans;
    // tmpfs gives a directory 20 bytes of size a name: room for them all
    // at once there; elsewhere the table grows as usual.
    l.names.reserve(std::size_t(st.st_size > 0 ? st.st_size / 20 : 0) + 64);
    // Taken with the watch set, so a later change of either is reported.
    struct stat now;
    if (l.exact && fstat(dirfd(d), &now) == 0 && now.st_dev == st.st_dev &&
        now.st_ino == st.st_ino) {
      l.mode = now.st_mode;
      l.mode_known = attributes;
      l.local = reports_every_change(dirfd(d));
    }
    while (const dirent* e = readdir(d)) {
      l.names.add_new(e->d_name);  // a directory lists each name once
      visit(*e);
    }
    closedir(d);
  }
  take_reports();  // what changed while it was read
  l.reported = false;
}

void read_listing(Listing& l, const std::string& dir, const struct stat& st) {
  read_listing(l, dir, st, [](const dirent&) {});
}

bool changed_unreported(const Listing& l, const struct stat& st) {
  if (l.dev != st.st_dev || l.ino != st.st_ino) return true;
  if (same_time(l.stamp, st.st_mtim)) return false;
  return !l.reported || earlier(st.st_mtim, l.stamp);
}

Listing& slot_for(const std::string& dir) {
  for (Listing& l : cache)
    if (!l.path.empty() && l.path == dir) return l;
  Listing* oldest = &cache[0];
  for (Listing& l : cache)
    if (l.used < oldest->used) oldest = &l;
  release_watch(*oldest);
  forget(*oldest);
  return *oldest;
}

// The real name in `dir` that `name` stands for, ignoring case. `st` is
// left holding the directory's stat (`stat_taken` false when there is none).
std::optional<std::string> find_in_dir(const std::string& dir,
                                       std::string_view name, struct stat& st,
                                       bool& stat_taken) {
  stat_taken = stat(dir.c_str(), &st) == 0;
  if (!stat_taken || !S_ISDIR(st.st_mode)) return std::nullopt;
  // The mode as of the stat; a change since is among the reports, which
  // then mark it unknown again.
  for (Listing& l : cache) {
    if (l.path != dir || !l.exact || l.dev != st.st_dev || l.ino != st.st_ino) continue;
    l.mode = st.st_mode;
    l.mode_known = l.attributes;
  }
  take_reports();  // after the stat, so a change before it is in (rule 2)
  Listing& l = slot_for(dir);
  l.used = ++use_clock;
  if (!l.exact || l.path != dir || changed_unreported(l, st)) {
    read_listing(l, dir, st);
  } else {
    l.stamp = st.st_mtim;
    l.reported = false;
  }
  std::optional<std::string> real;
  if (auto found = l.names.find(name)) real.emplace(*found);
  if (l.watch < 0) forget(l);  // rule 4
  return real;
}

// ---- Wildcards --------------------------------------------------------------

// "*" any run, "?" one byte; both texts already folded.
bool glob_match(std::string_view pat, std::string_view name) {
  std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pat.size() && pat[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pat.size() && (pat[p] == '?' || pat[p] == name[n])) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == '*') ++p;
  return p == pat.size();
}

// DOS sees a name without a dot as one with an empty extension, so
// "*.*" and "A*.*" also take "README" and "ABC".
bool dos_match(std::string_view pat, std::string_view name) {
  if (glob_match(pat, name)) return true;
  return pat.size() >= 2 && pat.substr(pat.size() - 2) == ".*" &&
         name.find('.') == std::string_view::npos &&
         glob_match(pat.substr(0, pat.size() - 2), name);
}

bool is_regular(const std::string& dir, const dirent& e) {
  if (e.d_type == DT_REG) return true;
  if (e.d_type != DT_UNKNOWN && e.d_type != DT_LNK) return false;
  struct stat st;
  return stat(join(dir, e.d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::size_t directory_scans() { return scans; }

void directory_watching(bool on) {
  watching = on;
  for (Listing& l : cache) {
    release_watch(l);
    forget(l);
  }
}

bool platform_detail::has_dos_separator(std::string_view name) {
  bool found = false;
  for_each_component(name, [&](std::size_t, std::size_t end) {
    found = found || (end < name.size() && name[end] == '\\');
  });
  return found;
}

platform_detail::Target platform_detail::resolve_target(std::string_view name) {
  Target t;
  // The name as given, when it is a host path as it stands and exists so.
  const bool as_given = !name.empty() && !has_dos_separator(name);
  if (as_given) {
    t.path.assign(name);
    if (lstat(t.path.c_str(), &t.entry) == 0) {
      t.entry_known = true;
      return t;
    }
  }
  // Built in place: assigning "/" trips a false -Wrestrict in GCC 12 at -O3.
  std::string out(leading_separator(name) ? 1 : 0, '/');
  bool lost = false;  // a component matched nothing: nothing below it can
  for_each_component(name, [&](std::size_t begin, std::size_t end) {
    std::string_view part = name.substr(begin, end - begin);
    std::string path = join(out, part);
    t.dir_known = false;  // only the last component's directory is kept
    t.entry_known = false;
    if (!lost && part != "." && part != "..") {
      // The whole name as given was tried above.
      const bool tried = as_given && path == name;
      if (!tried && lstat(path.c_str(), &t.entry) == 0) {
        t.entry_known = true;
      } else if (auto real = find_in_dir(out.empty() ? "." : out, part, t.dir,
                                         t.dir_known)) {
        path = join(out, *real);
      } else {
        lost = true;
      }
    }
    out = std::move(path);
  });
  if (!name.empty() && (name.back() == '/' || name.back() == '\\') &&
      last_separator(name) == name.size() - 1 && !out.empty() &&
      out.back() != '/') {
    out += '/';
    t.dir_known = false;  // the name is a directory's own
    t.entry_known = false;
  }
  t.path = std::move(out);
  t.missing = lost;
  return t;
}

std::optional<platform_detail::KeptDirectory> platform_detail::kept_directory(
    std::string_view name) {
  if (name.empty() || has_dos_separator(name) || name.back() == '/') return std::nullopt;
  // The directory as the ordinary road names it: the components before
  // the last, joined.
  KeptDirectory k;
  k.joined.assign(leading_separator(name) ? 1 : 0, '/');
  std::string_view last;
  for_each_component(name, [&](std::size_t begin, std::size_t end) {
    if (!last.empty()) k.joined = join(k.joined, last);
    last = name.substr(begin, end - begin);
  });
  if (last.empty() || last == "." || last == "..") return std::nullopt;
  k.base.assign(last);
  k.dir = k.joined.empty() ? std::string(".") : k.joined;
  for (const Listing& l : cache) {
    if (l.path != k.dir) continue;
    if (!l.exact || l.watch < 0 || !l.local) return std::nullopt;
    k.mode = l.mode;
    if (l.mode_known) return k;
    if (l.attributes) return std::nullopt;
    // The directory at this path now; confirm_kept proves it the listed one.
    struct stat st;
    if (stat(k.dir.c_str(), &st) != 0 || st.st_dev != l.dev || st.st_ino != l.ino)
      return std::nullopt;
    k.mode = st.st_mode;
    return k;
  }
  return std::nullopt;
}

bool platform_detail::confirm_kept(const KeptDirectory& k, std::string_view made,
                                   Target& t) {
  Listing* kept = nullptr;
  for (Listing& l : cache)
    if (l.path == k.dir) kept = &l;
  if (kept == nullptr || kept->watch < 0) return false;
  expected_watch = kept->watch;
  expected_name = made;
  expected_seen = false;
  take_reports();
  expected_watch = -1;
  if (!expected_seen || !kept->exact || kept->path != k.dir) return false;
  kept->used = ++use_clock;
  const auto found = kept->names.find(k.base);
  t = Target{};
  t.path = join(k.joined, found.value_or(std::string_view(k.base)));
  t.missing = !found;
  return true;
}

std::string resolve_name(std::string_view name) {
  return platform_detail::resolve_target(name).path;
}

std::vector<std::string> find_matching(std::string_view pattern) {
  const std::size_t cut = last_separator(pattern);
  std::string_view dir_part = cut == std::string_view::npos
                                  ? std::string_view()
                                  : pattern.substr(0, cut + 1);
  const std::string file_pattern = folded(pattern.substr(dir_part.size()));
  std::string dir =
      dir_part.empty() ? std::string(".") : resolve_name(dir_part);
  // Named as a lookup of a name below it names it, so both share a listing.
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  std::vector<std::string> names;
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return names;
  take_reports();
  Listing& l = slot_for(dir);
  l.used = ++use_clock;
  read_listing(l, dir, st, [&](const dirent& e) {
    std::string_view n = e.d_name;
    if (n.empty() || n[0] == '.' || !dos_match(file_pattern, folded(n))) return;
    if (is_regular(dir, e)) names.emplace_back(n);
  });
  if (l.watch < 0) forget(l);             // rule 4
  std::sort(names.begin(), names.end());  // char_traits compare bytes unsigned
  for (std::string& n : names) n.insert(0, dir_part);
  return names;
}
