// Messages on the console: the three shared error messages (one call that
// also gives the failure result), messages that name files, and faults.
#pragma once

#include <string_view>

#include "messages/fault_text.h"

inline constexpr int ERR_OPEN = 1;
inline constexpr int ERR_CONTENT = 2;
inline constexpr int ERR_WRITE = 3;

// Prints the message of `code` as one line; always returns 1.
int report_error(int code);

// Prints `message`, whose one "%s" stands for `name`: the message as console
// text, the name as the bytes it is.
void report_name(std::string_view message, std::string_view name);
// The same for a message with two "%s", the names in their order.
void report_names(std::string_view message, std::string_view first,
                  std::string_view second);

struct Fault;
// Prints the message of `fault` (with -v, its detail as well).
void show_fault(const Fault& fault, bool verbose = false);
