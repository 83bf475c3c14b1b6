// The command text queue as the window interface keeps it: the queued text,
// the read position, the segment being delivered, and the command window's
// routines around a group segment; and the appending of text to it.
// command_window/command_text_queue.h feeds its lines to the reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace hf::ui {

struct window_interface;

inline constexpr int32_t command_queue_chars = 10'000;
inline constexpr char queue_group_start = '\0';
inline constexpr char queue_marker = '\x01';
// The start of a group segment that the command window echoes like a typed
// line: the command that a button of the Graphics Environment panel writes.
inline constexpr char queue_shown_group_start = '\x02';

// What the group argument of append_history_text asks for.
inline constexpr int queue_plain_text = 0;
inline constexpr int queue_group_text = 1;        // a window action's text, not echoed
inline constexpr int queue_shown_group_text = 2;  // a group echoed at the prompt

// The command window's routines around a group segment (the text of one
// window action, which is not echoed as text); unset: nothing happens.
struct queue_group_hooks {
  // The echo routine: mode 1 value 0 when a group segment starts, mode 2
  // value -1 after one whose prompt does not go to the computational window.
  std::function<void(int32_t mode, int32_t value)> echo_group;
  // Whether the command window's output goes to the windows of that kind
  // (the queue asks about the computational window, kind 8).
  std::function<bool(int32_t kind)> shows_window_kind;
  // Shows the prompt in the computational window ("" for none).
  std::function<void(std::string_view prompt)> index_window_prompt;
};

// Character p (from 1) at text[p - 1]; segments end with a line feed, a
// segment that starts with a NUL is a group (the text of one window action),
// one that starts with queue_shown_group_start a group echoed as typed.
struct command_text_queue {
  std::string text;
  int32_t read_position = 1;
  int32_t text_end = 0;
  // The segment being delivered; first > last when none. Its group is one
  // of the queue_..._text values.
  int32_t segment_first = 1, segment_last = 0, segment_group = 0;
  // Where the segment's text starts: the columns of its cuts count from it.
  int32_t segment_start = 1;
  queue_group_hooks group_hooks;
};

// Character p (from 1) of the queued text.
inline char& queued_char(command_text_queue& q, int32_t p) { return q.text[static_cast<std::size_t>(p - 1)]; }

// Appends text (reset first drops what was not read yet; group, one of the
// queue_..._text values, starts a group segment of that kind; line_feed ends
// the text with a line feed) and makes the
// queue the reader's line source. Text past the 10,000 characters is cut.
void append_history_text(window_interface& wi, std::string_view text, int reset, int line_feed, int group);

}  // namespace hf::ui
