// Pixel positions and scaled depths of projected surface points, computed by
// one routine so that a visible pass finds exactly the depths that its depth
// pass wrote, and the segment writes and draws of the surface passes.
#include "graphics/hidden/surface_raster_points.h"

#include <algorithm>

#include "graphics/raster/visible_edges.h"

namespace hf::graphics {

std::size_t surface_point_arrays::size() const { return std::min({v.size(), u.size(), depth.size()}); }

surface_raster_end surface_raster_point(const surface_point_arrays& a, int64_t p, const raster_depth_scaling& s,
                                  int32_t width, int32_t height) {
  const auto k = static_cast<std::size_t>(p - 1);
  const scan_end e = place_on_raster(width, height, s, a.u[k], a.v[k], a.depth[k]);
  return {e.x, e.y, e.p, e.q, e.r};
}

bool raster_box_meets(float x_min, float x_max, float y_min, float y_max, int32_t width, int32_t height) {
  return x_max > 1.0f && x_min < static_cast<float>(width) && y_max > 1.0f && y_min < static_cast<float>(height);
}

bool segment_meets_raster(const surface_raster_end& a, const surface_raster_end& b, int32_t width, int32_t height) {
  return raster_box_meets(std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), width,
                          height);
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
