// Window registry: kinds to platform window ids, opening and closing the
// standard windows, collapsed exposes, the pointer's region and the drawing
// flush count.
#include "ui/window_system/window_registry.h"

#include <algorithm>
#include <cstdlib>

#include "platform/draw/drawing.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"

namespace hf::ui {

namespace {

namespace pw = platform::window;

bool in_kind_range(int32_t kind) { return kind >= 1 && kind <= max_window_kind; }
bool is_standard(int32_t kind) { return kind >= 1 && kind <= standard_window_kinds; }

// Marks the lowest kind that holds the window. The flag stored is the id itself, which the take
// functions hand back. Empty entries hold 0, so id 0 is turned away before the search.
void expose_kind_of(window_registry& reg, int32_t id) {
  if (id == 0) return;
  for (int32_t k = 1; k <= max_window_kind; ++k) {
    if (reg.kind_window_id[static_cast<std::size_t>(k)] == id) {
      reg.kind_expose_pending[static_cast<std::size_t>(k)] = id;
      return;
    }
  }
}

void save_corners_from_placement(window_registry& reg, int32_t kind) {
  const window_placement& p = reg.placement[static_cast<std::size_t>(kind)];
  // Both corners are inclusive: origin 100 with a laid-out width of 640 gives x2 = 739. The
  // laid-out size is used, so a size that was only recorded as current does not carry over to the
  // next opening.
  reg.geometry[static_cast<std::size_t>(kind)] = {p.origin_x, p.origin_x + p.laid_out_width - 1, p.origin_y,
                                                  p.origin_y + p.laid_out_height - 1};
}

}  // namespace

// Placements, geometry, least sizes, gui_flag and the close callback keep their values; only the
// kinds, the pointer words and the corners waiting for a close are reset.
void init_window_kind_table(window_registry& reg) {
  reg.kind_window_id.fill(0);
  reg.kind_expose_pending.fill(0);
  reg.pointer_window_id = 0;
  reg.current_kind_window_id = 0;
  reg.pointer_region = 0;
  reg.corners_at_close.fill(std::nullopt);
}

void assign_window_kind(window_registry& reg, int32_t& kind, int32_t id) {
  if (kind < 0 || kind > max_window_kind) return;
  if (kind == 0) {
    for (int32_t k = first_dynamic_kind; k <= max_window_kind; ++k) {
      if (reg.kind_window_id[static_cast<std::size_t>(k)] == 0) {
        reg.kind_window_id[static_cast<std::size_t>(k)] = id;
        reg.current_kind_window_id = id;
        kind = k;
        return;
      }
    }
    // All dynamic kinds taken: the requester gets kind 0 and no window.
    return;
  }
  reg.kind_window_id[static_cast<std::size_t>(kind)] = id;
  // Emptying a kind with id 0 passes here as well, so it also leaves current_kind_window_id at 0.
  reg.current_kind_window_id = id;
}

int32_t get_window_handle(window_registry& reg, int32_t kind) {
  if (reg.gui_flag == 0) return 0;
  // The sign is only a request to select: -3 reads entry 3 and makes that window current, while 3
  // just returns its id.
  const int32_t k = std::abs(kind);
  if (k > max_window_kind) return 0;
  const int32_t id = reg.kind_window_id[static_cast<std::size_t>(k)];
  if (kind < 0 && id != 0) {
    pw::select_window(id);
    reg.current_kind_window_id = id;
  }
  return id;
}

int32_t window_of_kind(const window_registry& reg, int32_t kind) {
  return kind >= 1 && kind <= max_window_kind ? reg.kind_window_id[static_cast<std::size_t>(kind)] : 0;
}

void make_window_current(window_registry& reg, int32_t id) {
  // Code 0 only adds one to the pending count; the drawing itself is flushed by a later call with
  // code 1 or -1.
  flush_drawing(reg, 0);
  pw::select_window(id);
  reg.current_kind_window_id = id;
}

bool is_registered_window(const window_registry& reg, int32_t id) { return find_window_kind(reg, id) > 0; }

int32_t find_window_kind(const window_registry& reg, int32_t id) {
  if (id == 0) return -1;
  for (int32_t k = 1; k <= max_window_kind; ++k)
    if (reg.kind_window_id[static_cast<std::size_t>(k)] == id) return k;
  return -1;
}

// Only the ids and their pending exposes change places; placement, geometry and least sizes stay
// with the kind number. Kind 0 is accepted, but find_window_kind starts at 1 and does not find a
// window put there.
void swap_window_kinds(window_registry& reg, int32_t kind_a, int32_t kind_b) {
  if (kind_a < 0 || kind_a > max_window_kind || kind_b < 0 || kind_b > max_window_kind) return;
  std::swap(reg.kind_window_id[static_cast<std::size_t>(kind_a)], reg.kind_window_id[static_cast<std::size_t>(kind_b)]);
  std::swap(reg.kind_expose_pending[static_cast<std::size_t>(kind_a)],
            reg.kind_expose_pending[static_cast<std::size_t>(kind_b)]);
}

int32_t open_standard_window(window_registry& reg, const window_corners& c, std::string_view name, int32_t kind) {
  // Kind 0 is refused here, so assign_window_kind below stores under the given kind and never
  // picks a dynamic one.
  if (!in_kind_range(kind)) return 0;
  const int32_t id = pw::claim_window_record(name);
  if (id == 0) return 0;
  assign_window_kind(reg, kind, id);
  pw::set_window_corners(c.x1, c.x2, c.y1, c.y2);
  if (kind == 8 || kind == 9 || kind == 11) pw::set_window_aspect(1, 1);
  if (kind == 10) {
    // The aspect of kind 10 comes from its recorded geometry, not from the corners passed in: x 0
    // to 799 and y 0 to 599 give 800 to 600.
    const window_corners& g = reg.geometry[10];
    pw::set_window_aspect(g.x2 - g.x1 + 1, g.y2 - g.y1 + 1);
  }
  if (is_standard(kind) && kind != 6 && kind != 7) {
    // A window laid out below its least size (a picture window on a small
    // screen) takes that size as its limit.
    const window_min_size& m = reg.min_size[static_cast<std::size_t>(kind)];
    pw::set_min_client_size(std::min(m.width, c.x2 - c.x1 + 1), std::min(m.height, c.y2 - c.y1 + 1));
  }
  pw::open_window();
  if (is_standard(kind)) {
    window_placement& p = reg.placement[static_cast<std::size_t>(kind)];
    // Laid-out and current sizes start equal, so locate_pointer_region scales by 1 until the
    // window is resized.
    p = {c.x1, c.y1, c.x2 - c.x1 + 1, c.y2 - c.y1 + 1, c.x2 - c.x1 + 1, c.y2 - c.y1 + 1};
  }
  platform::draw::clear_window();
  return id;
}

// The first listed kind that holds the id is closed and ends the loop. The platform window is
// already destroyed when the registry is updated, so nothing in the loop may draw in it.
void close_window_of_kind(window_registry& reg, int32_t id) {
  if (id == 0) return;
  pw::destroy_window(id);
  for (int32_t kind : {3, 4, 8, 9, 5, 10, 11}) {
    if (reg.kind_window_id[static_cast<std::size_t>(kind)] != id) continue;
    if (kind != 5) save_corners_from_placement(reg, kind);
    // This must follow the saving of the corners, because it replaces them. The reset makes the
    // replacement serve for one close only.
    if (std::optional<window_corners>& next = reg.corners_at_close[static_cast<std::size_t>(kind)]) {
      reg.geometry[static_cast<std::size_t>(kind)] = *next;
      next.reset();
    }
    // The callback runs while the entry still holds the id, so the owner can still look the window
    // up by its kind.
    if (kind != 5 && reg.on_kind_closed) reg.on_kind_closed(kind);
    // assign_window_kind takes the kind by reference, so it gets a copy.
    int32_t k = kind;
    assign_window_kind(reg, k, 0);
    reg.kind_expose_pending[static_cast<std::size_t>(kind)] = 0;
    break;
  }
  if (reg.pointer_window_id == id) reg.pointer_window_id = 0;
}

// Several exposes of one window leave a single flag. With id 5 and exposes for 5 and 7 at the
// head, the kinds of both are marked and id ends as 7. The loop stops at the first other event, so
// input behind it keeps its order.
void flush_pending_events(window_registry& reg, int32_t& id) {
  expose_kind_of(reg, id);
  while (pw::test_event() == pw::event::expose) {
    int16_t value = 0;
    int32_t x = 0, y = 0;
    (void)pw::read_event(value, x, y);
    id = value;
    expose_kind_of(reg, id);
  }
}

int32_t take_pending_expose(window_registry& reg, int32_t kind) {
  if (!in_kind_range(kind) || reg.kind_window_id[static_cast<std::size_t>(kind)] == 0) return 0;
  const int32_t id = reg.kind_expose_pending[static_cast<std::size_t>(kind)];
  reg.kind_expose_pending[static_cast<std::size_t>(kind)] = 0;
  return id;
}

// Gives one expose a call, lowest kind first; a caller that wants them all repeats until it gets
// 0.
int32_t take_any_pending_expose(window_registry& reg) {
  for (int32_t k = 1; k <= max_window_kind; ++k) {
    const auto e = static_cast<std::size_t>(k);
    if (reg.kind_window_id[e] != 0 && reg.kind_expose_pending[e] != 0) {
      const int32_t id = reg.kind_expose_pending[e];
      reg.kind_expose_pending[e] = 0;
      return id;
    }
  }
  return 0;
}

void flush_drawing(window_registry& reg, int code) {
  switch (code) {
    case 0:
      reg.pending_drawing_count += 1;
      break;
    case 1:
      platform::draw::flush_gdi();
      reg.pending_drawing_count = 0;
      break;
    case -1:
      if (reg.pending_drawing_count > 0) {
        platform::draw::flush_gdi();
        reg.pending_drawing_count = 0;
      }
      break;
    default:
      break;
  }
}

// pointer_region is only read here; locate_pointer_region is what changes it. Id 0 reports the
// present region and keeps the pointer window. If the region is 8 and still has a window, entering
// a different window returns 8, and entering the same one again returns 0.
int32_t set_pointer_window(window_registry& reg, int32_t id) {
  const int32_t region = reg.pointer_region;
  const bool region_has_window =
      in_kind_range(region) && reg.kind_window_id[static_cast<std::size_t>(region)] != 0;
  if (id == 0) return region_has_window ? region : 0;
  const int32_t left = (id == reg.pointer_window_id || !region_has_window) ? 0 : region;
  reg.pointer_window_id = id;
  return left;
}

int32_t locate_pointer_region(window_registry& reg, int32_t x, int32_t y, int32_t& left_region) {
  left_region = 0;
  int32_t region = 0;
  if (reg.pointer_window_id != 0 && reg.pointer_window_id == reg.kind_window_id[1]) {
    // The offset from the origin is scaled from laid-out to current size before it is compared
    // with the text area: laid-out width 800, current width 400 and offset 200 give u = 100. A
    // laid-out size of 0 gives 0 instead of a division by zero. Points on the edge of the text
    // area count as outside.
    const window_placement& p = reg.placement[1];
    const double u = p.laid_out_width > 0
                         ? static_cast<double>(x - p.origin_x) * p.current_width / p.laid_out_width
                         : 0.0;
    const double v = p.laid_out_height > 0
                         ? static_cast<double>(y - p.origin_y) * p.current_height / p.laid_out_height
                         : 0.0;
    region = (u > reg.text_left && u < reg.text_right && v > reg.text_bottom && v < reg.text_top) ? 1 : 0;
  } else {
    // A window without a kind is found as -1, which becomes region 0.
    region = std::max(find_window_kind(reg, reg.pointer_window_id), int32_t{0});
  }
  if (region != reg.pointer_region && reg.pointer_region > 0 && reg.pointer_region != 3)
    left_region = reg.pointer_region;
  reg.pointer_region = region;
  return region;
}

void record_window_placement(window_registry& reg) {
  int w = 0, h = 0, x = 0, y = 0;
  pw::get_window_size(w, h);
  pw::get_window_origin(x, y);
  const int32_t current = pw::get_current_window_number();
  for (int32_t kind : {1, 5, 3, 4, 10, 8, 11, 9}) {
    // Empty entries hold 0, so without the test for 0 a missing current window would match the
    // first empty kind.
    if (current == 0 || reg.kind_window_id[static_cast<std::size_t>(kind)] != current) continue;
    const window_corners c{x, x + w - 1, y, y + h - 1};
    window_placement& p = reg.placement[static_cast<std::size_t>(kind)];
    // Kind 5 records its origin and no size. The others record their size and leave the origin to
    // record_window_resize, since the origin is also the base of the pointer coordinates.
    if (kind == 5) {
      p.origin_x = x;
      p.origin_y = y;
    } else {
      p.current_width = w;
      p.current_height = h;
    }
    reg.geometry[static_cast<std::size_t>(kind)] = c;
    // Kind 2 shares the corners of kind 1, so both entries must change together.
    if (kind == 1) reg.geometry[2] = c;
    return;
  }
}

void record_window_resize(window_registry& reg, int32_t id) {
  if (!is_registered_window(reg, id)) return;
  // The window must be selected first: the origin query and record_window_placement at the end
  // both work on the current window.
  pw::select_window(id);
  int x = 0, y = 0;
  pw::get_window_origin(x, y);
  for (int32_t kind : {1, 5, 3, 4, 10, 8, 11, 9}) {
    if (reg.kind_window_id[static_cast<std::size_t>(kind)] != id) continue;
    window_placement& p = reg.placement[static_cast<std::size_t>(kind)];
    p.origin_x = x;
    p.origin_y = y;
    if (kind == 1) {
      reg.placement[2].origin_x = x;
      reg.placement[2].origin_y = y;
    }
    break;
  }
  record_window_placement(reg);
}

void record_window_laid_out(window_registry& reg, int32_t id) {
  const int32_t kind = find_window_kind(reg, id);
  // An id that no kind holds gives -1, which fails this test like the dynamic kinds do, so the
  // placement table is not indexed out of range.
  if (!is_standard(kind)) return;
  window_placement& p = reg.placement[static_cast<std::size_t>(kind)];
  p.laid_out_width = p.current_width;
  p.laid_out_height = p.current_height;
}

void restore_output_state(int32_t, int32_t, int32_t, int32_t) {}

}  // namespace hf::ui
