// Between the host layer's POSIX files: the slots of the outputs'
// temporaries, and the handler that removes them when a batch is cut short.
#pragma once

#include <string>

namespace platform_detail {

// The handler that removes an interrupted output's temporary also puts back
// a terminal the console left raw for the overwrite key.
void catch_interruptions();  // installs that handler, once
void restore_terminal();     // async-signal-safe
void flush_console_now();    // async-signal-safe: write() only

// A slot holding `path` for the handler, claimed before the temporary is
// made, so no signal can strand it; -1 when none is free or the path too
// long. The temporary's name is made in the slot's own buffer.
int claim_slot(const std::string& path);
char* slot_path(int slot);
void release_slot(int slot);  // -1 is no slot

}  // namespace platform_detail
