// Where a writer puts its bytes: a growing buffer that the driver hands to
// the host's atomic output. In text mode a line end is CR LF, as DOS text
// files have it; in binary mode bytes stand as they are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class Sink {
 public:
  enum class Mode { Text, Binary };
  explicit Sink(Mode mode = Mode::Text, std::string_view name = {});
  ~Sink();

  void put(char c) {
    char* at = room(2);
    if (c == '\n' && mode_ == Mode::Text) *at++ = '\r';
    *at++ = c;
    done(at);
  }
  // Bytes with their LFs as line ends.
  void write(std::string_view text);
  // For a writer that makes a block in place: room for `size` bytes at the
  // end; done(end) then keeps what was made up to `end`. Line ends from
  // line_end(), other bytes as they stand.
  char* room(std::size_t size) {
    if (len_ + size > buf_.size()) grow(len_ + size);
    return buf_.data() + len_;
  }
  void done(const char* end) { len_ = static_cast<std::size_t>(end - buf_.data()); }
  char* line_end(char* at) const {
    if (mode_ == Mode::Text) *at++ = '\r';
    *at++ = '\n';
    return at;
  }
  // printf's "%d", or "%*d" with `width`: right-aligned in spaces.
  void put_number(int value, int width = 0);

  Mode mode() const { return mode_; }
  // The file the bytes are for, as the driver names it: the page writer
  // shows it as its title. Empty when they go to no file.
  std::string_view name() const { return name_; }
  std::string_view bytes() const { return {buf_.data(), len_}; }

 private:
  void grow(std::size_t need);
  Mode mode_;
  std::string_view name_;
  std::string buf_;  // its size is the room made; len_ of it is used
  std::size_t len_ = 0;
};
