// The reader's rows for the events of the computational and physical windows.
#include "ui/mouse/graphics_window_events.h"

#include <algorithm>

#include "platform/window/event_ring.h"
#include "ui/command_window/line_editor.h"
#include "ui/mouse/mouse_dispatcher.h"
#include "ui/pick_services/index_rulers.h"
#include "ui/window_system/window_registry.h"
#include "ui/windows/picture_overlays.h"
#include "ui/windows/picture_window_switching.h"
#include "ui/windows/window_control_menu.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace graphics_window_events_detail {

namespace pw = platform::window;
namespace ev = platform::window::event;

// Passes events over the picture windows to dispatch_graphics_mouse_event and hands any command
// line it makes to the reader. serve_graphics_window_event returns 1 when line holds such a
// command, 0 when the event is used up without one, and -1 otherwise, pointer motion included.
// Button presses over a child picture window go through handle_child_window_event, which makes
// that window current before dispatching as kind 9. Leave, expose and child events give the
// dispatcher a local line that is dropped afterwards.
constexpr int32_t f5_key = ev::f1 << 4;
// Function keys lie one bit apart starting at f1, so F6 is five places up.
constexpr int32_t f6_key = ev::f1 << 5;
constexpr int32_t part_phase = 3;

// A negative kind becomes 0, which is_picture_kind rejects like any other window that is not a
// picture window.
int32_t pointer_kind(const window_interface& wi) {
  return std::max(find_window_kind(wi.registry, wi.registry.pointer_window_id), int32_t{0});
}

bool is_picture_kind(int32_t kind) { return kind == 8 || kind == 9; }

// The dispatcher; a line it made is delivered and the prompt comes back
// quietly after it (source 2 after a Control click, else 4).
int line_from_pick(window_interface& wi, int32_t type, int32_t value, int32_t x, int32_t y, int32_t kind,
                   command_line_text& line, int32_t& length) {
  int32_t ready = 0;
  dispatch_graphics_mouse_event(wi, type, value, x, y, ready, line, length, kind);
  // Without a finished line the command source and the input cursor stay as they were.
  if (ready <= 0) return 0;
  wi.command.source = type == ev::control_button ? line_source::reprompt : line_source::pick_reprompt;
  set_input_cursor(wi, 1, 0);
  // The rest of the line is blanked so that no older characters follow the command: length 5
  // clears from index 5 on. The clamp keeps the start inside the array for a negative or overlong
  // length.
  std::fill(line.begin() + std::clamp<int32_t>(length, 0, command_line_chars), line.end(), ' ');
  return 1;
}

picture_window_record& child_record(window_interface& wi, int32_t n) {
  return wi.pictures.records[static_cast<std::size_t>(n)];
}

}  // namespace graphics_window_events_detail

int serve_graphics_window_event(window_interface& wi, int32_t type, int32_t value, int32_t x, int32_t y,
                                command_line_text& line, int32_t& length) {
  namespace d = graphics_window_events_detail;
  const int32_t kind = d::pointer_kind(wi);
  switch (type) {
    case d::ev::pointer_x:
    case d::ev::pointer_y:
      if (d::is_picture_kind(kind)) (void)d::line_from_pick(wi, type, value, x, y, kind, line, length);
      return -1;
    case d::ev::middle_button:
    case d::ev::shift_middle_button:
    case d::ev::control_button:
      // A child picture window makes itself current and hands the press on.
      if (const int32_t n = find_picture_window(wi, wi.registry.pointer_window_id);
          n > 0 && kind >= first_dynamic_kind) {
        (void)handle_child_window_event(wi, type, value, n, x, y);
        // The child handler dispatches with its own line, so there is nothing to deliver to the
        // reader here.
        return 0;
      }
      // A press outside a child window must pass the same test as the left button.
      [[fallthrough]];
    case d::ev::left_button:
      // Only a press, value 1, is dispatched; other values are left to the caller.
      if (value != 1 || !d::is_picture_kind(kind)) return -1;
      return d::line_from_pick(wi, type, value, x, y, kind, line, length);
    case d::f5_key:
    case d::f6_key:
      if (value != 1 || !d::is_picture_kind(kind)) return -1;
      // For a key the pointer's position is read at this moment instead of taking x and y from the
      // event.
      return d::line_from_pick(wi, type, value, d::pw::get_pointer_value(d::ev::pointer_x),
                               d::pw::get_pointer_value(d::ev::pointer_y), kind, line, length);
    case d::ev::f1:
      // Other values of the key are used up as well, but type nothing.
      if (value == 1) type_picked_region_text(wi);
      return 0;
    default:
      return -1;
  }
}

void graphics_window_left(window_interface& wi, int32_t left_region) {
  // Only leaving region 8 matters to the dispatcher; it is told through a pointer_entered event
  // with value 0.
  if (left_region != 8) return;
  int32_t ready = 0, length = 0;
  command_line_text line;
  line.fill(' ');
  dispatch_graphics_mouse_event(wi, platform::window::event::pointer_entered, 0, 0, 0, ready, line, length, 8);
}

void serve_graphics_window_expose(window_interface& wi, int32_t kind) {
  if (!graphics_window_events_detail::is_picture_kind(kind)) return;
  int32_t ready = 0, length = 0;
  command_line_text line;
  line.fill(' ');
  dispatch_graphics_mouse_event(wi, platform::window::event::expose, 1, 0, 0, ready, line, length, kind);
}

void type_picked_region_text(window_interface& wi) {
  if (wi.interface_phase_word != graphics_window_events_detail::part_phase) return;
  // With a dialogue open the key belongs to it unless the pointer is over the command window.
  if (wi.dialogue_open != 0 && wi.registry.pointer_window_id != wi.registry.kind_window_id[1] &&
      wi.registry.pointer_window_id != wi.registry.kind_window_id[2])
    return;
  const int32_t n = write_picked_region_text(wi, 0);
  const std::string& text = wi.index_rulers.picked_region_text;
  // The count is held to the text's real size and to at least 0: a result of 12 for 8 characters
  // types 8, and a negative result types none.
  const std::size_t count = std::min(text.size(), static_cast<std::size_t>(std::max(n, 0)));
  // The cast keeps characters above 127 from reaching the editor as negative numbers.
  for (std::size_t i = 0; i < count; ++i) (void)type_command_char(wi, static_cast<unsigned char>(text[i]));
}

// Returns 1 for events fully served here and 0 for the rest. A character and a close request also
// return 0, although they have been acted on.
int32_t handle_child_window_event(window_interface& wi, int32_t type, int32_t value, int32_t n, int32_t x,
                                  int32_t y) {
  namespace ev = platform::window::event;
  namespace pw = platform::window;
  namespace d = graphics_window_events_detail;
  // The range is tested before the record is indexed, and window number 0 marks a slot without a
  // window.
  if (n < 1 || n > picture_window_count || d::child_record(wi, n).window_id == 0) return 0;
  // The second button, a Control click, a character, Up and Down make the
  // window current and go on to the physical window's mouse dispatcher.
  const auto to_dispatcher = [&](bool erase_first) {
    const mouse_action_services& m = wi.mouse_actions;
    // Highlight and index selection are erased before the view changes, while the window they were
    // drawn in is still current.
    if (erase_first) {
      if (m.erase_window_highlight) m.erase_window_highlight();
      if (m.clear_index_selection) m.clear_index_selection();
    }
    int32_t s = 0;
    update_window_view(wi, n, s);
    wi.pictures.drawing_picture_window = n;
    // Each coordinate is replaced on its own, so a caller may give one and leave the other to the
    // live pointer.
    if (x == pointer_position_now) x = pw::get_pointer_value(ev::pointer_x);
    if (y == pointer_position_now) y = pw::get_pointer_value(ev::pointer_y);
    int32_t ready = 0, length = 0;
    command_line_text line;
    line.fill(' ');
    dispatch_graphics_mouse_event(wi, type, value, x, y, ready, line, length, 9);
  };
  // A window about to close has no further use for its live extent; for other events it is taken
  // over before anything switches or draws.
  if (type != ev::close_requested) adopt_live_extent(wi, n);
  int32_t s = 0;
  switch (type) {
    case ev::expose: {
      update_window_view(wi, n, s);
      int32_t id = d::child_record(wi, n).window_id;
      flush_pending_events(wi.registry, id);
      return 1;
    }
    case ev::window_moved:
      update_window_view(wi, n, s);
      record_window_resize(wi.registry, d::child_record(wi, n).window_id);
      // The moved window is made current only to record its size. If window 2 is being drawn and
      // window 5 moves, 5 is recorded and 2 becomes current again.
      if (wi.pictures.drawing_picture_window != n) update_window_view(wi, wi.pictures.drawing_picture_window, s);
      return 1;
    case ev::left_button:
      // Overlays are erased in the old window before the switch and redrawn after it; the other
      // order would leave them behind there.
      refresh_overlays(wi, overlay_mode::erase);
      update_window_view(wi, n, s);
      wi.pictures.drawing_picture_window = n;
      refresh_overlays(wi, overlay_mode::redraw);
      if (value == 1) {
        // An installed hook replaces the built-in linking and does not add to it.
        if (wi.mouse_actions.link_waiting_windows)
          wi.mouse_actions.link_waiting_windows();
        else
          link_waiting_windows(wi);
      }
      return 1;
    case ev::middle_button:
    case ev::shift_middle_button:
    case ev::control_button:
      to_dispatcher(true);
      return 1;
    case ev::character:
      to_dispatcher(false);
      return 0;
    case ev::up:
    case ev::down:
      to_dispatcher(false);
      return 1;
    case ev::close_requested:
      close_child_window(wi, n, s);
      return 0;
    default:
      return 0;
  }
}

}  // namespace hf::ui
