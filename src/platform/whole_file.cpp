// An input read whole into memory, for the readers that work on bytes.

#include <vector>

#include "platform/platform.h"
#include "platform/text_mode.h"

namespace {

WholeFile read_bytes(const char* name, std::size_t limit,
                     std::vector<std::uint8_t>& out) {
  out.clear();
  InStream in;
  if (!in.open(name, OpenMode::Binary)) return WholeFile::CANNOT_OPEN;
  if (in.all_in_memory()) {  // a small file, read whole at open: one copy
    const std::span<const std::uint8_t> whole = in.rest_in_memory();
    if (whole.size() > limit) return WholeFile::TOO_LARGE;
    out.assign(whole.begin(), whole.end());
    return WholeFile::READ;
  }
  std::uint8_t block[InStream::BUFFER_BYTES];
  for (;;) {
    const std::size_t n = in.read(block);
    if (out.size() + n > limit) {
      out.clear();
      return WholeFile::TOO_LARGE;
    }
    out.insert(out.end(), block, block + n);
    if (n < sizeof block) return WholeFile::READ;
  }
}

}  // namespace

WholeFile read_input_file(const char* name, std::size_t limit,
                          std::vector<std::uint8_t>& out, OpenMode mode) {
  const WholeFile got = read_bytes(name, limit, out);
  if (got == WholeFile::READ && mode == OpenMode::Text)
    out.resize(platform_detail::apply_text_rules(out));
  return got;
}

WholeFile with_input_file(
    const char* name, std::size_t limit, OpenMode mode,
    const std::function<void(std::span<const std::uint8_t>)>& use) {
  {
    // A file read whole at open is used in the stream's own buffer, in
    // text mode with the rules applied there.
    InStream in;
    if (!in.open(name, mode)) return WholeFile::CANNOT_OPEN;
    if (in.all_in_memory()) {
      const std::span<const std::uint8_t> whole = in.rest_in_memory();
      // The limit is on the file's bytes as they stand.
      if ((mode == OpenMode::Text ? in.size() : whole.size()) > limit)
        return WholeFile::TOO_LARGE;
      use(whole);
      return WholeFile::READ;
    }
  }
  std::vector<std::uint8_t> bytes;
  const WholeFile got = read_input_file(name, limit, bytes, mode);
  if (got == WholeFile::READ) use(bytes);
  return got;
}

std::vector<std::uint8_t> text_mode_bytes(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
  out.resize(platform_detail::apply_text_rules(out));
  return out;
}
