// Picture window switching, the picture window questions, the closing of a
// child window and the redraw requests by mask.
#include "ui/windows/picture_window_switching.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "platform/display/display.h"
#include "platform/graphics_services.h"
#include "platform/window/event_ring.h"
#include "platform/window/overlay.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"
#include "ui/windows/picture_overlays.h"
#include "ui/windows/picture_window_layout.h"
#include "ui/windows/queued_command_text.h"
#include "ui/windows/window_control_menu.h"
#include "ui/windows/window_preferences.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {
namespace {

constexpr int32_t physical = kind_number(window_kind::physical);

bool valid(int32_t n) { return n >= 1 && n <= picture_window_count; }
picture_window_record& record(window_interface& wi, int32_t n) { return wi.pictures.records[static_cast<std::size_t>(n)]; }
const picture_window_record& record(const window_interface& wi, int32_t n) {
  return wi.pictures.records[static_cast<std::size_t>(n)];
}

// The panel's choices into the record of the window left, and from the
// record of the window made current, when the panel has set them.
void save_panel_choices(window_interface& wi, picture_window_record& r) {
  if (wi.graphics_panel.window_choices.save) wi.graphics_panel.window_choices.save(r);
}
void apply_panel_choices(window_interface& wi, const picture_window_record& r) {
  if (wi.graphics_panel.window_choices.apply) wi.graphics_panel.window_choices.apply(r);
}

// The first switch: the drawing window (window 1 the first time) takes the
// physical kind's window and becomes current.
void initialise(window_interface& wi) {
  picture_windows& p = wi.pictures;
  const int32_t start = valid(p.drawing_picture_window) ? p.drawing_picture_window : 1;
  record(wi, start).window_id = wi.registry.kind_window_id[physical];
  p.current_picture_window = start;
  p.drawing_picture_window = start;
}

}  // namespace

int32_t get_current_window(const window_interface& wi) { return wi.pictures.current_picture_window; }

int32_t get_linked_window(const window_interface& wi) {
  const int32_t c = wi.pictures.current_picture_window;
  return valid(c) ? record(wi, c).linked_window : 0;
}

int32_t get_picture_window_handle(const window_interface& wi, int32_t n) {
  if (wi.pictures.current_picture_window == 0 || !valid(n)) return 0;
  return record(wi, n).window_id;
}

int32_t find_picture_window(const window_interface& wi, int32_t id) {
  if (wi.pictures.current_picture_window == 0 || id <= 0) return 0;
  for (int32_t n = 1; n <= picture_window_count; ++n) {
    if (record(wi, n).window_id == id) return n;
  }
  return 0;
}

int32_t is_window_current(const window_interface& wi) {
  return wi.pictures.drawing_picture_window == wi.pictures.current_picture_window ? 1 : 0;
}

int32_t is_linked_window(const window_interface& wi) {
  const int32_t c = wi.pictures.current_picture_window;
  if (!valid(c)) return 0;
  for (int32_t n = 1; n <= picture_window_count; ++n) {
    if (record(wi, n).linked_window == c) return 1;
  }
  return 0;
}

void store_current_picture_window(window_interface& wi) {
  const int32_t c = wi.pictures.current_picture_window;
  if (!valid(c)) return;
  save_panel_choices(wi, record(wi, c));
  record(wi, c).corners = wi.registry.geometry[physical];
}

void update_window_view(window_interface& wi, int32_t n, int32_t& status) {
  picture_windows& p = wi.pictures;
  if (!valid(p.current_picture_window)) initialise(wi);
  status = 0;
  if (n == p.current_picture_window) return;
  if (!valid(n) || record(wi, n).window_id == 0) {
    status = 1;
    return;
  }
  const int32_t from = p.current_picture_window;
  store_current_picture_window(wi);
  if (wi.switch_live_view) wi.switch_live_view(from, n);
  apply_panel_choices(wi, record(wi, n));
  swap_window_kinds(wi.registry, physical, find_window_kind(wi.registry, record(wi, n).window_id));
  // The physical kind's corners are those of the window that holds it.
  wi.registry.geometry[physical] = record(wi, n).corners;
  p.current_picture_window = n;
  // The picture data arrays of the open windows are evened out.
  if (wi.balance_window_data) wi.balance_window_data();
}

void set_drawing_window(window_interface& wi, int32_t n) { wi.pictures.drawing_picture_window = n; }

int32_t create_child_window(window_interface& wi, int32_t x, int32_t y, int32_t width, int32_t height,
                            int32_t link, int32_t& status) {
  status = 1;
  if (wi.registry.kind_window_id[physical] == 0) return 0;
  picture_windows& p = wi.pictures;
  if (!valid(p.current_picture_window)) initialise(wi);
  int32_t n = 0;
  for (int32_t m = 1; m <= picture_window_count && n == 0; ++m) {
    if (record(wi, m).window_id == 0) n = m;
  }
  status = 2;
  if (n == 0) return 0;
  window_prefs prefs;
  reset_window_prefs(prefs);
  set_window_pref_size(prefs, width, height);
  set_window_pref_position(prefs, x, y);
  const std::string title = "Physical " + std::to_string(n);
  set_window_pref_title(prefs, title, static_cast<int32_t>(title.size()));
  set_window_pref_icon_title(prefs, title, static_cast<int32_t>(title.size()));
  set_window_pref_aspect(prefs, 1, 1);
  if (wi.backing_store_mode >= 0) set_window_pref_background(prefs, wi.backing_store_mode);
  int32_t kind = 0;
  const int32_t id = open_window_from_prefs(wi.registry, prefs, kind);
  if (id == 0) return 0;
  const int32_t from = p.current_picture_window;
  save_panel_choices(wi, record(wi, from));
  picture_window_record& r = record(wi, n);
  r = record(wi, from);  // the child starts with the current window's description and panel choices
  r.window_id = id;
  r.linked_window = 0;
  r.waiting_link = 0;
  if (link != 0 && record(wi, from).linked_window == 0) record(wi, from).linked_window = n;
  // The child starts with the current view, not with what an earlier window
  // of that number last showed.
  if (wi.save_live_view_into) wi.save_live_view_into(n, nullptr);
  refresh_overlays(wi, overlay_mode::erase);
  int32_t s = 0;
  update_window_view(wi, n, s);
  p.drawing_picture_window = n;
  refresh_overlays(wi, overlay_mode::schedule);
  (void)get_window_handle(wi.registry, -physical);
  record_window_placement(wi.registry);
  const window_placement& at = wi.registry.placement[physical];
  layout_physical_window(wi, {at.origin_x, at.origin_x + at.current_width - 1, at.origin_y,
                              at.origin_y + at.current_height - 1}, 0);
  if (wi.copy_window_data_from) wi.copy_window_data_from(from);
  status = 0;
  return id;
}

void set_picture_window_extent(window_interface& wi, int32_t n, float xmin, float xmax, float ymin, float ymax,
                               float zmin, float zmax) {
  if (!(xmin < xmax && ymin < ymax && zmin < zmax)) return;
  if (!valid(n) || record(wi, n).window_id == 0 || !wi.window_view_extent) return;
  const std::array<float, 6> extent{xmin, ymin, zmin, xmax, ymax, zmax};
  if (view_extent_words w = wi.window_view_extent(n); w.extent) *w.extent = extent;
  if (n != wi.pictures.current_picture_window) return;
  if (view_extent_words live = wi.window_view_extent(0); live.extent) *live.extent = extent;
}

void adopt_live_extent(window_interface& wi, int32_t n) {
  if (!valid(n) || !wi.window_view_extent) return;
  const view_extent_words live = wi.window_view_extent(0);
  if (!live.extent || !live.scale) return;
  const std::array<float, 6>& e = *live.extent;
  if (!(e[0] < e[3] && e[1] < e[4] && e[2] < e[5])) return;
  const view_extent_words own = wi.window_view_extent(n);
  if (!own.extent || !own.scale) return;
  const std::array<float, 6>& o = *own.extent;
  if (!(o[0] > o[3] || o[1] > o[4] || o[2] > o[5])) return;
  *own.extent = e;
  *own.scale = *live.scale;
}

namespace {

// A frame on the screen overlay: corner (x0, y0) fixed, the opposite corner
// sx, sy pixels away (signed, both ends counted).
struct overlay_frame {
  int32_t x0 = 0, y0 = 0, sx = 0, sy = 0;
  void draw(int32_t ox, int32_t oy) const {
    const int32_t x1 = x0 + (sx > 0 ? sx - 1 : sx + 1), y1 = y0 - (sy > 0 ? sy - 1 : sy + 1);
    platform::window::draw_overlay_rectangle(x0, y0, x1, y1, ox, oy);
  }
  int32_t left() const { return sx > 0 ? x0 : x0 + sx + 1; }
  int32_t bottom() const { return sy > 0 ? y0 - sy + 1 : y0; }
};

constexpr int32_t idle_wait_microseconds = 5'000;  // between polls while nothing happens

}  // namespace

bool drag_window_frame(window_interface& wi, int32_t& x, int32_t& y, int32_t& size, int32_t minimum,
                       bool* followed) {
  namespace pw = platform::window;
  namespace ev = platform::window::event;
  if (followed != nullptr) *followed = false;
  if (wi.registry.kind_window_id[physical] == 0) return false;
  if (pw::capture_pointer() != 0) return false;
  if (pw::open_overlay_dc() == 0) {
    pw::release_pointer();
    return false;
  }
  pw::set_overlay_raster_op(1);
  int fw = 0, fh = 0;
  pw::get_window_frame_size(fw, fh);
  int ox0 = 0, oy0 = 0;
  pw::vrootoff(ox0, oy0);
  const int32_t side = std::max(size, minimum);
  overlay_frame f{pw::get_pointer_value(ev::pointer_x), pw::get_pointer_value(ev::pointer_y), side + 2 * fw,
                  side + 2 * fw + fh};
  f.draw(ox0, oy0);
  bool pressed = false, moved = false, placed = false;
  // The main window sized by another program puts nothing in the ring: the
  // loop waits polling, as the command line does, and the windows are laid
  // out for the new area at once. The frame is off the screen meanwhile, so
  // that no window moved or drawn again keeps a piece of it; a frame of the
  // proposed size comes back at the size the current picture window now has.
  // The exposes of the windows laid out again, which come later, are served
  // as they come (the others wait for the end of the placement).
  const pw::window_record& main = pw::windows().table[0];
  int main_width = main.width, main_height = main.height;
  bool area_followed = false;
  const auto follow_with_frame_off = [&] {
    f.draw(ox0, oy0);
    flush_drawing(wi.registry, 1);
    wi.follow_main_area();
    // Drawing in the windows closed the overlay: it is opened again.
    (void)pw::open_overlay_dc();
    pw::set_overlay_raster_op(1);
    // The pointer is told from the main window's client area, which may
    // have moved on the screen: the frame keeps its place there.
    int ox = 0, oy = 0;
    pw::vrootoff(ox, oy);
    f.x0 += ox0 - ox;
    f.y0 += oy0 - oy;
    ox0 = ox;
    oy0 = oy;
    const int32_t id = wi.registry.kind_window_id[physical];
    if (!moved && id > 0 && id < pw::window_slots) {
      const int32_t s = std::max(pw::windows().table[static_cast<std::size_t>(id)].width, minimum);
      f.sx = s + 2 * fw;
      f.sy = s + 2 * fw + fh;
    }
    f.draw(ox0, oy0);
    flush_drawing(wi.registry, 1);
  };
  const auto follow_main_window = [&] {
    if (!main_area_changed(main.width, main.height, main_width, main_height) || !wi.follow_main_area) return;
    main_width = main.width;
    main_height = main.height;
    area_followed = true;
    if (followed != nullptr) *followed = true;
    follow_with_frame_off();
  };
  // Without a screen nothing comes later: the wait ends with the input.
  const bool on_screen = platform::display::current_backend() == platform::display::backend_kind::x11;
  for (;;) {
    int32_t head = on_screen ? pw::test_event() : pw::wait_next_event();
    for (; head == 0 || head == ev::cancelled_head; head = pw::test_event()) {
      if (head == ev::cancelled_head) {
        pw::skip_cancelled_events();
        continue;
      }
      follow_main_window();
      platform::sleep_microseconds(idle_wait_microseconds);
    }
    follow_main_window();
    // A key typed while the frame follows the pointer, before the press,
    // gives the placement up: the key stays in the ring for the command
    // line, which reads it.
    if (!pressed && pw::is_key_event(head)) break;
    int16_t value = 0;
    int32_t px = 0, py = 0;
    const int32_t type = pw::read_event(value, px, py);
    if (type == ev::quit_seen) break;
    if (type == ev::expose) {
      int32_t id = value;
      flush_pending_events(wi.registry, id);
      if (area_followed) follow_with_frame_off();
      continue;
    }
    if (type == ev::left_button) {
      if (value == 1 && !pressed) {
        pressed = true;
        f.draw(ox0, oy0);  // the corner stays where the button went down
        f.x0 = px;
        f.y0 = py;
        f.draw(ox0, oy0);
      } else if (value == 0 && pressed) {
        placed = true;
        break;
      }
      continue;
    }
    if (type != ev::pointer_x && type != ev::pointer_y) {
      restore_output_state(type, value, px, py);
      continue;
    }
    f.draw(ox0, oy0);  // exclusive-or: the same outline again erases it
    if (!pressed) {
      f.x0 = px;
      f.y0 = py;
    } else if (moved || std::abs(px - f.x0) >= 5 || std::abs(py - f.y0) >= 5) {
      moved = true;
      const int32_t dx = px - f.x0 + 1, dy = f.y0 - py + 1;
      const int32_t s = std::max({std::abs(dx) - 2 * fw, std::abs(dy) - 2 * fw - fh, minimum});
      f.sx = (dx < 0 ? -1 : 1) * (s + 2 * fw);
      f.sy = (dy < 0 ? -1 : 1) * (s + 2 * fw + fh);
    }
    f.draw(ox0, oy0);
  }
  f.draw(ox0, oy0);
  if (placed) {
    int ox1 = 0, oy1 = 0;
    pw::get_negated_window_offset(ox1, oy1);
    ox1 = -ox1;
    oy1 = -oy1;
    x = f.left() + fw + (ox0 - ox1);
    y = f.bottom() + fw - (oy0 - oy1);
    size = std::abs(f.sx) - 2 * fw;
  }
  pw::set_overlay_raster_op(0);
  pw::close_overlay_dc();
  (void)get_window_handle(wi.registry, -physical);
  pw::release_pointer();
  flush_drawing(wi.registry, 1);
  return placed;
}

void close_child_window(window_interface& wi, int32_t n, int32_t& status) {
  status = 1;
  if (!valid(n) || record(wi, n).window_id == 0) return;
  int32_t other = 0;
  for (int32_t m = 1; m <= picture_window_count && other == 0; ++m) {
    if (m != n && record(wi, m).window_id != 0) other = m;
  }
  if (other == 0) return;
  picture_windows& p = wi.pictures;
  if (p.current_picture_window == n) {
    refresh_overlays(wi, overlay_mode::erase);
    int32_t s = 0;
    update_window_view(wi, other, s);
    p.drawing_picture_window = other;
    refresh_overlays(wi, overlay_mode::redraw);
  }
  const int32_t id = record(wi, n).window_id;
  int32_t kind = find_window_kind(wi.registry, id);
  platform::window::destroy_window(id);
  if (kind > 0) assign_window_kind(wi.registry, kind, 0);
  record(wi, n) = picture_window_record{};
  for (int32_t m = 1; m <= picture_window_count; ++m) {
    if (record(wi, m).linked_window == n) record(wi, m).linked_window = 0;
  }
  status = 0;
}

void drop_picture_windows(window_interface& wi) {
  for (int32_t n = 1; n <= picture_window_count; ++n) {
    picture_window_record& r = record(wi, n);
    int32_t kind = r.window_id != 0 ? find_window_kind(wi.registry, r.window_id) : -1;
    if (kind > 0) {
      platform::window::destroy_window(r.window_id);
      assign_window_kind(wi.registry, kind, 0);
    }
    r.window_id = 0;
    r.defined = 1;
  }
  wi.pictures.current_picture_window = 0;
}

void redraw_windows_by_mask(window_interface& wi, int32_t mask) {
  for (int32_t n = 1; n <= picture_window_count; ++n) {
    if (record(wi, n).window_id == 0 || (mask & (1 << (n - 1))) == 0) continue;
    append_history_text(wi, "rx 0", 0, 1, 0);
  }
}

}  // namespace hf::ui
