// The pictures of the point-set fit. The grid is projected with the view's
// axis scales, zoom and perspective; the sampled curves take the screen
// shift off in shift mode like the grid, so both stay together.
#include "graphics/display/point_set_fit_pictures.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "graphics/display/bspline_curve_drawing.h"
#include "graphics/display/point_set_fit_depth.h"
#include "graphics/hidden/hidden_polylines.h"
#include "graphics/hidden/surface_grid_passes.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/raster/lit_face_fill.h"
#include "graphics/raster/surface_grid_lines.h"
#include "graphics/raster/view_overlays.h"
#include "graphics/view/view_projection.h"
#include "platform/draw/image_buffer.h"

namespace hf::graphics {
namespace point_set_fit_pictures_detail {

// Draws the fitted grid and its boundary curves as plain pane lines, as lines tested against a
// depth raster, and as lit faces with curves laid over them. Each picture starts from a scene that
// borrows the view, matrix and fit source and looks the grid up afresh. For the hidden-line
// picture, the depth fill puts the grid into the raster that the line pass then reads, so the fill
// belongs first. The curves are drawn with or without a grid.
constexpr int32_t grid_colour = 5;
constexpr int32_t curve_colour = 6;

// The words hold the bit patterns of floats, so an ordinary integer-to-float conversion would give
// wrong coordinates.
float real_word(std::span<const int32_t> w, std::size_t k) { return std::bit_cast<float>(w[k]); }

std::vector<float> reals_of(std::span<const int32_t> w) {
  std::vector<float> out(w.size());
  for (std::size_t k = 0; k < w.size(); ++k) out[k] = real_word(w, k);
  return out;
}

// The helpers below dereference these three pointers without a test, so the picture routines check
// here before they call them.
bool has_scene(const point_set_fit_scene& f) {
  return f.source != nullptr && f.view != nullptr && f.matrix != nullptr;
}

// The fitted grid, false when there is none.
bool grid_of(const point_set_fit_scene& f, fitted_surface_grid& grid) {
  // The grid may be used only after a true result; a missing record and an unreadable one both
  // give false.
  const int64_t g = find_fitted_surface_grid(f.sets, *f.source);
  return g != 0 && read_fitted_surface_grid(f.sets, g, grid);
}

// The whole grid projected: screen y, screen x and depth per point.
struct projected_grid {
  // The order is v before u, the order in which the surface passes take their lists; swapping them
  // would transpose the picture.
  std::vector<float> v, u, depth;
};
projected_grid project_grid(const point_set_fit_scene& f, const fitted_surface_grid& grid) {
  const std::size_t np = std::size_t(grid.n1) * std::size_t(grid.n2);
  projected_grid out{std::vector<float>(np), std::vector<float>(np), std::vector<float>(np)};
  const std::vector<float> x = reals_of(grid.x), y = reals_of(grid.y), z = reals_of(grid.z);
  // The projection gets a copy, so the scene's matrix stays unchanged whatever is done to the
  // argument.
  physical_view_matrix matrix = *f.matrix;
  project_point_grid(*f.view, matrix, grid.n1, grid.n2, out.v, out.u, out.depth, x, y, z, f.view->axis_scales,
                     f.view->zoom_factor, f.view->perspective_angle);
  return out;
}

// The projected span chains of the boundary curves, shifted in shift mode.
void for_each_shifted_chain(const point_set_fit_scene& f,
                            const std::function<void(std::span<float> points, int32_t n)>& chain) {
  std::vector<float> copy;
  for_each_boundary_span_chain(f.sets, *f.source, *f.view, *f.matrix, f.tolerance,
                               [&](std::span<const float> points, int32_t n) {
                                 // The points arrive in a read-only buffer that is reused for the
                                 // next span. This copy holds exactly 3 n values and may be
                                 // changed in place by the callback, but it too is overwritten by
                                 // the next chain.
                                 copy.assign(points.begin(), points.begin() + 3 * std::ptrdiff_t(n));
                                 // Only the two screen coordinates move; depth stays, so hiding is
                                 // not affected by the shift.
                                 if (f.view->shift_mode == 1) {
                                   for (int32_t k = 0; k < n; ++k) {
                                     copy[std::size_t(k) * 3] -= f.view->screen_shift[0];
                                     copy[std::size_t(k) * 3 + 1] -= f.view->screen_shift[1];
                                   }
                                 }
                                 chain(copy, n);
                               });
}

// Each of the four boundary curves as knots and control points; the points
// of curve j + 1 start at the last point of curve j.
void for_each_boundary_curve(const point_set_fit_scene& f, const std::function<void(const bspline_curve_view&)>& use) {
  for_each_fitted_boundary_curve(f.sets, *f.source, [&](const std::vector<float>& knots, const std::vector<float>& control) {
    use(bspline_curve_view{knots, control});
  });
}

}  // namespace point_set_fit_pictures_detail

// The scene keeps pointers into g, so g must outlive it. The tolerance is computed once, while the
// view is read at drawing time: after a change of zoom or pane width a new scene is needed to keep
// the curve sampling at the right fineness.
point_set_fit_scene point_set_fit_scene_of(const graphics_state& g, const run::work_space& ws) {
  point_set_fit_scene f;
  f.sets.words = ws.array(run::ws_slot::point_sets);
  f.source = &g.point_set_fit;
  f.view = &g.view;
  f.matrix = &g.matrix;
  f.tolerance = fit_curve_tolerance(g.view, g.view.axis_scales, g.physical_pane.width());
  return f;
}

void draw_surface_grid_lines(const point_set_fit_scene& f, const fitted_surface_grid& grid,
                             point_set_fit_line_target& t) {
  const fit_pane_mapping map{*f.view, *f.matrix, t.pane};
  map.clip_to_pane(t.buffer);
  const auto point_at = [&](int32_t i, int32_t j) {
    // i runs fastest in the stored grid: with n1 = 4, the point i = 2, j = 3 has index 2 * 4 + 1 =
    // 9, counted from 0.
    const std::array<float, 3> q = grid.point(int64_t(j - 1) * grid.n1 + (i - 1));
    return map.to_pane(q[0], q[1], q[2]);
  };
  // First n2 lines of n1 points along i, then n1 lines of n2 points along j. Each is begun and
  // ended separately so that the end of one line is not joined to the start of the next.
  for (int32_t j = 1; j <= grid.n2; ++j) {
    begin_polyline(t.buffer);
    for (int32_t i = 1; i <= grid.n1; ++i) add_polyline_point(t.buffer, point_at(i, j));
    end_polyline(t.buffer);
  }
  for (int32_t i = 1; i <= grid.n1; ++i) {
    begin_polyline(t.buffer);
    for (int32_t j = 1; j <= grid.n2; ++j) add_polyline_point(t.buffer, point_at(i, j));
    end_polyline(t.buffer);
  }
}

void draw_point_set_fit_lines(const point_set_fit_scene& f, point_set_fit_line_target& t) {
  namespace d = point_set_fit_pictures_detail;
  if (!d::has_scene(f)) return;
  const auto colour = [&](int32_t c) {
    // The colour callback is optional; without it the lines are drawn in whatever colour is
    // current.
    if (t.colour) t.colour(c);
  };
  // Curves and grid are looked up independently, so either can be drawn without the other.
  if (find_boundary_fit(f.sets, *f.source) != 0) {
    colour(d::curve_colour);
    const fit_pane_mapping map{*f.view, *f.matrix, t.pane};
    d::for_each_boundary_curve(f, [&](const bspline_curve_view& curve) {
      draw_bspline_curve(curve, f.tolerance, 0, 0, map, t.buffer);
    });
  }
  fitted_surface_grid grid;
  if (d::grid_of(f, grid)) {
    colour(d::grid_colour);
    draw_surface_grid_lines(f, grid, t);
  }
}

void draw_point_set_fit(graphics_state& g, const point_set_fit_scene& f) {
  polyline_buffer buffer;
  // The buffer gets the platform sink only once the screen is ready; the drawing code below runs
  // the same way in both cases.
  if (g.screen_ready) buffer.sink = platform_polyline_sink();
  point_set_fit_line_target t{g.physical_pane, buffer, [&g](int32_t c) { set_pen_colour(g, c); }};
  draw_point_set_fit_lines(f, t);
}

void fill_point_set_fit_depth(const point_set_fit_scene& f, display_raster& d, const raster_depth_scaling& s) {
  namespace p = point_set_fit_pictures_detail;
  fitted_surface_grid grid;
  // The scene test must stay first, since the grid lookup dereferences the source.
  if (!p::has_scene(f) || !p::grid_of(f, grid)) return;
  const p::projected_grid q = p::project_grid(f, grid);
  // Only the grid writes depths here; the boundary curves are lines and hide nothing.
  draw_grid_depth_pass(surface_point_grid{{q.v, q.u, q.depth}, grid.n1, grid.n2}, d, s);
}

void draw_point_set_fit_hidden(const point_set_fit_scene& f, const display_edge_pen& pen, const display_raster& d,
                               const raster_depth_scaling& s, int32_t interiors) {
  namespace p = point_set_fit_pictures_detail;
  if (!p::has_scene(f)) return;
  fitted_surface_grid grid;
  if (p::grid_of(f, grid)) {
    pen.colour(p::grid_colour);
    const p::projected_grid q = p::project_grid(f, grid);
    draw_grid_visible_pass(pen.pen, surface_point_grid{{q.v, q.u, q.depth}, grid.n1, grid.n2}, d, s, interiors);
  }
  // The colour is set even when no curve follows, so the pen is left in the curve colour
  // afterwards.
  pen.colour(p::curve_colour);
  p::for_each_shifted_chain(f, [&](std::span<float> points, int32_t n) { draw_polyline_hidden(pen.pen, d, s, points, n); });
}

void render_surface_grid_view(const point_set_fit_scene& f, const fitted_surface_grid& grid, render_state& rs,
                              const view_raster& v, const view_raster_mapping& m) {
  namespace p = point_set_fit_pictures_detail;
  // This must stay a named local: a temporary would end at once, and the lighting scope has to
  // last through all the faces.
  const surface_lighting_scope two_sided(rs);
  // The packed fill pixel and the surface colour are the same grey, 0.4 * 255 = 102; change them
  // together.
  platform::draw::pack_pixel(102, 102, 102, rs.image.fill_pixel_values);
  set_surface_colour(rs, 0.4f, 0.4f, 0.4f);
  // Two rows of N1 projected and mapped points (row, column, depth), used
  // alternately: the grid is projected once, row by row.
  const auto n1 = std::size_t(grid.n1);
  struct grid_row {
    std::vector<float> row, column, depth;
  };
  std::array<grid_row, 2> rows;
  for (grid_row& r : rows) r = {std::vector<float>(n1), std::vector<float>(n1), std::vector<float>(n1)};
  std::vector<float> x(n1), y(n1), z(n1);
  physical_view_matrix matrix = *f.matrix;
  const auto project_row = [&](int32_t j, grid_row& r) {
    const std::size_t first = std::size_t(j - 1) * n1;
    for (std::size_t i = 0; i < n1; ++i) {
      x[i] = p::real_word(grid.x, first + i);
      y[i] = p::real_word(grid.y, first + i);
      z[i] = p::real_word(grid.z, first + i);
    }
    // Projection writes v into row and u into column, and the next call turns them into raster
    // positions in place. The lists go row first but the origins and scales column first, an easy
    // place to swap arguments.
    project_point_lists(*f.view, matrix, grid.n1, r.row, r.column, r.depth, x, y, z, f.view->axis_scales,
                        f.view->zoom_factor, f.view->perspective_angle);
    (void)normalise_point_list(*f.view, r.row, r.column, r.depth, m.column_origin, m.row_origin, m.depth_origin,
                               m.column_scale, m.row_scale, m.depth_scale, grid.n1);
  };
  // Row 1 has to be ready before the loop, which projects only the upper row of each strip.
  project_row(1, rows[0]);
  for (int32_t j = 2; j <= grid.n2; ++j) {
    const grid_row& below = rows[std::size_t(j % 2)];  // row j - 1
    // For j = 2, below is rows[0] and here rows[1]; for j = 3 they change places, so projecting
    // row 3 overwrites row 1, which is no longer needed.
    grid_row& here = rows[std::size_t((j - 1) % 2)];
    project_row(j, here);
    // Written as i + 1 < n1 because n1 is unsigned and n1 - 1 would wrap at 0; a single column
    // gives no faces.
    for (std::size_t i = 0; i + 1 < n1; ++i) {
      lit_corners face;
      // The corners go round the cell, along the lower row and back along the upper one; listing
      // both rows in the same direction would make a crossed face.
      const std::array<std::pair<const grid_row*, std::size_t>, 4> corner{
          {{&below, i}, {&below, i + 1}, {&here, i + 1}, {&here, i}}};
      for (std::size_t c = 0; c < 4; ++c) {
        face.row[c] = corner[c].first->row[corner[c].second];
        face.column[c] = corner[c].first->column[corner[c].second];
        face.depth[c] = corner[c].first->depth[corner[c].second];
      }
      if (!surface_face_in_view(v, face.row, face.column)) continue;
      // The smallest and largest corner columns give the fill its column range.
      const auto [first, last] = std::minmax_element(face.column.begin(), face.column.end());
      fill_lit_face(rs, v, face, *first, *last);
    }
  }
}

void render_point_set_fit_view(const point_set_fit_scene& f, render_state& rs, const view_raster& v,
                               const view_raster_mapping& m) {
  namespace p = point_set_fit_pictures_detail;
  if (!p::has_scene(f)) return;
  fitted_surface_grid grid;
  // The lit faces go in before the curves, which are then rendered over the finished surface.
  if (p::grid_of(f, grid)) render_surface_grid_view(f, grid, rs, v, m);
  std::vector<overlay_point> chain;
  p::for_each_shifted_chain(f, [&](std::span<float> points, int32_t n) {
    // This rewrites the points in place, which is allowed because the chain is a private copy.
    normalise_point_records(points, {m.column_origin, m.row_origin, m.depth_origin},
                            {m.column_scale, m.row_scale, m.depth_scale}, n);
    chain.resize(std::size_t(n));
    // Records hold column, row, depth while an overlay point takes row first: (12, 30, 0.5)
    // becomes {30, 12, 0.5}.
    for (std::size_t k = 0; k < chain.size(); ++k) chain[k] = {points[3 * k + 1], points[3 * k], points[3 * k + 2]};
    view_render_pass(rs.image, v, chain);
  });
}

}  // namespace hf::graphics
