// The window procedure of the program's window class. It keeps each window's
// record in step with the window (position, size, minimised flag), holds the
// size limits and aspect while the user moves, sizes or maximises a window,
// keeps the child windows inside a main window that shrinks, keeps palettes
// realised, and turns input and redraw needs into events; the
// program acts on them when it reads the event ring.

#include "platform/window/window_procedure.h"

#include <algorithm>
#include <cstdio>

#include "platform/window/clipboard.h"
#include "platform/window/event_ring.h"
#include "platform/window/popup_menu.h"
#include "platform/window/window_table.h"

namespace hf::platform::window {

namespace {

struct procedure_state {
  bool first_message = true;
  display::window_handle pointer_window = 0;  // where the pointer was last seen
  int pressed = 0;                            // buttons down: 1 left, 2 middle, 4 right
};

procedure_state& procedure() {
  static procedure_state state;
  return state;
}

bool is_main(const window_record& r) { return &r == &windows().table[0]; }

bool has_aspect(const window_record& r) { return r.aspect_x != 0 && r.aspect_y != 0; }

// Client size limits of the record; a limit of 0 is no limit.
void apply_min(const window_record& r, int& w, int& h) {
  if (r.min_width != 0) w = std::max(w, r.min_width);
  if (r.min_height != 0) h = std::max(h, r.min_height);
}

void apply_max(const window_record& r, int& w, int& h) {
  if (r.max_width != 0) w = std::min(w, r.max_width);
  if (r.max_height != 0) h = std::min(h, r.max_height);
}

display::rect adjusted(const display::rect& client, std::uint32_t style) {
  display::rect outer = client;
  (void)display::adjust_window_rect(outer, style, false);
  return outer;
}

// The largest size and the position of a maximised graphics window.
void limit_maximised(const window_record& r, display::min_max_info& info) {
  if (r.minimised != 0) info.min_track_size = {0, 0};
  const display::rect outer = adjusted({0, 0, 200, 200}, r.style);
  const int fx = (outer.right - outer.left) - 199;
  const int fy = (outer.bottom - outer.top) - 199;
  int w = info.max_size.x - fx;
  int h = info.max_size.y - fy;
  apply_max(r, w, h);
  if (has_aspect(r)) {
    if (r.aspect_y * w < r.aspect_x * h) {
      h = r.aspect_y * w / r.aspect_x;
    } else {
      w = r.aspect_x * h / r.aspect_y;
    }
  }
  info.max_size = {w + fx, h + fy};
  info.max_position = {0, fx / 2 - (fy - fx)};
}

// The outer size asked for while the window is moved or sized.
void limit_window_pos(const window_record& r, display::window_pos& pos) {
  const display::rect outer = adjusted({0, 0, pos.cx - 1, pos.cy - 1}, r.style);
  const int fx = (outer.right - outer.left + 1) - pos.cx;
  const int fy = (outer.bottom - outer.top + 1) - pos.cy;
  int w = pos.cx - fx;
  int h = pos.cy - fy;
  apply_min(r, w, h);
  apply_max(r, w, h);
  if (has_aspect(r)) {
    if (r.aspect_y * w > r.aspect_x * h) {
      h = r.aspect_y * w / r.aspect_x;
    } else {
      w = r.aspect_x * h / r.aspect_y;
    }
  }
  pos.cx = w + fx;
  pos.cy = h + fy;
}

// After the main window was sized: each visible child window that now passes
// its client area's right or bottom edge moves back inside, and shrinks
// (keeping its aspect) when it is larger than the area, so that its caption
// and close box stay within reach.
void keep_children_inside(display::window_handle main, int width, int height) {
  display::point origin{0, 0};
  if (width <= 0 || height <= 0 || !display::client_to_screen(main, origin)) return;
  for (const display::window_handle child : display::child_windows_top_first(main)) {
    display::rect outer, client;
    if (!display::is_window_visible(child) || !display::get_window_rect(child, outer) ||
        !display::get_client_rect(child, client))
      continue;
    const frame_box was{outer.left - origin.x, outer.top - origin.y, outer.right - outer.left,
                        outer.bottom - outer.top};
    const window_record* r = find_window_by_handle(child);
    const frame_box f = fit_frame_inside(r != nullptr ? *r : window_record{}, was,
                                         was.width - (client.right - client.left),
                                         was.height - (client.bottom - client.top), width, height);
    if (f.left == was.left && f.top == was.top && f.width == was.width && f.height == was.height) continue;
    display::set_window_pos(child, display::hwnd_top, f.left, f.top, f.width, f.height,
                            display::swp::no_zorder | display::swp::no_activate);
  }
}

// The frame rectangle the user drags (screen coordinates), kept to the
// limits and aspect by moving the edges being dragged.
void limit_drag_rect(const window_record& r, std::uintptr_t edge, display::rect& d) {
  const display::rect outer = adjusted({0, 0, 200, 200}, r.style);
  const int fl = outer.left, ft = outer.top;
  const int fr = outer.right - 200, fb = outer.bottom - 200;

  const int w0 = (d.right - fr) - (d.left - fl);
  const int h0 = (d.bottom - fb) - (d.top - ft);
  int w = w0, h = h0;
  apply_min(r, w, h);
  apply_max(r, w, h);

  if (has_aspect(r)) {
    const int ax = r.aspect_x, ay = r.aspect_y;
    switch (edge) {
      case display::wmsz_left:
      case display::wmsz_right:
        h = ay * w / ax;
        break;
      case display::wmsz_top:
      case display::wmsz_bottom:
        w = ax * h / ay;
        break;
      default:
        if (ay * w > ax * h) {
          h = ay * w / ax;
        } else {
          w = ax * h / ay;
        }
        break;
    }
    if (w != w0 || h != h0) {
      // The limits once more, each keeping the aspect.
      if (r.min_width != 0 && w < r.min_width) {
        w = r.min_width;
        h = ay * r.min_width / ax;
      }
      if (r.min_height != 0 && h < r.min_height) {
        h = r.min_height;
        w = ax * r.min_height / ay;
      }
      if (r.max_width != 0 && w > r.max_width) {
        w = r.max_width;
        h = ay * r.max_width / ax;
      }
      if (r.max_height != 0 && h > r.max_height) {
        h = r.max_height;
        w = ax * r.max_height / ay;
      }
    }
  }

  const int dw = w - w0, dh = h - h0;
  switch (edge) {
    case display::wmsz_left:
    case display::wmsz_bottom_left:
      d.left -= dw;
      d.bottom += dh;
      break;
    case display::wmsz_right:
    case display::wmsz_top:
    case display::wmsz_top_right:
      d.right += dw;
      d.top -= dh;
      break;
    case display::wmsz_top_left:
      d.left -= dw;
      d.top -= dh;
      break;
    case display::wmsz_bottom:
    case display::wmsz_bottom_right:
      d.right += dw;
      d.bottom += dh;
      break;
    default:
      break;
  }

  // The frame may not rise above the main window.
  const int limit = windows().table[0].y_top + ft + 2 * fb;
  if (d.top < limit) {
    const int down = limit - d.top;
    d.top += down;
    d.bottom += down;
  }
}

// F1..F10, the cursor keys, Insert (Shift+Insert: a paste request) and
// Delete; every other key gives no event.
void post_key(window_record& target, std::uintptr_t key) {
  namespace vk = display::vk;
  const int k = static_cast<int>(key);
  std::int32_t type = 0;
  if (k >= vk::f1 && k <= vk::f10) {
    type = event::f1 << (k - vk::f1);
  } else {
    switch (k) {
      case vk::up: type = event::up; break;
      case vk::down: type = event::down; break;
      case vk::right: type = event::right; break;
      case vk::left: type = event::left; break;
      case vk::home: type = event::home; break;
      case vk::prior: type = event::page_up; break;
      case vk::next: type = event::page_down; break;
      case vk::insert:
        // Shift+Insert asks the text field that holds the caret for a paste.
        type = (static_cast<std::uint16_t>(display::get_async_key_state(vk::shift)) & 0x8000u) != 0
                   ? event::paste_request
                   : event::insert;
        break;
      case vk::end: type = event::end; break;
      case vk::del:
        post_event(target, event::character, 127, 0, 0);
        return;
      default:
        return;
    }
  }
  post_event(target, type, 1, 0, 0);
}

void track_pointer(window_record& r, display::window_handle handle, std::intptr_t lparam) {
  procedure_state& p = procedure();
  const int x = display::signed_low(lparam), y = display::signed_high(lparam);
  if (handle != p.pointer_window) {
    p.pointer_window = handle;
    post_event(r, event::pointer_entered, 0, 0, 0);
    post_event(r, event::pointer_entered, r.number, x, y);
  }
  post_event(r, event::pointer_motion, r.number, x, y);
}

// Button messages: the pressed mask, the capture, the latches, the event.
void handle_button(window_record& r, display::window_handle handle, std::uint32_t message,
                   std::uintptr_t wparam, std::intptr_t lparam) {
  namespace msg = display::msg;
  int button = 1;
  bool down = false, up = false;
  switch (message) {
    case msg::left_button_down: down = true; button = 1; break;
    case msg::left_button_up: up = true; button = 1; break;
    case msg::left_button_double: button = 1; break;
    case msg::middle_button_down: down = true; button = 2; break;
    case msg::middle_button_up: up = true; button = 2; break;
    case msg::middle_button_double: button = 2; break;
    case msg::right_button_down: down = true; button = 4; break;
    case msg::right_button_up: up = true; button = 4; break;
    case msg::right_button_double: button = 4; break;
    default: return;
  }
  procedure_state& p = procedure();
  if (down) {
    p.pressed |= button;
    if (p.pressed == button) display::set_capture(handle);
  } else if (up) {
    p.pressed &= ~button;
    if (p.pressed == 0) display::release_capture();
  }
  if (!up) clear_button_modifiers(button);
  if ((wparam & display::mk_control) != 0) {
    set_button_control(button);
  } else if ((wparam & display::mk_shift) != 0) {
    set_button_shift(button);
  }
  post_event(r, button, up ? 0 : 1, display::signed_low(lparam), display::signed_high(lparam));
}

void paint(window_record& r, display::window_handle handle) {
  display::rect update;
  if (!display::get_update_rect(handle, &update, true)) return;
  display::paint_info info;
  display::begin_paint(handle, info);
  // The update rectangle is in device pixels while the context may hold the
  // bottom-up mapping: clear it in device pixels, then restore the mapping.
  const int mode = display::set_map_mode(r.dc, display::mm::text);
  display::fill_rect(r.dc, update, r.background_brush);
  if (mode != 0) display::set_map_mode(r.dc, mode);
  display::end_paint(handle, info);
  post_event(r, event::expose, r.number, 0, 0);
}

// A window without a record still gets its update region validated, so the
// system does not ask again and again.
void validate(display::window_handle handle) {
  display::paint_info info;
  display::begin_paint(handle, info);
  display::end_paint(handle, info);
}

void realise_palette(window_record& r, display::window_handle handle, bool new_palette) {
  display::select_palette(r.dc, r.palette, false);
  const int changed = display::realize_palette(r.dc);
  if (changed < 0) {
    std::fputs(new_palette ? "Error: RealizePalette failed during WM_QUERYNEWPALETTE\n"
                           : "Error: RealizePalette() failed in WM_PALETTECHANGED\n",
               stdout);
    return;
  }
  if (changed == 0) return;
  if (new_palette) {
    display::invalidate_rect(handle, nullptr, true);
  } else {
    display::update_colors(r.dc);
  }
}

}  // namespace

void reset_window_procedure() { procedure() = procedure_state{}; }

std::intptr_t window_procedure(display::window_handle handle, std::uint32_t message,
                               std::uintptr_t wparam, std::intptr_t lparam) {
  namespace msg = display::msg;
  procedure_state& p = procedure();
  if (p.first_message) {
    p.first_message = false;
    init_event_ring();
    select_window(0);
  }
  window_record* r = find_window_by_handle(handle);
  // Events that do not depend on the window go through the main record when
  // the window has none.
  window_record& any = r ? *r : windows().table[0];
  const auto pass_on = [&] { return display::def_window_proc(handle, message, wparam, lparam); };

  switch (message) {
    case msg::create:
    case msg::set_focus:
    case msg::erase_background:
    case msg::time_change:
    case msg::spooler_status:
    case msg::compacting:
    case msg::copy_data:
    case msg::nc_destroy:
    case msg::key_up:
    case msg::timer:
    case msg::init_menu:
    case msg::init_menu_popup:
    case msg::menu_char:
    case msg::ask_clipboard_format_name:
    case msg::input_method_request:
      return 0;
    case msg::query_open:
    case msg::init_dialog:
      return 1;

    case msg::move:
      if (r == nullptr) return pass_on();
      r->x = display::signed_low(lparam);
      r->y_top = display::signed_high(lparam);
      set_bottom_from_top(*r);
      post_event(*r, event::window_moved, r->number, r->x, r->y_bottom);
      return 0;

    case msg::size:
      if (r != nullptr && (wparam == display::size_restored || wparam == display::size_maximized)) {
        r->width = display::unsigned_low(lparam);
        r->height = display::unsigned_high(lparam);
        const std::int32_t old_bottom = r->y_bottom;
        set_bottom_from_top(*r);
        set_window_mapping(*r);
        if (r->y_bottom != old_bottom)
          post_event(*r, event::window_moved, r->number, r->x, r->y_bottom);
        post_event(*r, event::geometry_changed, r->number, r->width, r->height);
        if (is_main(*r)) keep_children_inside(handle, r->width, r->height);
      }
      return pass_on();

    case msg::paint:
      if (r == nullptr) {
        validate(handle);
        return 0;
      }
      paint(*r, handle);
      return 0;

    case msg::close:
      if (r == nullptr) return pass_on();
      post_event(*r, event::close_requested, r->number, 0, 0);
      return 0;

    case msg::query_end_session:
      // Refused: the program's own close handling decides.
      post_event(any, event::close_requested, 0, 0, 0);
      return 0;

    case msg::mouse_activate:
      if (static_cast<display::window_handle>(wparam) == handle)
        return display::mouse_activate_activate;
      return pass_on();

    case msg::get_min_max_info:
      if (r != nullptr && !is_main(*r) && lparam != 0)
        limit_maximised(*r, *reinterpret_cast<display::min_max_info*>(lparam));
      return pass_on();

    case msg::window_pos_changing:
    case msg::window_pos_changed:
      if (r != nullptr && r->minimised == 0 && lparam != 0) {
        auto& pos = *reinterpret_cast<display::window_pos*>(lparam);
        if ((pos.flags & display::swp::no_size) == 0) limit_window_pos(*r, pos);
      }
      return pass_on();

    case msg::nc_mouse_move:
      if (p.pointer_window != 0) {
        p.pointer_window = 0;
        post_event(any, event::pointer_entered, 0, 0, 0);
      }
      return pass_on();

    case msg::key_down:
      post_key(any, wparam);
      return 0;

    case msg::character:
      post_event(any, event::character, static_cast<std::int32_t>(wparam),
                 static_cast<std::int32_t>(lparam), 0);
      return 0;

    case msg::command: {
      const std::uintptr_t notification = (wparam >> 16) & 0xFFFF;
      if (notification > 1) return pass_on();
      record_menu_choice(wparam & 0xFFFF);
      return 0;
    }

    case msg::sys_command:
      if (r != nullptr) {
        if (wparam == display::sc_minimize) r->minimised = 1;
        if (wparam == display::sc_maximize || wparam == display::sc_restore) r->minimised = 0;
      }
      return pass_on();

    case msg::mouse_move:
      if (r == nullptr) return pass_on();
      track_pointer(*r, handle, lparam);
      return 0;

    case msg::left_button_down:
    case msg::left_button_up:
    case msg::left_button_double:
    case msg::right_button_down:
    case msg::right_button_up:
    case msg::right_button_double:
    case msg::middle_button_down:
    case msg::middle_button_up:
    case msg::middle_button_double:
      if (r == nullptr) return pass_on();
      handle_button(*r, handle, message, wparam, lparam);
      return 0;

    case msg::enter_menu_loop:
      if (wparam != 0) menu_loop_noop();
      return 0;

    case msg::exit_menu_loop:
      if (wparam != 0) end_menu_loop();
      return pass_on();

    case msg::sizing:
      if (r != nullptr && !is_main(*r) && lparam != 0)
        limit_drag_rect(*r, wparam, *reinterpret_cast<display::rect*>(lparam));
      return pass_on();

    case msg::mdi_create:
    case msg::mdi_destroy:
    case msg::mdi_restore:
    case msg::mdi_restore + 1:
    case msg::mdi_restore + 2:
    case msg::mdi_restore + 3:
    case msg::mdi_restore + 4:
    case msg::mdi_restore + 5:
    case msg::mdi_get_active:
    case msg::mdi_set_menu:
    case msg::mdi_refresh_menu:
      std::fputs("Error: MDI event not handled ... report this to QNS.\n", stdout);
      return pass_on();

    case msg::destroy_clipboard:
      if (r != nullptr) clipboard_destroyed(r->number);
      return 0;

    case msg::query_new_palette:
      if (r != nullptr && r->palette != 0) realise_palette(*r, handle, true);
      return pass_on();

    case msg::palette_changed:
      if (r != nullptr && r->palette != 0 && static_cast<display::window_handle>(wparam) != handle)
        realise_palette(*r, handle, false);
      return pass_on();

    default:
      return pass_on();
  }
}

}  // namespace hf::platform::window
