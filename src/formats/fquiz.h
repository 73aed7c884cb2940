// The two line helpers of the FQUIZ text reader, shared with its tests.
#pragma once

#include <span>
#include <string_view>

#include "text/cursor.h"

// The file's bytes as they stand, read line by line. The CR memory belongs
// to the stream, so a new stream never swallows a leading LF.
struct TextLineStream {
  Cursor in;
  bool after_cr = false;  // the last line ended with a CR
  bool at_end = false;    // a read has reached the end of the file
};

// Reads one line into `buf`: at most buf.size() - 1 bytes, zero-terminated,
// the line end dropped. CR, LF and CR LF each end a line; reaching the end
// of the file sets `at_end`, and the bytes read before it are the line.
void read_text_line(std::span<char> buf, TextLineStream& s);

// Copies `src` into `dst`, zero-terminated and cut to fit, turning every
// full-width form of a printable ASCII character into that one byte.
void to_ascii_line(std::string_view src, std::span<char> dst);
