// The listings of the last few directories, kept while the host reports
// their changes, so a batch over a big directory reads it once, not once
// per file; and the quick road of an output that their reports allow.

#include "platform/posix/directory_cache.h"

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

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "platform/dos_names.h"
#include "platform/name_table.h"
#include "platform/posix/lookup.h"
#include "platform/testing.h"

namespace {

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
  platform_detail::NameTable names;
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

// The creation confirm_kept waits for: a name on a watch.
int expected_watch = -1;
std::string_view expected_name;
bool expected_seen = false;

#ifdef __linux__
constexpr uint32_t WATCHED = IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                             IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                             IN_ONLYDIR;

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
  // Our own temporary is not listed: it lives for one output, no lookup
  // asks for its name, and a batch of 10,000 outputs into one directory
  // would otherwise leave 10,000 gone names to gather again.
  const bool our_temporary =
      ev.wd == expected_watch && (ev.mask & IN_CREATE) && name == expected_name;
  if (our_temporary) expected_seen = true;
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
    if ((ev.mask & (IN_CREATE | IN_MOVED_TO)) && !our_temporary) l.names.add(name);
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

}  // namespace

std::string platform_detail::join(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  if (dir.back() == '/') return dir + std::string(name);
  return dir + "/" + std::string(name);
}

std::optional<std::string> platform_detail::find_in_dir(const std::string& dir,
                                                        std::string_view name,
                                                        struct stat& st,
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

void platform_detail::read_directory(const std::string& dir, const struct stat& st,
                                     const std::function<void(const dirent&)>& visit) {
  take_reports();
  Listing& l = slot_for(dir);
  l.used = ++use_clock;
  read_listing(l, dir, st, visit);
  if (l.watch < 0) forget(l);  // rule 4
}

std::size_t directory_scans() { return scans; }

void directory_watching(bool on) {
  watching = on;
  for (Listing& l : cache) {
    release_watch(l);
    forget(l);
  }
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
