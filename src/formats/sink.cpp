// The writers' byte buffer: see sink.h.

#include "formats/sink.h"

#include <cstring>

namespace {

// The block of the largest output so far, kept for the next sink, so a
// batch allocates and clears it once rather than once per file.
thread_local std::string spare;

}  // namespace

Sink::Sink(Mode mode, std::string_view name) : mode_(mode), name_(name) {
  buf_.swap(spare);
}

Sink::~Sink() {
  if (buf_.size() > spare.size()) buf_.swap(spare);
}

void Sink::grow(std::size_t need) {
  std::size_t size = buf_.size() < 4096 ? 4096 : buf_.size();
  while (size < need) size *= 2;
  buf_.resize(size);
}

void Sink::write(std::string_view text) {
  if (mode_ == Mode::Binary) {
    std::memcpy(room(text.size()), text.data(), text.size());
    len_ += text.size();
    return;
  }
  char* at = room(2 * text.size());
  for (char c : text) {
    if (c == '\n') *at++ = '\r';
    *at++ = c;
  }
  done(at);
}

void Sink::put_number(int value, int width) {
  unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
  int length = value < 0 ? 2 : 1;
  for (unsigned rest = magnitude / 10; rest != 0; rest /= 10) ++length;
  const int pad = width > length ? width - length : 0;
  char* at = room(std::size_t(pad + length));
  std::memset(at, ' ', std::size_t(pad));
  at += pad + length;
  done(at);
  do {
    *--at = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--at = '-';
}
