// DOS text mode on bytes, for the streams of every host: the whole file's
// CRs taken out and 0x1A as its end on the way in, LF written as CR LF on
// the way out, each the fastest way this processor has (text/fast.h).

#include "platform/text_mode.h"

#include <cstring>

#include "platform/testing.h"
#include "text/fast.h"

namespace {

constexpr int CR = 0x0D;
constexpr int DOS_EOF = 0x1A;

bool by_words = false;  // the test hook: as on a processor without shuffles

}  // namespace

void text_rules_by_words(bool on) { by_words = on; }

std::size_t platform_detail::apply_text_rules(std::span<std::uint8_t> text) {
  std::size_t n = text.size();
  if (n == 0) return 0;
  if (const void* mark = std::memchr(text.data(), DOS_EOF, n))
    n = std::size_t(static_cast<const std::uint8_t*>(mark) - text.data());
  if (const void* first_cr = std::memchr(text.data(), CR, n))
    n = fast::drop_crs(
        text.data(),
        std::size_t(static_cast<const std::uint8_t*>(first_cr) - text.data()),
        n, by_words ? fast::Way::WORDS : fast::best_way());
  return n;
}

char* platform_detail::put_crlf(char* to, std::string_view bytes) {
  return fast::put_crlf(to, bytes);
}
