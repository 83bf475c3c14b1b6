// Running a dialogue box: one event per call, with the tracking loops of a
// held button (text selection, arrow auto-repeat, drag scrolling).
#include "ui/dialogue/run_dialogue.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/drawing.h"
#include "platform/window/clipboard.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_record.h"
#include "ui/dialogue/dialogue_page.h"
#include "ui/dialogue/dialogue_text_selection.h"
#include "ui/dialogue/dialogue_window.h"
#include "ui/dialogue/field_keys.h"
#include "ui/dialogue/field_location.h"
#include "ui/dialogue/index_picks.h"
#include "ui/dialogue/quit_label_actions.h"
#include "ui/widgets/widget_host.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace run_dialogue_detail {

namespace pw = platform::window;
namespace ev = platform::window::event;

constexpr int32_t key_ctrl_a = 1, key_ctrl_b = 2, key_ctrl_e = 5, key_ctrl_f = 6, key_ctrl_q = 17,
                  key_delete = 127;
constexpr int32_t paste_selection_code = 14;
constexpr int32_t held_button_pause = 1000;  // 100 ms between repeats

// Saturates instead of wrapping: a scaled position is worked out in 64 bits and may not fit the
// 32-bit coordinates.
int32_t clamp_to_int32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// A screen position to dialogue units in place, in integer arithmetic
// truncating toward zero; a window of no size leaves the offset unscaled.
void to_dialogue_units(const dialogue_window_state& w, int32_t& x, int32_t& y) {
  // Widening before the subtraction keeps the offset from the window's origin from overflowing.
  const int64_t dx = int64_t{x} - w.origin_x, dy = int64_t{y} - w.origin_y;
  // With origin_x 100, window_width 400 and requested_width 800, x 300 has an offset of 200 and
  // becomes 400. Each axis has its own ratio, and the position is replaced in place, so a second
  // call on the same pair would convert it twice.
  x = clamp_to_int32(w.window_width > 0 ? dx * w.requested_width / w.window_width : dx);
  y = clamp_to_int32(w.window_height > 0 ? dy * w.requested_height / w.window_height : dy);
}

// A further pointer motion waits in the ring: the one just read is superseded.
bool motion_waiting() {
  const int32_t next = pw::test_event();
  return next == ev::pointer_x || next == ev::pointer_y;
}

// True for the label prompt as well, since any nonzero quit_state counts. Callers use it to keep
// events from the page; run_quit_label_dialogue then checks which of the two is open and ignores
// an event meant for the other.
bool quit_question_shown(const window_interface& wi) { return wi.dialogue_box.window.quit_state != 0; }

// A press or motion handed to the quit question; true when YES was pressed.
bool quit_question_event(window_interface& wi, int32_t x, int32_t y, int32_t value) {
  // NO also leaves answer at 0: the box then clears its own state and redraws the page, so the
  // caller has nothing to do.
  int32_t status = 0, answer = 0;
  run_quit_label_dialogue(wi, quit_box_event, status, x, y, value, answer);
  return answer == action_quit_confirmed;
}

void clear_selection(window_interface& wi) { wi.dialogue_box.selection.active = 0; }

// Both hover states released: the highlighted button and arrow.
void release_hover(window_interface& wi, int32_t code) {
  int32_t hit = 0;
  // Highlights are released only when set; a blank in highlighted_arrow stands for no arrow.
  if (wi.dialogue_box.window.highlighted_button != 0) dialogue_buttons(wi, 2, 0, 0, hit);
  if (wi.dialogue_box.window.highlighted_arrow != ' ') press_scroll_arrow(wi, code, ' ');
}

// The arrow pressed by `button` scrolls until the button is released.
void repeat_arrow(window_interface& wi, int32_t button, int32_t region) {
  const char arrow = region == dialogue_up_arrow ? 'u' : 'd';
  for (;;) {
    // The scroll comes before the wait, so even a short click moves the page once, and the flush
    // shows the step while the button is still held.
    press_scroll_arrow(wi, button, arrow);
    flush_drawing(wi.registry, -1);
    // Set afresh on each pass because the wait changes it; 0 coming back ends the repeat.
    int32_t delay = held_button_pause;
    wait_button_repeat(wi, button, delay);
    if (delay == 0) return;
  }
}

// A selection begun by a press in the text follows the pointer until the
// first button's release, which copies it.
void track_text_selection(window_interface& wi, int32_t& code, int16_t& value, int32_t& x, int32_t& y) {
  // The four references belong to run_dialogue's caller, which therefore gets back the last event
  // read here and not the press that began the selection.
  dialogue_session& s = wi.dialogue_box;
  flush_drawing(wi.registry, -1);
  for (;;) {
    code = pw::read_event(value, x, y);
    if (code == ev::quit_seen) return;  // the input ended: as at the release
    if (code == ev::pointer_x || code == ev::pointer_y) {
      if (motion_waiting()) continue;  // only the last position of a burst counts
      to_dialogue_units(s.window, x, y);
      update_text_selection(wi, x, y, 0);
      flush_drawing(wi.registry, -1);
    } else if (code == ev::left_button && value == 0) {
      // A click that selected nothing leaves the clipboard as it was.
      if (s.selection.active != 0) copy_selection_to_clipboard(wi);
      return;
    } else if (code == ev::expose) {
      int32_t id = value;
      flush_pending_events(wi.registry, id);
    } else {
      restore_output_state(code, value, x, y);
    }
  }
}

void press_strip_button(window_interface& wi, int32_t x, int32_t y, int16_t value, int32_t& result) {
  // A press that hits none of the three buttons leaves result untouched. QUIT only opens the
  // question; the close is reported by a later press on YES, through quit_question_event.
  int32_t hit = 0;
  dialogue_buttons(wi, 1, x, y, hit);
  if (hit == dialogue_quit_button) {
    int32_t status = 0, answer = 0;
    run_quit_label_dialogue(wi, quit_box_open, status, x, y, value, answer);
  } else if (hit == dialogue_exec_button) {
    result = execute_dialogue_command(wi, 0, x, y, value);
  } else if (hit == dialogue_exec_quit_button) {
    result = execute_dialogue_command(wi, 1, x, y, value);
  }
}

// The row of the page at y (dialogue units) for the drag scroll.
int32_t drag_row(const window_interface& wi, float y) {
  // Rows count downward from the top of the text while y grows upward. If y1 - by - margin is 400
  // and ch is 13, y 361 gives 39 / 13 = row 3, and y 350 gives 3.8, cut to row 3.
  const dialogue_window_state& w = wi.dialogue_box.window;
  if (w.ch <= 0) return 0;
  const float ytop = w.y1 - w.by / 2;
  const float row = std::trunc((ytop - y - wi.dialogue_box.tables.margin - w.by / 2) / w.ch);
  // Converting a float outside the integer range is undefined, so the row is checked and clamped
  // before the cast.
  return std::isfinite(row) ? static_cast<int32_t>(std::clamp(row, -1.0e6f, 1.0e6f)) : 0;
}

// A typed character while the dialogue has the keyboard.
void type_character(window_interface& wi, int32_t character, int32_t x, int32_t y, int16_t value, int32_t& result) {
  dialogue_session& s = wi.dialogue_box;
  // Only the label prompt takes keys here. While the quit box is up they are all dropped, the
  // control keys below included, because label_prompt_key needs the prompt's own state.
  if (quit_question_shown(wi)) {
    int32_t status = 0, answer = 0;
    run_quit_label_dialogue(wi, label_prompt_key, status, x, y, value, answer);
    return;
  }
  // Tested before the selection update below, which every other key goes through. Without a
  // selection, Delete goes on to the field like an ordinary character.
  if (character == key_delete && s.selection.active != 0) {
    delete_selected_text(wi);
    return;
  }
  if (s.selection.active != 0) update_text_selection(wi, x, y, 1);
  dialogue_item_tables& t = s.tables;
  switch (character) {
    case key_ctrl_a:
      (void)fill_fields_from_pick(wi);
      return;
    case key_ctrl_b:
      // A larger offset shows later rows. The ceiling is the same one the drag scroll uses.
      t.scroll_offset = std::min(t.scroll_offset + 1, 2 * max_dialogue_lines);
      draw_dialogue_text(wi, 1, 1);
      return;
    case key_ctrl_e:
      result = execute_dialogue_command(wi, 0, x, y, value);
      return;
    case key_ctrl_f:
      t.scroll_offset = std::max(t.scroll_offset - 1, 0);
      draw_dialogue_text(wi, 1, 1);
      return;
    case key_ctrl_q:
      // Ctrl-Q closes at once, without the quit question.
      s.window.quit_state = 0;
      close_dialogue_state(wi, 0);
      result = dialogue_close;
      return;
    default:
      break;
  }
  const int32_t line = t.edit.current_line;
  // The line number indexes the line tables, so it is checked before the lookup below.
  if (line < 1 || line > max_dialogue_lines) return;
  if (t.line_last_entry(line) > 0 && t.edit.current_field > 0 && t.edit.typing_closed == 0)
    edit_dialogue_field(wi, character);
}

}  // namespace run_dialogue_detail


// Expects dialogue units, with y growing upward. The sides are tested first, so the strip and the
// arrows exist only between x0 and x1.
int32_t dialogue_region_at(const window_interface& wi, int32_t x, int32_t y) {
  using namespace run_dialogue_detail;
  const dialogue_window_state& w = wi.dialogue_box.window;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  if (fx <= w.x0 || fx >= w.x1) return dialogue_outside;
  if (fy <= w.yb) return dialogue_button_strip;
  // The text area ends a quarter character below the table's top: with top 400 and ch 12, at 397.
  // Everything higher belongs to the arrow band, which has no upper limit.
  if (fy <= wi.dialogue_box.tables.top - w.ch / 4) return dialogue_text_area;
  // The arrows take the two ends of the band, each half a border plus five characters wide: 44
  // units for bx 8 and cw 8. The stretch between them counts as outside.
  if (fx < w.x0 + w.bx / 2 + 5 * w.cw) return dialogue_up_arrow;
  if (fx > w.x1 - w.bx / 2 - 5 * w.cw) return dialogue_down_arrow;
  return dialogue_outside;
}

void drag_scroll_dialogue(window_interface& wi, int32_t y) {
  using namespace run_dialogue_detail;
  dialogue_session& s = wi.dialogue_box;
  // The starting y is already in dialogue units, whereas the events read in the loop are in screen
  // pixels and are scaled there.
  int32_t r0 = drag_row(wi, static_cast<float>(y));
  for (;;) {
    int16_t value = 0;
    int32_t ex = 0, ey = 0;
    const int32_t code = pw::read_event(value, ex, ey);
    if (code == ev::quit_seen) return;  // the input ended: as at the release
    if (code == ev::pointer_y) {
      if (motion_waiting()) continue;
      const dialogue_window_state& w = s.window;
      const float scale =
          w.window_height > 0 ? static_cast<float>(w.requested_height) / static_cast<float>(w.window_height) : 1.0f;
      const int32_t r = drag_row(wi, static_cast<float>(ey - w.origin_y) * scale);
      if (r == r0) continue;
      // The text follows the pointer: at offset 10, a drag from row 3 down to row 5 gives 10 - 5 +
      // 3 = 8.
      const int32_t offset = clamp_to_int32(std::max<int64_t>(int64_t{s.tables.scroll_offset} - r + r0, 0));
      // When the offset is held at 0 the reference row stays put: after a drag from row 3 to row 5
      // at the top, scrolling starts again only once the pointer is back above row 3.
      if (offset != s.tables.scroll_offset) {
        s.tables.scroll_offset = std::min(offset, 2 * max_dialogue_lines);
        draw_dialogue_text(wi, 1, 1);
        flush_drawing(wi.registry, -1);
        r0 = r;
      }
    } else if (code == ev::control_button && value == 0) {
      return;
    } else if (code == ev::expose) {
      int32_t id = value;
      flush_pending_events(wi.registry, id);
    } else {
      restore_output_state(code, value, ex, ey);
    }
  }
}

int32_t execute_dialogue_command(window_interface& wi, int32_t close, int32_t x, int32_t y, int16_t value) {
  using namespace run_dialogue_detail;
  dialogue_session& s = wi.dialogue_box;
  // A blocked EXEC ends here, before the answers are checked or the command text is touched.
  if (s.exec_blocked == 1) {
    beep(wi);
    return dialogue_no_command;
  }
  int32_t status = 0, answer = 0;
  run_quit_label_dialogue(wi, execute_dialogue, status, x, y, value, answer);
  // A missing or refused answer has already been reported and scrolled to by the execute action.
  if (status != 0) return dialogue_no_command;
  if (close != 0) return dialogue_command_then_close;
  const dialogue_window_state& w = s.window;
  // The requested sizes are divisors below.
  if (w.requested_width > 0 && w.requested_height > 0) {
    const int64_t cx = dialogue_whole_part(w.exec_centre_x), cy = dialogue_whole_part(w.button_centre_y);
    // The reverse of to_dialogue_units: with origin_x 100, window_width 400 and requested_width
    // 800, a centre at 200 lands on screen x 200.
    const int64_t px = w.origin_x + cx * w.window_width / w.requested_width;
    const int64_t py = w.origin_y + cy * w.window_height / w.requested_height;
    pw::rectangle_noop(ev::pointer_x, clamp_to_int32(px), 0, pw::get_screen_width() - 1);
    pw::rectangle_noop(ev::pointer_y, clamp_to_int32(py), 0, pw::get_screen_height() - 1);
  }
  if (select_dialogue_window(wi) != 0)
    draw_button_face(s.button_style, 5, w.exec_centre_x, w.button_centre_y, w.button_width, w.button_height, "EXEC",
                     4);
  // The command itself waits in the session's stow.command_text, where build_dialogue_command put
  // it.
  return dialogue_command_ready;
}

// Handles one event and tells the caller whether a command is ready or the box should close. The
// event arguments are changed on the way: pointer positions become dialogue units, and a text
// selection reads further events into them.
int32_t run_dialogue(window_interface& wi, int32_t& code, int16_t& value, int32_t& x, int32_t& y) {
  using namespace run_dialogue_detail;
  dialogue_session& s = wi.dialogue_box;
  int32_t result = dialogue_no_command;
  switch (code) {
    case ev::left_button:
    case ev::middle_button: {
      if (value != 1) break;
      to_dialogue_units(s.window, x, y);
      const int32_t region = dialogue_region_at(wi, x, y);
      // An open question takes the press whatever the region, so nothing on the page beneath
      // reacts.
      if (quit_question_shown(wi)) {
        if (quit_question_event(wi, x, y, value)) result = dialogue_close;
        break;
      }
      const int32_t button = code;
      if (button == ev::middle_button) clear_selection(wi);
      if (region == dialogue_text_area) {
        if (button == ev::left_button) {
          int32_t answer = 0;
          pick_in_dialogue_text(wi, 1, x, y, answer);
          // 2 a field's prompt, 3 its value: a text selection begins.
          if (answer == 2 || answer == 3) track_text_selection(wi, code, value, x, y);
        } else {
          // The paste goes to the window set here, so the target is named before the request.
          pw::set_paste_window(get_window_handle(wi.registry, 4));
          pw::paste_from_clipboard(paste_selection_code);
        }
      } else if (region == dialogue_button_strip) {
        press_strip_button(wi, x, y, value, result);
      } else if (region == dialogue_up_arrow || region == dialogue_down_arrow) {
        clear_selection(wi);
        repeat_arrow(wi, button, region);
      }
      break;
    }
    case ev::control_button: {
      if (value != 1 || quit_question_shown(wi)) break;
      to_dialogue_units(s.window, x, y);
      const int32_t region = dialogue_region_at(wi, x, y);
      clear_selection(wi);
      if (region == dialogue_text_area) drag_scroll_dialogue(wi, y);
      break;
    }
    case ev::character:
      type_character(wi, value, x, y, value, result);
      break;
    case ev::expose:
      if (get_window_handle(wi.registry, -4) == 0) break;
      // A state left set after the redraw would keep sending presses and keys to the question or
      // prompt instead of the page.
      s.window.quit_state = 0;
      redraw_dialogue_window(wi, value);
      break;
    case ev::pointer_x:
    case ev::pointer_y: {
      to_dialogue_units(s.window, x, y);
      const int32_t region = dialogue_region_at(wi, x, y);
      if (quit_question_shown(wi)) {
        // The quit box takes value 1 as a press, so clearing it makes sure a motion over YES or NO
        // only changes the highlight.
        value = 0;
        (void)quit_question_event(wi, x, y, value);
        break;
      }
      if (region == dialogue_button_strip) {
        int32_t hit = 0;
        dialogue_buttons(wi, 1, x, y, hit);
        // Moving between the strip and the arrows releases the highlight of the part just left.
        if (s.window.highlighted_arrow != ' ') press_scroll_arrow(wi, code, ' ');
      } else if (region == dialogue_up_arrow || region == dialogue_down_arrow) {
        press_scroll_arrow(wi, code, region == dialogue_up_arrow ? 'u' : 'd');
        int32_t hit = 0;
        if (s.window.highlighted_button != 0) dialogue_buttons(wi, 2, 0, 0, hit);
      } else {
        release_hover(wi, code);
      }
      break;
    }
    case ev::pointer_entered:
      // While a question is open the page's own highlights are left alone; the quit box keeps its
      // hover in quit_button_hover.
      if (value == 0 && !quit_question_shown(wi)) release_hover(wi, code);
      break;
    default:
      break;
  }
  return result;
}

}  // namespace hf::ui
