// Curves and node chains over a filled raster: drawn where in front, the
// curve raised over the face it lies on, chains hiding later chains.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/hidden/hidden_polylines.h"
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
