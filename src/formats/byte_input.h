// Byte reads for the binary formats that remember running past the end, so
// that a file cut short is refused instead of read as filler and blanks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "text/cursor.h"

struct ByteInput {
  explicit ByteInput(std::span<const std::uint8_t> bytes) : in(bytes) {}
  Cursor in;
  bool past_end = false;

  int byte() {
    const int b = in.get();
    if (b < 0) past_end = true;
    return b;
  }
  // As many bytes of `out` as are left, past_end set when they are fewer;
  // returns how many were stored.
  std::size_t some(std::span<std::uint8_t> out) {
    const std::size_t n = in.read(out);
    if (n < out.size()) past_end = true;
    return n;
  }
  // A block of bytes; past the end the rest of `out` reads as 0.
  void bytes(std::span<std::uint8_t> out) {
    const std::size_t n = some(out);
    std::fill(out.begin() + std::ptrdiff_t(n), out.end(), std::uint8_t{0});
  }
  // Low byte first, signed: 0x8000 and up are negative sizes.
  std::int16_t word() {
    const unsigned lo = static_cast<unsigned>(byte()) & 0xFF;
    const unsigned hi = static_cast<unsigned>(byte()) & 0xFF;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | hi << 8));
  }
};
