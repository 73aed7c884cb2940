// A reader's walk over a file's bytes in memory, with the calls the old
// readers made of a C stream: a byte, a line as fgets gives it, a block.
// The text-mode rules are already applied to the bytes where the format
// is text, so nothing here knows of CR or 0x1A.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "text/fast.h"

class Cursor {
 public:
  Cursor() = default;
  explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // fgetc: the next byte 0-255, or -1 at the end.
  int get() { return at_ < bytes_.size() ? bytes_[at_++] : -1; }
  // fgets: stores at most buf.size() - 1 bytes, stopping after a LF (which
  // is kept), and always zero-terminates. False, with buf[0] = 0, when the
  // end came before any byte was stored.
  bool get_line(std::span<char> buf) {
    if (buf.empty()) return false;
    std::size_t n = std::min(left(), buf.size() - 1);
    if (n > 0) {
      const std::uint8_t* from = bytes_.data() + at_;
      if (const void* lf = std::memchr(from, '\n', n))
        n = std::size_t(static_cast<const std::uint8_t*>(lf) - from) + 1;
      std::memcpy(buf.data(), from, n);
    }
    buf[n] = 0;
    at_ += n;
    return n > 0;
  }
  // The same for a line buffer read only up to its zero: the bytes behind
  // the zero are left as they come, as the line is copied a word at a
  // time. The clue readers call it for every line.
  bool get_line_scratch(std::span<char> buf) {
    const std::size_t room = buf.empty() ? 0 : std::min(left(), buf.size() - 1);
    const std::size_t n =
        fast::copy_line_in_words(buf.data(), bytes_.data() + at_, room);
    if (n == 0) return get_line(buf);  // the ordinary way, from the start
    buf[n] = 0;
    at_ += n;
    return true;
  }
  // A picture row: one line to its LF however long; its first head.size()
  // bytes are kept (the LF too when it falls inside) and the rest of
  // `head` zeroed. False when the end came before any byte.
  bool get_whole_line(std::span<char> head) {
    std::size_t line = left();
    const std::uint8_t* from = bytes_.data() + at_;
    if (line > 0) {
      if (const void* lf = std::memchr(from, '\n', line))
        line = std::size_t(static_cast<const std::uint8_t*>(lf) - from) + 1;
    }
    const std::size_t keep = std::min(line, head.size());
    if (keep > 0) std::memcpy(head.data(), from, keep);
    std::fill(head.begin() + std::ptrdiff_t(keep), head.end(), '\0');
    at_ += line;
    return line > 0;
  }
  // fread: as many bytes of `out` as are left; returns how many.
  std::size_t read(std::span<std::uint8_t> out) {
    const std::size_t n = std::min(out.size(), left());
    if (n > 0) std::memcpy(out.data(), bytes_.data() + at_, n);
    at_ += n;
    return n;
  }
  // The bytes not yet taken, and passing over some of them.
  std::span<const std::uint8_t> rest() const { return bytes_.subspan(at_); }
  void skip(std::size_t n) { at_ += std::min(n, left()); }
  bool at_end() const { return at_ >= bytes_.size(); }
  std::size_t offset() const { return at_; }

 private:
  std::size_t left() const { return bytes_.size() - at_; }
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};
