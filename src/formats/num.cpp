// .NUM files (not built yet).

#include "driver/driver.h"
#include "driver/messages.h"
#include "platform/platform.h"

int read_num(const char*) {
  console_write(msg::UNSUPPORTED);
  return 1;
}

