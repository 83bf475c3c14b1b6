// Line editor: typing, Backspace, Enter, Control+U and Escape on the open line
// of the console store, the prompt and the cursor colour, and the typed text
// held while the window runs a line of its own.
#include "ui/command_window/line_editor.h"

#include <cstdio>

#include "platform/graphics_services.h"
#include "platform/window/clipboard.h"
#include "platform/window/event_ring.h"
#include "ui/command_window/command_window_layout.h"
#include "ui/command_window/console_selection.h"
#include "ui/command_window/pending_input.h"
#include "ui/command_window/scroll_strip.h"
#include "ui/command_window/scrollback_view.h"
#include "ui/command_window/window_command_actions.h"

namespace hf::ui {

namespace {

// Edits the open last line of the console store in place and turns a finished line into a range of
// positions in that store. Keys pass through edit_command_line to type_command_char, whose result
// decides whether the typed line is processed or the layout changes. Mouse presses are first
// reduced to a part code by the hit test, then scroll, paste or act on a history line. Text typed
// but not entered can be lifted off the line and put back, so that the window can write lines of
// its own in between.
constexpr int32_t enter_key = 13;
constexpr int32_t backspace_key = 8;
constexpr int32_t escape_key = 27;
constexpr int32_t control_u = 21;

// The fill is the next free position. With a line start of 100 and a prompt of 5, a fill of 105
// means nothing is typed; after two characters it is 107 and the typed range is 105 to 106.
bool only_prompt_on_line(const console_text_ring& ring) {
  return ring.console_fill <= console_line_start(ring) + open_line_prompt_length(ring);
}

}  // namespace

edit_result type_command_char(window_interface& wi, int32_t character) {
  console_text_ring& ring = wi.console;
  if (character == backspace_key) {
    if (only_prompt_on_line(ring)) {
      beep(wi);
      return edit_result::nothing;
    }
    console_erase_back(ring, 1, 1);
    return edit_result::nothing;
  }
  if (character != enter_key) {
    // The wrap waits for the next character: with a width of 80 the 80th is stored and the column
    // becomes 81, and only the one after it opens a new row.
    if (ring.console_column > ring.console_segment_width) console_wrap_line(ring, 0);
    ring.console_text[ring_char_index(ring.console_fill)] = static_cast<char>(character);
    ring.console_fill += 1;
    ring.console_column += 1;
    ring.console_cursor_x =
        ring.console_origin_x + ring.console_segment_left + static_cast<float>(ring.console_column - 2) * ring.text_cell_width;
    return edit_result::nothing;
  }

  // Enter: the typed text becomes the pending range and a new line opens.
  const bool empty = only_prompt_on_line(ring);
  // This return comes before the new line is opened, so leaving the scroll-back layout with an
  // empty Enter adds nothing to the transcript.
  if (empty && wi.command.scrollback_mode == 1) return edit_result::input_layout;
  // Both ends are taken before console_new_line, since afterwards the line start and the fill
  // belong to the new line.
  const int32_t start = console_line_start(ring) + open_line_prompt_length(ring);
  const int32_t end = ring.console_fill - 1;
  console_new_line(ring, 1);
  if (empty) {
    console_write_prompt(ring, " ");
    return edit_result::nothing;
  }
  set_pending_range(wi.command, start, end);
  return edit_result::line_ended;
}

edit_result edit_command_line(window_interface& wi, int32_t type, int32_t value, int32_t, int32_t, int mode) {
  if (mode == 1) {
    if (wi.command.scrollback_mode == 0) {
      enter_scrollback_layout(wi);
      return edit_result::scrollback_layout;
    }
    // Output shows at the end of the transcript.
    const bool was_shown = scrollback_view_shown(wi);
    draw_scrollback_view(wi, 0);
    if (was_shown) repaint_command_window(wi, true);
    return edit_result::nothing;
  }
  if (type != platform::window::event::character) return edit_result::nothing;
  if (value == control_u) {
    // With nothing typed this does nothing, without the beep that Backspace gives.
    if (!only_prompt_on_line(wi.console)) console_erase_back(wi.console, 0, 1);
    return edit_result::nothing;
  }
  edit_result r = type_command_char(wi, value);
  // Escape has just been stored as a character, so the Enter that follows finds text on the line
  // and ends it.
  if (value == escape_key) r = type_command_char(wi, enter_key);
  if (r == edit_result::input_layout) {
    leave_scrollback_layout(wi);
    return r;
  }
  if (r == edit_result::line_ended) {
    process_typed_line(wi);
    return edit_result::line_ended;
  }
  return r;
}

// Window y grows upwards, so the bottom is the smaller bound. Points on the outer edges give 0.
int32_t hit_test_command_window(const window_interface& wi, float x, float y) {
  const command_line_state& st = wi.command;
  const float bottom = st.scrollback_mode == 1 ? st.full_bottom : st.input_bottom;
  if (!(x > st.text_left && x < st.text_right && y > bottom && y < st.text_top)) return 0;
  // Half a border on either side of the strip's edge separates text from strip. With the edge at
  // 100 and a border of 4, x from 98 to 102 is neither in the input layout.
  const float b = st.border_x / 2;
  // The input row's top: the view's bottom while the view is shown, else
  // the live rows fill the text area and all of it is the input side.
  const float row_top = scrollback_view_shown(wi) ? scrollback_view_bottom(wi) : st.text_top;
  if (st.scrollback_mode == 0) {
    if (x < st.strip_left - b) return 15;
    return x > st.strip_left + b ? 6 : 0;
  }
  if (x < st.strip_left - b) return y < row_top ? 3 : 13;
  if (x > st.strip_left + b) {
    if (y < st.strip_middle) return 14;
    const float c = (st.strip_inner_left + st.strip_inner_right) / 2;
    if (x < c) return 16;
    return x > c + b ? 17 : 0;
  }
  return y < row_top ? 3 : 0;
}

edit_result press_command_window(window_interface& wi, float x, float y, bool control) {
  const int32_t part = hit_test_command_window(wi, x, y);
  command_line_state& st = wi.command;
  // With Control held, a press switches layouts: any recognised part leaves the scroll-back
  // layout, but only the strip enters it.
  if (control) {
    if (st.scrollback_mode == 1 && (part == 3 || part == 13 || part == 14 || part == 16 || part == 17)) {
      leave_scrollback_layout(wi);
      return edit_result::input_layout;
    }
    if (st.scrollback_mode == 0 && part == 6) {
      scroll_back_lines(wi, 1);
      return edit_result::scrollback_layout;
    }
    return edit_result::nothing;
  }
  switch (part) {
    case 6:
      scroll_back_lines(wi, 1);
      return edit_result::scrollback_layout;
    case page_back_part:
    case page_forward_part:
      repeat_strip_arrow(wi, part, 1);
      return edit_result::nothing;
    default:
      return edit_result::nothing;
  }
}

edit_result press_command_window_middle(window_interface& wi, float x, float y) {
  const int32_t part = hit_test_command_window(wi, x, y);
  if (part == page_back_part || part == page_forward_part) {
    repeat_strip_arrow(wi, part, 2);
  } else if (part == 3 || part == 15) {
    int32_t line = 0, position = 0;
    live_point_to_text(wi, x, y, line, position);
    // On the current line (or the input row) the clipboard is pasted there;
    // an earlier line of the part phase may be a history listing line.
    if (part == 3 || line >= wi.console.console_line_count) {
      // The receiving window is set before the paste is asked for.
      platform::window::set_paste_window(wi.registry.kind_window_id[2]);
      platform::window::paste_from_clipboard(14);
    } else if (wi.interface_phase_word == 3) {
      act_on_history_line(wi, line, position);
    }
  } else if (part == 13 && wi.interface_phase_word == 3) {
    // Points in the view need their own conversion, because the view shows other lines than the
    // live rows.
    int32_t line = 0, position = 0;
    scrollback_point_to_text(wi, x, y, line, position);
    act_on_history_line(wi, line, position);
  }
  return edit_result::nothing;
}

void show_prompt(window_interface& wi, std::string_view prompt) {
  console_write_prompt(wi.console, prompt.empty() ? std::string_view(" ") : prompt);
}

// The text must be read before it is erased. It is appended to what is already held, so two holds
// before a restore come back in the order typed.
void hold_typed_text(window_interface& wi) {
  console_text_ring& ring = wi.console;
  if (!ring.windows_enabled || !ring.has_command_window || only_prompt_on_line(ring)) return;
  wi.command.held_typed_text += typed_text(ring);
  console_erase_back(ring, 0, 0);
}

void restore_typed_text(window_interface& wi) {
  std::string& held = wi.command.held_typed_text;
  // Held text is kept while anything else is typed on the line, so the two never mix.
  if (held.empty() || !only_prompt_on_line(wi.console)) return;
  console_write(wi.console, held, held.size(), -1, -1);
  held.clear();
}

void show_line_at_prompt(window_interface& wi, std::string_view text) {
  // The order matters: the typed text leaves the line before the message is written, and the
  // prompt must stand again before restore_typed_text will put the text back.
  hold_typed_text(wi);
  console_show_line(wi.console, text);
  std::fflush(stdout);
  console_write_prompt(wi.console, " ");
  restore_typed_text(wi);
}

void store_prompt(window_interface& wi, std::string_view prompt) { show_prompt(wi, prompt); }

void set_input_cursor(window_interface& wi, int32_t, int32_t flag) {
  // The two pairs of flags are independent, and a flag outside them changes neither setting.
  if (flag == 1) wi.dialogue_has_focus = 1;
  if (flag == -1) wi.dialogue_has_focus = 0;
  if (flag == 2) wi.view_motion_lock = 1;
  if (flag == -2) wi.view_motion_lock = 0;
}

}  // namespace hf::ui
