// Message queue of the display core: posted messages in order, the quit
// message after them, paint messages made up for windows with an update
// region, and the backend's input turned into pointer, button, key, close,
// sizing, session and clipboard messages. Also the default window procedure.
#include <algorithm>

#include "platform/display/core_state.h"
#include "platform/display/display.h"

namespace hf::platform::display {

namespace {

using internal::core;
using internal::core_state;
using internal::window_data;

// Keystroke data of key messages: repeat count 1, bit 29 Alt held, bit 30
// the key was down before, bit 31 it is being released.
constexpr std::intptr_t keystroke_repeat_one = 1;
constexpr std::intptr_t keystroke_alt = std::intptr_t{1} << 29;
constexpr std::intptr_t keystroke_was_down = std::intptr_t{1} << 30;
// Shifted as std::intptr_t, so where that type is 64 bits wide the value stays positive. Test the
// bit, not the sign of lparam.
constexpr std::intptr_t keystroke_release = std::intptr_t{1} << 31;

// Hit-test codes of non-client pointer messages.
constexpr std::uintptr_t hit_caption = 2;
constexpr std::uintptr_t hit_border = 18;

// Handle 0 counts as alive because messages may be posted to no window, and those must not be
// dropped with the ones for destroyed windows.
bool window_is_alive(window_handle w) { return w == 0 || internal::find_window(w) != nullptr; }

// Depth-first from the top of the stack: the first showing window that needs painting.
window_handle find_window_to_paint(const std::vector<window_handle>& list) {
  for (const window_handle handle : list) {
    const window_data* w = internal::find_window(handle);
    // A window that is not showing hides its whole subtree from the search, so its children get no
    // paint message either.
    if (!w || !internal::is_showing(*w)) continue;
    // A parent is returned before its children are looked at, so it paints first and they paint
    // over it.
    if (w->update) return handle;
    if (const window_handle child = find_window_to_paint(w->children)) return child;
  }
  return 0;
}

// Takes the next message that needs no input: posted ones, then quit, then paint.
bool take_ready_message(message_record& out, bool remove) {
  core_state& s = core();
  while (!s.queue.empty() && !window_is_alive(s.queue.front().window)) s.queue.pop_front();
  // The loop above drops dead entries only at the front. A message for a destroyed window further
  // back stays queued until it gets there.
  if (!s.queue.empty()) {
    out = s.queue.front();
    if (remove) s.queue.pop_front();
    return true;
  }
  // Reached only with an empty queue, so even messages posted after the quit request are delivered
  // before it.
  if (s.quit_pending) {
    out = {0, msg::quit, static_cast<std::uintptr_t>(s.quit_code), 0};
    if (remove) s.quit_pending = false;
    return true;
  }
  // Paint is made up afresh on each call and remove has no effect on it. The same window is
  // returned again until its update region is cleared, as begin_paint and end_paint do in the
  // default procedure.
  if (const window_handle w = find_window_to_paint(s.top_levels)) {
    out = {w, msg::paint, 0, 0};
    return true;
  }
  return false;
}

// Joins the modifiers the event reports with the buttons and keys recorded as held. route_pointer
// updates held_keys first, so a left press carries mk_left and the matching release does not.
std::uintptr_t held_flags(std::uintptr_t modifiers) {
  const core_state& s = core();
  std::uintptr_t flags = modifiers & (mk_shift | mk_control);
  if (s.held_keys.count(vk::left_button)) flags |= mk_left;
  if (s.held_keys.count(vk::right_button)) flags |= mk_right;
  if (s.held_keys.count(vk::middle_button)) flags |= mk_middle;
  if (s.held_keys.count(vk::shift)) flags |= mk_shift;
  if (s.held_keys.count(vk::control)) flags |= mk_control;
  return flags;
}

int button_key(int button) {
  switch (button) {
    case 1: return vk::left_button;
    case 2: return vk::middle_button;
    case 3: return vk::right_button;
    default: return 0;
  }
}

// Relies on each button's down, up and double-click messages being consecutive numbers in that
// order: a release is base + 1, a double click base + 2.
std::uint32_t button_message(int button, backend_event::kind kind) {
  std::uint32_t base = 0;
  switch (button) {
    case 1: base = msg::left_button_down; break;
    case 2: base = msg::middle_button_down; break;
    case 3: base = msg::right_button_down; break;
    default: return 0;
  }
  if (kind == backend_event::kind::button_released) return base + 1;
  if (kind == backend_event::kind::button_double) return base + 2;
  return base;
}

// Pointer and button input goes to the capture window, else to the window under
// the pointer (client messages), or as a non-client move over a frame.
void route_pointer(const backend_event& e) {
  core_state& s = core();
  // The position is recorded before any early return, so it stays current even when the event
  // reaches no window.
  s.pointer = {e.x, e.y};
  const bool is_move = e.type == backend_event::kind::pointer_moved;
  const int key = button_key(e.button);
  if (!is_move && key == 0) return;
  if (e.type == backend_event::kind::button_pressed || e.type == backend_event::kind::button_double)
    s.held_keys.insert(key);
  if (e.type == backend_event::kind::button_released) s.held_keys.erase(key);

  // A captured pointer skips the hit test and in_client stays true, so client coordinates may be
  // negative or beyond the window's size.
  window_handle target = s.capture;
  bool in_client = true;
  internal::hit_result hit;
  if (target == 0) {
    hit = internal::window_at(s.pointer);
    target = hit.window;
    in_client = hit.in_client;
  }
  const window_data* w = internal::find_window(target);
  if (!w) return;
  // Over a frame only moves produce a message, and it carries screen coordinates, unlike the
  // client coordinates posted below. Button events end here, after held_keys has already been
  // updated.
  if (!in_client) {
    if (is_move)
      post_message(target, msg::nc_mouse_move, hit.in_caption ? hit_caption : hit_border,
                   make_lparam(e.x, e.y));
    return;
  }
  point p = s.pointer;
  (void)screen_to_client(target, p);
  std::uint32_t message = msg::mouse_move;
  if (!is_move) {
    backend_event::kind kind = e.type;
    if (kind == backend_event::kind::button_double && !(w->class_style & cs::double_clicks))
      kind = backend_event::kind::button_pressed;
    message = button_message(e.button, kind);
    // A press or double click without capture moves the focus first. The focus is set before
    // msg::mouse_activate is sent, so the procedure already sees the new one, and the activation
    // is handled before the button message leaves the queue.
    if (kind != backend_event::kind::button_released && s.capture == 0 && s.focus != target) {
      s.focus = target;
      window_handle top = target;
      while (get_parent(top) != 0) top = get_parent(top);
      send_message(target, msg::mouse_activate, top, 0);
      // The procedure just called may have destroyed the window, so it is looked up again, and w
      // must not be used from here on.
      if (!internal::find_window(target)) return;
    }
  }
  post_message(target, message, held_flags(e.modifiers), make_lparam(p.x, p.y));
}

// Keys go to the focus window, or to the last shown one when the focus is unset or destroyed. With
// neither alive the result is 0 and route_key posts nothing.
window_handle key_target() {
  const core_state& s = core();
  if (internal::find_window(s.focus)) return s.focus;
  if (internal::find_window(s.last_shown)) return s.last_shown;
  return 0;
}

void route_key(const backend_event& e) {
  core_state& s = core();
  const bool pressed = e.type == backend_event::kind::key_pressed;
  // Must be read before the insert below, or every press would look like an auto-repeat.
  const bool was_down = s.held_keys.count(e.virtual_key) != 0;
  if (pressed) {
    s.held_keys.insert(e.virtual_key);
  } else {
    s.held_keys.erase(e.virtual_key);
  }
  const window_handle target = key_target();
  if (target == 0) return;
  // Alt combinations and F10 are system keys.
  const bool system = e.alt || e.virtual_key == vk::f10;
  std::intptr_t data = keystroke_repeat_one | (e.alt ? keystroke_alt : 0);
  std::uint32_t message = 0;
  if (pressed) {
    if (was_down) data |= keystroke_was_down;
    message = system ? msg::sys_key_down : msg::key_down;
    // Keeps the backend's character for translate_message. There is one slot, so a second press
    // before the first is translated replaces it, and the first then falls back to
    // character_of_key.
    s.last_key = {target, static_cast<std::uintptr_t>(e.virtual_key), e.character};
  } else {
    // A release always reports the key as down before: without Alt, data is 0xC0000001 (bits 31
    // and 30 plus repeat count 1).
    data |= keystroke_was_down | keystroke_release;
    message = system ? msg::sys_key_up : msg::key_up;
  }
  post_message(target, message, static_cast<std::uintptr_t>(e.virtual_key), data);
}

void drag_frame(const backend_event& e) {
  const window_data* w = internal::find_window(e.window);
  if (!w) return;
  rect r = e.outer;
  // Sent rather than posted because lparam points at the local r: the procedure may change the
  // rectangle in place, and the pointer is only good during this call.
  send_message(e.window, msg::sizing, e.edge, reinterpret_cast<std::intptr_t>(&r));
  // The window may be gone after the sizing message, so the pointer is fetched again before
  // w->parent is read.
  if (!(w = internal::find_window(e.window))) return;
  // The rectangle is in screen coordinates while a child is placed relative to its parent's client
  // area, so only the origin is converted. A rectangle from 100,50 to 400,250 keeps its size of
  // 300 by 200.
  point origin{r.left, r.top};
  if (w->parent != 0) (void)screen_to_client(w->parent, origin);
  set_window_pos(e.window, hwnd_top, origin.x, origin.y, r.right - r.left, r.bottom - r.top,
                 swp::no_zorder);
}

void drag_caption(const backend_event& e) {
  const window_data* w = internal::find_window(e.window);
  if (!w) return;
  point origin{e.x, e.y};
  if (w->parent != 0) (void)screen_to_client(w->parent, origin);
  set_window_pos(e.window, hwnd_top, origin.x, origin.y, 0, 0, swp::no_size | swp::no_zorder);
}

// The character a key down gives when the backend did not say it.
int character_of_key(std::uintptr_t virtual_key) {
  const bool shift = core().held_keys.count(vk::shift) != 0;
  const int key = static_cast<int>(virtual_key);
  // Letter keys have the codes of capitals, so 'A' (65) becomes 97 unless Shift is held. Shift is
  // read when the message is translated, not when the key went down.
  if (key >= 'A' && key <= 'Z') return shift ? key : key - 'A' + 'a';
  if (key >= '0' && key <= '9') return key;
  switch (key) {
    case vk::space: case vk::enter: case vk::back: case vk::tab: case vk::escape: return key;
    default: return 0;
  }
}

// Waits (or, when wait is false, looks once) for input and turns it into
// messages until a message is ready. False: no message.
bool pump(message_record& out, bool remove, bool wait) {
  core_state& s = core();
  while (true) {
    if (take_ready_message(out, remove)) return true;
    // Finished drawing is shown before the backend is asked for input, since that call may block.
    internal::present_dirty_rasters();
    std::optional<backend_event> e = s.backend->next_event(wait);
    if (!e) {
      if (!wait) return false;
      // Nothing more will come (headless script used up): quit with code 0.
      out = {0, msg::quit, 0, 0};
      return true;
    }
    internal::handle_backend_event(*e);
    // One event may yield no message, as an exposure does. A waiting call loops for another event;
    // a peek looks once more and returns.
    if (!wait) return take_ready_message(out, remove);
  }
}

}  // namespace

namespace internal {

void handle_backend_event(const backend_event& e) {
  core_state& s = core();
  using kind = backend_event::kind;
  switch (e.type) {
    case kind::pointer_moved:
    case kind::button_pressed:
    case kind::button_released:
    case kind::button_double:
      route_pointer(e);
      break;
    case kind::key_pressed:
    case kind::key_released:
      route_key(e);
      break;
    case kind::close_requested:
      if (find_window(e.window)) post_message(e.window, msg::close, 0, 0);
      break;
    case kind::frame_dragged:
      drag_frame(e);
      break;
    case kind::caption_dragged:
      drag_caption(e);
      break;
    case kind::exposed:
      if (window_data* w = find_window(e.window)) w->pixels.dirty = true;
      break;
    case kind::end_session: {
      // Iterates over a copy, because a procedure may create or destroy windows and so change
      // s.top_levels. Sending to a handle that has since died just returns 0.
      const std::vector<window_handle> tops = s.top_levels;
      for (const window_handle w : tops) send_message(w, msg::query_end_session, 0, 0);
      break;
    }
    case kind::clipboard_taken: {
      // The owner is saved and the clipboard state cleared before the message is sent, so its
      // procedure already finds the clipboard given up.
      const window_handle owner = s.clipboard.ours ? s.clipboard.owner : 0;
      s.clipboard.ours = false;
      s.clipboard.owner = 0;
      s.clipboard.text.reset();
      if (owner != 0) send_message(owner, msg::destroy_clipboard, 0, 0);
      break;
    }
    case kind::quit:
      post_quit_message(e.exit_code);
      break;
  }
}

bool route_held_release(const backend_event& e) {
  const core_state& s = core();
  int key = 0;
  if (e.type == backend_event::kind::button_released) key = button_key(e.button);
  if (e.type == backend_event::kind::key_released) key = e.virtual_key;
  // Only the release of a key or button recorded as held is handled. Other event types leave key
  // at 0, and false tells the caller the event was not consumed.
  if (key == 0 || s.held_keys.count(key) == 0) return false;
  handle_backend_event(e);
  return true;
}

}  // namespace internal

// Returns 1 for a message, 0 for quit and -1 when the display is not open, so a loop testing only
// for nonzero would not stop on -1.
int get_message(message_record& out) {
  if (!core().open) return -1;
  if (!pump(out, true, true)) return -1;
  return out.message == msg::quit ? 0 : 1;
}

bool peek_message(message_record& out, std::uint32_t remove_flag) {
  if (!core().open) return false;
  return pump(out, (remove_flag & pm::remove) != 0, false);
}

bool translate_message(const message_record& m) {
  if (m.message != msg::key_down && m.message != msg::sys_key_down) {
    return m.message == msg::key_up || m.message == msg::sys_key_up;
  }
  if (!internal::find_window(m.window)) return false;
  core_state& s = core();
  int character = 0;
  // The stored character serves one translation and is then cleared. Translating the same message
  // again derives the character from the key code.
  if (s.last_key.window == m.window && s.last_key.virtual_key == m.wparam) {
    character = s.last_key.character;
    s.last_key = {};
  } else {
    character = character_of_key(m.wparam);
  }
  if (m.wparam == static_cast<std::uintptr_t>(vk::del)) character = 0;  // Delete types nothing
  if (character != 0) {
    post_message(m.window, m.message == msg::key_down ? msg::character : msg::sys_char,
                 static_cast<std::uintptr_t>(character), m.lparam);
  }
  return true;
}

std::intptr_t dispatch_message(const message_record& m) {
  if (m.window == 0) return 0;
  return send_message(m.window, m.message, m.wparam, m.lparam);
}

std::intptr_t send_message(window_handle w, std::uint32_t message, std::uintptr_t wparam,
                           std::intptr_t lparam) {
  const window_data* data = internal::find_window(w);
  if (!data) return 0;
  if (data->procedure) return data->procedure(w, message, wparam, lparam);
  return def_window_proc(w, message, wparam, lparam);
}

bool post_message(window_handle w, std::uint32_t message, std::uintptr_t wparam,
                  std::intptr_t lparam) {
  core_state& s = core();
  if (!s.open || (w != 0 && !internal::find_window(w))) return false;
  s.queue.push_back({w, message, wparam, lparam});
  return true;
}

// Only records the request. A second call before the quit is taken replaces the code, and one quit
// message results.
void post_quit_message(int exit_code) {
  core().quit_pending = true;
  core().quit_code = exit_code;
}

std::intptr_t def_window_proc(window_handle w, std::uint32_t message, std::uintptr_t wparam,
                              std::intptr_t /*lparam*/) {
  if (!internal::find_window(w)) return 0;
  switch (message) {
    case msg::close:
      destroy_window(w);
      return 0;
    case msg::sys_command:
      // The low four bits are masked off before comparing, so 0xF063 is handled as 0xF060.
      switch (wparam & 0xFFF0) {
        case sc_minimize: show_window(w, sw::minimize); break;
        case sc_maximize: show_window(w, sw::show_maximized); break;
        case sc_restore: show_window(w, sw::restore); break;
        // Goes through the window's own procedure, which can handle the close itself; the window
        // is destroyed only if msg::close reaches this default.
        case sc_close: send_message(w, msg::close, 0, 0); break;
        default: break;
      }
      return 0;
    case msg::mouse_activate:
      return mouse_activate_activate;
    case msg::paint: {
      // Validating here keeps a procedure that ignores paint from being
      // asked to paint for ever.
      paint_info info;
      begin_paint(w, info);
      end_paint(w, info);
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace hf::platform::display
