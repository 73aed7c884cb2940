// What every host's console does with bytes alone: the input a test feeds,
// keys and lines put together from bytes, the UTF-8 shown for Shift_JIS
// text, and a name made safe to show. A host supplies the two ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform_detail {

// The host's ends: one byte of standard input (-1 at its end), and bytes
// onto the console as the host shows them.
int read_input_byte();
void put_console(std::string_view bytes);
void flush_console_now();  // what the host holds goes out

// Whether a test holds the console, and whether it feeds the input.
bool console_captured();
bool input_fed();

// To the test's sink when there is one, else to put_console.
void console_out(std::string_view bytes);

// One key from the input: a byte, or on a UTF-8 console the whole character
// it begins, so no piece of it is left to be read as the next hint. `seq`
// gets its bytes.
int read_key_bytes(std::string& seq);

// A line from the input as Shift_JIS of at most `room` bytes, no character
// cut; false when a UTF-8 console's line has a character Shift_JIS lacks.
bool read_typed_line(std::size_t room, std::string& line);

// At most `room` bytes of Shift_JIS `line`, never splitting a character.
std::size_t cut_at(std::string_view line, std::size_t room);

// `name` with each control byte as "?", so that it cannot retitle or clear
// the terminal it is shown on.
std::string without_controls(std::string_view name);
bool has_controls(std::string_view name);

}  // namespace platform_detail
