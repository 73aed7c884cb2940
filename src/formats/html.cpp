// The printable HTML page (not built yet).

#include "driver/driver.h"
#include "driver/messages.h"
#include "platform/platform.h"

int write_html(const char*) { return report_error(ERR_WRITE); }

