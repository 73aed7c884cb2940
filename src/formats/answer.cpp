// The answer file (not built yet).

#include "driver/driver.h"
#include "driver/messages.h"
#include "platform/platform.h"

int write_answer(const char*) { return report_error(ERR_WRITE); }

