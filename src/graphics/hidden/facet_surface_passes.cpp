// Depth and visible passes of facet surfaces over the display raster; both
// passes take a corner's screen values from the one shared routine.
#include "graphics/hidden/facet_surface_passes.h"

#include <algorithm>
#include <array>

#include "graphics/hidden/quad_depth_fill.h"

namespace hf::graphics {

// A negative count gives 0, and leftover words do not make a facet: 11 words hold two, whatever
// larger count is given.
int32_t surface_facet_list::facets_held() const {
  return std::clamp(count, 0, static_cast<int32_t>(corners.size() / 4));
}

namespace facet_surface_passes_detail {

// The four corners of facet f (from 1); false when one names a point
// outside the arrays.
bool facet_corners(const surface_point_arrays& points, const surface_facet_list& facets, int32_t f,
                   const raster_depth_scaling& s, const display_raster& r, std::array<surface_raster_end, 4>& c) {
  for (std::size_t k = 0; k < 4; ++k) {
    // Facet numbers start at 1, so facet 3 reads words 8 to 11 of the list.
    const int32_t p = facets.corners[static_cast<std::size_t>(f - 1) * 4 + k];
    // The corners after the bad one stay unset, so callers must not use c after false.
    if (!points.holds(p)) return false;
    c[k] = surface_raster_point(points, p, s, r.width, r.height);
  }
  return true;
}

bool facet_meets_raster(const std::array<surface_raster_end, 4>& c, const display_raster& r) {
  const auto [xlo, xhi] = std::minmax({c[0].x, c[1].x, c[2].x, c[3].x});
  const auto [ylo, yhi] = std::minmax({c[0].y, c[1].y, c[2].y, c[3].y});
  return raster_box_meets(xlo, xhi, ylo, yhi, r.width, r.height);
}

// A corner exactly at the limit is not beyond the eye; one whose depth is not a number is, through
// the negated comparison.
bool facet_beyond_eye(const std::array<surface_raster_end, 4>& c, const raster_depth_scaling& s) {
  return std::any_of(c.begin(), c.end(), [&](const surface_raster_end& p) { return !(p.d <= s.depth_limit_real); });
}

}  // namespace facet_surface_passes_detail

void draw_facet_depth_pass(const surface_point_arrays& points, const surface_facet_list& facets, display_raster& r,
                           const raster_depth_scaling& s) {
  using namespace facet_surface_passes_detail;
  if (!raster_buffers_fit(r)) return;
  for (int32_t f = 1; f <= facets.facets_held(); ++f) {
    std::array<surface_raster_end, 4> c{};
    // The corner routine must come first, since the two tests after it read the corners it fills
    // in.
    if (!facet_corners(points, facets, f, s, r, c) || facet_beyond_eye(c, s) || !facet_meets_raster(c, r)) continue;
    quad_fill_setup q;
    for (std::size_t k = 0; k < 4; ++k) {
      q.q.x[k] = c[k].x;
      q.q.y[k] = c[k].y;
      q.q.z[k] = c[k].d;
    }
    const auto [y_min, y_max] = std::minmax_element(q.q.y.begin(), q.q.y.end());
    const float min_y = *y_min, max_y = *y_max;
    // A facet naming the same point as corners 3 and 4 is a triangle: it is filled with its plane's depth.
    const std::size_t at = static_cast<std::size_t>(f - 1) * 4;
    // Compares point numbers, not positions: 5, 8, 9, 9 gives 1, while 5, 5, 8, 9 gives 0.
    int32_t plane = facets.corners[at + 2] == facets.corners[at + 3] ? 1 : 0;
    fill_quad_depth(q, plane, r, min_y, max_y, s.depth_limit);
    for (std::size_t k = 0; k < 4; ++k) {
      // Ends and scans are those the fill left in q, so this loop cannot move ahead of the call.
      const scan_end& a = q.edges.ends[k];
      const scan_end& b = q.edges.ends[k + 4];
      // Stricter than the facet test above: a facet with one corner exactly at the limit is
      // filled, but the edges meeting there are not written.
      if (a.p < s.depth_limit_real && b.p < s.depth_limit_real) write_segment_depth(r, a.p, b.x, b.y, b.p, q.edges.rec[k]);
    }
  }
}

// Needs the raster with the facets' depth pass completed, as visibility is judged against the
// stored depths. It applies the same facet tests as that pass, so the two agree on which facets
// take part.
void draw_facet_visible_pass(const stretch_pen& pen, const surface_point_arrays& points,
                             const surface_facet_list& facets, const display_raster& r,
                             const raster_depth_scaling& s) {
  using namespace facet_surface_passes_detail;
  if (!raster_buffers_fit(r)) return;
  for (int32_t f = 1; f <= facets.facets_held(); ++f) {
    std::array<surface_raster_end, 4> c{};
    if (!facet_corners(points, facets, f, s, r, c) || !facet_meets_raster(c, r) || facet_beyond_eye(c, s)) continue;
    // An edge shared by two facets is handed to the pen once for each of them.
    for (std::size_t k = 0; k < 4; ++k) draw_visible_surface_segment(pen, r, c[k], c[(k + 1) % 4]);
  }
}

}  // namespace hf::graphics
