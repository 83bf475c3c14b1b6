// The command text queue: text that the interface produces (picks, dialogue
// templates, menu choices, window redraw requests) is appended here, and
// while it holds text the command-line reader takes its lines from it, each
// echoed in the command window as if typed. Marker sequences in the text
// carry window switches along with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/command_window/pending_input.h"

namespace hf::ui {

struct window_interface;

inline constexpr int32_t command_queue_chars = 10'000;
inline constexpr char queue_group_start = '\0';
inline constexpr char queue_marker = '\x01';

// Character p (from 1) at text[p - 1]; segments end with a line feed, a
// segment that starts with a NUL is a group (the text of one window action).
struct command_text_queue {
  std::string text;
  int32_t read_position = 1;
  int32_t text_end = 0;
  // The segment being delivered; first > last when none.
  int32_t segment_first = 1, segment_last = 0, segment_group = 0;
};

// Appends text (reset first drops what was not read yet; group starts a
// group segment; line_feed ends the text with a line feed) and makes the
// queue the reader's line source. Text past the 10,000 characters is cut.
void append_history_text(window_interface& wi, std::string_view text, int reset, int line_feed, int group);

// The next line of the queue, at most 80 characters (a longer segment is
// cut after its last blank), echoed when its segment starts. Returns 1 with
// a line, 0 when the queue is used up.
int feed_queued_line(window_interface& wi, std::string_view prompt, int prompt_mode, command_line_text& line,
                     int32_t& length);

}  // namespace hf::ui
