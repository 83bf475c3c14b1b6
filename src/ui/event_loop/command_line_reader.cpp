// Command-line reader: line sources, notifications, exposes and the dispatch
// of the events of the command window's own keys, pastes and close requests.
#include "ui/event_loop/command_line_reader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/graphics_services.h"
#include "platform/options_file.h"
#include "platform/system_services.h"
#include "platform/window/clipboard.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_table.h"
#include "run/command_io.h"
#include "ui/command_window/command_text_queue.h"
#include "ui/command_window/command_window_layout.h"
#include "ui/command_window/command_window_mouse.h"
#include "ui/command_window/console_selection.h"
#include "ui/command_window/demo_step_panel.h"
#include "ui/command_window/dialogue_clipboard.h"
#include "ui/command_window/line_editor.h"
#include "ui/command_window/menu_help_lookup.h"
#include "ui/command_window/window_command_actions.h"
#include "ui/dialogue/dialogue_text_selection.h"
#include "ui/dialogue/dialogue_window.h"
#include "ui/dialogue/quit_label_actions.h"
#include "ui/dialogue/run_dialogue.h"
#include "ui/event_loop/dynamic_window_events.h"
#include "ui/graphics_panel/graphics_panel_events.h"
#include "ui/graphics_panel/graphics_panel_layout.h"
#include "ui/graphics_panel/panel_actions.h"
#include "ui/mouse/graphics_window_events.h"
#include "ui/phase/phase_interface.h"
#include "ui/phase/window_startup.h"
#include "ui/pick_services/index_rulers.h"
#include "ui/picking/last_pick_keys.h"
#include "ui/windows/pending_refresh.h"
#include "ui/windows/picture_window_switching.h"
#include "ui/windows/pointer_services.h"
#include "ui/windows/queued_command_text.h"
#include "ui/windows/window_control_menu.h"

namespace hf::ui {

namespace {

namespace pw = platform::window;
namespace ev = platform::window::event;

constexpr int paste_buffer_chars = 8'192;
constexpr int32_t f2_key = ev::f1 << 1, f3_key = ev::f1 << 2;
constexpr int32_t f4_key = ev::f1 << 3;
constexpr int32_t f7_key = ev::f1 << 6, f8_key = ev::f1 << 7, f9_key = ev::f1 << 8, f10_key = ev::f1 << 9;

int deliver(const command_line_text& from, int32_t from_length, command_line_text& line, int32_t& length) {
  line = from;
  length = from_length;
  return 1;
}

int deliver_text(std::string_view text, command_line_text& line, int32_t& length) {
  line.fill(' ');
  const std::size_t n = std::min<std::size_t>(text.size(), command_line_chars);
  std::copy_n(text.begin(), n, line.begin());
  length = static_cast<int32_t>(n);
  return 1;
}

void show_given_prompt(window_interface& wi, int prompt_mode, std::string_view prompt) {
  if ((prompt_mode == 1 || prompt_mode == -1) && !prompt.empty()) {
    show_prompt(wi, prompt);
    wi.view_motion_lock = prompt_mode == -1 ? 1 : 0;
  } else {
    show_prompt(wi, {});
    wi.view_motion_lock = 0;
  }
}

int32_t command_window_id(window_interface& wi) { return wi.registry.kind_window_id[2]; }

bool confirmed_exit(window_interface& wi) {
  if (wi.services.confirm_exit) return wi.services.confirm_exit() != 0;
  return platform::confirm_exit();
}

int32_t dialogue_window_id(window_interface& wi) {
  return wi.registry.kind_window_id[static_cast<std::size_t>(kind_number(window_kind::dialogue))];
}

// A dialogue is open and takes the keyboard.
bool dialogue_takes_keys(window_interface& wi) {
  return wi.dialogue_open == 1 && wi.dialogue_has_focus == 1 && dialogue_window_id(wi) != 0;
}

// Control+E (run the command) and Control+Q (quit the box) go to an open
// dialogue that has taken keys or a click, wherever the pointer is: the
// command it built runs, or the box closes, though the pointer went back
// over the command window to read it.
bool dialogue_takes_key_anywhere(window_interface& wi, int32_t value) {
  constexpr int32_t control_e = 5, control_q = 17;
  return (value == control_e || value == control_q) && wi.dialogue_open == 1 && wi.dialogue_took_keys == 1 &&
         dialogue_window_id(wi) != 0;
}

// The dialogue window closed, the keyboard back to the command line.
void close_dialogue_box(window_interface& wi) {
  if (const int32_t id = dialogue_window_id(wi); id != 0) close_window_of_kind(wi.registry, id);
  close_dialogue_state(wi, 0);
  set_input_cursor(wi, 2, -1);
}

// The next line of the command a dialogue built, written after the prompt
// like a typed line and made the pending range. False when none is left.
bool type_next_dialogue_line(window_interface& wi) {
  std::string& text = wi.dialogue_box.stow.command_text;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    const std::string next = text.substr(0, nl);
    text.erase(0, nl == std::string::npos ? std::string::npos : nl + 1);
    if (next.empty()) continue;
    // The line stands alone after the prompt: text typed there waits for
    // the next prompt.
    hold_typed_text(wi);
    const int32_t first = console_line_start(wi.console) + open_line_prompt_length(wi.console);
    console_write(wi.console, next, next.size(), -1, 1);
    set_pending_range(wi.command, first, console_line_start(wi.console) - 1);
    return true;
  }
  return false;
}

// The error messages the run has issued so far.
int32_t dialogue_error_count(const window_interface& wi) {
  return wi.dialogue_box.io != nullptr ? wi.dialogue_box.io->messages.errors_issued : 0;
}

// A result of run_dialogue: 1 runs the command line it built, 2 runs it and
// closes the box once it is taken (unless the command was refused), 3 closes
// the box.
int take_dialogue_result(window_interface& wi, int32_t result, command_line_text& line, int32_t& length) {
  if (result == dialogue_close) {
    close_dialogue_box(wi);
    return 0;
  }
  if (result != dialogue_command_ready && result != dialogue_command_then_close) return 0;
  wi.command.source = result == dialogue_command_then_close ? line_source::dialogue_command : line_source::pending_input;
  wi.command.errors_before_dialogue_command = dialogue_error_count(wi);
  if (!type_next_dialogue_line(wi)) return 0;
  command_line_text next = line;
  const int32_t n = next_pending_line(wi.console, wi.command, next);
  if (n > 0) return deliver(next, n, line, length);
  return 0;
}

int pass_to_dialogue(window_interface& wi, int32_t type, int32_t value, int32_t x, int32_t y, command_line_text& line,
                     int32_t& length) {
  int32_t code = type;
  auto v = static_cast<int16_t>(value);
  return take_dialogue_result(wi, run_dialogue(wi, code, v, x, y), line, length);
}

// A key while the label prompt of a stow is shown. A stow closes the box; a
// refused one leaves the dialogue open as it was.
void take_label_key(window_interface& wi, int32_t value) {
  int32_t status = 0, result = 0;
  run_quit_label_dialogue(wi, label_prompt_key, status, 0, 0, value, result);
  if (result != action_stowed) return;
  if (status == 0) {
    close_dialogue_box(wi);
  } else {
    wi.dialogue_open = 1;
    redraw_dialogue_window(wi, 0);
  }
}

// A close request of window id: the program's main windows ask first.
int close_request(window_interface& wi, int32_t id, command_line_text& line, int32_t& length) {
  const int32_t kind = find_window_kind(wi.registry, id);
  // A picture window holding the physical kind while another picture window
  // is open is a child too: it closes at once and the other becomes current.
  if (kind == 9) {
    int32_t status = 1;
    if (const int32_t n = find_picture_window(wi, id); n > 0) close_child_window(wi, n, status);
    if (status == 0) return 0;
  }
  switch (kind) {
    case 1:
    case 2:
    case 5:
    case 8:
    case 9:
      if (!confirmed_exit(wi)) return 0;
      wi.command.source = line_source::reprompt;
      return deliver_text(quit_line, line, length);
    case 3:
    case 10:
    case 11:
      close_window_of_kind(wi.registry, id);
      return 0;
    case 4:
      close_dialogue_box(wi);
      return 0;
    default:
      // A child picture window closes at once.
      if (const int32_t n = find_picture_window(wi, id); n > 0 && kind >= first_dynamic_kind) {
        (void)handle_child_window_event(wi, ev::close_requested, 0, n);
      }
      return 0;
  }
}

// An event of the window with id window: a window event names it, a press,
// key or motion happens while the pointer is in it.
bool event_of_window(window_interface& wi, int32_t type, int32_t value, int32_t window) {
  switch (type) {
    case ev::window_moved:
    case ev::close_requested:
    case ev::expose:
    case ev::clipboard_pasted:
    case ev::selection_lost:
    case ev::pointer_entered:
      return value == window;
    default:
      return wi.registry.pointer_window_id == window;
  }
}

void serve_exposes(window_interface& wi, int32_t id) {
  flush_pending_events(wi.registry, id);
  while (int32_t exposed = take_any_pending_expose(wi.registry)) {
    make_window_current(wi.registry, exposed);
    record_window_placement(wi.registry);
    pw::reset_window_mapping();
    if (exposed == wi.registry.kind_window_id[1]) repaint_command_window(wi, true);
    if (exposed == wi.demo.window) draw_demo_panel(wi);
    if (exposed == get_window_handle(wi.registry, graphics_panel_kind))
      (void)handle_graphics_panel_event(wi, ev::expose, exposed, 0, 0);
    if (exposed == dialogue_window_id(wi) && wi.dialogue_open == 1) {
      int32_t code = ev::expose, x = 0, y = 0;
      int16_t one = 1;
      (void)run_dialogue(wi, code, one, x, y);
    }
    int32_t kind = find_window_kind(wi.registry, exposed);
    // A child picture window becomes current and is drawn as the physical one.
    if (const int32_t n = find_picture_window(wi, exposed); n > 0 && kind >= first_dynamic_kind) {
      (void)handle_child_window_event(wi, ev::expose, 0, n);
      kind = find_window_kind(wi.registry, exposed);
    }
    // The slice window redraws its plot and puts its cursor back.
    const dynamic_window_owners& owners = wi.dynamic_owners;
    if (kind >= first_dynamic_kind && owners.slice_window_kind && owners.slice_window_kind() == kind &&
        owners.handle_slice_window_event) {
      (void)owners.handle_slice_window_event(ev::expose, exposed, 0, 0);
    }
    if (kind == kind_number(window_kind::line_editing) && wi.curve_editor.redraw) {
      wi.curve_editor.redraw();  // its geometry recorded, cleared to black, drawn again
    } else if (kind == curve_window_kind) {
      handle_curve_window_event(wi, ev::expose);  // laid out again, then its plot redrawn
    } else {
      serve_graphics_window_expose(wi, kind);  // laid out again before it is drawn
    }
    if (kind != curve_window_kind && wi.redraw_picture_window) {
      if (kind >= kind_number(window_kind::computational) && kind <= kind_number(window_kind::curves_2d)) {
        wi.redraw_picture_window(kind);
      }
    }
  }
}

int serve_line_source(window_interface& wi, command_line_text& line, int32_t& length, int prompt_mode,
                      std::string_view prompt) {
  command_line_state& st = wi.command;
  switch (st.source) {
    case line_source::pending_input:
    case line_source::pasted_text:
    case line_source::dialogue_command: {
      command_line_text next = line;
      const int32_t n = next_pending_line(wi.console, st, next);
      if (n > 0) return deliver(next, n, line, length);
      show_given_prompt(wi, prompt_mode, prompt);
      if (st.source == line_source::pasted_text && take_pasted_text(wi)) {
        const int32_t m = next_pending_line(wi.console, st, next);
        if (m > 0) return deliver(next, m, line, length);
      }
      // The further lines of a dialogue's command, each at its own prompt.
      if (st.source != line_source::pasted_text && type_next_dialogue_line(wi)) {
        const int32_t m = next_pending_line(wi.console, st, next);
        if (m > 0) return deliver(next, m, line, length);
      }
      // EXEC/QUIT's command refused: the box stays open with its entries,
      // as when the box itself refuses.
      if (st.source == line_source::dialogue_command &&
          dialogue_error_count(wi) <= st.errors_before_dialogue_command)
        close_dialogue_box(wi);
      st.source = line_source::none;
      return 0;
    }
    case line_source::history_text:
      if (feed_queued_line(wi, prompt, prompt_mode, line, length) == 1) {
        st.window_action_line = wi.queue.segment_group == queue_group_text;
        // The markers of the queued text may have switched the picture targets.
        if (wi.picture_targets.apply) wi.picture_targets.apply(wi.computational_window_on, wi.physical_window_on);
        return 1;
      }
      st.source = line_source::none;
      return 0;
    case line_source::reprompt:
    case line_source::pick_reprompt:
      st.source = line_source::none;
      show_given_prompt(wi, prompt_mode, prompt);
      return 0;
    case line_source::show_prompt:
      if ((prompt_mode == 1 || prompt_mode == -1) && !prompt.empty())
        show_prompt(wi, prompt);
      else
        show_prompt(wi, {});
      st.source = line_source::none;
      return 0;
    default:
      st.source = line_source::none;
      return 0;
  }
}

void serve_notifications(window_interface& wi) {
  while (wi.notifications.notification_pending != 0) {
    const int32_t code = next_notification(wi.notifications);
    if (code == 0) return;
    if (code == 1 || code == 7) {
      (void)edit_command_line(wi, 0, 0, 0, 0, 1);
    } else if (code == 2 || code == 3 || code == 4 || code == 10) {
      // The windows follow the phase; a dialogue belongs to its phase, so a
      // change of phase closes it.
      if (code == wi.interface_phase_word) continue;
      if (dialogue_window_id(wi) != 0) close_dialogue_box(wi);
      wi.interface_phase_word = code;
      switch_phase_interface(wi);
    } else if (code == 5) {
      // A command may have changed the display word or the picture targets.
      if (wi.picture_targets.read) wi.picture_targets.read(wi.computational_window_on, wi.physical_window_on);
      if (get_window_handle(wi.registry, graphics_panel_kind) == 0) continue;
      sync_picture_mode_buttons(wi);
      sync_window_buttons(wi);
    }
  }
}

// The line editor's generated command lines (line source 14): one a
// request, echoed at the prompt as if typed; when none waits the source
// returns to the keyboard and the prompt is shown again.
int serve_generated_line(window_interface& wi, command_line_text& line, int32_t& length, int prompt_mode,
                         std::string_view prompt) {
  std::string text;
  int32_t n = 0;
  if (wi.curve_editor.next_command && wi.curve_editor.next_command(text, n) == 1) {
    const auto shown_length = std::clamp<int32_t>(n, 0, static_cast<int32_t>(text.size()));
    const std::string_view shown(text.data(), static_cast<std::size_t>(shown_length));
    if (wi.gui_flag != 0) {
      hold_typed_text(wi);
      console_write(wi.console, shown, shown.size(), -1, 1);
    }
    return deliver_text(shown, line, length);
  }
  wi.command.source = line_source::none;
  if (wi.gui_flag != 0) show_given_prompt(wi, prompt_mode, prompt);
  return 0;
}

// The window of kind 10 (the line editor): its pointer and button events,
// the pointer leaving it, and the typed characters while it holds the
// keyboard (from its creation or the pointer's entry until the pointer
// enters another window). True when the event went to the editor.
bool route_curve_editor_event(window_interface& wi, int32_t type, int32_t value, int32_t x, int32_t y) {
  const int32_t editor = wi.registry.kind_window_id[static_cast<std::size_t>(kind_number(window_kind::line_editing))];
  if (editor == 0) {
    wi.curve_editor_focus = 0;
    return false;
  }
  if (!wi.curve_editor.handle_event) return false;
  switch (type) {
    case ev::pointer_entered:
      if (value == editor) {
        wi.curve_editor_focus = 1;
      } else {
        if (wi.registry.pointer_window_id == editor) wi.curve_editor.handle_event(ev::pointer_entered, 0, x, y);
        if (value != 0) wi.curve_editor_focus = 0;
      }
      return false;  // the registry follows the pointer too
    case ev::pointer_x:
    case ev::pointer_y:
      if (wi.registry.pointer_window_id != editor) return false;
      wi.curve_editor.handle_event(type, value, x, y);
      {
        int32_t left = 0;
        (void)locate_pointer_region(wi.registry, x, y, left);
      }
      return true;
    case ev::left_button:
    case ev::middle_button:
    case ev::control_button:
      if (wi.registry.pointer_window_id != editor) return false;
      // The right button lands as the Control click; the editor takes it
      // as its second button.
      wi.curve_editor.handle_event(type == ev::control_button ? ev::middle_button : type, value, x, y);
      return true;
    case ev::character:
      if (wi.curve_editor_focus == 0) return false;
      wi.curve_editor.handle_event(type, value, x, y);
      return true;
    default:
      return false;
  }
}

// Control+D and F2 in the part phase: the index rulers with the selection
// cleared, and the part drawn again without a mark.
void redraw_part_unmarked(window_interface& wi) {
  if (wi.interface_phase_word != 3) return;
  draw_index_rulers(wi, 1);
  if (wi.mouse_actions.draw_current_part) wi.mouse_actions.draw_current_part(0, 0, 0);
}

int dispatch_character(window_interface& wi, int32_t value, command_line_text& line, int32_t& length) {
  if (value == 26) {
    pw::set_paste_window(command_window_id(wi));
    pw::paste_from_clipboard(14);
    return 0;
  }
  if (value == 16) {
    wi.index_hover_off = 1 - wi.index_hover_off;
    return 0;
  }
  if (value == 18 || value == 19) {
    // Control+R removes, Control+S shows only the highlighted or selected
    // objects, as the panel's Remove and Show Only do.
    panel_action_to_command(wi, value == 18 ? panel_code::remove : panel_code::show_only);
    return 0;
  }
  if (value == 4) {
    redraw_part_unmarked(wi);
    return 0;
  }
  if (value == 22) {
    // The bracket display of the choices, shown again at once.
    wi.dialogue_box.window.bracket_display = 1 - wi.dialogue_box.window.bracket_display;
    if (wi.dialogue_open == 1 && dialogue_window_id(wi) != 0) {
      int32_t code = ev::expose, x = 0, y = 0;
      int16_t one = 1;
      (void)run_dialogue(wi, code, one, x, y);
    }
    return 0;
  }
  if (dialogue_takes_keys(wi) || dialogue_takes_key_anywhere(wi, value)) {
    wi.dialogue_took_keys = 1;
    const int32_t action = wi.dialogue_box.window.quit_state;
    if (action == 2) {
      take_label_key(wi, value);
      return 0;
    }
    if (value == 20 && action == 0) {
      int32_t status = 0, result = 0;
      run_quit_label_dialogue(wi, label_prompt_open, status, 0, 0, 0, result);
      return 0;
    }
    return pass_to_dialogue(wi, ev::character, value, 0, 0, line, length);
  }
  if (value == 1) {
    type_picked_region_text(wi);
    return 0;
  }
  if (value == 2) return 0;
  const edit_result r = edit_command_line(wi, ev::character, value, 0, 0, 0);
  if (r != edit_result::line_ended) return 0;
  wi.command.source = line_source::pending_input;
  command_line_text next = line;
  const int32_t n = next_pending_line(wi.console, wi.command, next);
  if (n > 0) return deliver(next, n, line, length);
  return 0;
}

}  // namespace

void follow_main_area_and_redraw(window_interface& wi) {
  (void)follow_main_window_area(wi);
  if (const int32_t exposed = take_any_pending_expose(wi.registry)) serve_exposes(wi, exposed);
  // The command window laid out again shows its transcript and prompt, as
  // the reader's next step would paint them.
  if (wi.painted_fill != wi.console.console_fill || wi.painted_line_count != wi.console.console_line_count)
    repaint_command_window(wi);
  flush_drawing(wi.registry, 1);
}

bool take_pasted_text(window_interface& wi) {
  std::string buffer(paste_buffer_chars, ' ');
  for (;;) {
    int n = paste_buffer_chars;
    const int kind = pw::read_paste_line(buffer.data(), n);
    if (kind == 0) return false;
    const std::string_view text(buffer.data(), static_cast<std::size_t>(std::max(n, 0)));
    if (kind == 1 && text.empty()) {
      console_new_line(wi.console, 0);
      console_write_prompt(wi.console, " ");
      continue;
    }
    const int32_t first = console_line_start(wi.console) + open_line_prompt_length(wi.console);
    if (kind == 1) {
      console_write(wi.console, text, text.size(), -1, 1);
      const int32_t last = console_line_start(wi.console) - 1;  // the end of the line just ended
      set_pending_range(wi.command, first, last);
      return true;
    }
    console_write(wi.console, text, text.size(), -1, -1);
    return false;
  }
}

int read_command_line(window_interface& wi, command_line_text& line, int32_t& length, int prompt_mode,
                      std::string_view prompt) {
  // A line asked for as a continuation cannot be a dialogue's command.
  wi.dialogue_box.exec_blocked = prompt_mode == -1 ? 1 : 0;
  wi.command.window_action_line = false;
  wi.command.cut_after_column = 0;
  if (wi.command.source == line_source::curve_editor &&
      serve_generated_line(wi, line, length, prompt_mode, prompt) == 1)
    return 1;
  if (wi.gui_flag == 0) {
    std::string text;
    line.fill(' ');
    length = 0;
    if (platform::read_console_line(prompt, text) == platform::console_read::end_of_input) return 2;
    // "help WORD" typed at a terminal is answered here, as the window would.
    std::vector<std::string> help;
    if (platform::standard_input_is_terminal() &&
        answer_typed_help(text, wi.program_folder, wi.interface_phase_word == 4 ? 3 : wi.interface_phase_word == 2 ? 1 : 2,
                          help)) {
      for (const std::string& h : help) console_show_line(wi.console, h);
      return 0;
    }
    return deliver_text(text, line, length);
  }

  // A main window sized since the last step: the windows follow its area
  // before anything else opens or draws.
  (void)follow_main_window_area(wi);
  if (wi.command.source != line_source::none) {
    if (serve_line_source(wi, line, length, prompt_mode, prompt) == 1) return 1;
    if (wi.command.source != line_source::none) return 0;
  }
  if (wi.notifications.notification_pending != 0) {
    serve_notifications(wi);
    return 0;
  }
  // The pending refresh: child windows stored with the layout reopen once
  // the physical window is open.
  if (serve_child_window_reopening(wi) != 0) return 0;
  // Redraws that panels and picks deferred are served before the next input.
  if (pending_refresh_word(wi) != 0) service_pending_refreshes(wi, 0, 0, 0);

  // Every line source has run out: text typed before a line the window ran
  // itself is back at the prompt before the next key.
  restore_typed_text(wi);
  // Before the next event the window shows the store as it now stands.
  if (wi.painted_fill != wi.console.console_fill || wi.painted_line_count != wi.console.console_line_count)
    repaint_command_window(wi);
  flush_drawing(wi.registry, -1);
  if (const int32_t exposed = take_any_pending_expose(wi.registry)) {
    serve_exposes(wi, exposed);
    return 0;
  }
  // Cancelled heads are dropped here: read_event would skip them and, with
  // the ring then empty, wait for the next window input, leaving a resize or
  // an expose that arrives meanwhile unserved until a key or pointer move.
  int32_t head = pw::test_event();
  while (head == ev::cancelled_head) {
    pw::skip_cancelled_events();
    head = pw::test_event();
  }
  // The events just taken from the display may have sized the main window:
  // the windows follow it before their own moves are read.
  if (follow_main_window_area(wi)) return 0;
  if (head == 0) return 0;
  if (head == ev::quit_seen) {
    wi.command.source = line_source::reprompt;
    return deliver_text(quit_line, line, length);
  }
  int16_t value16 = 0;
  int32_t x = 0, y = 0;
  const int32_t type = pw::read_event(value16, x, y);
  const int32_t value = value16;
  if (handle_demo_panel_event(wi, type, value, x, y)) return 0;
  // Every event of the Graphics Environment panel goes to it first, but its
  // close box: that asks to end the program, as the command window's does.
  if (const int32_t panel = get_window_handle(wi.registry, graphics_panel_kind);
      panel != 0 && type != ev::close_requested && event_of_window(wi, type, value, panel) &&
      handle_graphics_panel_event(wi, type, value, x, y) != 0)
    return 0;
  // The panels and windows of dynamic kinds take their presses, keys and
  // window events first.
  if (offer_event_to_dynamic_windows(wi, type, value, x, y)) return 0;
  if (route_curve_editor_event(wi, type, value, x, y)) return 0;
  if (const int taken = serve_graphics_window_event(wi, type, value, x, y, line, length); taken >= 0) return taken;
  const bool in_dialogue =
      wi.dialogue_open == 1 && dialogue_window_id(wi) != 0 && wi.registry.pointer_window_id == dialogue_window_id(wi);
  switch (type) {
    case ev::character:
      return dispatch_character(wi, value, line, length);
    case ev::left_button:
      if (in_dialogue && value == 1) wi.dialogue_took_keys = 1;
      if (in_dialogue) return value == 1 ? pass_to_dialogue(wi, type, value, x, y, line, length) : 0;
      if (const int32_t n = find_picture_window(wi, wi.registry.pointer_window_id);
          n > 0 && find_window_kind(wi.registry, wi.registry.pointer_window_id) >= first_dynamic_kind) {
        (void)handle_child_window_event(wi, type, value, n);
        return 0;
      }
      if ((value == 0 || wi.registry.pointer_window_id == command_window_id(wi)) &&
          select_console_text(wi, value, x, y))
        return 0;
      [[fallthrough]];
    case ev::control_button:
      if (in_dialogue) {
        command_line_text unused = line;
        int32_t unused_length = 0;
        (void)pass_to_dialogue(wi, type, value, x, y, unused, unused_length);
        return 0;
      }
      if (value == 1 && wi.registry.pointer_window_id == command_window_id(wi)) {
        const window_placement& p = wi.registry.placement[1];
        (void)press_command_window(wi, static_cast<float>(x - p.origin_x), static_cast<float>(y - p.origin_y),
                                   type == ev::control_button);
        repaint_command_window(wi);
      }
      return 0;
    case ev::shift_middle_button:
      if (in_dialogue && value == 1) return pass_to_dialogue(wi, ev::middle_button, value, x, y, line, length);
      return 0;
    case ev::middle_button:
      if (in_dialogue) return value == 1 ? pass_to_dialogue(wi, type, value, x, y, line, length) : 0;
      if (value == 1 && wi.registry.pointer_window_id == command_window_id(wi)) {
        const window_placement& p = wi.registry.placement[1];
        (void)press_command_window_middle(wi, static_cast<float>(x - p.origin_x), static_cast<float>(y - p.origin_y));
      }
      return 0;
    case ev::pointer_entered:
    {
      // The keyboard follows the pointer into and out of the dialogue window.
      if (const int32_t box = dialogue_window_id(wi); box != 0 && value != 0) {
        if (wi.dialogue_has_focus == 0 && value == box) set_input_cursor(wi, 4, 1);
        else if (wi.dialogue_has_focus == 1 && value != box) set_input_cursor(wi, 2, -1);
      }
      const int32_t left_region = set_pointer_window(wi.registry, value);
      if (left_region == 1) command_window_pointer_left(wi);
      if (left_region == kind_number(window_kind::dialogue) && wi.dialogue_open == 1) {
        command_line_text unused = line;
        int32_t unused_length = 0;
        (void)pass_to_dialogue(wi, type, 0, x, y, unused, unused_length);
      }
      graphics_window_left(wi, left_region);
      return 0;
    }
    case ev::pointer_x:
    case ev::pointer_y: {
      int32_t left = 0;
      (void)locate_pointer_region(wi.registry, x, y, left);
      if (in_dialogue) {
        command_line_text unused = line;
        int32_t unused_length = 0;
        (void)pass_to_dialogue(wi, type, value, x, y, unused, unused_length);
      }
      if (wi.command.selecting || wi.registry.pointer_window_id == command_window_id(wi))
        command_window_motion(wi, x, y);
      if (left == 1) command_window_pointer_left(wi);
      return 0;
    }
    case ev::window_moved:
      record_window_resize(wi.registry, value);
      return 0;
    case ev::clipboard_pasted:
      if (value != 0 && value == wi.registry.kind_window_id[4]) {
        paste_into_dialogue_field(wi);
        return 0;
      }
      if (value == command_window_id(wi) && take_pasted_text(wi)) {
        wi.command.source = line_source::pasted_text;
        command_line_text next = line;
        const int32_t n = next_pending_line(wi.console, wi.command, next);
        if (n > 0) return deliver(next, n, line, length);
      }
      return 0;
    case ev::selection_lost:
      if (value != 0 && value == dialogue_window_id(wi)) {
        update_text_selection(wi, 0, 0, 1);
      }
      return 0;
    case ev::up:
    case ev::down:
    case ev::page_up:
    case ev::page_down:
      // Outside the command and help windows the cursor keys scroll an open dialogue.
      if (value == 1 && wi.dialogue_open == 1 && dialogue_window_id(wi) != 0) {
        const int32_t kind = find_window_kind(wi.registry, wi.registry.pointer_window_id);
        if (kind != 1 && kind != 2 && kind != 3) {
          if (type == ev::up) scroll_dialogue_lines(wi, 1);
          if (type == ev::down) scroll_dialogue_lines(wi, -1);
          if (type == ev::page_up) scroll_dialogue_pages(wi, 1);
          if (type == ev::page_down) scroll_dialogue_pages(wi, -1);
        }
      }
      return 0;
    case ev::close_requested:
      return close_request(wi, value, line, length);
    case ev::expose:
      serve_exposes(wi, value);
      return 0;
    case f2_key:
      if (value == 1) redraw_part_unmarked(wi);
      return 0;
    case f3_key:
      if (value == 1 && wi.interface_phase_word == 3 && wi.view_motion_lock == 0) {
        wi.command.source = line_source::reprompt;
        // The line stands alone at its prompt, as on standard output.
        constexpr std::string_view history = "history";
        hold_typed_text(wi);
        console_write(wi.console, history, history.size(), -1, 1);
        return deliver_text(history, line, length);
      }
      return 0;
    case f4_key:
      if (value == 1) {
        store_current_picture_window(wi);
        const window_layout layout = wi.layout();
        // Without a run attached (the interface alone) a table of its own
        // checks the name.
        std::optional<run::unit_files> own_units;
        run::unit_files& units = wi.dialogue_box.io != nullptr ? wi.dialogue_box.io->units : own_units.emplace();
        save_window_layout(layout, wi.layout_file, units,
                           [&wi](std::string_view text) { show_line_at_prompt(wi, text); });
      }
      return 0;
    case f7_key:
    case f9_key:
      if (value == 1) type_last_pick_coordinates(wi);
      return 0;
    case f8_key:
    case f10_key:
      if (value == 1) type_highlighted_label(wi);
      return 0;
    default:
      restore_output_state(type, value, x, y);
      return 0;
  }
}

}  // namespace hf::ui
