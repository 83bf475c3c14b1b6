// The facet surface passes on small skewed rasters: a nearer facet hides
// the covered part of a farther one, shared edges stay, facets beyond or at
// the eye plane, triangles and facets naming missing points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/hidden/facet_surface_passes.h"
#include "surface_pass_fixture.h"

namespace hf::graphics::facet_surface_passes_test {

using namespace surface_pass_fixture;

constexpr int32_t raster_pixels = 64;

// Depths given directly as scaled depths: offset 0, scale 1.
constexpr raster_depth_scaling code_scaling{0.0f, 1.0f, 32762, 32762.0f};

// Corners come in fours, one group per facet, and number the points from 1.
struct facet_scene {
  point_store points;
  std::vector<int32_t> corners;
  // Integer division leaves out an incomplete last group: 8 entries make 2 facets, and 7 would
  // make 1.
  int32_t count() const { return static_cast<int32_t>(corners.size() / 4); }
  // The expected pixel segment between two points. Both numbers must be at least 1, since 0 would
  // wrap to a huge index after the subtraction.
  pixel_segment edge(int32_t a, int32_t b) const {
    const auto k1 = static_cast<std::size_t>(a - 1), k2 = static_cast<std::size_t>(b - 1);
    return to_pixels(points.u[k1], points.v[k1], points.u[k2], points.v[k2], raster_pixels, raster_pixels);
  }
};

// A far skewed quadrilateral (points 1-4) and a nearer one (5-8) over its
// middle.
facet_scene overlapping_pair() {
  facet_scene s;
  s.points.add(0.12f, 0.15f, 1000);
  s.points.add(0.81f, 0.22f, 1200);
  s.points.add(0.86f, 0.83f, 1400);
  s.points.add(0.17f, 0.78f, 1100);
  s.points.add(0.35f, 0.30f, 5000);
  s.points.add(0.62f, 0.36f, 5200);
  s.points.add(0.58f, 0.64f, 5300);
  s.points.add(0.31f, 0.61f, 5100);
  s.corners = {1, 2, 3, 4, 5, 6, 7, 8};
  return s;
}

// The depth pass must have gone over all facets before the visible pass starts: the far facet
// comes first in the list, and its edges can be tested against the near one only once that one's
// depths are stored.
void run_passes(small_raster& r, const facet_scene& s, const raster_depth_scaling& sc = code_scaling) {
  const surface_facet_list f{s.corners, s.count()};
  draw_facet_depth_pass(s.points.arrays(), f, r.d, sc);
  draw_facet_visible_pass(r.pen, s.points.arrays(), f, r.d, sc);
}

// The near facet lies wholly inside the far outline, so no far edge is covered and both outlines
// survive, 4 + 4 segments. Once it is moved behind, only the 4 outer edges remain.
TEST(FacetSurfacePasses, NearerFacetHidesNothingOfItsOwnAndAllItCovers) {
  const facet_scene s = overlapping_pair();
  small_raster r(raster_pixels, raster_pixels);
  run_passes(r, s);
  const std::vector<pixel_segment> far{s.edge(1, 2), s.edge(2, 3), s.edge(3, 4), s.edge(4, 1)};
  const std::vector<pixel_segment> near{s.edge(5, 6), s.edge(6, 7), s.edge(7, 8), s.edge(8, 5)};
  // Each edge drawn once whole: the far facet lies around the near one.
  ASSERT_EQ(r.drawn.size(), 8u);
  for (const drawn_segment& d : r.drawn) {
    const pixel_segment p = to_pixels(d.u1, d.v1, d.u2, d.v2, raster_pixels, raster_pixels);
    EXPECT_LT(std::min(nearest(far, p.x1, p.y1), nearest(near, p.x1, p.y1)), 0.01f);
  }
  // Swapped depths: the big facet in front hides the small one entirely.
  facet_scene behind = s;
  // Points 5 to 8 get depths 504 to 507, below the 1000 to 1400 of the big facet.
  for (std::size_t k = 4; k < 8; ++k) behind.points.depth[k] = 500.0f + static_cast<float>(k);
  small_raster hidden(raster_pixels, raster_pixels);
  run_passes(hidden, behind);
  ASSERT_EQ(hidden.drawn.size(), 4u);
  for (const drawn_segment& d : hidden.drawn) {
    const pixel_segment p = to_pixels(d.u1, d.v1, d.u2, d.v2, raster_pixels, raster_pixels);
    EXPECT_LT(nearest(far, (p.x1 + p.x2) / 2, (p.y1 + p.y2) / 2), 0.01f);
  }
}

// The second facet runs 2, 5, 6, 3, so its closing edge goes from 3 back to 2, along the first
// facet's edge from 2 to 3. Neither facet's fill may hide that edge, whichever one draws it.
TEST(FacetSurfacePasses, SharedEdgeStaysVisible) {
  facet_scene s;
  s.points.add(0.14f, 0.2f, 2000);
  s.points.add(0.52f, 0.26f, 2100);
  s.points.add(0.57f, 0.81f, 2400);
  s.points.add(0.18f, 0.74f, 2300);
  s.points.add(0.88f, 0.3f, 2200);
  s.points.add(0.9f, 0.77f, 2500);
  s.corners = {1, 2, 3, 4, 2, 5, 6, 3};
  small_raster r(raster_pixels, raster_pixels);
  run_passes(r, s);
  const pixel_segment shared = s.edge(2, 3);
  int32_t on_shared = 0;
  for (const drawn_segment& d : r.drawn) {
    const pixel_segment p = to_pixels(d.u1, d.v1, d.u2, d.v2, raster_pixels, raster_pixels);
    // A segment counts only when both its ends lie within a hundredth of a pixel of the shared
    // edge; the other edges that meet it at point 2 or 3 have just one end there.
    on_shared += distance_to(shared, p.x1, p.y1) < 0.01f && distance_to(shared, p.x2, p.y2) < 0.01f ? 1 : 0;
  }
  EXPECT_EQ(on_shared, 2);  // drawn once per facet
  EXPECT_EQ(r.drawn.size(), 8u);
}

TEST(FacetSurfacePasses, EyePlaneAndMissingPoints) {
  struct eye_case {
    std::string name;
    float corner3_depth;
    std::vector<int32_t> corners;
    int32_t count;
    std::size_t drawn;
    bool filled;
  };
  // Corner 3 is varied around a limit of 1600. At exactly 1600 the edges 2-3 and 3-4 that meet
  // there are lost and 1-2 and 4-1 stay, hence 2 segments; at 1700.5 not even the fill is left.
  // The scene has eight points, so 9 is past the arrays, and the count of 3 in the last case meets
  // a list with room for one facet.
  const eye_case cases[] = {
      {"all nearer than the eye plane", 1400, {1, 2, 3, 4}, 1, 4, true},
      {"a corner beyond it drops the facet", 1700.5f, {1, 2, 3, 4}, 1, 0, false},
      {"a corner at it keeps the fill but not its edges", 1600, {1, 2, 3, 4}, 1, 2, true},
      {"a corner naming point 0", 1400, {1, 2, 0, 4}, 1, 0, false},
      {"a corner naming a point past the arrays", 1400, {1, 2, 3, 9}, 1, 0, false},
      {"a count beyond the list", 1400, {1, 2, 3, 4}, 3, 4, true},
  };
  for (const eye_case& c : cases) {
    SCOPED_TRACE(c.name);
    facet_scene s = overlapping_pair();
    s.points.depth[2] = c.corner3_depth;
    s.corners = c.corners;
    const raster_depth_scaling sc{0.0f, 1.0f, 1600, 1600.0f};
    small_raster r(raster_pixels, raster_pixels);
    const surface_facet_list f{s.corners, c.count};
    draw_facet_depth_pass(s.points.arrays(), f, r.d, sc);
    draw_facet_visible_pass(r.pen, s.points.arrays(), f, r.d, sc);
    EXPECT_EQ(r.drawn.size(), c.drawn);
    // Separates a facet that was dropped from one that was filled but lost some edges: any
    // positive depth shows that the depth pass wrote something.
    EXPECT_EQ(std::any_of(r.depth.begin(), r.depth.end(), [](int16_t v) { return v > 0; }), c.filled);
  }
}

TEST(FacetSurfacePasses, TriangleAndRasterBorder) {
  facet_scene s = overlapping_pair();
  // A repeated last corner makes a triangle, whose closing edge then runs from 3 to 1.
  s.corners = {1, 2, 3, 3};
  small_raster r(raster_pixels, raster_pixels);
  run_passes(r, s);
  const std::vector<pixel_segment> tri{s.edge(1, 2), s.edge(2, 3), s.edge(3, 1)};
  // A lower bound only, as an edge may arrive in several pieces; the midpoint of each piece must
  // still lie on one of the three sides.
  ASSERT_GE(r.drawn.size(), 3u);
  for (const drawn_segment& d : r.drawn) {
    const pixel_segment p = to_pixels(d.u1, d.v1, d.u2, d.v2, raster_pixels, raster_pixels);
    EXPECT_LT(nearest(tri, (p.x1 + p.x2) / 2, (p.y1 + p.y2) / 2), 0.01f);
  }
  // Columns all at or left of pixel 1, or starting exactly at W: skipped.
  for (const float u0 : {1.0f / raster_pixels, 1.0f}) {
    facet_scene edge = overlapping_pair();
    // For the left border, points 1 and 4 go to pixel column 1 and points 2 and 3 to column 0.5.
    // For the right border they go to columns 64 and 76.8.
    for (std::size_t k = 0; k < 4; ++k) edge.points.u[k] = u0 * (k == 0 || k == 3 ? 1.0f : (u0 < 1 ? 0.5f : 1.2f));
    small_raster b(raster_pixels, raster_pixels);
    // Keeps only the moved facet; the nearer one, still in mid-raster, would otherwise be drawn
    // and break both checks below.
    edge.corners = {1, 2, 3, 4};
    run_passes(b, edge);
    EXPECT_TRUE(b.drawn.empty());
    EXPECT_TRUE(std::all_of(b.depth.begin(), b.depth.end(), [](int16_t v) { return v == 0; }));
  }
}

}  // namespace hf::graphics::facet_surface_passes_test
