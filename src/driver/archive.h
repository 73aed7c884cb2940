// The members of an archive (.ZIP, .LZH/.LHA, .7Z, .TAR, .TGZ) named on the
// command line or found in a tree, read from its bytes in memory. Nothing
// is ever written into an archive.
//
// Member names are the bytes the archive holds, whatever the locale: an
// old LZH or ZIP name in Shift_JIS stays Shift_JIS; a name the archive
// stores as Unicode (a ZIP name with its UTF-8 flag, 7z, a pax header)
// comes as UTF-8, as stored, and is not converted to Shift_JIS.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Bounds that make an archive bomb cost nothing.
inline constexpr std::size_t MEMBER_LIMIT = std::size_t(16) << 20;  // bytes
inline constexpr std::size_t MEMBER_COUNT_LIMIT = 100000;
inline constexpr std::size_t EXPANSION_LIMIT = 1000;  // member / packed size

// Whether a name's extension is one of the archive formats read, or the
// name ends in ".TAR.GZ" (a lone .GZ holds one file, not an archive).
bool is_archive_name(std::string_view name);

struct ArchiveMember {
  // The member's path inside the archive as its bytes stand (Shift_JIS in
  // old Japanese archives), "/" between folders ("\\" taken as one where it
  // is not the second byte of a double-byte character), without "." steps.
  std::string path;
  std::vector<std::uint8_t> bytes;
};

// What became of one member that was not handed on.
enum class MemberRefusal {
  UNSAFE_PATH,    // absolute, or ".." would leave the output folder
  TOO_LARGE,      // beyond MEMBER_LIMIT
  EXPANSION,      // packed more than EXPANSION_LIMIT times
  DAMAGED,        // its data could not be read
};

struct ArchiveListener {
  // Asked first, with the member's path: false passes over the member
  // unread (no reader takes its extension). Folders, links and special
  // entries are passed over unasked.
  std::function<bool(std::string_view path)> wanted;
  // Each wanted regular-file member, whole, in archive order.
  std::function<void(ArchiveMember&& member)> member;
  // Each wanted member that was refused, and why, with its path as stored
  // ("/" between folders).
  std::function<void(std::string_view path, MemberRefusal why)> refused;
};

enum class ArchiveResult {
  READ,       // every member was seen (some may have been refused)
  DAMAGED,    // the archive itself is not one; members before it were seen
  TOO_MANY,   // more than MEMBER_COUNT_LIMIT members; the rest unseen
};
// DAMAGED also ends a walk that could only go on by unpacking a member
// past the expansion bound (one in a .TGZ stream or a 7z solid block).
// Folders and links count as members towards MEMBER_COUNT_LIMIT.

// Walks the archive held in `bytes`, one member in memory at a time.
ArchiveResult read_archive(std::span<const std::uint8_t> bytes,
                           const ArchiveListener& listener);

// Walks an archive of `archive_size` bytes read a block at a time, so a
// large one is never held whole: `next` gives the next block (valid until
// the next call), an empty one at the end; `seek` makes the next block
// start at an offset from the archive's start (false when it cannot).
// A 7z archive keeps its directory at its end, so it cannot be read
// without going there.
struct ArchiveBlocks {
  std::function<std::span<const std::uint8_t>()> next;
  std::function<bool(std::uint64_t offset)> seek;
};
ArchiveResult read_archive(const ArchiveBlocks& blocks, std::size_t archive_size,
                           const ArchiveListener& listener);

// The bounds above, as one value: the tests walk archives within small
// stand-ins for them.
struct ArchiveLimits {
  std::size_t member_bytes = MEMBER_LIMIT;
  std::size_t members = MEMBER_COUNT_LIMIT;
  std::size_t expansion = EXPANSION_LIMIT;
};
ArchiveResult read_archive(std::span<const std::uint8_t> bytes,
                           const ArchiveListener& listener,
                           const ArchiveLimits& limits);
