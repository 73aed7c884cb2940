// Between the host layer's Windows files: the temporaries of outputs not
// yet complete, and the console handler that removes them when a batch is
// cut short (Ctrl-C, Ctrl-Break, the console window closed).
#pragma once

#include <string>

namespace platform_detail {

void catch_interruptions();  // installs that handler, once
// The console as it was before the overwrite key was read raw; and what
// the console holds, shown. Both run in the handler's thread too.
void restore_console();
void flush_console_now();

// A slot holding the temporary's path for the handler, -1 when none is
// free or the path too long. Claimed before the file is made.
int claim_slot(const std::wstring& path);
void release_slot(int slot);  // -1 is no slot

}  // namespace platform_detail
