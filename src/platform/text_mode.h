// DOS text mode on bytes, for the streams of every host: CR dropped and
// 0x1A as the end on the way in, LF written as CR LF on the way out.
// Inside the host layer only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace platform_detail {

// The whole of a text file held at once, in place: cut at its first 0x1A,
// its CRs dropped. Returns how many bytes are left; they read as binary,
// which gives exactly what the rules byte by byte would.
std::size_t apply_text_rules(std::span<std::uint8_t> text);

// `bytes` stored at `to` with each LF as CR LF; returns the end. `to` needs
// room for 2 * bytes.size() + 8: eight bytes are stored at a time.
char* put_crlf(char* to, std::string_view bytes);

}  // namespace platform_detail
