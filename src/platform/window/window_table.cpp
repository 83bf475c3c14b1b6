// Window table operations: claiming a slot, setting up the main window's
// record, creating a graphics window on the screen, its title, size,
// position, limits, stacking and coordinate mapping, and destroying it.
#include "platform/window/window_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/draw/colours.h"
#include "platform/draw/fonts.h"
#include "platform/window/event_ring.h"
#include "platform/window/overlay.h"
#include "platform/window/win_main.h"

namespace hf::platform::window {
namespace {

// Graphics windows are children of the main window with a full frame.
constexpr std::uint32_t graphics_window_style =
    display::ws::child | display::ws::caption | display::ws::system_menu |
    display::ws::thick_frame | display::ws::minimize_box | display::ws::maximize_box;

// The client rectangle whose outer rectangle measures the main window's frame.
constexpr int frame_probe_corner = 199;

// Copies at most N - 1 characters of text and ends them with a NUL; a longer
// text is cut.
template <std::size_t N>
void copy_text(std::array<char, N>& field, std::string_view text) {
  const std::size_t n = std::min(text.size(), N - 1);
  std::memcpy(field.data(), text.data(), n);
  field[n] = '\0';
}

// Black pen of width 1 and black brush, selected into the record's context.
void select_black_pen_and_brush(window_record& record) {
  record.colour = 0;
  record.brush = display::create_solid_brush(0);
  record.line_width = 1;
  record.pen = display::create_pen(display::ps::solid, 1, 0);
  (void)display::select_object(record.dc, record.brush);
  (void)display::select_object(record.dc, record.pen);
}

void select_and_realise_palette(window_record& record) {
  (void)display::select_palette(record.dc, record.palette, false);
  (void)display::realize_palette(record.dc);
}

display::window_handle main_window_handle() {
  window_state& s = windows();
  return s.main_window != 0 ? s.main_window : s.table[0].handle;
}

// The current window when it exists on the screen, else nullptr.
window_record* current_shown_window() {
  window_record* record = windows().current;
  return record != nullptr && record->handle != 0 ? record : nullptr;
}

}  // namespace

void init_main_window_record() {
  window_state& s = windows();
  init_window_record(s.main_window, &s.background_rgb, s.show_command, draw::palette_gamma);
}

void init_window_record(display::window_handle handle, const rgb_triple* background,
                        int show_command, float palette_gamma) {
  window_record& record = windows().table[0];
  record.handle = handle;
  record.dc = display::get_dc(handle);
  record.palette = draw::create_palette(record.dc, palette_gamma, record.palette_entries);

  select_black_pen_and_brush(record);
  if (record.palette != 0) select_and_realise_palette(record);

  record.background = 0;
  if (background != nullptr) {
    record.background = record.palette != 0
                            ? draw::palette_index_value(draw::colour_cube_index(
                                  background->red, background->green, background->blue))
                            : draw::rgb_value(background->red, background->green, background->blue);
  }
  record.background_brush = display::create_solid_brush(record.background);

  record.expose_state = -1;
  (void)display::show_window(handle, show_command);
  display::update_window(handle);
  wait_first_expose(0);
  set_window_mapping(record);
  draw::InitFontPrintStyle(record);
  draw::apply_window_font(record);

  record.style = display::ws::overlapped_window;
  display::rect outer{0, 0, frame_probe_corner, frame_probe_corner};
  (void)display::adjust_window_rect(outer, record.style, false);
  record.frame_left = outer.left;
  record.frame_top = outer.top;
  record.frame_width = outer.right - outer.left - frame_probe_corner;
  record.frame_height = outer.bottom - outer.top - frame_probe_corner;
}

int claim_window_record(std::string_view name) {
  window_state& s = windows();
  for (int slot = 1; slot < window_slots; ++slot) {
    window_record& record = s.table[slot];
    if (record.number != 0) continue;
    record.number = slot;
    copy_text(record.name, name);
    copy_text(record.label, record.name.data());
    record.style = graphics_window_style;
    s.current = &record;
    return slot;
  }
  return 0;
}

void select_window(int number) {
  if (number < 0 || number >= window_slots) return;
  window_state& s = windows();
  if (s.current == &s.table[0]) close_overlay_dc();
  s.current = &s.table[number];
}

void destroy_window(int number) {
  if (number < 0 || number >= window_slots) return;
  window_state& s = windows();
  window_record& record = s.table[number];
  if (record.handle == 0) return;

  (void)display::destroy_window(record.handle);
  record.handle = 0;
  // The window's context went with it; its own pen and brushes are no longer
  // selected anywhere. The font and the palette are shared and stay.
  (void)display::delete_object(record.pen);
  (void)display::delete_object(record.brush);
  (void)display::delete_object(record.background_brush);

  if (s.current == &record) {
    s.current = &s.table[0];
    for (int slot = 1; slot < window_slots; ++slot) {
      if (s.table[slot].handle != 0) {
        s.current = &s.table[slot];
        break;
      }
    }
  }
  // A cleared record frees the slot; it refers to no event of the ring.
  record = window_record{};
}

void set_window_title(std::string_view title) {
  window_record* record = windows().current;
  if (record == nullptr) return;
  copy_text(record->name, title);
  if (record->handle != 0) (void)display::set_window_text(record->handle, record->name.data());
}

void set_window_label(std::string_view label) {
  window_record* record = windows().current;
  if (record == nullptr) return;
  copy_text(record->label, label);
}

void get_window_size(int& width, int& height) {
  const window_record* record = windows().current;
  if (record == nullptr) return;
  width = record->width;
  height = record->height;
}

void get_window_origin(int& x, int& y) {
  window_state& s = windows();
  if (s.current == nullptr) return;
  if (s.current == &s.table[0]) {
    x = 0;
    y = 0;
    return;
  }
  x = s.current->x;
  y = s.current->y_bottom;
}

void set_max_client_size(int width, int height) {
  window_record* record = windows().current;
  if (record == nullptr) return;
  record->max_width = width;
  record->max_height = height;
}

void set_min_client_size(int width, int height) {
  window_record* record = windows().current;
  if (record == nullptr) return;
  record->min_width = width;
  record->min_height = height;
}

void set_window_aspect(int ax, int ay) {
  window_record* record = windows().current;
  if (record == nullptr) return;
  record->aspect_x = ax;
  record->aspect_y = ay;
}

void set_window_corners(int x1, int x2, int y1, int y2) {
  window_record* record = windows().current;
  if (record == nullptr) return;
  record->x = x1;
  record->y_bottom = y1;
  record->width = x2 - x1 + 1;
  record->height = y2 - y1 + 1;
}

void set_window_size(int width, int height) {
  window_record* record = windows().current;
  if (record == nullptr) return;
  record->width = width;
  record->height = height;
}

void open_window() {
  window_record* record = windows().current;
  if (record == nullptr) return;
  create_graphics_window();
  if (record->handle != 0) wait_first_expose(record->number);
}

void create_graphics_window() {
  window_state& s = windows();
  window_record* current = s.current;
  if (current == nullptr) return;
  window_record& record = *current;

  set_top_from_bottom(record);
  display::rect outer{record.x, record.y_top, record.x + record.width - 1,
                      record.y_top + record.height - 1};
  (void)display::adjust_window_rect(outer, record.style, false);
  record.frame_left = outer.left - record.x;
  record.frame_top = outer.top - record.y_top;
  record.frame_width = (outer.right - outer.left + 1) - record.width;
  record.frame_height = (outer.bottom - outer.top + 1) - record.height;
  // A window opens inside the main window's client area as it is now, which
  // may have shrunk since its place was chosen.
  if (const window_record& area = s.table[0]; &record != &area && area.width > 0 && area.height > 0) {
    const frame_box was{outer.left, outer.top, outer.right - outer.left + 1, outer.bottom - outer.top + 1};
    const frame_box f =
        fit_frame_inside(record, was, record.frame_width, record.frame_height, area.width, area.height);
    record.x = f.left - record.frame_left;
    record.y_top = f.top - record.frame_top;
    record.width = f.width - record.frame_width;
    record.height = f.height - record.frame_height;
    set_bottom_from_top(record);
    outer = {f.left, f.top, f.left + f.width - 1, f.top + f.height - 1};
  }

  const std::uintptr_t child_id =
      (record.style & display::ws::border) != 0 ? 0 : static_cast<std::uintptr_t>(record.number);
  record.handle = display::create_window(
      window_class_name, record.name.data(),
      record.style | display::ws::clip_siblings | display::ws::clip_children, outer.left, outer.top,
      outer.right - outer.left + 1, outer.bottom - outer.top + 1, main_window_handle(), child_id);
  if (record.handle == 0) {
    std::printf("Error: CreateWindow failed (%d)\n", static_cast<int>(display::get_last_error()));
    return;
  }

  record.dc = display::get_dc(record.handle);
  select_black_pen_and_brush(record);

  const window_record& main = s.table[0];
  if (main.palette != 0) {
    record.palette = main.palette;
    record.palette_entries = main.palette_entries;
    select_and_realise_palette(record);
  }
  if (record.background_brush == 0) {
    record.background = 0;
    record.background_brush = display::create_solid_brush(0);
  }

  record.expose_state = -1;
  (void)display::show_window(record.handle, display::sw::show_normal);
  display::update_window(record.handle);
  (void)display::set_window_pos(record.handle, display::hwnd_top, 0, 0, 0, 0,
                                display::swp::no_move | display::swp::no_size);

  // The placement is read for the current window: this one, whatever the
  // messages sent above selected.
  s.current = &record;
  int x = 0, y = 0, width = 0, height = 0;
  if (get_window_placement(x, y, width, height) != -2) {
    record.x = x;
    record.y_top = y;
    record.width = width;
    record.height = height;
    set_bottom_from_top(record);
  }

  draw::InitFontPrintStyle(record);
  draw::apply_window_font(record);
  set_window_mapping(record);
}

void move_resize_window(int x1, int y1, int x2, int y2) {
  window_record* record = current_shown_window();
  if (record == nullptr) return;
  (void)display::set_window_pos(record->handle, display::hwnd_top, 0, 0,
                                x2 - x1 + record->frame_width, y2 - y1 + record->frame_height,
                                display::swp::no_move | display::swp::no_zorder);
  // The window procedure has recorded the new client size (within the limits).
  const int screen_height = windows().table[0].height;
  (void)display::set_window_pos(record->handle, display::hwnd_top, x1 + record->frame_left,
                                (screen_height - 1) - (y1 + record->height - 1) + record->frame_top,
                                0, 0, display::swp::no_size | display::swp::no_zorder);
}

void hide_window() {
  if (window_record* record = current_shown_window())
    (void)display::show_window(record->handle, display::sw::hide);
}

void show_window() {
  if (window_record* record = current_shown_window())
    (void)display::show_window(record->handle, display::sw::show);
}

void raise_window() {
  if (window_record* record = current_shown_window())
    (void)display::set_window_pos(record->handle, display::hwnd_top, 0, 0, 0, 0,
                                  display::swp::no_move | display::swp::no_size);
}

void lower_window() {
  if (window_record* record = current_shown_window())
    (void)display::set_window_pos(record->handle, display::hwnd_bottom, 0, 0, 0, 0,
                                  display::swp::no_move | display::swp::no_size);
}

void reset_window_mapping() {
  if (window_record* record = windows().current) set_window_mapping(*record);
}

void set_window_mapping(window_record& record) {
  if (record.dc == 0) return;
  (void)display::set_map_mode(record.dc, display::mm::anisotropic);
  (void)display::set_viewport_org(record.dc, 0, record.height);
  (void)display::set_viewport_ext(record.dc, record.width, -record.height);
  (void)display::set_window_org(record.dc, 0, 0);
  (void)display::set_window_ext(record.dc, record.width, record.height);
}

}  // namespace hf::platform::window
