// Slice picking in the physical window: the picture point under the pointer
// turned back into a model point (from the display picture's depth buffer,
// the view picture's depth array or a pick ray), the grid column through it,
// and the mark of the shown column over the picture.
#include "graphics/slice/slice_picking.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/slice/slice_plot.h"
#include "graphics/view/view_projection.h"
#include "platform/draw/drawing.h"

namespace hf::graphics {

namespace {

// Leads from a pointer position to a shown slice and its mark. pick_slice_by_pointer has
// pick_surface_point find the model point, find_slice_at_point find the grid and column there, and
// select_slice show it and move the mark. The mark depends on the shown surface and column in the
// window state, so it has to be erased before they change. Picking and marking both do nothing
// outside the merge phase.
constexpr int32_t slice_physical_kind = 9;
constexpr int32_t slice_reserved_depth = 32766;
constexpr float slice_pick_two_pi = 6.2831853f;

bool slice_merge_phase(const slice_call& c) {
  // An unset phase hook counts as another phase.
  return c.window.services.window_phase && c.window.services.window_phase() == merge_window_phase;
}

int32_t slice_nearest_index(float v) {
  // Values that would not convert to an integer become -1, which view_mode_point refuses as a
  // negative index.
  if (!std::isfinite(v) || std::fabs(v) > 1.0e9f) return -1;
  return geometry::signed_whole_number(v);
}

float slice_real_word(std::span<const int32_t> w, std::size_t k) {
  return k < w.size() ? geometry::real_of(w[k]) : 0.0f;
}

// The view point under (u, v) of the display picture's depth buffer.
bool display_view_point(const slice_raster_area& area, float u, float v, std::array<float, 3>& point) {
  const int32_t W = area.width, H = area.height;
  if (W <= 0 || H <= 0 || area.depth_scale == 0.0f) return false;
  // Adding 1 before the cut and taking it off afterwards gives a column from 0: W = 400 and u =
  // 0.25 give 100.
  const int32_t column = static_cast<int32_t>(static_cast<float>(W) * u + 1.0f) - 1;
  // Rows run against v: with H = 300, v = 0.25 falls in row 225.
  const int32_t row = static_cast<int32_t>((1.0f - v) * static_cast<float>(H) + 1.0f) - 1;
  // Rounding can carry a u just below 1 to column W. A row too large is caught in depth_sample,
  // which returns 0.
  if (column > W - 1) return false;
  // The depths follow a leading run of words: for 120000 pixels they start at word 3751.
  const int64_t start = area.pixel_count / 32 + 1;
  if (start >= static_cast<int64_t>(area.words.size())) return false;
  const int32_t d = depth_sample(area.words.subspan(static_cast<std::size_t>(start)), W, H, column, row);
  // Depths of 0 or less and those from slice_reserved_depth up give no point.
  if (d <= 0 || d >= slice_reserved_depth) return false;
  point = {u, v, static_cast<float>(d) / area.depth_scale + area.depth_offset};
  return true;
}

// The view point under pixel (x, y) at (u, v) of the view picture's record.
bool view_mode_point(const slice_raster_area& area, int32_t x, int32_t y, float u, float v,
                     std::array<float, 3>& point) {
  const std::span<const int32_t> r = area.words;
  if (r.size() < 12) return false;
  if (x >= r[0] || y >= r[1]) return false;
  const float su = slice_real_word(r, 4), sv = slice_real_word(r, 5), ou = slice_real_word(r, 6), ov = slice_real_word(r, 7);
  const float z0 = slice_real_word(r, 8), sz = slice_real_word(r, 9);
  const int32_t columns = r[10], rows = r[11];
  // All three are divided by below.
  if (su == 0.0f || sv == 0.0f || sz == 0.0f) return false;
  const int32_t column = slice_nearest_index((u - ou) * su), row = slice_nearest_index((v - ov) * sv);
  // Only elements of the array itself are read.
  if (column < 0 || row < 0 || column >= columns || row >= rows || r[2] < 0) return false;
  // r[2] counts from the end of the 12 words in front of the data.
  const int64_t start = int64_t{r[2]} + 12;
  if (start >= static_cast<int64_t>(r.size())) return false;
  // Width and height are swapped on purpose of the layout: depths run along a column of the array,
  // so with 200 rows, column 3 and row 5 is element 605.
  const int32_t d = depth_sample(r.subspan(static_cast<std::size_t>(start)), rows, columns, row, column);
  if (d <= 0 || d >= slice_reserved_depth) return false;
  // The point is that of the chosen element, not of the pointer, so that u and v belong to the
  // depth read there.
  point = {static_cast<float>(column) / su + ou, static_cast<float>(row) / sv + ov, static_cast<float>(d) / sz + z0};
  return true;
}

// The points of column j that the mark covers, as x, y, z lists.
struct mark_points {
  std::vector<float> x, y, z;
};
mark_points slice_mark_points(const slice_call& c, const slice_grid& grid, int32_t j) {
  int32_t first = 1, last = grid.np;
  // The shown index range once a zoom box set it (first point not 0), kept
  // inside the column; before that the physical window shows the whole grid.
  if (c.window.services.is_physical_window && c.window.services.is_physical_window() &&
      geometry::signed_whole_number(grid.parameter(slice_parameter::first_point)) != 0) {
    first = std::max(geometry::signed_whole_number(grid.parameter(slice_parameter::first_point)), 1);
    last = std::min(geometry::signed_whole_number(grid.parameter(slice_parameter::last_point)), grid.np);
    // A range of one point or none leaves the lists empty, and draw_slice_mark then draws nothing.
    if (first >= last) return {};
  }
  mark_points p;
  for (int32_t i = first; i <= last; ++i) {
    p.x.push_back(grid.x(i, j));
    p.y.push_back(grid.y(i, j));
    p.z.push_back(grid.z(i, j));
  }
  return p;
}

}  // namespace

int32_t depth_sample(std::span<const int32_t> buffer, int32_t width, int32_t height, int32_t column, int32_t row) {
  // Callers take 0 as no depth, so a position outside the picture needs no separate signal.
  if (column < 0 || row < 0 || column >= width || row >= height) return 0;
  const int64_t element = int64_t{row} * width + column;
  // Each 32-bit word holds two samples, so 10 words allow elements 0 to 19.
  if (element >= 2 * static_cast<int64_t>(buffer.size())) return 0;
  int16_t value = 0;
  // Copying the bytes avoids reading the int32_t storage through a pointer of another type.
  std::memcpy(&value, reinterpret_cast<const char*>(buffer.data()) + 2 * element, sizeof value);
  return value;
}

bool pick_surface_point(slice_call& c, int32_t x, int32_t y, std::array<float, 3>& point) {
  if (c.display_mode == 0) return false;
  const view_device_transform& t = c.g.device;
  if (t.x_scale == 0.0f || t.y_scale == 0.0f) return false;
  // Undoes the device scaling: x = 110 with offset 10 and scale 400 gives u = 0.25.
  const float u = (static_cast<float>(x) - t.x_offset) / t.x_scale;
  const float v = (static_cast<float>(y) - t.y_offset) / t.y_scale;
  // Written as a negated test so that a NaN coordinate is refused as well.
  if (!(u > 0.0f && u < 1.0f && v > 0.0f && v < 1.0f) || !slice_merge_phase(c)) return false;
  const slice_pick_services& p = c.window.picking;
  if (!p.view_point_to_model) return false;
  std::array<float, 3> view_point{};
  const slice_window_services& s = c.window.services;
  // Modes 4 and 6 take the depth from a stored picture; the other non-zero modes cast a ray.
  if (c.display_mode == 4 || c.display_mode == 6) {
    if (!s.current_raster_area) return false;
    const slice_raster_area area = s.current_raster_area();
    const bool found =
        c.display_mode == 4 ? display_view_point(area, u, v, view_point) : view_mode_point(area, x, y, u, v, view_point);
    if (!found) return false;
  } else {
    if (!p.ray_hit_radius_grids) return false;
    // The ray runs through the same u and v at view depths -0.5 and 0.5.
    const std::array<float, 3> near_point = p.view_point_to_model(u, v, -0.5f);
    const std::array<float, 3> far_point = p.view_point_to_model(u, v, 0.5f);
    // The hook returns 0 for a hit and has then filled in point itself in model coordinates, so
    // the conversion below is not needed.
    return p.ray_hit_radius_grids(far_point, near_point, point) == 0;
  }
  point = p.view_point_to_model(view_point[0], view_point[1], view_point[2]);
  return true;
}

// The column 1 .. nc whose coordinate f(j) lies nearest value, for a value
// between first and last (the ends, taken as they are): a search by halves,
// a tie going to the higher column.
template <class Coordinate>
static int32_t nearest_slice_column(float value, float first, float last, int32_t nc, const Coordinate& f) {
  // A single column is answered here, which keeps f(lo + 1) below from asking for column 2.
  if (value == first || nc == 1) return 1;
  if (value == last) return nc;
  int32_t lo = 1, hi = nc;
  while (hi - lo > 1) {
    const int32_t mid = (lo + hi) / 2;
    if (value < f(mid)) hi = mid;
    else lo = mid;
  }
  // For columns at 0, 10 and 20 a value of 15 gives 3. nearest_column_point settles the same tie
  // the other way.
  return f(lo + 1) - value <= value - f(lo) ? lo + 1 : lo;
}

bool grid_column_at_point(const slice_grid& grid, float x, float y, int32_t& column) {
  const int32_t nc = grid.nc, np = grid.np;
  const int32_t kind = grid.coordinate_kind();
  if (kind == 1 || kind == 2) {
    const auto A = [&grid](int32_t j) { return column_angle(grid.x(1, j), grid.y(1, j)); };
    const float q = x * x + y * y;
    // A point on the axis has no angle and so belongs to no column.
    if (q == 0.0f) return false;
    const float a = column_angle(x, y);
    const float a1 = A(1);
    float an = A(nc);
    // When the last column lies at the angle of the first, as on a closed circle, the range
    // becomes a full turn: 0 and 0 turn into 0 to 6.2831853.
    if (!(an > a1)) an += slice_pick_two_pi;
    // Squared radii are compared, which saves the roots. Column 1 stands for the radial extent of
    // the whole grid.
    const float inner = grid.x(1, 1) * grid.x(1, 1) + grid.y(1, 1) * grid.y(1, 1);
    const float outer = grid.x(np, 1) * grid.x(np, 1) + grid.y(np, 1) * grid.y(np, 1);
    if (a < a1 || a > an || q < inner || q > outer) return false;
    column = nearest_slice_column(a, a1, an, nc, A);
    return true;
  }
  if (kind == 3 || kind == 4) {
    // The first point of each column gives its y, and column 1 gives the x range, so the grid is
    // taken as a rectangle with y growing with j.
    const auto Y = [&grid](int32_t j) { return grid.y(1, j); };
    if (y < Y(1) || y > Y(nc) || x < grid.x(1, 1) || x > grid.x(np, 1)) return false;
    column = nearest_slice_column(y, Y(1), Y(nc), nc, Y);
    return true;
  }
  return false;
}

bool find_slice_at_point(const slice_call& c, float x, float y, slice_column_hit& hit) {
  // Where grids overlap, the lowest surface number wins.
  for (int32_t s = 1; s <= c.surface_count; ++s) {
    slice_grid grid;
    int32_t column = 0;
    if (!bind_slice_grid(c.ws, c.surface_count, s, true, grid) || !grid_column_at_point(grid, x, y, column)) continue;
    hit = {s, column};
    return true;
  }
  return false;
}

void pick_slice_by_pointer(slice_call& c, int32_t button, int32_t x, int32_t y) {
  if (!slice_merge_phase(c)) return;
  const auto pick_at = [&c](int32_t px, int32_t py) {
    std::array<float, 3> point{};
    slice_column_hit hit;
    if (pick_surface_point(c, px, py, point) && find_slice_at_point(c, point[0], point[1], hit))
      select_slice(c, hit.surface, hit.column);
  };
  std::array<float, 3> point{};
  // A press that meets no surface starts no drag; one that meets a surface outside every grid
  // still does.
  if (!pick_surface_point(c, x, y, point)) return;
  slice_column_hit hit;
  if (find_slice_at_point(c, point[0], point[1], hit)) select_slice(c, hit.surface, hit.column);

  const slice_window_services& s = c.window.services;
  if (!s.wait_for_event || !s.physical_window_geometry) return;
  const std::array<int32_t, 4> w = s.physical_window_geometry();  // origin x, y, width, height
  slice_drag_request r;
  r.stop_type = button;
  // The request is in screen coordinates while x and y are relative to the window. The offsets dx
  // and dy are the same in both, so they can be added to x and y directly.
  r.start_x = x + w[0];
  r.start_y = y + w[1];
  r.x_min = r.y_min = 1;
  r.x_max = w[0] + w[2] - 1;
  r.y_max = w[1] + w[3] - 1;
  for (bool first = true;; first = false) {
    r.threshold = first ? 2 : 1;
    int32_t dx = 0, dy = 0;
    const int result = s.wait_for_event(r, first, dx, dy);
    if (result < 0) return;
    // Other results from 0 up pick nothing and the wait goes on.
    if (result == 1) pick_at(x + dx, y + dy);
  }
}

void select_slice(slice_call& c, int32_t s, int32_t j) {
  const slice_window_state& st = c.window.state;
  // Asked before show_slice, so that the answer tells whether an earlier mark may need erasing.
  const bool open = open_slice_window(c, 0) != 0;
  if (open) {
    if (st.shown_surface == s && st.shown_column == j) return;
    // The old mark is found through the state, so it must go before show_slice can replace the
    // shown surface and column.
    mark_slice_in_picture(c, -1);
  }
  show_slice(c, s, j);
  if (open) mark_slice_in_picture(c, 1);
}

void mark_slice_in_picture(slice_call& c, int32_t k) {
  const slice_window_services& s = c.window.services;
  if (!slice_merge_phase(c) || open_slice_window(c, 0) == 0 || !s.window_handle ||
      s.window_handle(-slice_physical_kind) == 0)
    return;
  const slice_window_state& st = c.window.state;
  // Here the caller's colour and drawing mode are used as they stand.
  if (k == 0) {
    draw_slice_mark(c, st.shown_surface, st.shown_column, 0);
    return;
  }
  switch (c.display_mode) {
    case 1:
    case 4:
    case 5:
      // k makes no difference in these modes: the first drawing sets the mark and an identical
      // second one takes it off.
      platform::draw::set_drawing_mode(6);
      set_slice_colour(slice_colour::blue);
      draw_slice_mark(c, st.shown_surface, st.shown_column, 0);
      platform::draw::flush_gdi();
      platform::draw::set_drawing_mode(3);
      break;
    case 6:
      if (k == -1) {
        // Erasing puts back the colours saved when the mark was drawn.
        restore_buffered_pixels(c.window.pixels);
        reset_pixel_buffer(c.window.pixels);
        break;
      }
      reset_pixel_buffer(c.window.pixels);
      // Mode 1 only collects the pixels. Their colours must be saved before the green goes over
      // them, or the erasing would have nothing to restore.
      draw_slice_mark(c, st.shown_surface, st.shown_column, 1);
      if (s.save_pixel_colours) s.save_pixel_colours(c.window.pixels);
      set_slice_colour(slice_colour::green);
      draw_buffered_pixels(c.window.pixels);
      break;
    default:
      set_slice_colour(slice_colour::blue);
      draw_slice_mark(c, st.shown_surface, st.shown_column, 0);
      platform::draw::flush_gdi();
      platform::draw::set_drawing_mode(3);
      break;
  }
}

void draw_slice_mark(slice_call& c, int32_t s, int32_t j, int mode) {
  slice_grid grid;
  if (!bind_slice_grid(c.ws, c.surface_count, s, true, grid)) return;
  platform::draw::set_line_width(1);
  const slice_window_services& sv = c.window.services;
  const std::array<float, 4> f = sv.physical_picture_frame ? sv.physical_picture_frame() : std::array<float, 4>{};
  polyline_buffer& b = c.window.polyline;
  // The frame is origin and size, while the clip box wants two corners.
  set_polyline_clip_box(b, f[0], f[1], f[0] + f[2], f[1] + f[3]);
  if (j < 1 || j > grid.nc) return;
  const mark_points p = slice_mark_points(c, grid, j);
  if (p.x.empty()) return;
  const physical_view_state& view = c.g.view;
  if (mode != 0) {
    add_polyline_pixels(c.window.pixels, c.display_mode, view, c.g.matrix, c.g.device, p.x, p.y, p.z);
    return;
  }
  begin_polyline(b);
  for (std::size_t i = 0; i < p.x.size(); ++i) {
    screen_point q = project_point_to_screen(view, c.g.matrix, p.x[i], p.y[i], p.z[i], view.perspective_angle,
                                             view.zoom_factor);
    // In shift mode 1 the view's screen shift is taken off before the frame scaling, while q is
    // still a fraction of the frame.
    if (view.shift_mode == 1) {
      q.u -= view.screen_shift[0];
      q.v -= view.screen_shift[1];
    }
    // With a frame 800 wide starting at 100, q.u = 0.25 lands at 300.
    add_polyline_point(b, {f[2] * q.u + f[0], f[3] * q.v + f[1]});
  }
  end_polyline(b);
}

}  // namespace hf::graphics
