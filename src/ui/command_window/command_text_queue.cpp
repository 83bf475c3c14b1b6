// The command text queue: its segments and their line pieces,
// the window switches of its markers, and the echo and prompt around them.
#include "ui/command_window/command_text_queue.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "run/text/text_utilities.h"
#include "ui/command_window/line_editor.h"
#include "ui/pick_services/index_rulers.h"
#include "ui/windows/picture_window_switching.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {
namespace {

char& at(command_text_queue& q, int32_t p) { return queued_char(q, p); }

// The next non-empty segment from the read position; false when none.
bool next_queued_segment(command_text_queue& q) {
  for (;;) {
    if (q.read_position > q.text_end) {
      q.read_position = q.text_end + 1;
      q.segment_first = 1;
      q.segment_last = 0;
      return false;
    }
    int32_t lf = q.read_position;
    while (lf <= q.text_end && at(q, lf) != '\n') ++lf;
    int32_t first = q.read_position;
    const char start = at(q, first);
    q.segment_group = start == queue_group_start         ? queue_group_text
                      : start == queue_shown_group_start ? queue_shown_group_text
                                                         : queue_plain_text;
    if (q.segment_group != queue_plain_text) ++first;
    q.segment_first = first;
    q.segment_start = first;
    q.segment_last = lf - 1;
    q.read_position = lf + 1;
    if (q.segment_first <= q.segment_last) return true;
  }
}

// A marker at position p: the window switches it carries; it and its two
// characters (those in the segment) become blanks.
void act_on_marker(window_interface& wi, command_text_queue& q, int32_t p) {
  at(q, p) = ' ';
  if (p + 1 <= q.segment_last) {
    const char c = at(q, p + 1);
    if (c == '0' || c == '1') wi.computational_window_on = c - '0';
    at(q, p + 1) = ' ';
  }
  if (p + 2 <= q.segment_last) {
    const char c = at(q, p + 2);
    if (c == '0' || c == '1') {
      wi.physical_window_on = c - '0';
    } else if (c >= '2' && c <= '9') {
      int32_t status = 0;
      update_window_view(wi, c - '1', status);
      wi.physical_window_on = status == 0 ? 1 : 0;
    }
    at(q, p + 2) = ' ';
  }
}

// The next piece of the segment, at most 80 characters; false when the
// segment is used up.
bool take_queued_line_piece(window_interface& wi, command_line_text& line, int32_t& length) {
  command_text_queue& q = wi.queue;
  if (q.segment_first > q.segment_last) return false;
  const int32_t n = std::min<int32_t>(command_line_chars, q.segment_last - q.segment_first + 1);
  line.fill(' ');
  for (int32_t k = 0; k < n; ++k) {
    const int32_t p = q.segment_first + k;
    if (at(q, p) == queue_marker) act_on_marker(wi, q, p);
    line[static_cast<std::size_t>(k)] = at(q, p);
  }
  length = n;
  // A full piece with more of the segment behind it is cut after its last
  // blank; a piece that ends the segment is delivered whole.
  if (n == command_line_chars && q.segment_first + n - 1 < q.segment_last) {
    int32_t blank = n;
    while (blank > 0 && line[static_cast<std::size_t>(blank - 1)] != ' ') --blank;
    if (blank > 0) {
      length = blank;
      std::fill(line.begin() + blank, line.end(), ' ');
    }
    q.segment_first += length;
    // A cut in a segment echoed as typed is said, unless only blanks follow.
    int32_t p = q.segment_first;
    while (p <= q.segment_last && at(q, p) == ' ') ++p;
    if (p <= q.segment_last && q.segment_group != queue_group_text)
      wi.command.cut_after_column = q.segment_first - q.segment_start;
  } else {
    q.segment_first = q.segment_last + 1;
  }
  return true;
}

// The segment as typed in the command window; a group segment is the text
// of a window action and is not echoed, unless it is a shown group. A
// marker and its two characters show as the three blanks that the reader
// gets for them, so the window shows the line that runs; other control
// characters show in their visible form, as everywhere in the transcript.
// What was typed at the prompt and not entered is held meanwhile, so that
// the window shows alone the line that runs.
void echo_segment(window_interface& wi) {
  command_text_queue& q = wi.queue;
  hold_typed_text(wi);
  if (q.segment_group == queue_group_text) {
    if (q.group_hooks.echo_group) q.group_hooks.echo_group(1, 0);
    return;
  }
  const std::string_view text(q.text.data() + q.segment_first - 1,
                              static_cast<std::size_t>(q.segment_last - q.segment_first + 1));
  std::string shown(text);
  for (std::size_t k = 0; k < shown.size(); ++k) {
    if (shown[k] != queue_marker) continue;
    const std::size_t end = std::min(shown.size(), k + 3);
    std::fill(shown.begin() + static_cast<std::ptrdiff_t>(k), shown.begin() + static_cast<std::ptrdiff_t>(end), ' ');
    k = end - 1;
  }
  shown = run::visible_text(shown);
  console_write(wi.console, shown, shown.size(), -1, 1);
}

// In the part phase the picture targets that a marker changed for one
// segment follow the panel's window buttons again afterwards.
void align_targets_with_panel(window_interface& wi) {
  constexpr int32_t part_phase = 3, second_part_phase = 10;
  constexpr int32_t comp_button = 4, phys_button = 5, both_button = 6;
  if (wi.interface_phase_word != part_phase && wi.interface_phase_word != second_part_phase) return;
  const auto& query = wi.mouse_actions.query_graphics_option;
  const int32_t chosen = query ? query(comp_button) : 0;
  if (chosen == phys_button) {
    wi.physical_window_on = 1;
    wi.computational_window_on = 0;
  } else if (chosen == both_button) {
    wi.physical_window_on = 1;
    wi.computational_window_on = 1;
  } else if (chosen == comp_button) {
    wi.physical_window_on = 0;
    wi.computational_window_on = 1;
  }
}

void finish_queued_segment(window_interface& wi, std::string_view prompt, int prompt_mode) {
  const bool prompted = prompt_mode == 1 || prompt_mode == -1;
  const queue_group_hooks& h = wi.queue.group_hooks;
  if (wi.queue.segment_group == queue_group_text) {
    // A window action's text: its prompt goes to the computational window
    // when the command window's output goes there.
    constexpr int32_t computational_kind = 8;
    if (h.shows_window_kind && h.shows_window_kind(computational_kind)) {
      if (h.index_window_prompt) h.index_window_prompt(prompted ? prompt : std::string_view{});
    } else if (h.echo_group) {
      h.echo_group(2, -1);
    }
  } else if (prompted && !prompt.empty()) {
    wi.view_motion_lock = prompt_mode == -1 ? 1 : 0;
    show_prompt(wi, prompt);
  } else {
    show_prompt(wi, {});
  }
  align_targets_with_panel(wi);
}

}  // namespace

void append_history_item(window_interface& wi, int reset, int line_feed, int group) {
  if (write_picked_region_text(wi, 2) == 0) return;
  append_history_text(wi, wi.index_rulers.picked_region_text, reset, line_feed, group);
}

void drop_rest_of_queued_segment(command_text_queue& q) {
  if (q.segment_first <= q.segment_last) q.segment_first = q.segment_last + 1;
}

int feed_queued_line(window_interface& wi, std::string_view prompt, int prompt_mode, command_line_text& line,
                     int32_t& length) {
  command_text_queue& q = wi.queue;
  if (q.read_position == 1) {
    if (!next_queued_segment(q)) return 0;
    echo_segment(wi);
  }
  for (;;) {
    if (take_queued_line_piece(wi, line, length)) return 1;
    // A segment is finished once: after the queue ran out there is none
    // (first 1, last 0) until text appended without a reset brings the next
    // one, and its prompt already stands at the open line.
    if (q.segment_first != 1 || q.segment_last != 0) finish_queued_segment(wi, prompt, prompt_mode);
    if (!next_queued_segment(q)) return 0;
    echo_segment(wi);
  }
}

}  // namespace hf::ui
