// Edges drawn where they are the visible surface of a small skewed display
// raster: written edges walked again, nearer faces over them, the strict
// and the dashed walks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "display_raster_fixture.h"
#include "graphics/raster/visible_edges.h"

namespace hf::graphics::visible_edges_test {

using display_raster_fixture::expect_segment;
using display_raster_fixture::small_raster;

// Both ends are in raster units, x in columns and y in rows growing downwards; z is the depth code
// the edge has there.
struct edge {
  float x1, y1, z1, x2, y2, z2;
};
// The two edges cover both walking directions: this one spans 11 columns against 4.7 rows, while
// y_major spans 6.8 rows against 2.8 columns and runs backwards on both axes.
constexpr edge x_major{2.5f, 3.2f, 300, 13.5f, 7.9f, 800};
constexpr edge y_major{6.1f, 9.4f, 200, 3.3f, 2.6f, 700};

// Writes the edge as the face renderers do.
void write_edge(small_raster& r, const edge& e) {
  scan_end a = r.end(e.x1, e.y1, e.z1), b = r.end(e.x2, e.y2, e.z2);
  const segment_scan s = setup_segment_scan(a, b);
  write_segment_depth(r.d, a.p, b.x, b.y, b.p, s);
}

using edge_drawer = void (*)(const stretch_pen&, const display_raster&, scan_end&, scan_end&);

// The ends are built afresh for each call, because a drawer takes them by non-const reference and
// may change them.
void draw(small_raster& r, const edge& e, edge_drawer f) {
  scan_end a = r.end(e.x1, e.y1, e.z1), b = r.end(e.x2, e.y2, e.z2);
  f(r.pen, r.d, a, b);
}

float edge_u(float c) { return c / 16.0f; }
// Gives the v of x_major at column c, so it holds for that edge alone. Rows count down and v
// counts up: at c = 2.5 the row is 3.2 and v is 1 - 3.2 / 12, about 0.733.
float edge_v(float c) { return 1.0f - small_raster::along(x_major.x1, x_major.x2, x_major.y1, x_major.y2, c) / 12.0f; }

TEST(VisibleEdges, AWrittenEdgeIsDrawnOnceWhole) {
  for (const edge& e : {x_major, y_major}) {
    for (const edge_drawer f : {&draw_surface_edge, &draw_surface_edge_alt, &draw_surface_edge_strict}) {
      small_raster r(16, 12);
      write_edge(r, e);
      draw(r, e, f);
      ASSERT_EQ(r.drawn.size(), 1u);
      expect_segment(r.drawn[0], e.x1 / 16, 1 - e.y1 / 12, e.x2 / 16, 1 - e.y2 / 12);
    }
  }
  // Nothing written: never on the surface.
  small_raster empty(16, 12);
  draw(empty, x_major, &draw_surface_edge);
  EXPECT_TRUE(empty.drawn.empty());
}

TEST(VisibleEdges, NearerFacesOverTheEdge) {
  struct cover_case {
    std::string name;
    int32_t c1, c2;  // columns of a nearer face over all rows
    std::vector<std::pair<float, float>> plain, strict;  // 0 and 99: the ends
  };
  // A break lies a third of a column before the pixel where visibility changes. Columns 7 and 8
  // covered end one strict stretch at 6.67 and start the next at 8.67; the plain walk bridges that
  // gap. Cover from column 10 on ends both walks at 9.67.
  const std::vector<cover_case> cases{
      {"covered middle", 7, 8, {{0, 99}}, {{0, 6.67f}, {8.67f, 99}}},
      {"covered to the end", 10, 15, {{0, 9.67f}}, {{0, 9.67f}}},
  };
  for (const cover_case& c : cases) {
    for (const bool strict : {false, true}) {
      SCOPED_TRACE(c.name + (strict ? " strict" : ""));
      small_raster r(16, 12);
      write_edge(r, x_major);
      // Code 2000 is above the edge's 300 to 800, and a larger code is nearer.
      r.fill(c.c1, c.c2, 0, 11, 2000);
      draw(r, x_major, strict ? &draw_surface_edge_strict : &draw_surface_edge);
      const auto& want = strict ? c.strict : c.plain;
      // This must be an ASSERT, as the loop below indexes drawn by the expected count.
      ASSERT_EQ(r.drawn.size(), want.size());
      for (std::size_t n = 0; n < want.size(); ++n) {
        const float a = want[n].first == 0 ? x_major.x1 : want[n].first;
        const float b = want[n].second == 99 ? x_major.x2 : want[n].second;
        expect_segment(r.drawn[n], edge_u(a), edge_v(a), edge_u(b), edge_v(b));
      }
    }
  }
}

TEST(VisibleEdges, AStretchOfTheFirstStepAloneIsDropped) {
  small_raster r(16, 12);
  // The first end (2.5, 3.2) falls in column 2, row 3, with code 300, so the walk finds the
  // surface at its first step and nowhere after.
  r.fill(2, 2, 3, 3, 300);  // the first end's pixel holds the edge's code
  draw(r, x_major, &draw_surface_edge);
  EXPECT_TRUE(r.drawn.empty());
}

TEST(VisibleEdges, DashedWalkAndItsOnePixelEdge) {
  small_raster r(16, 12);
  write_edge(r, x_major);
  scan_end a = r.end(x_major.x1, x_major.y1, x_major.z1), b = r.end(x_major.x2, x_major.y2, x_major.z2);
  draw_surface_edge_dashed(r.pen, r.d, a, 0, b, 0, 1.5f);
  // Dashes of 0.009 with gaps of 0.009 over the whole edge.
  const float length = std::hypot(11.0f / 16, 4.7f / 12);
  // The length is about 0.791, and 0.791 / 0.018 is 43.96, so 44 dashes are expected.
  ASSERT_EQ(r.drawn.size(), static_cast<std::size_t>(std::ceil(length / 0.009f / 2)));
  const float u0 = edge_u(x_major.x1), v0 = edge_v(x_major.x1);
  expect_segment(r.drawn[0], u0, v0, u0 + 0.009f * (11.0f / 16) / length, v0 - 0.009f * (4.7f / 12) / length);

  // Both ends fall in pixel (5, 5). The length of about 0.04 would hold three dashes, yet one
  // undivided segment is expected.
  const edge dot{5.2f, 5.3f, 400, 5.7f, 5.6f, 401};
  small_raster one(16, 12);
  write_edge(one, dot);
  a = one.end(dot.x1, dot.y1, dot.z1);
  b = one.end(dot.x2, dot.y2, dot.z2);
  draw_surface_edge_dashed(one.pen, one.d, a, 0, b, 0, 1.5f);
  ASSERT_EQ(one.drawn.size(), 1u);
  expect_segment(one.drawn[0], dot.x1 / 16, 1 - dot.y1 / 12, dot.x2 / 16, 1 - dot.y2 / 12);
}

}  // namespace hf::graphics::visible_edges_test
