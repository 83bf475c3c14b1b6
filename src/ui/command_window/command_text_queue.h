// The command text queue: text that the interface produces (picks, dialogue
// templates, menu choices, window redraw requests) is appended here, and
// while it holds text the command-line reader takes its lines from it, each
// echoed in the command window as if typed. Marker sequences in the text
// carry window switches along with it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ui/command_window/pending_input.h"
#include "ui/windows/queued_command_text.h"

namespace hf::ui {

struct window_interface;

// Appends the text of the region picked in the computational window (its
// progression form) with the same flags; nothing when no region is picked.
void append_history_item(window_interface& wi, int reset, int line_feed, int group);

// The next line of the queue, at most 80 characters (a longer segment is
// cut after its last blank, the column of a cut in a segment echoed as typed
// set as the command window's cut_after_column), echoed when its segment starts (a group
// segment through the echo routine). After each segment in the part phase
// the picture targets follow the panel's window buttons again. Returns 1
// with a line, 0 when the queue is used up.
int feed_queued_line(window_interface& wi, std::string_view prompt, int prompt_mode, command_line_text& line,
                     int32_t& length);

// The rest of the segment whose piece was just delivered is dropped (a
// refused command drops the rest of its line); the next call goes on with
// the next segment.
void drop_rest_of_queued_segment(command_text_queue& q);

}  // namespace hf::ui
