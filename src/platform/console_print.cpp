// printf into the console, the same on every host: formatted on the stack
// when it fits, as most messages do.

#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/platform.h"

void console_print(const char* format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) return;
  if (std::size_t(n) < sizeof small) {
    console_write(std::string_view(small, std::size_t(n)));
    return;
  }
  std::string big(std::size_t(n) + 1, '\0');
  va_start(args, format);
  std::vsnprintf(big.data(), big.size(), format, args);
  va_end(args);
  console_write(std::string_view(big.data(), std::size_t(n)));
}
