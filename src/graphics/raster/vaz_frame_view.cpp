// The frame of a VAZ radius surface: polylines along the grid's j sides
// (frame codes up to 2) and the straight edges of the box, all projected as
// the view driver projects the surface grid and drawn with the depth test.
#include "graphics/raster/vaz_frame_view.h"

#include "graphics/raster/depth_segment.h"
#include "graphics/raster/segment_scan.h"
#include "graphics/view/view_projection.h"

namespace hf::graphics {
namespace vaz_frame_view_detail {

struct raster_point {
  float row = 0, column = 0, depth = 0;
};

// Projects model points with one rebuilt view matrix.
class frame_projector {
 public:
  // The matrix is built once for all points of the frame. The mapping is kept by reference and
  // must outlive the projector.
  explicit frame_projector(const view_point_mapping& m) : mapping_(m) {
    rebuild_view_matrix(m.view, m.view.axis_scales, matrix_);
  }
  raster_point operator()(float x, float y, float z) const {
    const physical_view_state& view = mapping_.view;
    const screen_point p = project_point_to_screen(view, matrix_, x, y, z, view.perspective_angle, view.zoom_factor);
    const view_raster_mapping& n = mapping_.norm;
    // Screen v becomes the row and u the column; the depth gets the picture's own origin and
    // scale, so it can be compared in the depth test.
    return {(p.v - n.row_origin) * n.row_scale, (p.u - n.column_origin) * n.column_scale,
            (p.depth - n.depth_origin) * n.depth_scale};
  }

 private:
  const view_point_mapping& mapping_;
  physical_view_matrix matrix_;
};

// The steps depend on rows and columns only and are set up afresh for each segment; the depths go
// straight to the drawing call.
void frame_segment(const view_raster& v, const render_image_state& im, const raster_point& p, const raster_point& q) {
  line_step_values s;
  setup_line_steps(p.row, p.column, q.row, q.column, s);
  draw_depth_segment(v, im, p.row, p.column, p.depth, q.row, q.column, q.depth, s.step_case, s.step_ba, s.c,
                     s.step_ab);
}

}  // namespace vaz_frame_view_detail

void draw_vaz_surface_frame(render_state& rs, const run::work_space& ws, int32_t surface_count, int32_t s,
                            bool in_physical_window, int32_t image_mode, const view_raster& v,
                            const view_point_mapping& mapping) {
  if (!in_physical_window) return;
  vaz_surface_grid grid;
  if (!read_vaz_surface_grid(ws, surface_count, s, grid)) return;
  geometry::surface_parameter_reader parameters;
  if (!geometry::surface_parameters_of(ws, s, parameters)) return;
  draw_vaz_frame(rs, grid, parameters, image_mode, v, mapping);
}

void draw_vaz_frame(render_state& rs, const vaz_surface_grid& grid, geometry::surface_parameter_reader parameters,
                    int32_t image_mode, const view_raster& v, const view_point_mapping& mapping) {
  using namespace vaz_frame_view_detail;
  const float level = image_mode == 0 ? 1.0f : 0.0f;
  // Set before the range is checked, so the line colour in rs changes even when no frame is drawn.
  colour_to_pixel(rs, level, level, level, rs.image.line_pixel_values);
  vaz_grid_range range;
  if (!vaz_drawn_range(parameters, grid.ni, grid.nj, range)) return;
  const frame_projector project(mapping);
  // j may run past the seam and is folded back to a stored row, with nj = 10 row 13 reading row 3.
  // The height comes from the caller, since the frame lies at the lowest and highest level, not on
  // the surface.
  const auto point = [&](int32_t i, int32_t j, float z) {
    const auto k = static_cast<std::size_t>((vaz_grid_row(j, grid.nj) - 1) * grid.ni + i - 1);
    return project(grid.x[k], grid.y[k], z);
  };
  const render_image_state& im = rs.image;
  // Four polylines, at both i sides and both heights. Each end point is carried over as the next
  // start, so it is projected once.
  if (range.frame <= 2) {
    for (const int32_t i : {range.i2, range.i1}) {
      for (const float z : {grid.low, grid.high}) {
        raster_point last = point(i, range.j1, z);
        for (int32_t j = range.j1 + 1; j <= range.j2; ++j) {
          const raster_point next = point(i, j, z);
          frame_segment(v, im, last, next);
          last = next;
        }
      }
    }
  }
  std::array<raster_point, 8> corners{};
  const std::array<std::array<int32_t, 2>, 4> corner_points{
      {{range.i1, range.j1}, {range.i2, range.j1}, {range.i1, range.j2}, {range.i2, range.j2}}};
  for (std::size_t c = 0; c < 4; ++c) {
    // Corner c and the one directly above it are 4 apart, which the edge tables rely on.
    corners[c] = point(corner_points[c][0], corner_points[c][1], grid.low);
    corners[c + 4] = point(corner_points[c][0], corner_points[c][1], grid.high);
  }
  const auto edge = [&](const std::array<int32_t, 2>& e) {
    // The tables number corners from 1, the array from 0.
    frame_segment(v, im, corners[static_cast<std::size_t>(e[0] - 1)], corners[static_cast<std::size_t>(e[1] - 1)]);
  };
  // From code 3 on the sides along j are straight edges as well, so all 12 are drawn; below that
  // the polylines already stand for those four and only 8 remain.
  if (range.frame >= 3) {
    for (const auto& e : vaz_frame_edges_12) edge(e);
  } else {
    for (const auto& e : vaz_frame_edges_8) edge(e);
  }
}

}  // namespace hf::graphics
