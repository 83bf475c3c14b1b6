// Appending to the command text queue.
#include "ui/windows/queued_command_text.h"

#include <cstddef>

#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace {

// Appends to the command queue at positions counted from 1: append_history_text starts at
// text_end, each write advances its local point, and the new end is stored last. At 10,000 the
// point stops, so further characters are dropped, the closing line feed included.
void write_char(command_text_queue& q, int32_t& point, char c) {
  if (point >= command_queue_chars) return;
  ++point;
  if (q.text.size() < static_cast<std::size_t>(point)) q.text.resize(static_cast<std::size_t>(point), ' ');
  queued_char(q, point) = c;
}

}  // namespace

void append_history_text(window_interface& wi, std::string_view text, int reset, int line_feed, int group) {
  command_text_queue& q = wi.queue;
  if (reset != 0) {
    q.read_position = 1;
    q.text_end = 0;
    q.segment_first = 1;
    q.segment_last = 0;
  }
  int32_t point = q.text_end;
  // The group mark goes only at a line's start; mid-line it would not begin a segment.
  if (group != queue_plain_text && (point == 0 || queued_char(q, point) == '\n'))
    write_char(q, point, group == queue_shown_group_text ? queue_shown_group_start : queue_group_start);
  for (char c : text) write_char(q, point, c);
  if (line_feed != 0) write_char(q, point, '\n');
  q.text_end = point;
  wi.command.source = line_source::history_text;
}

}  // namespace hf::ui
