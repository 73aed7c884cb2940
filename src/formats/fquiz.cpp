// FQUIZ text files (not built yet).

#include "driver/driver.h"
#include "driver/messages.h"
#include "platform/platform.h"

int read_fquiz(const char*) {
  console_write(msg::UNSUPPORTED);
  return 1;
}

int write_fquiz(const char*) { return report_error(ERR_WRITE); }

