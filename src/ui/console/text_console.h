// Text console: the transcript of the command window. Every message, prompt,
// echoed line, listing line and progress count is appended to one ring of text
// with the boundaries of its newest lines. Without windows the writers and the
// line appender print on standard output instead and the rest does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace hf::ui {

inline constexpr int32_t console_ring_chars = 80'000;
inline constexpr int32_t console_line_entries = 500;
inline constexpr int32_t saved_prompt_chars = 80;
// Without windows: a pending line prints 256 characters to a record, an
// appended listing line 80.
inline constexpr std::size_t console_record_chars = 256;
inline constexpr std::size_t listing_record_chars = 80;
// Width of the in-place count of show_progress_dots.
inline constexpr int progress_field_chars = 5;

// console_text_ring: the transcript store and the writing point.
//   Positions are absolute: console_fill counts the characters written since
//   the reset, from 1; the character at position p lies at index
//   p mod 80,000 of console_text. Line k (k from 1, console_line_count the open
//   one) runs from console_line_end[(k - 1) mod 500] up to, not including,
//   console_line_end[k mod 500]; its first console_prompt_length[k mod 500]
//   characters are its prompt. Only the newest 80,000 characters and 500 line
//   boundaries survive; older ones are overwritten without notice.
// Without windows the pending output line lies at the start of console_text
// and its length is console_line_end[0].
struct console_text_ring {
  // Layout, in window units of the command window (set by the command window).
  float text_cell_width = 1;
  float line_height = 1;
  float console_cursor_x = 0;
  float console_cursor_y = 0;
  float char_descent = 0;

  int32_t console_row = 1;  // row of the current segment, 1 = top row
  std::array<int32_t, console_line_entries> console_line_end{};
  int32_t console_segment_width = 0;  // columns of the current segment
  std::array<int32_t, console_line_entries> console_prompt_length{};
  int32_t console_fill = 1;        // absolute position of the next character
  int32_t console_rows = 24;       // rows of the text area
  int32_t console_line_count = 1;  // number of the current (open) line
  int32_t console_column = 1;      // column of the next character, from 1
  float console_segment_left = 2;  // console_first_left or console_continuation_left
  float console_area_height = 24;
  float console_right = 82;             // right limit of the text
  float console_first_left = 2;         // two cell widths
  float console_continuation_left = 1;  // one cell width
  float console_half_slack = 0;
  float console_origin_x = 0;
  float console_origin_y = 0;
  std::array<char, console_ring_chars> console_text{};

  std::array<char, saved_prompt_chars> saved_prompt{};
  int32_t saved_prompt_length = 0;

  // True while the program runs with windows (cleared by "-nogui").
  bool windows_enabled = false;
  // True while the command window exists; without it the drawing operations
  // return at once and leave the store unchanged.
  bool has_command_window = false;
  // Where the output without windows goes; nullptr means standard output.
  std::FILE* output = nullptr;
  // Posts a notification code of the interface (6 listing ended, 1 text
  // written); nullptr while the window interface is not there.
  void (*post_notification)(int code) = nullptr;
};

// The ring positions of an absolute character position and of a line number.
inline std::size_t ring_char_index(int32_t position) {
  return static_cast<std::size_t>(((position % console_ring_chars) + console_ring_chars) % console_ring_chars);
}
inline std::size_t ring_line_slot(int32_t line) {
  return static_cast<std::size_t>(((line % console_line_entries) + console_line_entries) % console_line_entries);
}
// The character at an absolute position of the ring.
inline char ring_char_at(const console_text_ring& ring, int32_t position) {
  return ring.console_text[ring_char_index(position)];
}

// Start of a run: the store empty, line 1 open at position 1, the saved prompt
// "HEXFORGE>", the segment width from the current layout. The flags, the
// output and the notification hook are kept.
void reset_console_text_ring(console_text_ring& ring);

// Start flag of the writers: > 0 the text begins a fresh output line, < 0 it
// continues where the cursor block stands, 0 plain continuation (a full
// segment is wrapped first). Finish flag: 1 ends the line after the text, -1
// leaves the cursor block after it, other values neither.
//
// Without windows, a start flag other than 0 makes the text the new pending
// line and 0 appends it; finish 1 prints the pending line (which stays
// pending). A pending line that would pass 80,000 characters is printed as it
// stands and the rest starts it afresh, so no text is lost.
void console_write(console_text_ring& ring, std::string_view text, std::size_t length, int start_flag, int finish_flag);
// The same for a whole character value, trailing blanks included.
void console_write_line(console_text_ring& ring, std::string_view text, int start_flag, int finish_flag);
// A line of its own in the transcript, trailing blanks dropped (a blank text
// shows one blank): with windows a fresh line of the store, the open line
// ended first when it holds text, and the same line on the output, so that a
// run with a display prints what it prints without one; without windows the
// output only.
void console_show_line(console_text_ring& ring, std::string_view text);
// Prints text as one line on the output (standard output unless redirected),
// trailing blanks dropped: for lines the store already holds, such as a typed
// line that the command window takes itself.
void console_print_line(const console_text_ring& ring, std::string_view text);
// Continues the current line on the next row.
void console_wrap_line(console_text_ring& ring, int finish_flag);
// Ends the current line and opens the next one.
void console_new_line(console_text_ring& ring, int erase_flag);
// Writes a prompt at the start of the current, empty line; an all-blank prompt
// writes the saved prompt again, another becomes the saved prompt.
void console_write_prompt(console_text_ring& ring, std::string_view prompt);
// Removes the last count characters of the current line (0: all after the
// prompt). Erasing into the prompt is refused and changes nothing more.
void console_erase_back(console_text_ring& ring, int count, int cursor_flag);
// Progress count of long operations (with windows only): 0 writes ".....",
// other n > 0 show n in the same five columns, -1 ends the line, -2 writes an
// empty line.
void show_progress_dots(console_text_ring& ring, int n);
// Appending whole lines without drawing them (the part-history listing).
void console_begin_listing(console_text_ring& ring);
void console_append_text(console_text_ring& ring, std::string_view text);
void console_end_listing(console_text_ring& ring);

// The absolute position at which the open line begins.
int32_t console_line_start(const console_text_ring& ring);
// The prompt length of the open line.
int32_t open_line_prompt_length(const console_text_ring& ring);
// The typed text of the open line after its prompt.
std::string typed_text(const console_text_ring& ring);
// The text of the pending output line without windows.
std::string_view pending_output_line(const console_text_ring& ring);

}  // namespace hf::ui
