// The output stream over POSIX descriptors: the bytes go to a temporary
// file beside the target, whose name, mode and owner it takes when the
// output is complete (renamed over it), or which goes when it is not.

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/lookup.h"
#include "platform/posix/temporaries.h"
#include "platform/output_file.h"

using platform_detail::catch_interruptions;
using platform_detail::claim_slot;
using platform_detail::release_slot;
using platform_detail::slot_path;

namespace {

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
  unlink(slot_path(slot));
  release_slot(slot);
}

}  // namespace

OutStream::~OutStream() { discard(); }

bool OutStream::create(const char* name, OpenMode open_mode) {
  discard();
  failed_ = false;
  mode_ = open_mode;
  len_ = 0;
  catch_interruptions();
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
  const int fd = create_temp(slot_path(slot), new_file_mode());
  if (fd < 0) {
    release_slot(slot);
    return QUICK_NOT_TAKEN;  // the ordinary road finds out why
  }
  platform_detail::Target found;
  if (!platform_detail::confirm_kept(*kept, base_of(slot_path(slot)), found)) {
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
  const int fd = create_temp(slot_path(slot), r.mode);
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
  temp_ = slot_path(slot);
  target_ = target;
}

// Only write(): the console's signal handler flushes through this too.
bool platform_detail::write_output(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= std::size_t(n);
  }
  return true;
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
