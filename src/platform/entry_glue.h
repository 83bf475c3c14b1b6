// Entry points that other subsystems call under their own names and that give
// a fixed answer or pass on to a service of this layer; and the mouse cursors.
// The fatal end of a run, fatal_exit, lives in program_entry.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/display/display.h"

namespace hf::platform {

// The date text of the clock seconds (get_date_text); returns its length.
int date_text(std::string& text);
// Width in pixels of one character in the current window's font.
int char_width(char c);

// Stand-ins for the binary-file routines of a surface reader this system does
// not have: nothing is opened or read.
int file_open_stub(std::string_view name, int option_a, int option_b);  // -1
// Reads nothing: count_read becomes 0; returns the address of count_read.
std::intptr_t file_read_stub(int handle, void* buffer, int byte_count, int& count_read);
int file_close_stub();  // -1

// Cursors. The program carries the resource cursors 103 (busy) and 104.
inline constexpr int busy_cursor_resource = 103;
inline constexpr int wait_cursor_resource = 104;

// flag 0: loads cursor 104, keeps and returns its handle (0 when it cannot be
// loaded); any other flag returns 0 and loads nothing.
display::cursor_handle load_cursor_104(int flag);
// Shows the cursor; 0 stands for the program's arrow cursor.
void set_cursor(display::cursor_handle cursor);
// Loads cursor 103 at the first call only; shows it whenever it was loaded.
void show_busy_cursor();
void show_arrow_cursor();
// Forgets the loaded cursors (tests; a new display has new handles).
void reset_cursor_state();

}  // namespace hf::platform
