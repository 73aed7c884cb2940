// The output stream's buffer, the same on every host: the bytes of a file
// gathered in memory (the whole file when it is small enough), LF made CR LF
// in text mode, and written through the host (output_file.h), which also
// makes, commits and discards the file.

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/output_file.h"
#include "platform/platform.h"
#include "platform/text_mode.h"

using platform_detail::put_crlf;

namespace {

constexpr int CR = 0x0D;
constexpr int LF = 0x0A;
// Up to this size a piece is put byte by byte rather than searched and copied.
constexpr std::size_t SHORT_PIECE = 16;

// The heap block of the last large output, kept for the next stream, so a
// batch allocates and clears it once rather than once per file.
std::vector<char> spare_output;

}  // namespace

bool OutStream::flush() {
  if (fd_ < 0) return false;
  if (!failed_ && len_ > 0 && !platform_detail::write_output(fd_, buf_, len_)) failed_ = true;
  len_ = 0;
  return !failed_;
}

bool OutStream::make_room(std::size_t need) {
  if (len_ + need <= cap_) return true;
  if (len_ + need <= WHOLE_FILE_BYTES) {
    const std::size_t cap =
        std::min(WHOLE_FILE_BYTES, std::max(2 * cap_, len_ + need));
    if (buf_ == own_ && big_.size() < cap && spare_output.size() >= cap)
      big_.swap(spare_output);
    if (big_.size() < cap) big_.resize(cap);
    if (buf_ == own_) std::memcpy(big_.data(), own_, len_);
    buf_ = big_.data();
    cap_ = big_.size();
    return true;
  }
  return flush() && need <= cap_;  // past the whole: written in pieces
}

void OutStream::release_buffer() {
  if (big_.capacity() > spare_output.capacity()) spare_output.swap(big_);
  std::vector<char>().swap(big_);
  buf_ = own_;
  cap_ = sizeof own_;
  len_ = 0;
}

void OutStream::write(std::string_view bytes) {
  if (fd_ < 0 || failed_) return;
  if (bytes.size() <= SHORT_PIECE && (len_ + 2 * SHORT_PIECE <= cap_ ||
                                      make_room(2 * SHORT_PIECE))) {
    // Tags and separators: copied here, cheaper than searching and copying.
    std::size_t len = len_;  // a local, which byte stores cannot alias
    const bool text = mode_ == OpenMode::Text;
    for (char c : bytes) {
      if (c == LF && text) buf_[len++] = char(CR);
      buf_[len++] = c;
    }
    len_ = len;
    return;
  }
  if (mode_ == OpenMode::Binary && len_ == 0) {
    // A long piece with nothing before it goes out as it is, uncopied.
    if (!platform_detail::write_output(fd_, bytes.data(), bytes.size())) failed_ = true;
    return;
  }
  // Room for every byte as a CR LF, and the eight more put_crlf stores.
  const std::size_t worst = 2 * bytes.size() + 8;
  if (mode_ == OpenMode::Text && len_ + worst <= WHOLE_FILE_BYTES && make_room(worst)) {
    len_ = std::size_t(put_crlf(buf_ + len_, bytes) - buf_);
    return;
  }
  while (!bytes.empty()) {
    if (fd_ < 0 || failed_) return;
    if (len_ + 2 > cap_ && !make_room(bytes.size() + 2)) return;
    // One byte of the room is kept for the CR of a LF, so a run always fits
    // and every pass moves at least one byte.
    std::size_t run = std::min(bytes.size(), cap_ - len_ - 1);
    const char* lf =
        mode_ == OpenMode::Binary
            ? nullptr
            : static_cast<const char*>(std::memchr(bytes.data(), LF, run));
    if (lf != nullptr) run = std::size_t(lf - bytes.data());
    std::memcpy(buf_ + len_, bytes.data(), run);
    len_ += run;
    bytes.remove_prefix(run);
    if (lf != nullptr) {
      buf_[len_++] = char(CR);
      buf_[len_++] = char(LF);
      bytes.remove_prefix(1);
    }
  }
}

void OutStream::put_number(int value, int width) {
  unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
  int length = value < 0 ? 2 : 1;
  for (unsigned rest = magnitude / 10; rest != 0; rest /= 10) ++length;
  for (int pad = length; pad < width; ++pad) put(' ');
  if (fd_ < 0 || failed_) return;
  if (len_ + std::size_t(length) > cap_ && !make_room(std::size_t(length))) return;
  // Straight into the buffer, backwards from the units: clue numbers have
  // a digit or two, and a general formatter and a copy cost more than that.
  char* at = buf_ + len_ + length;
  len_ += std::size_t(length);
  do {
    *--at = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--at = '-';
}

