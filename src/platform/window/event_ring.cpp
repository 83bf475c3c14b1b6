// The event ring: 1,000 nodes in a circle, at most 999 of them holding waiting
// events. post_event maps what the window procedure reports (pointer motion,
// buttons with their Control and Shift latches, geometry changes, exposes,
// keys) onto ring events and merges each window's move and expose events;
// read_event, test_event and wait_first_expose run the message loop while
// they wait. Also the pointer and key-state queries and the empty entries.

#include "platform/window/event_ring.h"

#include <array>
#include <cstdio>

#include "platform/display/display.h"

namespace hf::platform::window {

namespace {

constexpr std::int32_t no_position = static_cast<std::int32_t>(0xEFFFFFFF);

// Words of a node: type (0 cancelled), value, an unused word, x, y, link.
struct event_node {
  std::int32_t type = 0;
  std::int32_t value = 0;
  std::int32_t unused = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t next = 0;
};

// Latches of the buttons 1 and 2 (button 4 shares button 2's: the mouse
// counts as a two-button mouse).
struct button_latches {
  bool control = false;
  bool shift = false;
};

struct ring_state {
  bool initialised = false;
  std::array<event_node, event_ring_nodes> nodes{};
  int write = 0;
  int read = 0;
  int last_written = 0;
  std::int32_t last_x = no_position;
  std::int32_t last_y = no_position;
  std::int32_t pointer_window = 0;
  std::array<button_latches, 2> latches{};
  bool quit = false;
  int exit_code = 0;
};

ring_state& ring() {
  static ring_state state;
  return state;
}

void ensure_ring() {
  if (!ring().initialised) init_event_ring();
}

bool ring_empty() { return ring().read == ring().write; }

bool ring_full() {
  const ring_state& s = ring();
  return s.nodes[s.write].next == s.read;
}

// Whether node holds an event that still waits (between the read and the
// write cursor). Record fields that point into the ring are trusted only
// then, so a stale or cleared field can never touch a delivered node.
bool is_waiting(std::int32_t node) {
  const ring_state& s = ring();
  if (node < 0 || node >= event_ring_nodes) return false;
  const int waiting = (s.write - s.read + event_ring_nodes) % event_ring_nodes;
  const int offset = (node - s.read + event_ring_nodes) % event_ring_nodes;
  return offset < waiting;
}

bool is_pending(std::int32_t node, std::int32_t type, std::int32_t number) {
  if (!is_waiting(node)) return false;
  const event_node& n = ring().nodes[node];
  return n.type == type && n.value == number;
}

// Fills the node at the write cursor; the node's index, or no_event_node
// when the ring is full (the event is dropped).
std::int32_t put_event(std::int32_t type, std::int32_t value, std::int32_t x, std::int32_t y) {
  ring_state& s = ring();
  if (ring_full()) return no_event_node;
  const int node = s.write;
  event_node& n = s.nodes[node];
  n.type = type;
  n.value = value;
  n.unused = 0;
  n.x = x;
  n.y = y;
  s.last_written = node;
  s.write = n.next;
  return node;
}

// The record of window number, or nullptr when that slot is not in use.
window_record* window_numbered(int number) {
  window_record* r = find_window_record(number);
  if (r == nullptr) return nullptr;
  if (number > 0 && r->number != number) return nullptr;
  return r;
}

button_latches* latches_of(int button) {
  switch (button) {
    case 1:
      return &ring().latches[0];
    case 2:
    case 4:
      return &ring().latches[1];
    default:
      return nullptr;
  }
}

bool is_single_bit(std::int32_t type) { return type > 0 && (type & (type - 1)) == 0; }

bool is_function_key(std::int32_t type) {
  return is_single_bit(type) && type >= event::f1 && type <= event::f10;
}

bool is_cursor_key(std::int32_t type) {
  return is_single_bit(type) && type >= event::up && type <= event::end;
}

void note_quit(int result, const display::message_record& m) {
  ring_state& s = ring();
  s.quit = true;
  s.exit_code = result == 0 ? static_cast<int>(m.wparam) : 0;
}

// Takes, translates and dispatches the next message; false (with the quit
// flag set) when the loop reports the quit message or an error.
bool pump_one() {
  display::message_record m;
  const int result = display::get_message(m);
  if (result <= 0) {
    note_quit(result, m);
    return false;
  }
  display::translate_message(m);
  display::dispatch_message(m);
  return true;
}

// Handles every message already waiting; false when the quit message came.
bool pump_waiting() {
  display::message_record m;
  while (display::peek_message(m, display::pm::no_remove)) {
    if (!pump_one()) return false;
  }
  return true;
}

// Pointer motion and the button that may follow it, in main-window
// coordinates. False when the ring filled up on the way.
bool post_motion(std::int32_t x, std::int32_t y) {
  ring_state& s = ring();
  if (x != s.last_x) {
    put_event(event::pointer_x, x, x, y);
    if (ring_full()) return false;
  }
  if (y != s.last_y) {
    put_event(event::pointer_y, y, x, y);
    if (ring_full()) return false;
  }
  s.last_x = x;
  s.last_y = y;
  return true;
}

void post_button(std::int32_t button, std::int32_t value, std::int32_t x, std::int32_t y) {
  // The right button is the Control click of the graphics windows (their
  // menu), so that the middle button alone turns the view.
  if (button == 4) {
    if (value == 0) *latches_of(4) = button_latches{};
    put_event(event::control_button, value, x, y);
    return;
  }
  button_latches& latch = *latches_of(button);
  std::int32_t type = button;
  if (latch.control) type = button == 1 ? 0x11 : 0x12;
  if (latch.shift) type = button == 1 ? event::shift_left_button : event::shift_middle_button;
  if (value == 0) latch = button_latches{};
  if (type == 0x11 || type == 0x12) type = event::control_button;
  put_event(type, value, x, y);
}

void post_pointer_entered(const window_record& record, std::int32_t value, std::int32_t x,
                          std::int32_t y) {
  ring_state& s = ring();
  if (value == s.pointer_window) return;
  if (s.pointer_window != 0 && value != 0) {
    put_event(event::pointer_entered, 0, 0, 0);
    if (ring_full()) return;
  }
  int px = 0, py = 0;
  if (value != 0) {
    px = x;
    py = y;
    window_point_to_screen(record, px, py);
  }
  put_event(event::pointer_entered, value, px, py);
  if (!ring_full()) s.pointer_window = value;
}

// A move event for the window: the waiting one takes the new position.
void post_move(window_record& record, std::int32_t value, std::int32_t x, std::int32_t y) {
  if (is_pending(record.pending_resize, event::window_moved, record.number)) {
    event_node& n = ring().nodes[record.pending_resize];
    n.x = x;
    n.y = y;
    return;
  }
  record.pending_resize = put_event(event::window_moved, value, x, y);
}

void post_expose(window_record& record, std::int32_t value, std::int32_t x, std::int32_t y) {
  if (is_pending(record.pending_expose, event::expose, record.number)) return;
  record.pending_expose = put_event(event::expose, value, x, y);
}

void post_geometry_changed(window_record& record) {
  if (&record == &windows().table[0]) {
    // The main window's height moves every other window's bottom edge.
    for (window_record* w = find_window_record(1); w != nullptr;
         w = find_window_record(w->number + 1)) {
      const std::int32_t old_bottom = w->y_bottom;
      set_bottom_from_top(*w);
      if (w->y_bottom == old_bottom) continue;
      post_move(*w, w->number, w->x, w->y_bottom);
      if (ring_full()) return;
    }
  }
  if (is_pending(record.pending_expose, event::expose, record.number)) return;
  if (record.expose_state == -1) return;
  record.pending_expose = put_event(event::expose, record.number, 0, 0);
}

// After delivery: the window no longer has that event waiting.
void forget_delivered(std::int32_t type, std::int32_t value, int node) {
  if (type != event::expose && type != event::window_moved) return;
  window_record* r = window_numbered(value);
  if (r == nullptr) return;
  if (type == event::window_moved) {
    if (r->pending_resize == node) r->pending_resize = no_event_node;
    return;
  }
  if (r->pending_expose == node) r->pending_expose = no_event_node;
  if (value == 0 && r->dc != 0 && r->background_brush != 0) {
    const display::rect whole{0, 0, r->width, r->height};
    display::fill_rect(r->dc, whole, r->background_brush);
  }
}

}  // namespace

void init_event_ring() {
  ring_state& s = ring();
  if (s.initialised) return;
  for (int k = 0; k < event_ring_nodes; ++k) {
    s.nodes[k] = event_node{};
    s.nodes[k].next = (k + 1) % event_ring_nodes;
  }
  s.write = s.read = s.last_written = 0;
  s.initialised = true;
}

void reset_event_ring() { ring() = ring_state{}; }

void post_event(window_record& record, std::int32_t type, std::int32_t value, std::int32_t x,
                std::int32_t y) {
  ensure_ring();
  if (ring_full()) return;

  switch (type) {
    // Motion, and the buttons 1, 2 and 4 (right) as the window procedure gives them.
    case event::pointer_motion:
    case event::left_button:
    case event::middle_button:
    case event::control_button: {
      int px = x, py = y;
      window_point_to_screen(record, px, py);
      if (!post_motion(px, py)) return;
      if (type != event::pointer_motion) post_button(type, value, px, py);
      return;
    }
    case event::pointer_entered:
      post_pointer_entered(record, value, x, y);
      return;
    case event::geometry_changed:
      post_geometry_changed(record);
      return;
    case event::window_moved:
      post_move(record, value, x, y);
      return;
    case event::expose:
      post_expose(record, value, x, y);
      return;
    case event::character:
      // Control+F and Control+G would ask the file-name hooks for a name to
      // type; they supply none here, so these two characters give no event.
      if (value == 6 || value == 7) return;
      put_event(event::character, value, x, y);
      return;
    case event::external_read:
      put_event(event::external_read, 0, 0, 0);
      return;
    case event::paste_request:
      put_event(event::paste_request, value, x, y);
      return;
    case event::clipboard_pasted:
    case event::selection_lost:
      put_event(type, record.number, 0, 0);
      return;
    case event::close_requested: {
      if (value == 0) {
        const window_record* first = find_window_record(1);
        value = first ? first->number : 0;
      }
      put_event(event::close_requested, value, x, y);
      return;
    }
    default:
      if (is_function_key(type) || is_cursor_key(type)) put_event(type, value, x, y);
      return;
  }
}

namespace {

// Waits until the ring's head holds an event, passing over the places of
// events taken back; false once the display is gone.
bool wait_for_head(ring_state& s) {
  for (;;) {
    while (ring_empty()) {
      if (!pump_one()) return false;
    }
    if (s.nodes[s.read].type != 0) return true;
    s.read = s.nodes[s.read].next;
  }
}

}  // namespace

std::int32_t read_event(std::int16_t& value, std::int32_t& x, std::int32_t& y) {
  ensure_ring();
  ring_state& s = ring();
  if (s.quit) return event::quit_seen;

  for (;;) {
    if (!wait_for_head(s)) return event::quit_seen;
    if (s.nodes[s.read].type != event::expose) break;
    // Let further moves and resizes merge into the waiting events first.
    if (!pump_waiting()) return event::quit_seen;
    if (s.nodes[s.read].type != 0) break;
  }

  const int node = s.read;
  const event_node& head = s.nodes[node];
  const std::int32_t type = head.type;
  value = static_cast<std::int16_t>(head.value & 0xFFFF);
  x = head.x;
  y = head.y;
  s.read = head.next;
  forget_delivered(type, head.value, node);
  return type;
}

std::int32_t wait_next_event() {
  ensure_ring();
  ring_state& s = ring();
  if (s.quit) return event::quit_seen;
  return wait_for_head(s) ? s.nodes[s.read].type : event::quit_seen;
}

bool is_key_event(std::int32_t type) {
  return type == event::character || type == event::paste_request || is_function_key(type) || is_cursor_key(type);
}

std::int32_t test_event() {
  ensure_ring();
  ring_state& s = ring();
  if (s.quit) return event::quit_seen;
  if (ring_empty() && !pump_waiting()) return event::quit_seen;
  if (ring_empty()) return 0;
  const std::int32_t type = s.nodes[s.read].type;
  return type == 0 ? event::cancelled_head : type;
}

void skip_cancelled_events() {
  ensure_ring();
  ring_state& s = ring();
  while (!ring_empty() && s.nodes[s.read].type == 0) s.read = s.nodes[s.read].next;
}

bool pump_waiting_messages() {
  ensure_ring();
  if (ring().quit) return false;
  return pump_waiting();
}

void wait_first_expose(int number) {
  ensure_ring();
  ring_state& s = ring();
  if (s.quit) return;

  window_record* r = window_numbered(number);
  // The expose to swallow: the one just written, or, when the window's paint
  // merged into an expose of it that already waits, that one.
  auto find_expose = [&]() -> std::int32_t {
    if (!ring_empty()) {
      const event_node& last = s.nodes[s.last_written];
      if (is_waiting(s.last_written) && last.type == event::expose && last.value == number)
        return s.last_written;
    }
    if (r != nullptr && is_pending(r->pending_expose, event::expose, number))
      return r->pending_expose;
    return no_event_node;
  };

  std::int32_t node = find_expose();
  while (node == no_event_node) {
    if (!pump_one()) return;
    node = find_expose();
  }
  pump_waiting();
  s.nodes[node].type = 0;
  if (r != nullptr) {
    r->expose_state = 0;
    r->pending_expose = no_event_node;
  }
}

std::int32_t get_pointer_value(std::int32_t code) {
  if (code != event::pointer_x && code != event::pointer_y) return 0;
  const window_state& ws = windows();
  const window_record& main = ws.table[0];
  const display::window_handle handle = main.handle != 0 ? main.handle : ws.main_window;
  display::window_placement placement;
  if (!display::get_window_placement(handle, placement)) {
    std::fputs("Error: GetWindowPlacement failed\n", stdout);
    return 0;
  }
  display::point cursor;
  if (!display::get_cursor_pos(cursor)) {
    std::fputs("Error: GetCursorPos failed\n", stdout);
    return 0;
  }
  const display::rect& np = placement.normal_position;
  if (code == event::pointer_x) return cursor.x - (np.left - main.frame_left);
  return main.height - 1 - (cursor.y - (np.top - main.frame_top));
}

std::int32_t get_button_state(std::int32_t code) {
  const bool swapped = display::get_system_metric(display::metric::swap_buttons) != 0;
  int key = 0;
  switch (code) {
    case 1:
      key = swapped ? display::vk::right_button : display::vk::left_button;
      break;
    case 2:
      key = swapped ? display::vk::left_button : display::vk::right_button;
      break;
    case 0x27:
      key = display::vk::control;
      break;
    case 0x28:
    case 0x29:
      key = display::vk::shift;
      break;
    case 0x2b:
      key = display::vk::scroll;
      break;
    case 0x2c:
      key = display::vk::numlock;
      break;
    case 0x2d:
      key = display::vk::capital;
      break;
    case 0x2e:
      key = display::vk::insert;
      break;
    default:
      return 0;
  }
  const auto state = static_cast<std::uint16_t>(display::get_async_key_state(key));
  return (state & 0x8000u) != 0 ? 1 : 0;
}

void clear_button_modifiers(int button) {
  if (button_latches* l = latches_of(button)) *l = button_latches{};
}

void set_button_control(int button) {
  if (button_latches* l = latches_of(button)) l->control = true;
}

void set_button_shift(int button) {
  if (button_latches* l = latches_of(button)) l->shift = true;
}

int quit_exit_code() { return ring().exit_code; }

void window_noop_a() {}
void rectangle_noop(int, int, int, int) {}
void enable_event_type(std::int32_t) {}
void startup_noop() {}

}  // namespace hf::platform::window
