// The option flags, set once from the command line and read by the pipeline.

#include "driver/driver.h"

std::int16_t opt_overwrite = 0;
std::int16_t opt_fit = 0;
std::int16_t opt_no_hint = 0;
std::int16_t opt_answer = 0;
std::int16_t opt_trim = 0;
std::int16_t opt_rotate = 0;
const Format* out_format = &default_format();
bool opt_solve = false;
bool opt_check = false;
bool opt_show = false;
double opt_timeout = 60;
