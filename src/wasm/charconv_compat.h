// The libc++ of emscripten 3.1.6 has no floating-point std::to_chars; the
// SVG sheet writes its lengths in the fixed form with two decimals, which
// printf's "%.*f" gives with the same correct rounding.
#pragma once

#include <charconv>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace std {

inline to_chars_result to_chars(char* first, char* last, double value,
                                chars_format format, int precision) {
  char buf[352];  // the longest fixed form of a double with its decimals
  if (format != chars_format::fixed || precision < 0 || precision > 17)
    return {last, errc::not_supported};
  const int n = snprintf(buf, sizeof buf, "%.*f", precision, value);
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  memcpy(first, buf, size_t(n));
  return {first + n, errc()};
}

}  // namespace std
