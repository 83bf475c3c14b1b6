// The slice cursor: its cross-hair and read-out, drawn and removed by the
// same exclusive-or drawing, the nearest point under a pixel column, and the
// drag that follows the pointer while the left button is held.
#include "graphics/slice/slice_cursor.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/drawing.h"
#include "run/text/number_text.h"

namespace hf::graphics {

namespace {

// Draws the cursor at point k of the shown column; drawing it again removes it.
void draw_slice_cursor_at(slice_call& c, int32_t k, bool removing) {
  // Works from the window state and k alone, so a removal repeats the earlier drawing only while
  // the shown surface, column and plot ranges are the same.
  const slice_window_state& st = c.window.state;
  grid_point p;
  if (!get_grid_point(c, st.shown_surface, k, st.shown_column, p)) return;
  // The cursor is drawn in the slice window whichever window was current.
  const slice_window_services& s = c.window.services;
  if (st.kind == 0 || !s.window_handle || s.window_handle(-st.kind) == 0) return;
  float a = p.x;
  // Kinds below 3 are polar and show the radius, as slice_grid::abscissa does: x = 3, y = 4 reads
  // as 5.
  if (p.coordinate_kind < 3) {
    const float q = p.x * p.x + p.y * p.y;
    a = q > 0.0f ? std::sqrt(q) : 0.0f;
  }
  const std::string text = slice_readout_text(a, p.z);
  // The read-out is drawn before the switch to mode 6, so it is removed by writing the same text
  // in black; the lines below go by being drawn twice.
  set_slice_colour(removing ? slice_colour::black : slice_colour::yellow);
  platform::draw::move_text(st.readout_position[0], st.readout_position[1]);
  platform::draw::draw_text(text, static_cast<int>(text.size()));

  const float hr = st.horizontal_high - st.horizontal_low, vr = st.vertical_high - st.vertical_low;
  // An empty range cannot be scaled to the plot box; the read-out stays but no cross-hair is
  // drawn.
  if (hr == 0.0f || vr == 0.0f) return;
  const float px = (a - st.horizontal_low) * st.plot_width / hr + st.plot_left;
  const float py = (p.z - st.vertical_low) * st.plot_height / vr + st.plot_bottom;
  platform::draw::set_drawing_mode(6);
  set_slice_colour(slice_colour::blue);
  const auto line = [](float x1, float y1, float x2, float y2) {
    platform::draw::start_polyline();
    platform::draw::add_vertex({x1, y1});
    platform::draw::add_vertex({x2, y2});
    platform::draw::draw_polyline();
  };
  line(px, st.plot_bottom, px, st.plot_bottom + st.plot_height);
  line(st.plot_left, py, st.plot_left + st.plot_width, py);
  platform::draw::flush_gdi();
  platform::draw::set_drawing_mode(3);
}

}  // namespace

int32_t slice_cursor(slice_call& c, int32_t code) {
  int32_t& index = c.window.cursor_index;
  // For callers whose picture of the cursor is already gone: drawing it again would put a
  // cross-hair back instead of removing one.
  if (code == slice_cursor_forget) {
    const int32_t before = index;
    index = 0;
    return before;
  }
  // Negative codes other than the forget code also just return the index.
  if (code == slice_cursor_query || code < 0) return index;
  if (code == slice_cursor_remove) {
    if (index != 0) draw_slice_cursor_at(c, index, true);
    index = 0;
    return index;
  }
  grid_point p;
  // Moving to the present point must not draw, as a second drawing would erase the cursor. The new
  // point is checked before the old cursor is touched.
  if (code == index || !get_grid_point(c, c.window.state.shown_surface, code, c.window.state.shown_column, p))
    return index;
  if (index != 0) draw_slice_cursor_at(c, index, true);
  index = code;
  draw_slice_cursor_at(c, index, false);
  return index;
}

bool get_grid_point(const slice_call& c, int32_t s, int32_t i, int32_t j, grid_point& p) {
  slice_grid grid;
  // The grid is bound afresh on each call, so i and j are checked against the sizes it has now.
  if (!bind_slice_grid(c.ws, c.surface_count, s, false, grid)) return false;
  if (i < 1 || i > grid.np || j < 1 || j > grid.nc) return false;
  p = {grid.x(i, j), grid.y(i, j), grid.z(i, j), grid.coordinate_kind()};
  return true;
}

std::string slice_readout_text(float abscissa, float height) {
  const std::string full = "(" + run::format_real_text(abscissa) + "," + run::format_real_text(height) + ")";
  std::string text;
  std::copy_if(full.begin(), full.end(), std::back_inserter(text), [](char ch) { return ch != ' '; });
  return text;
}

int32_t nearest_column_point(const slice_grid& grid, float a, int32_t j) {
  const int32_t np = grid.np;
  const auto r = [&grid, j](int32_t i) { return grid.abscissa(i, j); };
  // These two tests clamp values outside the column and also settle a one-point column, so the
  // search starts with r(1) < a < r(np).
  if (a <= r(1)) return 1;
  if (a >= r(np)) return np;
  int32_t lo = 1, hi = np;
  // Keeps r(lo) <= a < r(hi). For abscissas 0, 10, 20, 30 and a = 14 it ends with lo = 2, hi = 3,
  // and the distances 6 and 4 choose point 2.
  while (hi - lo > 1) {
    const int32_t mid = (lo + hi) / 2;
    if (a < r(mid)) hi = mid;
    else lo = mid;
  }
  return r(lo + 1) - a < a - r(lo) ? lo + 1 : lo;
}

int32_t slice_index_at_pixel(const slice_call& c, int32_t px) {
  const slice_window_state& st = c.window.state;
  slice_grid grid;
  // The 0 returned on failure equals slice_cursor_remove, so passing it straight to slice_cursor
  // takes the cursor away.
  if (!bind_slice_grid(c.ws, c.surface_count, st.shown_surface, false, grid)) return 0;
  if (st.shown_column < 1 || st.shown_column > grid.nc || st.plot_width == 0.0f) return 0;
  // Inverse of the px formula in draw_slice_cursor_at: for a range 0 to 100, plot_left 50 and
  // plot_width 200, pixel 150 gives 50.
  const float a = (st.horizontal_high - st.horizontal_low) * (static_cast<float>(px) - st.plot_left) / st.plot_width +
                  st.horizontal_low;
  return nearest_column_point(grid, a, st.shown_column);
}

void drag_slice_cursor(slice_call& c, int32_t x, int32_t y) {
  slice_window_state& st = c.window.state;
  (void)slice_cursor(c, slice_index_at_pixel(c, x - st.pointer_origin_x));
  if (!c.window.services.wait_for_event) return;
  slice_drag_request r;
  r.stop_type = 1;
  r.start_x = x;
  r.start_y = y;
  r.x_min = st.x;
  r.y_min = st.y;
  // Bounds are inclusive: x = 100 with width 300 ends at 399.
  r.x_max = st.x + st.width - 1;
  r.y_max = st.y + st.height - 1;
  for (bool first = true;; first = false) {
    r.threshold = first ? 2 : 1;
    int32_t dx = 0, dy = 0;
    const int result = c.window.services.wait_for_event(r, first, dx, dy);
    // A negative result ends the drag with the cursor left where it is; 0 removes the cursor but
    // keeps waiting. The offsets count from the press, since x itself is never advanced.
    if (result < 0) return;
    (void)slice_cursor(c, result == 0 ? 0 : slice_index_at_pixel(c, x + dx - st.pointer_origin_x));
  }
}

}  // namespace hf::graphics
