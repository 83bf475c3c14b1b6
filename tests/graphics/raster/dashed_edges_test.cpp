// Dashed segments and element edges with dashed hidden stretches over a
// small skewed display raster.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "display_raster_fixture.h"
#include "graphics/raster/dashed_edges.h"

namespace hf::graphics::dashed_edges_test {

using display_raster_fixture::drawn_segment;
using display_raster_fixture::expect_segment;
using display_raster_fixture::small_raster;

constexpr float ex1 = 2.5f, ey1 = 3.2f, ex2 = 13.5f, ey2 = 7.9f;
float edge_u(float c) { return c / 16.0f; }
float edge_v(float c) { return 1.0f - small_raster::along(ex1, ex2, ey1, ey2, c) / 12.0f; }

float drawn_length(const drawn_segment& s) { return std::hypot(s.u2 - s.u1, s.v2 - s.v1); }

TEST(DashedEdges, DashesAlternateAndEndAtTheFarPoint) {
  struct dash_case {
    std::string name;
    picture_point p, q;
    std::size_t dashes;
  };
  const std::vector<dash_case> cases{
      {"no length", {0.2f, 0.2f, 0}, {0.2f, 0.2f, 0}, 0},
      {"five pieces", {0.1f, 0.2f, 0}, {0.145f, 0.2f, 0}, 3},
      {"four pieces", {0.1f, 0.2f, 0}, {0.1f, 0.236f, 0}, 2},
      {"one dash", {0.3f, 0.3f, 0}, {0.3f, 0.309f, 0}, 1},
      {"w only", {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.027f}, 2},
  };
  for (const dash_case& c : cases) {
    SCOPED_TRACE(c.name);
    small_raster r(16, 12);
    draw_dashed_segment(r.pen, c.p, c.q, hidden_edge_dash_length);
    ASSERT_EQ(r.drawn.size(), c.dashes);
    if (c.dashes == 0) continue;
    // The first dash runs one dash length from p (or to q when shorter).
    const float f = std::min(1.0f, 0.009f / std::hypot(c.q.u - c.p.u, c.q.v - c.p.v, c.q.w - c.p.w));
    expect_segment(r.drawn[0], c.p.u, c.p.v, c.p.u + (c.q.u - c.p.u) * f, c.p.v + (c.q.v - c.p.v) * f);
    if (c.dashes % 2 == 1) {
      EXPECT_NEAR(r.drawn.back().u2, c.q.u, 1e-6);
      EXPECT_NEAR(r.drawn.back().v2, c.q.v, 1e-6);
    }
    // A gap of one dash between dashes.
    for (std::size_t n = 1; n < r.drawn.size(); ++n) {
      EXPECT_NEAR(std::hypot(r.drawn[n].u1 - r.drawn[n - 1].u2, r.drawn[n].v1 - r.drawn[n - 1].v2),
                  c.name == "w only" ? 0.0f : 0.009f, 1e-6);
    }
  }
}

// An edge as runs: solid (longer than a dash) or dashed, with the columns
// where each run starts and ends (0 and 99 the ends of the edge).
struct run {
  bool solid;
  float from, to;
};

std::vector<run> runs_of(const std::vector<drawn_segment>& drawn) {
  std::vector<run> runs;
  for (const drawn_segment& s : drawn) {
    const bool solid = drawn_length(s) > hidden_edge_dash_length + 1e-6f;
    const float a = s.u1 * 16.0f, b = s.u2 * 16.0f;
    if (!runs.empty() && !solid && !runs.back().solid && a - runs.back().to < 0.4f) {
      runs.back().to = b;
    } else {
      runs.push_back({solid, a, b});
    }
  }
  return runs;
}

TEST(DashedEdges, SolidWhereVisibleDashedWhereHidden) {
  struct outline_case {
    std::string name;
    int16_t face;
    int32_t face_c1, face_c2;
    float depth;
    int32_t offset;
    std::vector<run> runs;
  };
  const std::vector<outline_case> cases{
      {"empty raster", 0, 0, 0, 100, 0, {{true, ex1, ex2}}},
      {"behind the middle", 500, 6, 9, 100, 0, {{true, ex1, 5.67f}, {false, 5.67f, 9.67f}, {true, 9.67f, ex2}}},
      {"wholly behind", 500, 0, 15, 100, 0, {{false, ex1, ex2}}},
      {"equal codes", 500, 0, 15, 500, 0, {{true, ex1, ex2}}},
      {"offset spares the ends",
       500, 0, 15, 499, 2,
       {{false, ex1, 2.67f}, {true, 2.67f, 12.67f}, {false, 12.67f, ex2}}},
      {"largest code always hides", 32762, 0, 15, 32762, 5, {{false, ex1, ex2}}},
  };
  for (const outline_case& c : cases) {
    SCOPED_TRACE(c.name);
    small_raster r(16, 12);
    if (c.face != 0) r.fill(c.face_c1, c.face_c2, 0, 11, c.face);
    scan_end e1 = r.end(ex2, ey2, c.depth), e2 = r.end(ex1, ey1, c.depth);
    float w1 = 0, w2 = 0;
    draw_element_outline_hidden(r.pen, r.d, e1, w1, e2, w2, c.offset);
    const std::vector<run> runs = runs_of(r.drawn);
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t n = 0; n < runs.size(); ++n) {
      EXPECT_EQ(runs[n].solid, c.runs[n].solid) << n;
      EXPECT_NEAR(runs[n].from, c.runs[n].from, 1e-4) << n;
      // A dashed run may end in a gap: its last dash stops up to a gap
      // (an eighth of a column here) short of the run's end.
      EXPECT_LE(runs[n].to, c.runs[n].to + 1e-4f) << n;
      EXPECT_GE(runs[n].to, c.runs[n].to - (runs[n].solid ? 1e-4f : 0.13f)) << n;
    }
    // Every point drawn lies on the edge.
    for (const drawn_segment& s : r.drawn) EXPECT_NEAR(s.v1, edge_v(s.u1 * 16.0f), 1e-5);
  }
}

TEST(DashedEdges, OnePixelEdgeTakesTheFixedOffset) {
  for (const float z : {498.0f, 497.0f}) {
    SCOPED_TRACE(z);
    small_raster r(16, 12);
    r.fill(4, 7, 4, 7, 500);
    scan_end e1 = r.end(5.2f, 5.3f, z), e2 = r.end(5.7f, 5.6f, z - 1);
    float w1 = 0, w2 = 0;
    draw_element_outline_hidden(r.pen, r.d, e1, w1, e2, w2, 0);
    ASSERT_EQ(r.drawn.size(), z == 498.0f ? 1u : 0u);
    if (!r.drawn.empty()) expect_segment(r.drawn[0], 5.2f / 16, 1 - 5.3f / 12, 5.7f / 16, 1 - 5.6f / 12);
  }
}

}  // namespace hf::graphics::dashed_edges_test
