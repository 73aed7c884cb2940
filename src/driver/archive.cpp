// Archives read through libarchive from memory: each regular-file member
// that the listener wants, whole and in order, within bounds that make a
// bomb cost no more than its own bytes.
//
//   header -> kind?  -> wanted(path)? -> safe path? -> declared size? ->
//   data in blocks, stopped at the member bound or the expansion bound
//
// Names: libarchive converts names by the locale, so the walk runs with a
// UTF-8 character type of its own whatever the process has. A name stored
// in an old code page (LZH, a ZIP without its UTF-8 flag, ustar) then comes
// through as its bytes; one stored as Unicode (a flagged ZIP name, 7z, pax)
// as UTF-8. The LHA reader insists on names that convert to Unicode, so it
// is told they are ISO-8859-1, which every byte is, and its UTF-8 is turned
// back into the bytes.

#include "driver/archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "text/text.h"

namespace {

constexpr std::size_t BLOCK = 64 * 1024;  // data read at a time
// Packed bytes every member is credited with: in a compressed stream or a
// solid block a member's data may have been unpacked along with the one
// before it, so its own share of the archive can be nil.
constexpr std::size_t PACKED_FLOOR = 4096;

constexpr std::string_view ARCHIVE_EXTENSIONS[] = {"ZIP", "LZH", "LHA",
                                                   "7Z",  "TAR", "TGZ"};

unsigned char upper(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

bool equal_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(static_cast<unsigned char>(a[i])) !=
        upper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// libarchive asks the thread's locale how names are written; the host
// layer makes it answer "UTF-8" for the length of a walk.
class Utf8Names {
 public:
  Utf8Names() : token_(archive_names_begin()) {}
  ~Utf8Names() { archive_names_end(token_); }
  Utf8Names(const Utf8Names&) = delete;
  Utf8Names& operator=(const Utf8Names&) = delete;

 private:
  std::uintptr_t token_;
};

struct ArchiveFree {
  void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveFree>;

// Only the formats whose names are taken, and gzip for .TGZ: the others
// libarchive has include one (mtree) that reads files named in it from disk.
ArchivePtr new_reader() {
  ArchivePtr a(archive_read_new());
  if (!a) return nullptr;
  archive* r = a.get();
  archive_read_support_format_zip(r);
  archive_read_support_format_lha(r);
  archive_read_support_format_7zip(r);
  archive_read_support_format_tar(r);
  archive_read_support_filter_gzip(r);
  // Without it only ASCII LHA names can be read; the other formats still can.
  archive_read_set_format_option(r, "lha", "hdrcharset", "ISO-8859-1");
  return a;
}

ArchivePtr open_archive(std::span<const std::uint8_t> bytes) {
  ArchivePtr a = new_reader();
  if (!a || archive_read_open_memory(a.get(), bytes.data(), bytes.size()) != ARCHIVE_OK)
    return nullptr;
  return a;
}

// Where libarchive stands in an archive read by blocks, for its seeks.
struct BlockReader {
  const ArchiveBlocks& blocks;
  std::uint64_t size;
  std::uint64_t position = 0;  // of the next block's first byte
};

la_ssize_t next_block(archive*, void* reader, const void** buffer) {
  BlockReader& r = *static_cast<BlockReader*>(reader);
  const std::span<const std::uint8_t> block = r.blocks.next();
  *buffer = block.data();
  r.position += block.size();
  return static_cast<la_ssize_t>(block.size());
}

la_int64_t seek_block(archive*, void* reader, la_int64_t offset, int whence) {
  BlockReader& r = *static_cast<BlockReader*>(reader);
  const auto base = static_cast<la_int64_t>(
      whence == SEEK_SET ? 0 : whence == SEEK_CUR ? r.position : r.size);
  const la_int64_t target = base + offset;
  if (target < 0 || static_cast<std::uint64_t>(target) > r.size ||
      !r.blocks.seek(static_cast<std::uint64_t>(target)))
    return ARCHIVE_FATAL;
  r.position = static_cast<std::uint64_t>(target);
  return target;
}

ArchivePtr open_archive(BlockReader& reader) {
  ArchivePtr a = new_reader();
  if (!a) return nullptr;
  archive* r = a.get();
  archive_read_set_callback_data(r, &reader);
  archive_read_set_read_callback(r, next_block);
  if (reader.blocks.seek) archive_read_set_seek_callback(r, seek_block);
  if (archive_read_open1(r) != ARCHIVE_OK) return nullptr;
  return a;
}

int base_format(archive* a) {
  return archive_format(a) & ARCHIVE_FORMAT_BASE_MASK;
}

// Whether libarchive passes over a member's data without unpacking much
// of it: these formats skip by the packed size (a ZIP without sizes in its
// headers is inflated through, at deflate's bounded ratio); a compressed
// stream or a 7z solid block must be unpacked through the member.
bool skips_cheaply(archive* a) {
  const int f = base_format(a);
  return archive_filter_count(a) == 1 &&
         (f == ARCHIVE_FORMAT_ZIP || f == ARCHIVE_FORMAT_LHA ||
          f == ARCHIVE_FORMAT_TAR);
}

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Valid UTF-8 with some character beyond ASCII: a name stored as Unicode.
bool unicode_name(std::string_view s) {
  bool beyond = false;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80                 ? 1
                    : b >= 0xC2 && b <= 0xDF ? 2
                    : b >= 0xE0 && b <= 0xEF ? 3
                    : b >= 0xF0 && b <= 0xF4 ? 4
                                             : 0;
    if (n == 0 || s.size() - i < n) return false;
    for (std::size_t k = 1; k < n; ++k)
      if (!continuation(static_cast<unsigned char>(s[i + k]))) return false;
    beyond = beyond || n > 1;
    i += n;
  }
  return beyond;
}

// The bytes whose ISO-8859-1 reading `utf8` is, or nullopt when it holds a
// character beyond U+00FF (an LHA name stored as UTF-16).
std::optional<std::string> latin1_bytes(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
    } else if ((b == 0xC2 || b == 0xC3) && i + 1 < utf8.size() &&
               continuation(static_cast<unsigned char>(utf8[i + 1]))) {
      out += static_cast<char>(((b & 3) << 6) |
                               (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// The LHA reader turns every "\" of a name into "/", second bytes of
// double-byte characters too (ソ, 83 5C); a lead byte never stands before
// "/" in Shift_JIS, so there the "\" is put back.
void restore_second_bytes(std::string& name) {
  for (std::size_t i = 0; i + 1 < name.size(); ++i) {
    if (!is_lead_byte(static_cast<unsigned char>(name[i]))) continue;
    if (name[i + 1] == '/') name[i + 1] = '\\';
    ++i;
  }
}

// The member's name as stored, or nullopt when libarchive could not give
// one (a flagged ZIP name that is not UTF-8).
std::optional<std::string> stored_name(archive* a, archive_entry* entry) {
  const char* p = archive_entry_pathname(entry);
  if (p == nullptr) return std::nullopt;
  std::string name(p);
  if (base_format(a) == ARCHIVE_FORMAT_LHA) {
    if (std::optional<std::string> bytes = latin1_bytes(name)) {
      name = std::move(*bytes);
      restore_second_bytes(name);
    }
  }
  return name;
}

// "/" between folders: "\" separates too, in a Shift_JIS name only where it
// is not the second byte of a double-byte character.
std::string with_slashes(std::string_view name) {
  const bool unicode = unicode_name(name);
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '\\') {
      out += '/';
    } else if (!unicode && is_lead_byte(static_cast<unsigned char>(c)) &&
               i + 1 < name.size() && name[i + 1] != '/') {
      out += c;
      out += name[++i];
    } else {
      out += c;
    }
  }
  return out;
}

bool ascii_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The path below the output folder that `slashed` names, without "." and
// empty steps; nullopt when it would leave the folder: absolute, a drive
// ("C:"), or a step of dots and spaces alone (".." and what Windows reads
// as it, "..." or ".. ").
std::optional<std::string> path_within(std::string_view slashed) {
  if (slashed.empty() || slashed.front() == '/') return std::nullopt;
  if (slashed.size() >= 2 && ascii_letter(slashed[0]) && slashed[1] == ':')
    return std::nullopt;
  std::string out;
  while (!slashed.empty()) {
    const std::size_t end = std::min(slashed.find('/'), slashed.size());
    const std::string_view step = slashed.substr(0, end);
    slashed.remove_prefix(std::min(end + 1, slashed.size()));
    if (step.empty() || step == ".") continue;
    if (step.find_first_not_of(". ") == std::string_view::npos)
      return std::nullopt;
    if (!out.empty()) out += '/';
    out += step;
  }
  if (out.empty()) return std::nullopt;
  return out;
}

enum class Next { GO_ON, STOP };

// One walk: the archive, the bounds, and the block that data passes through.
class Walk {
 public:
  Walk(archive* a, std::size_t archive_size, const ArchiveListener& listener,
       const ArchiveLimits& limits)
      : a_(a),
        archive_size_(archive_size),
        listener_(listener),
        limits_(limits) {}

  Next member(archive_entry* entry) {
    if (archive_entry_filetype(entry) != AE_IFREG ||
        archive_entry_hardlink(entry) != nullptr)
      return pass_over(0);
    const std::optional<std::string> name = stored_name(a_, entry);
    if (!name) return pass_over(0);
    const std::string slashed = with_slashes(*name);
    if (!listener_.wanted(slashed)) return pass_over(0);
    std::optional<std::string> path = path_within(slashed);
    if (!path) return refuse(slashed, MemberRefusal::UNSAFE_PATH, 0);
    if (archive_entry_size_is_set(entry)) {
      const auto declared = static_cast<std::uint64_t>(
          std::max<la_int64_t>(archive_entry_size(entry), 0));
      if (declared > limits_.member_bytes)
        return refuse(slashed, MemberRefusal::TOO_LARGE, 0);
      if (declared > allowance(archive_size_))
        return refuse(slashed, MemberRefusal::EXPANSION, 0);
      return read_data(slashed, std::move(*path), declared);
    }
    return read_data(slashed, std::move(*path), 0);
  }

  // Where the member's data begins in the archive's bytes.
  void start_member() { start_ = archive_filter_bytes(a_, -1); }

 private:
  // Output allowed for `packed` bytes of the archive.
  std::uint64_t allowance(std::uint64_t packed) const {
    packed = std::max<std::uint64_t>(packed, PACKED_FLOOR);
    const std::uint64_t most =
        UINT64_MAX / std::max<std::size_t>(limits_.expansion, 1);
    return packed > most ? UINT64_MAX : packed * limits_.expansion;
  }

  std::uint64_t packed_so_far() const {
    const la_int64_t now = archive_filter_bytes(a_, -1);
    return now > start_ ? static_cast<std::uint64_t>(now - start_) : 0;
  }

  Next read_data(std::string_view shown, std::string path,
                 std::uint64_t declared) {
    std::vector<std::uint8_t> data;
    data.reserve(static_cast<std::size_t>(declared));
    for (;;) {
      const la_ssize_t n = archive_read_data(a_, block_.data(), block_.size());
      if (n < 0) {  // the next header tells whether the rest can be read
        listener_.refused(shown, MemberRefusal::DAMAGED);
        return Next::GO_ON;
      }
      if (n == 0) break;
      data.insert(data.end(), block_.begin(), block_.begin() + n);
      if (data.size() > limits_.member_bytes)
        return refuse(shown, MemberRefusal::TOO_LARGE, data.size());
      if (data.size() > allowance(packed_so_far()))
        return refuse(shown, MemberRefusal::EXPANSION, data.size());
    }
    listener_.member(ArchiveMember{std::move(path), std::move(data)});
    return Next::GO_ON;
  }

  Next refuse(std::string_view shown, MemberRefusal why,
              std::uint64_t unpacked) {
    listener_.refused(shown, why);
    return pass_over(unpacked);
  }

  // Gets past the rest of the member's data, `unpacked` bytes of which
  // were read. Where that means unpacking it, it is unpacked within the
  // expansion bound, and the walk stops when the bound is crossed.
  Next pass_over(std::uint64_t unpacked) {
    if (skips_cheaply(a_)) return Next::GO_ON;
    for (;;) {
      const la_ssize_t n = archive_read_data(a_, block_.data(), block_.size());
      if (n <= 0) return Next::GO_ON;
      unpacked += static_cast<std::uint64_t>(n);
      if (unpacked > allowance(packed_so_far())) return Next::STOP;
    }
  }

  archive* a_;
  std::size_t archive_size_;
  const ArchiveListener& listener_;
  const ArchiveLimits& limits_;
  la_int64_t start_ = 0;
  std::array<std::uint8_t, BLOCK> block_{};
};

ArchiveResult walk_archive(archive* a, std::size_t archive_size,
                           const ArchiveListener& listener,
                           const ArchiveLimits& limits) {
  auto walk = std::make_unique<Walk>(a, archive_size, listener, limits);
  for (std::size_t seen = 0;; ++seen) {
    archive_entry* entry = nullptr;
    const int status = archive_read_next_header(a, &entry);
    if (status == ARCHIVE_EOF) return ArchiveResult::READ;
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
      return ArchiveResult::DAMAGED;
    if (seen == limits.members) return ArchiveResult::TOO_MANY;
    walk->start_member();
    if (walk->member(entry) == Next::STOP) return ArchiveResult::DAMAGED;
  }
}

}  // namespace

bool is_archive_name(std::string_view name) {
  const std::string_view file = name.substr(file_part_start(name));
  const std::size_t dot = file.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view extension = file.substr(dot + 1);
  for (std::string_view known : ARCHIVE_EXTENSIONS)
    if (equal_ascii_case(extension, known)) return true;
  // The usual name of a gzipped tar; a lone .GZ holds one file, not an archive.
  constexpr std::string_view TAR_GZ = ".TAR.GZ";
  return file.size() > TAR_GZ.size() &&
         equal_ascii_case(file.substr(file.size() - TAR_GZ.size()), TAR_GZ);
}

ArchiveResult read_archive(std::span<const std::uint8_t> bytes,
                           const ArchiveListener& listener,
                           const ArchiveLimits& limits) {
  Utf8Names names;
  const ArchivePtr a = open_archive(bytes);
  if (!a) return ArchiveResult::DAMAGED;
  return walk_archive(a.get(), bytes.size(), listener, limits);
}

ArchiveResult read_archive(std::span<const std::uint8_t> bytes,
                           const ArchiveListener& listener) {
  return read_archive(bytes, listener, ArchiveLimits{});
}

ArchiveResult read_archive(const ArchiveBlocks& blocks, std::size_t archive_size,
                           const ArchiveListener& listener) {
  Utf8Names names;
  BlockReader reader{.blocks = blocks, .size = archive_size};
  const ArchivePtr a = open_archive(reader);
  if (!a) return ArchiveResult::DAMAGED;
  return walk_archive(a.get(), archive_size, listener, ArchiveLimits{});
}
