// The input stream, the same on every host: a file read whole when it is
// small enough, else a block at a time, or bytes served from memory; the
// text-mode rules applied to a whole file at once or, block by block, as
// the bytes are taken. The host opens, reads and seeks (input_file.h).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/input_file.h"
#include "platform/memory_file.h"
#include "platform/platform.h"
#include "platform/text_mode.h"

namespace {

constexpr int CR = 0x0D;
constexpr int LF = 0x0A;
constexpr int DOS_EOF = 0x1A;

// The heap blocks of the last large inputs, kept for the next streams, so
// a batch allocates and clears them once rather than once per file. Two: a
// file read once into memory is read again through a text-mode stream of
// its own.
std::vector<std::uint8_t> spare_inputs[2];

}  // namespace

InStream::~InStream() { close(); }

bool InStream::open(const char* name, OpenMode mode) {
  close();
  if (const auto bytes = platform_detail::memory_file(name)) {
    open_bytes(*bytes, mode);
    return true;
  }
  std::uint64_t size = 0;
  const int fd = platform_detail::open_input(name, size);
  if (fd < 0) return false;
  fd_ = fd;
  mode_ = mode;
  size_ = size;
  if (size < WHOLE_FILE_BYTES) read_whole(std::size_t(size));
  return true;
}

void InStream::open_bytes(std::span<const std::uint8_t> bytes, OpenMode mode) {
  close();
  mode_ = mode;
  size_ = bytes.size();
  if (mode == OpenMode::Text && bytes.size() <= WHOLE_FILE_BYTES) {
    // Copied, so the text rules can be applied to the whole at once.
    std::uint8_t* into = room_for(bytes.size());
    if (!bytes.empty()) std::memcpy(into, bytes.data(), bytes.size());
    data_ = into;
    len_ = bytes.size();
    apply_text_rules();
    return;
  }
  data_ = bytes.data();
  len_ = bytes.size();
  holds_whole_file_ = mode == OpenMode::Binary;
}

void InStream::close() {
  if (fd_ >= 0) platform_detail::close_input(fd_);
  fd_ = -1;
  size_ = 0;
  at_end_ = false;
  holds_whole_file_ = false;
  data_ = buf_;
  pos_ = 0;
  len_ = 0;
  // The smaller spare makes way for a larger block.
  const bool second = spare_inputs[0].capacity() > spare_inputs[1].capacity();
  std::vector<std::uint8_t>& smaller = spare_inputs[second ? 1 : 0];
  if (whole_.capacity() > smaller.capacity()) smaller.swap(whole_);
  std::vector<std::uint8_t>().swap(whole_);
}

std::uint8_t* InStream::room_for(std::size_t size) {
  if (size <= sizeof buf_) return buf_;
  for (std::vector<std::uint8_t>& spare : spare_inputs)
    if (whole_.size() < size && spare.size() >= size) whole_.swap(spare);
  if (whole_.size() < size) whole_.resize(size);
  return whole_.data();
}

// One read of one byte more than the file holds: a short read tells that
// the end has come, so nothing more is read.
void InStream::read_whole(std::size_t size) {
  std::uint8_t* into = room_for(size + 1);
  const long n = platform_detail::read_input(fd_, into, size + 1);
  if (n < 0) {  // a read error ends the file as fgetc's EOF would
    at_end_ = true;
    return;
  }
  data_ = into;
  len_ = std::size_t(n);
  if (len_ > size) return;  // it grew: the rest comes a block at a time
  at_end_ = true;
  holds_whole_file_ = mode_ == OpenMode::Binary;
  apply_text_rules();
}

// The whole text mode at once: cut at the first 0x1A, CRs dropped. What is
// left reads as binary, which then gives exactly what the rules would.
void InStream::apply_text_rules() {
  if (mode_ != OpenMode::Text) return;
  std::uint8_t* text = const_cast<std::uint8_t*>(data_);  // our own buffer
  len_ = platform_detail::apply_text_rules({text, len_});
  mode_ = OpenMode::Binary;
}

bool InStream::refill() {
  if (fd_ < 0 || at_end_) return false;
  const long n = platform_detail::read_input(fd_, buf_, sizeof buf_);
  if (n <= 0) {  // a read error ends the file as fgetc's EOF would
    at_end_ = true;
    return false;
  }
  data_ = buf_;
  pos_ = 0;
  len_ = std::size_t(n);
  holds_whole_file_ = false;
  return true;
}

bool InStream::seek(std::uint64_t offset) {
  if (mode_ != OpenMode::Binary) return false;
  if (holds_whole_file_) {
    if (offset > len_) return false;
    pos_ = std::size_t(offset);
    return true;
  }
  if (fd_ < 0 || !platform_detail::seek_input(fd_, offset)) return false;
  pos_ = len_ = 0;
  at_end_ = false;
  return true;
}

void InStream::end_at_mark() {
  // Nothing after the mark is ever delivered, in memory or on disk.
  at_end_ = true;
  pos_ = len_;
}

// The line readers take bytes straight from the buffer, a run at a time,
// by the same rules as get(): at most `limit` buffered bytes, up to and
// including a LF; in text mode CRs are dropped and a 0x1A ends the file.
// Returns how many bytes were delivered into `dst` (only counted when it
// is null); `line_done` is set when the line or the file ended. The buffer
// must hold a byte.
std::size_t InStream::take_line_bytes(char* dst, std::size_t limit,
                                      bool& line_done) {
  const std::uint8_t* from = data_ + pos_;
  std::size_t raw = std::min(len_ - pos_, limit);
  if (const void* lf = std::memchr(from, LF, raw)) {
    raw = std::size_t(static_cast<const std::uint8_t*>(lf) - from) + 1;
    line_done = true;
  }
  pos_ += raw;
  if (mode_ == OpenMode::Binary) {
    if (dst != nullptr) std::memcpy(dst, from, raw);
    return raw;
  }
  if (const void* mark = std::memchr(from, DOS_EOF, raw)) {
    raw = std::size_t(static_cast<const std::uint8_t*>(mark) - from);
    end_at_mark();
    line_done = true;
  }
  std::size_t n = 0;
  while (raw > 0) {  // the pieces between CRs
    const void* cr = std::memchr(from, CR, raw);
    const std::size_t piece =
        cr != nullptr ? std::size_t(static_cast<const std::uint8_t*>(cr) - from)
                      : raw;
    if (dst != nullptr) std::memcpy(dst + n, from, piece);
    n += piece;
    const std::size_t step = cr != nullptr ? piece + 1 : piece;
    from += step;
    raw -= step;
  }
  return n;
}

bool InStream::get_line(std::span<char> buf) {
  if (buf.empty()) return false;
  const std::size_t room = buf.size() - 1;
  if (all_in_memory()) {  // the common case, in one search and one copy
    std::size_t n = std::min(len_ - pos_, room);
    if (n > 0) {  // an empty memory stream may have no bytes at all
      const std::uint8_t* from = data_ + pos_;
      if (const void* lf = std::memchr(from, LF, n))
        n = std::size_t(static_cast<const std::uint8_t*>(lf) - from) + 1;
      std::memcpy(buf.data(), from, n);
    }
    buf[n] = 0;
    pos_ += n;
    return n > 0;
  }
  std::size_t n = 0;
  bool line_done = false;
  while (!line_done && n < room && (pos_ < len_ || refill()))
    n += take_line_bytes(buf.data() + n, room - n, line_done);
  buf[n] = 0;
  return n > 0;
}

bool InStream::get_whole_line(std::span<char> head) {
  if (all_in_memory()) {  // the common case, in one search and one copy
    std::size_t line = len_ - pos_;
    const std::uint8_t* from = data_ + pos_;
    if (line > 0) {  // an empty memory stream may have no bytes at all
      if (const void* lf = std::memchr(from, LF, line))
        line = std::size_t(static_cast<const std::uint8_t*>(lf) - from) + 1;
    }
    const std::size_t keep = std::min(line, head.size());
    if (keep > 0) std::memcpy(head.data(), from, keep);
    std::fill(head.begin() + std::ptrdiff_t(keep), head.end(), '\0');
    pos_ += line;
    return line > 0;
  }
  std::size_t n = 0;
  bool any = false;
  bool line_done = false;
  while (!line_done && (pos_ < len_ || refill())) {
    std::size_t got = 0;
    if (n < head.size()) {
      got = take_line_bytes(head.data() + n, head.size() - n, line_done);
      n += got;
    } else {  // past the head the line is only walked over
      got = take_line_bytes(nullptr, SIZE_MAX, line_done);
    }
    any = any || got > 0;
  }
  std::fill(head.begin() + std::ptrdiff_t(n), head.end(), '\0');
  return any;
}

std::size_t InStream::read(std::span<std::uint8_t> out) {
  std::size_t n = 0;
  if (mode_ != OpenMode::Binary) {
    for (int c; n < out.size() && (c = get()) >= 0;) out[n++] = std::uint8_t(c);
    return n;
  }
  while (n < out.size() && (pos_ < len_ || refill())) {
    const std::size_t take = std::min(out.size() - n, len_ - pos_);
    std::memcpy(out.data() + n, data_ + pos_, take);
    pos_ += take;
    n += take;
  }
  return n;
}
