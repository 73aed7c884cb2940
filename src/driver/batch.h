// A run over the names of the command line: see batch.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/archive.h"
#include "driver/driver.h"

// An archive on standard input, read whole before it is walked, larger
// than this is not read; a file is read a block at a time, at any size.
inline constexpr std::size_t ARCHIVE_LIMIT = std::size_t(256) << 20;

// Converts every input `names` stand for; true when each was converted or
// its replacement declined.
bool run_batch(const std::vector<std::string>& names, const Options& o);

// The console text of a member the archive reader would not hand on.
std::string_view member_refusal_text(MemberRefusal why);
