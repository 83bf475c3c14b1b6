// Pixel positions and scaled depths of projected surface points, computed by
// one routine so that a visible pass finds exactly the depths that its depth
// pass wrote, and the segment writes and draws of the surface passes.
#include "graphics/hidden/surface_raster_points.h"

#include <algorithm>

#include "graphics/raster/visible_edges.h"

namespace hf::graphics {

std::size_t surface_point_arrays::size() const { return std::min({v.size(), u.size(), depth.size()}); }

surface_raster_end surface_raster_point(const surface_point_arrays& a, int64_t p, const surface_depth_scaling& s,
                                  int32_t width, int32_t height) {
  const auto k = static_cast<std::size_t>(p - 1);
  surface_raster_end r;
  r.u = a.u[k];
  r.v = a.v[k];
  r.x = r.u * static_cast<float>(width);
  r.y = (1.0f - r.v) * static_cast<float>(height);
  r.d = (a.depth[k] - s.offset) * s.scale;
  return r;
}

bool raster_box_meets(float x_min, float x_max, float y_min, float y_max, int32_t width, int32_t height) {
  return x_max > 1.0f && x_min < static_cast<float>(width) && y_max > 1.0f && y_min < static_cast<float>(height);
}

bool segment_meets_raster(const surface_raster_end& a, const surface_raster_end& b, int32_t width, int32_t height) {
  return raster_box_meets(std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), width,
                          height);
}

bool raster_buffers_hold(const display_raster& r) {
  if (r.width < 1 || r.height < 1 || r.row_length < r.width) return false;
  const int64_t pixels = static_cast<int64_t>(r.width) * r.height;
  const int64_t codes = static_cast<int64_t>(r.row_length) * (r.height - 1) + r.width;
  return static_cast<int64_t>(r.depth.size()) >= codes && static_cast<int64_t>(r.mask.size()) >= (pixels - 1) / 32 + 1;
}

namespace surface_raster_points_detail {
scan_end scan_end_of(const surface_raster_end& p) { return {p.x, p.y, p.d, p.u, p.v}; }
}  // namespace surface_raster_points_detail

void write_surface_segment(display_raster& r, const surface_raster_end& a, const surface_raster_end& b) {
  using namespace surface_raster_points_detail;
  scan_end e1 = scan_end_of(a), e2 = scan_end_of(b);
  const segment_scan s = setup_segment_scan(e1, e2);
  write_segment_depth(r, e1.p, e2.x, e2.y, e2.p, s);
}

void draw_visible_surface_segment(const stretch_pen& pen, const display_raster& r, const surface_raster_end& a,
                                  const surface_raster_end& b) {
  using namespace surface_raster_points_detail;
  scan_end e1 = scan_end_of(a), e2 = scan_end_of(b);
  draw_surface_edge(pen, r, e1, e2);
}

}  // namespace hf::graphics
