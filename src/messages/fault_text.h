// The console text of a fault, made from the catalogue; printing it is the
// driver's.
#pragma once

#include <string>

struct Fault;
// The console text of `fault`'s message, with its line end.
std::string fault_text(const Fault& fault);
// Where the reader stopped and why, for -v: one indented line, or nothing.
std::string fault_detail(const Fault& fault);
