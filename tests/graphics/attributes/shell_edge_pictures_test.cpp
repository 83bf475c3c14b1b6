// Shell free edges over a partly covered raster and the shell thickness slab
// of flat, warped, thin and hidden shells under a side view.
#include "graphics/attributes/shell_edge_pictures.h"

#include <gtest/gtest.h>

#include <bit>

#include "attribute_output_recorder.h"

namespace hf::graphics::shell_edge_pictures_test {

using attribute_output_recorder::node_raster;
using attribute_output_recorder::recorder;

TEST(ShellFreeEdges, RedWhereUncoveredAndOnlyKnownNodes) {
  node_raster r;
  r.node(0.1f, 0.45f, 0.3f);
  r.node(0.9f, 0.55f, 0.3f);
  const std::vector<int32_t> edges{1, 2, /**/ 2, 40};
  recorder open;
  picture_marks::draw_shell_free_edges(open.output(), r.frame(), edges, 2);
  EXPECT_EQ(open.text_strings(), std::vector<std::string>{"Hexforge view shell free edges"});
  ASSERT_FALSE(open.segments.empty());
  for (const auto& s : open.segments) EXPECT_EQ(s.colour, 2);
  const float whole = open.drawn_length();
  // A nearer part over the right half of the raster covers half the edge.
  r.fill(32, 0, 63, 63, 2000);
  recorder covered;
  picture_marks::draw_shell_free_edges(covered.output(), r.frame(), edges, 2);
  EXPECT_NEAR(covered.drawn_length(), 0.5f * whole, 0.05f * whole);
  for (const auto& s : covered.segments) EXPECT_LT(std::max(s.u1, s.u2), 0.52f);
}

// Shells in the z = 0 plane seen from the side: picture x from model x,
// picture y from model z, depth from model y.
struct ShellSlab : ::testing::Test {
  node_raster r{128, 128};
  std::vector<float> x, y, z;
  std::vector<int32_t> parts, materials = std::vector<int32_t>(20, 0);
  std::vector<run::shell_record> shells;
  std::size_t read = 0;
  recorder rec;

  int32_t node(float a, float b, float c) {
    x.push_back(a), y.push_back(b), z.push_back(c);
    return static_cast<int32_t>(x.size());
  }
  void part(int32_t first, int32_t last, int32_t shown) {
    std::vector<int32_t> p(31, 0);
    p[4] = first, p[5] = last, p[10] = shown;
    parts.insert(parts.end(), p.begin(), p.end());
  }
  void shell(std::array<int32_t, 4> n, int32_t material, std::array<float, 4> t) {
    run::shell_record s{};
    std::copy(n.begin(), n.end(), s.begin());
    s[4] = material;
    for (std::size_t k = 0; k < 4; ++k) s[6 + k] = std::bit_cast<int32_t>(t[k]);
    shells.push_back(s);
  }
  void draw() {
    materials[4] = 1;  // material 1 shown
    picture_marks::shell_slab_inputs in;
    in.x = x, in.y = y, in.z = z;
    in.part_ranges = parts;
    in.part_count = static_cast<int32_t>(parts.size() / 31);
    in.material_headers = materials;
    in.shell_count = static_cast<int32_t>(shells.size());
    in.next_record = [this](run::shell_record& s) {
      if (read >= shells.size()) return false;
      s = shells[read++];
      return true;
    };
    in.project = [](float a, float b, float c) {
      return screen_point{0.3f + 0.1f * a, 0.5f + 0.1f * c, 0.5f + 0.1f * b};
    };
    picture_marks::draw_shell_thickness(rec.output(), r.frame(), in);
  }
  std::pair<float, float> v_range() const {
    float lo = 10, hi = -10;
    for (const auto& s : rec.segments) lo = std::min({lo, s.v1, s.v2}), hi = std::max({hi, s.v1, s.v2});
    return {lo, hi};
  }
};

TEST_F(ShellSlab, FlatSquareShowsItsThicknessAroundTheMidSurface) {
  shell({node(0, 0, 0), node(4, 0, 0), node(4, 4, 0), node(0, 4, 0)}, 1, {2, 2, 2, 2});
  part(1, 1, 1);
  draw();
  EXPECT_EQ(rec.text_strings(), std::vector<std::string>{"Hexforge view shell thickness"});
  ASSERT_FALSE(rec.segments.empty());
  for (const auto& s : rec.segments) EXPECT_EQ(s.colour, 3);
  const auto [lo, hi] = v_range();
  EXPECT_NEAR(lo, 0.4f, 1e-4f);
  EXPECT_NEAR(hi, 0.6f, 1e-4f);
}

TEST_F(ShellSlab, ThinOrHiddenShellsAreSkippedAndRecordsStayInStep) {
  // The first part hidden; the second with a zero-thickness shell and a shell at z = 1.
  const int32_t a = node(0, 0, 0), b = node(4, 0, 0), c = node(4, 4, 0), d = node(0, 4, 0);
  const int32_t e = node(0, 0, 1), f = node(4, 0, 1), g = node(4, 4, 1), h = node(0, 4, 1);
  shell({a, b, c, d}, 1, {2, 2, 2, 2});
  shell({a, b, c, d}, 1, {2, 0, 2, 2});
  shell({e, f, g, h}, 1, {1, 1, 1, 1});
  part(1, 1, 0);
  part(2, 3, 1);
  draw();
  ASSERT_FALSE(rec.segments.empty());
  const auto [lo, hi] = v_range();
  EXPECT_NEAR(lo, 0.55f, 1e-4f);
  EXPECT_NEAR(hi, 0.65f, 1e-4f);
  EXPECT_EQ(read, 3u);
}

TEST_F(ShellSlab, WarpedShellOffsetsEachCornerAlongItsOwnNormal) {
  node(0, 0, 0), node(4, 0, 0), node(4, 4, 2), node(0, 4, 0);
  run::shell_record s{};
  s = {1, 2, 3, 4, 1};
  for (std::size_t k = 0; k < 4; ++k) s[6 + k] = std::bit_cast<int32_t>(1.0f);
  picture_marks::shell_slab_inputs in;
  in.x = x, in.y = y, in.z = z;
  std::array<std::array<float, 3>, 8> p{};
  ASSERT_TRUE(picture_marks::shell_slab_points(in, s, p));
  std::array<std::array<float, 3>, 4> offset{};
  for (std::size_t k = 0; k < 4; ++k) {
    for (std::size_t c = 0; c < 3; ++c) offset[k][c] = p[k][c] - p[k + 4][c];
    EXPECT_NEAR(std::hypot(offset[k][0], offset[k][1], offset[k][2]), 1.0f, 1e-5f);
  }
  // Corner 1's normal is z; corner 3's leans away from it.
  EXPECT_NEAR(offset[0][2], 1.0f, 1e-5f);
  EXPECT_LT(offset[2][2], 0.95f);
  // A node outside the coordinates gives no slab.
  s[3] = 9;
  EXPECT_FALSE(picture_marks::shell_slab_points(in, s, p));
}

}  // namespace hf::graphics::shell_edge_pictures_test
