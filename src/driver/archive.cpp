// Placeholder until the archive reader lands: no name is an archive.

#include "driver/archive.h"

bool is_archive_name(std::string_view) { return false; }

ArchiveResult read_archive(std::span<const std::uint8_t>, const ArchiveListener&) {
  return ArchiveResult::DAMAGED;
}
