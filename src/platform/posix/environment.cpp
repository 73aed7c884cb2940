// The environment, as the driver reads the locale's variables from it.

#include <cstdlib>
#include <string_view>

#include "platform/platform.h"

std::string_view environment_value(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}
