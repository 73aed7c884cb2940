// The three shared error messages, which every reader and writer prints
// through one call that also gives its failure result.
#pragma once

#include <string>
#include <string_view>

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
// The console text of `fault`'s message, with its line end.
std::string fault_text(const Fault& fault);
// Where the reader stopped and why, for -v: one indented line, or nothing.
std::string fault_detail(const Fault& fault);
// Prints the message of `fault` (with -v, its detail as well).
void show_fault(const Fault& fault, bool verbose = false);
