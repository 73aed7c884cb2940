// File names as on the case-insensitive DOS disk: each path component is
// looked up case-insensitively in its directory, and wildcard patterns are
// matched by the DOS rules. Listings of the last few directories are kept,
// so a batch over a big directory reads it once, not once per file.

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/name_cache.h"
#include "platform/platform.h"

namespace {

constexpr int CACHED_DIRS = 4;
// Up to this size a listing is cheap enough to reread after our own writes.
constexpr std::size_t SMALL_DIR = 128;
// How long after a directory's mtime a further change may still carry the
// same mtime: on disks that keep seconds only, whole seconds (two on FAT).
constexpr long COARSE_SLACK_NS = 2'000'000'000;
// Used where the host cannot tell its stamping clock's tick.
constexpr long FALLBACK_SLACK_NS = 20'000'000;

bool is_separator(char c) { return c == '/' || c == '\\'; }

char fold(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

std::string folded(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = fold(c);
  return out;
}

std::string join(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  if (dir.back() == '/') return dir + std::string(name);
  return dir + "/" + std::string(name);
}

bool exists_here(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// ---- Time stamps ------------------------------------------------------------

bool earlier(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

// Disks with fine stamps take them from the kernel's coarse clock, so a
// change made more than one of its ticks after a stamp carries a later one.
// Two ticks leave a margin; a longer window would make every lookup that
// misses in a just-changed directory reread it for no gain.
long fine_slack_ns() {
  static const long slack = [] {
#ifdef CLOCK_REALTIME_COARSE
    timespec tick{};
    if (clock_getres(CLOCK_REALTIME_COARSE, &tick) == 0 && tick.tv_sec == 0 &&
        tick.tv_nsec > 0)
      return 2 * tick.tv_nsec;
#endif
    return FALLBACK_SLACK_NS;
  }();
  return slack;
}

timespec after_slack(const timespec& t) {
  long slack = t.tv_nsec == 0 ? COARSE_SLACK_NS : fine_slack_ns();
  timespec out = t;
  out.tv_sec += slack / 1'000'000'000;
  out.tv_nsec += slack % 1'000'000'000;
  if (out.tv_nsec >= 1'000'000'000) {
    out.tv_sec += 1;
    out.tv_nsec -= 1'000'000'000;
  }
  return out;
}

timespec now() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return t;
}

// ---- Directory listings -----------------------------------------------------

struct Listing {
  std::string path;  // empty: slot unused
  dev_t dev = 0;
  ino_t ino = 0;
  timespec mtime{};
  // While set, a change made after the reading may hide behind the
  // unchanged mtime, so a miss is checked by reading the directory again;
  // a reading begun at or after this time is exact and clears it.
  timespec racy_until{};
  // The same after our own last change, where another process's change in
  // the same tick would hide; kept for small directories only.
  timespec own_until{};
  bool vouched = false;  // current when an OutStream began changing it
  unsigned long used = 0;
  // folded -> real. A reading keeps the entries it sees again and drops the
  // rest, so rereading an unchanged directory allocates nothing.
  struct Entry {
    std::string real;
    unsigned long reading = 0;  // the reading that last saw it
  };
  std::unordered_map<std::string, Entry> names;
  unsigned long reading = 0;
};

Listing cache[CACHED_DIRS];
unsigned long use_clock = 0;
std::size_t scans = 0;  // directories read, for directory_scans()

bool describes(const Listing& l, const struct stat& st) {
  return l.dev == st.st_dev && l.ino == st.st_ino &&
         l.mtime.tv_sec == st.st_mtim.tv_sec && l.mtime.tv_nsec == st.st_mtim.tv_nsec;
}

Listing* cached(const std::string& dir) {
  for (Listing& l : cache)
    if (!l.path.empty() && l.path == dir) return &l;
  return nullptr;
}

void add_name(Listing& l, std::string_view real) {
  auto [it, fresh] = l.names.try_emplace(folded(real));
  Listing::Entry& e = it->second;
  // Of several names differing only in case, the smallest is the one found.
  if (fresh || e.reading != l.reading || std::string_view(e.real) > real)
    e.real.assign(real);
  e.reading = l.reading;
}

bool is_set(const timespec& t) { return t.tv_sec != 0 || t.tv_nsec != 0; }

bool small(const Listing& l) { return l.names.size() <= SMALL_DIR; }

// A window stays open until a reading begun at or after its end.
timespec outlived(const timespec& until, const timespec& started) {
  return earlier(started, until) ? until : timespec{};
}

// `st` is taken before reading, so a change made while reading shows later
// as a changed mtime rather than going unnoticed; `started` is taken before
// `st`, so any change the reading missed came after it.
void scan(Listing& l, const std::string& dir, const struct stat& st,
          const timespec& started) {
  l.path = dir;
  l.dev = st.st_dev;
  l.ino = st.st_ino;
  l.mtime = st.st_mtim;
  l.racy_until = outlived(after_slack(st.st_mtim), started);
  l.own_until = {};  // the reading saw what our last change may have hidden
  l.vouched = false;
  ++l.reading;
  if (DIR* d = opendir(dir.c_str())) {
    ++scans;
    while (const dirent* e = readdir(d)) add_name(l, e->d_name);
    closedir(d);
  }
  std::erase_if(l.names,
                [&](const auto& kv) { return kv.second.reading != l.reading; });
}

Listing& slot_for(const std::string& dir) {
  if (Listing* l = cached(dir)) return *l;
  Listing* oldest = &cache[0];
  for (Listing& l : cache)
    if (l.used < oldest->used) oldest = &l;
  return *oldest;
}

// The real name in `dir` that `name` stands for, ignoring case. `st` is
// left holding the directory's stat (false when it could not be taken).
std::optional<std::string> find_in_dir(const std::string& dir,
                                       std::string_view name, struct stat& st,
                                       bool& stat_taken) {
  const timespec started = now();
  stat_taken = stat(dir.c_str(), &st) == 0;
  if (!stat_taken || !S_ISDIR(st.st_mode)) return std::nullopt;
  Listing& l = slot_for(dir);
  l.used = ++use_clock;
  bool fresh = false;
  if (l.path != dir || !describes(l, st)) {
    scan(l, dir, st, started);
    fresh = true;
  }
  std::string key = folded(name);
  auto it = l.names.find(key);
  if (!fresh && (is_set(l.racy_until) || (small(l) && is_set(l.own_until))) &&
      (it == l.names.end() || !exists_here(join(dir, it->second.real)))) {
    // The mtime may be our own writes' only: rereading must not open a new
    // window on it, or a batch would reread for every file. A reading made
    // once a window has passed is exact and closes it.
    const timespec racy = l.racy_until;
    const timespec own = l.own_until;
    scan(l, dir, st, started);
    l.racy_until = outlived(racy, started);
    l.own_until = outlived(own, started);
    it = l.names.find(key);
  }
  if (it == l.names.end()) return std::nullopt;
  return it->second.real;
}

// ---- Wildcards ----------------------------------------------------------------

// "*" any run, "?" one byte, letters compared without case.
bool glob_match(std::string_view pat, std::string_view name) {
  std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pat.size() && pat[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pat.size() && (pat[p] == '?' || fold(pat[p]) == fold(name[n]))) {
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

namespace platform_detail {

void dir_changing(const std::string& dir, const struct stat& st) {
  Listing* l = cached(dir);
  if (l) l->vouched = describes(*l, st);
}

void dir_changed(const std::string& dir, std::string_view removed,
                 std::string_view added) {
  Listing* l = cached(dir);
  if (!l || !l->vouched) return;
  l->vouched = false;
  struct stat st;
  if (stat(dir.c_str(), &st) != 0) {
    l->path.clear();
    return;
  }
  l->mtime = st.st_mtim;
  auto it = l->names.find(folded(removed));
  if (it != l->names.end() && it->second.real == removed) l->names.erase(it);
  if (!added.empty()) add_name(*l, added);
  // A small directory may stay watched; a big batch must not rescan per file.
  if (small(*l) && earlier(l->own_until, after_slack(st.st_mtim)))
    l->own_until = after_slack(st.st_mtim);
}

}  // namespace platform_detail

std::size_t directory_scans() { return scans; }

platform_detail::Target platform_detail::resolve_target(std::string_view name) {
  Target t;
  // Built in place: assigning "/" trips a false -Wrestrict in GCC 12 at -O3.
  std::string out(!name.empty() && is_separator(name[0]) ? 1 : 0, '/');
  std::size_t i = 0;
  bool lost = false;  // a component matched nothing: nothing below it can
  while (i < name.size()) {
    while (i < name.size() && is_separator(name[i])) ++i;
    std::size_t end = i;
    while (end < name.size() && !is_separator(name[end])) ++end;
    if (end == i) break;
    std::string_view part = name.substr(i, end - i);
    std::string path = join(out, part);
    t.dir_known = false;  // only the last component's directory is kept
    if (!lost && part != "." && part != ".." && !exists_here(path)) {
      if (auto real =
              find_in_dir(out.empty() ? "." : out, part, t.dir, t.dir_known))
        path = join(out, *real);
      else
        lost = true;
    }
    out = path;
    i = end;
  }
  if (!name.empty() && is_separator(name.back()) && !out.empty() &&
      out.back() != '/') {
    out += '/';
    t.dir_known = false;  // the name is a directory's own
  }
  t.path = std::move(out);
  t.missing = lost;
  return t;
}

std::string resolve_name(std::string_view name) {
  return platform_detail::resolve_target(name).path;
}

std::vector<std::string> find_matching(std::string_view pattern) {
  std::size_t cut = pattern.find_last_of("/\\");
  std::string_view dir_part =
      cut == std::string_view::npos ? std::string_view() : pattern.substr(0, cut + 1);
  std::string_view file_pattern = pattern.substr(dir_part.size());
  std::string dir = dir_part.empty() ? std::string(".") : resolve_name(dir_part);
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (!d) return names;
  ++scans;
  while (const dirent* e = readdir(d)) {
    std::string_view n = e->d_name;
    if (n.empty() || n[0] == '.' || !dos_match(file_pattern, n)) continue;
    if (is_regular(dir, *e)) names.emplace_back(n);
  }
  closedir(d);
  std::sort(names.begin(), names.end());  // char_traits compare bytes unsigned
  for (std::string& n : names) n.insert(0, dir_part);
  return names;
}
