// LogicAid .LPA files (not built yet).

#include "driver/driver.h"
#include "driver/messages.h"
#include "platform/platform.h"

int read_logicaid(const char*) {
  console_write(msg::UNSUPPORTED);
  return 1;
}

int write_logicaid(const char*) { return report_error(ERR_WRITE); }

