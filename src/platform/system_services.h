// System services: byte-stream files for the picture writers, memory blocks for
// the work space, the seconds clock and the date, host and user names, the text
// of the last run-time error, the console line used without windows, the one
// saved text line of an external read request, and byte moves and swaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace hf::platform {

// ---- Byte-stream files -------------------------------------------------------
// A handle is an operating-system file descriptor, -1 for none.

inline constexpr int no_byte_file = -1;

// Access codes of open_byte_file.
enum class byte_file_access : int {
  write_only = 2,  // binary, created when missing (mode 0666 less umask), never cut
  read_only = 4,   // an existing file, for reading
  read_write = 6,  // binary, created when missing (mode 0666 less umask), never cut
};

// Opens a byte file. The status is judged by its first three characters (any
// case): "new" requires that no file of that name exists (checked atomically
// when the access creates files), "old" requires that one exists, anything else
// checks nothing. Returns the handle, or -1 when a rule fails, the access code
// is not 2, 4 or 6, the name is empty or holds a NUL, or the system refuses.
[[nodiscard]] int open_byte_file(std::string_view name, std::string_view status, int access);
void close_byte_file(int handle);
// The file's length becomes size (cut or extended). 0 on success, 1 otherwise.
[[nodiscard]] int set_byte_file_size(int handle, int64_t size);
// Moves to byte position from the start; returns the new position, -1 on failure.
int64_t seek_byte_file(int handle, int64_t position);
// Moves to the end; returns the position there (the file's length), -1 on failure.
int64_t seek_byte_file_end(int handle);
// The current position, -1 on failure.
[[nodiscard]] int64_t tell_byte_file(int handle);
// Writes n bytes and then one NUL byte: 0 when all n + 1 were written, else 1.
[[nodiscard]] int write_byte_string(int handle, const void* data, std::size_t n);
// Writes n bytes: 0 when all were written, else 1.
[[nodiscard]] int write_byte_block(int handle, const void* data, std::size_t n);
// The first n bytes of a variable or array as they lie in memory: as write_byte_block.
[[nodiscard]] int write_bytes(int handle, const void* data, std::size_t n);

// ---- Byte moves and swaps ----------------------------------------------------

void swap_bytes_2(uint16_t& value);
void swap_bytes_2(int16_t& value);
void swap_bytes_4(uint32_t& value);
void swap_bytes_4(int32_t& value);
// Copies n bytes from source + offset to destination; the areas may overlap.
void move_bytes(void* destination, const void* source, std::size_t offset, std::size_t n);

// ---- Memory ------------------------------------------------------------------

// Does nothing; called before the work space is allocated.
void memory_noop();
// A new block of the given size, nullptr when none can be had.
[[nodiscard]] void* allocate_memory(std::size_t bytes);
// The block with its new size (possibly moved; the contents up to the smaller
// size survive). nullptr when it cannot be had: the old block is then untouched
// and still owned by the caller.
[[nodiscard]] void* reallocate_memory(void* block, std::size_t bytes);
void free_memory(void* block);

// ---- Clock and date ----------------------------------------------------------

// Seconds since 1 January 1970, counted from a base fixed at the first call
// (program entry calls it at start-up) by a 32-bit millisecond counter.
int64_t read_clock_seconds();
// The same clock under the name the command window uses.
int64_t get_clock_seconds();

// The clock arithmetic, open for tests: the base is set at the first reading
// and moves on by 2^32 ms (4,294,967 s) whenever the counter wraps around.
struct seconds_clock {
  bool started = false;
  int64_t base_seconds = 0;
  uint32_t last_counter_ms = 0;
};
int64_t advance_seconds_clock(seconds_clock& clock, uint32_t counter_ms, int64_t time_now);

struct date_time {
  int year = 0;   // in full, e.g. 2026
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to 31
  int hour = 0;   // 0 to 23
  int minute = 0;
  int second = 0;
};
// The local time of the clock seconds; returns the clock seconds.
int64_t get_date_time(date_time& when);
// The date text of the clock seconds in the form "Tue Dec 15 03:31:04 2026"
// followed by a line feed (25 characters); returns its length.
int get_date_text(std::string& text);

// ---- Names -------------------------------------------------------------------

// The network host name (at most 63 characters), cut to n characters. Returns
// the number of characters given, 0 (and an empty name) when n <= 0 or the
// name cannot be had.
int get_host_name(std::string& name, int n);
// The user's login name (at most 31 characters), as get_host_name.
int get_user_name(std::string& name, int n);

// ---- Errors ------------------------------------------------------------------

// The text of the current error number (strerror of errno), empty when errno is
// 0; errno is then set to 0.
void get_error_text(std::string& text);

// ---- Console line (no windows) -----------------------------------------------

inline constexpr std::size_t console_prompt_max_chars = 87;
inline constexpr std::size_t console_line_max_chars = 80;
// A console line without a line end within this many characters is no text
// (standard input on /dev/zero): it counts as the end of the input.
inline constexpr std::size_t console_line_max_read = 65'536;

enum class console_read : int { line = 0, end_of_input = 1 };

// Writes the prompt (at most 87 characters) to standard output without a line
// end and flushes, then reads one line from standard input: a carriage return
// before the line end is dropped. A line longer than 80 characters is handed
// out in pieces, as the command window cuts a typed line: each call takes the
// next piece (console_piece_length), without a prompt and without reading,
// until the line is used up; blanks alone left of it are dropped. A last line
// without a line end still counts as a line. At the end of the input, with
// nothing read, or after console_line_max_read characters without a line end,
// returns end_of_input and leaves line empty; the caller then ends the run.
[[nodiscard]] console_read read_console_line(std::string_view prompt, std::string& line);
// One line of the given streams, as above, but only its first 80 characters
// are kept and the rest of the line is read and dropped.
[[nodiscard]] console_read read_console_line_from(std::FILE* in, std::FILE* out, std::string_view prompt,
                                                  std::string& line);
// The first piece of a typed line, by the item rules of the command reader:
// a typed line runs as one, in as many pieces as its 80-column command lines
// need. All of the text up to 80 characters; else up to and with the last
// blank of its first 80 characters that stands outside a quoted item, or up
// to a quoted item that would pass column 80 when it does not begin the
// text, so that it begins the next piece whole; else 80. When the piece
// holds a lone "c" or "$" comment mark or the escape character, the rest of
// the line is comment: the piece is its first 80 characters and
// rest_is_comment is set (the caller drops the rest and reports no cut).
struct typed_piece {
  std::size_t length = 0;
  bool rest_is_comment = false;
};
[[nodiscard]] typed_piece first_typed_piece(std::string_view text, char escape_character = '\x1b');
// The length of the first piece of text (first_typed_piece's).
[[nodiscard]] std::size_t console_piece_length(std::string_view text);

// How a command line of 80 columns ends by the item rules of the command
// reader: in items, in a "c" or "$" comment (or after the escape character,
// which drops the rest), in a "{" comment still open, or in a quoted item
// still open (quote_column: the column of its double quote, from 1).
enum class line_end_state : int { in_items, in_comment, in_brace_comment, in_quoted_item };
struct command_text_end {
  line_end_state state = line_end_state::in_items;
  std::size_t quote_column = 0;
  std::size_t last_cut_blank = 0;  // the last blank outside a quoted item (column; 0: none)
};
// The walk over the first `columns` characters of text (a missing character
// counts as a blank).
[[nodiscard]] command_text_end walk_command_text(std::string_view text, std::size_t columns,
                                                 char escape_character = '\x1b');
// The column of its line after which the piece that read_console_line gave
// last was cut, more of the line following; 0 when that piece was not cut.
[[nodiscard]] std::size_t console_line_cut_column();
// The pieces of the line still held back are dropped (the rest of a typed
// line refused); the next call reads a new line.
void drop_rest_of_console_line();

// ---- Saved text line ---------------------------------------------------------

inline constexpr std::size_t saved_text_line_capacity = 256;

// Stores, clears or fetches the one saved text line:
//   n < 0: text (up to a NUL, a trailing line feed dropped, cut to 256
//          characters) becomes the saved line; returns its length;
//   n = 0: clears the saved line; returns 0;
//   n > 0: when the saved length + 1 exceeds n, returns -1 and leaves text
//          alone; otherwise text receives the saved line and the saved length
//          is returned (0 when none is saved).
int store_text_line(std::string& text, int n);

// An external read request: a text that starts with "VAZ:Read " (exact case)
// saves the rest as the saved line, posts event 6 with value 0 through
// post_event (when given) and returns 1; any other text returns 0 and changes
// nothing. No window message delivers such texts yet.
int accept_request_text(std::string_view text, void (*post_event)(int type, int value));
inline constexpr int read_request_event_type = 6;

}  // namespace hf::platform
