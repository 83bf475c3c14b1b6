// Curves and node chains over a filled raster: drawn where in front, the
// curve raised over the face it lies on, chains hiding later chains.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/hidden/hidden_polylines.h"
#include "graphics/hidden/quad_fill_family.h"
#include "hidden_pass_fixture.h"

namespace hf::graphics::hidden_polylines_test {

using namespace hidden_pass_fixture;

constexpr int32_t size_px = 40;

// A flat face over the middle of the raster at scaled depth 16000.
void fill_face(recording_raster& r, float depth) {
  quad_corners q;
  q.x = {8, 32, 32, 8}, q.y = {8, 8, 32, 32}, q.z = {depth, depth, depth, depth};
  plain_quad_fill(r.d, q, 32762);
}

// Depth scaling in which view depth v has scaled depth 32762 v.
raster_depth_scaling unit_scaling() {
  raster_depth_scaling s;
  s.depth_offset = 0;
  s.depth_scale = 32762;
  return s;
}

TEST(HiddenPolylines, CurveSegmentsOverAFace) {
  struct curve_case {
    std::string name;
    std::vector<float> points;  // u, v, view depth
    bool drawn;
  };
  const float on = 16000.0f / 32762.0f, behind = 15000.0f / 32762.0f;
  const std::vector<curve_case> cases{
      {"one point", {0.5f, 0.5f, on}, false},
      {"on the face: raised over it", {0.3f, 0.3f, on, 0.7f, 0.6f, on}, true},
      {"behind the face", {0.3f, 0.3f, behind, 0.7f, 0.6f, behind}, false},
      {"left of column 2", {1.5f / size_px, 0.3f, on, 1.5f / size_px, 0.7f, on}, false},
      {"an end beyond the eye", {0.3f, 0.3f, on, 0.7f, 0.6f, 1.01f}, false},
  };
  for (const curve_case& c : cases) {
    SCOPED_TRACE(c.name);
    recording_raster r(size_px, size_px);
    fill_face(r, 16000);
    const std::vector<int16_t> before = r.depth;
    draw_polyline_hidden(r.pen, r.d, unit_scaling(), c.points, static_cast<int32_t>(c.points.size() / 3));
    EXPECT_EQ(!r.drawn.empty(), c.drawn);
    EXPECT_EQ(r.depth, before);  // a curve never writes the raster
  }
}

// A curve along a pixel row behind a crossed and a concave face filled by the
// fill family: it is drawn over exactly the row's pixels the face leaves
// open (a pixel of slack at each end of a stretch), never over a covered one.
TEST(HiddenPolylines, CurveBehindCrossedAndConcaveFacesShowsOnlyInTheirGaps) {
  struct face_case {
    std::string name;
    quad_corners q;
  };
  const std::vector<face_case> faces{
      {"crossed", {{10, 30, 28, 8}, {2, 36, 4, 38}, {30000, 30000, 30000, 30000}}},
      {"concave", {{20, 38, 20, 2}, {2, 38, 20, 38}, {30000, 30000, 30000, 30000}}},
  };
  const float far = 10000.0f / 32762.0f;
  for (const face_case& f : faces) {
    for (const int32_t row : {6, 12, 19, 26, 33}) {
      SCOPED_TRACE(f.name + " row " + std::to_string(row));
      recording_raster r(size_px, size_px);
      quad_fill_setup fill;
      fill.q = f.q;
      ASSERT_EQ(fill_quad_family(fill, r.d, 32762), quad_fill_outcome::filled);
      const float v = 1.0f - (static_cast<float>(row) + 0.5f) / size_px;
      const std::vector<float> curve{0.5f / size_px, v, far, 39.5f / size_px, v, far};
      draw_polyline_hidden(r.pen, r.d, unit_scaling(), curve, 2);
      std::vector<int32_t> drawn_columns(size_px, 0);
      for (const pen_segment& seg : r.drawn) {
        EXPECT_NEAR(seg.v1, v, 1e-4f);
        EXPECT_NEAR(seg.v2, v, 1e-4f);
        const float c0 = std::min(seg.u1, seg.u2) * size_px, c1 = std::max(seg.u1, seg.u2) * size_px;
        for (int32_t c = 0; c < size_px; ++c) {
          const float centre = static_cast<float>(c) + 0.5f;
          if (centre > c0 + 1.0f && centre < c1 - 1.0f) {
            EXPECT_LT(r.at(c, row), 10000) << "covered column " << c;
          }
          if (centre >= c0 && centre <= c1) drawn_columns[static_cast<std::size_t>(c)] = 1;
        }
      }
      int32_t open = 0;
      for (int32_t c = 2; c < size_px - 2; ++c) {
        const bool gap = r.at(c - 1, row) == 0 && r.at(c, row) == 0 && r.at(c + 1, row) == 0;
        open += gap ? 1 : 0;
        if (gap) {
          EXPECT_EQ(drawn_columns[static_cast<std::size_t>(c)], 1) << "open column " << c << " not drawn";
        }
      }
      EXPECT_GT(open, 0);
    }
  }
}

TEST(HiddenPolylines, NodeChainsHideLaterChains) {
  // Nodes: model x, y = picture u, v; z the view depth. Chain A (nodes 1, 2)
  // near, chain B (nodes 3, 4) farther along the middle of A, a crossing
  // chain C (nodes 5, 6) farther still.
  const std::vector<float> x{0.2f, 0.8f, 0.3f, 0.7f, 0.5f, 0.5f}, y{0.5f, 0.5f, 0.5f, 0.5f, 0.2f, 0.8f};
  const std::vector<float> z{0.6f, 0.6f, 0.3f, 0.3f, 0.2f, 0.2f};
  const chain_projector project = [](float a, float b, float c) { return screen_point{a, b, c}; };
  std::vector<int32_t> parts(62, 0);
  parts[10] = 1;  // part 1 shown, part 2 not
  struct chain_case {
    std::string name;
    std::vector<int32_t> chains;
    int32_t items;
    float drawn;  // total drawn length, picture units
  };
  const std::vector<chain_case> cases{
      {"far chain after the near one: hidden", {6, 2, 1, 2, 2, 3, 4, 0, 0}, 2, 0.6f},
      {"far chain first: drawn before it is covered", {6, 2, 3, 4, 2, 1, 2, 0, 0}, 2, 1.0f},
      {"a crossing line does not break a chain", {6, 2, 1, 2, 2, 5, 6, 0, 0}, 2, 1.2f},
      {"chain of one node", {3, 1, 5, 0, 0}, 1, 0.0f},
      {"count 0 first ends the block", {3, 0, 1, 2, 0}, 0, 0.0f},
      {"hidden part skipped", {1, 0, 4, 2, 3, 4, 0, 0}, 0, 0.0f},
      {"chain past its record", {3, 5, 5, 6}, 1, 0.6f},
      {"node outside the table", {4, 2, 1, 99, 0, 0}, 1, 0.0f},
  };
  for (const chain_case& c : cases) {
    SCOPED_TRACE(c.name);
    recording_raster r(size_px, size_px);
    int32_t items = 0;
    draw_node_chains_hidden(r.pen, r.d, unit_scaling(), x, y, z, c.chains, parts, project, items);
    EXPECT_EQ(items, c.items);
    float total = 0;
    for (const pen_segment& g : r.drawn) total += g.length();
    EXPECT_NEAR(total, c.drawn, 0.03f);
  }
}

}  // namespace hf::graphics::hidden_polylines_test
