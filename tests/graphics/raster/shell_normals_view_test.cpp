// Shell normals on the view picture: turning arrows of either sense inside
// the cone, straight arrows outside it, and the shells that get nothing.
#include "graphics/raster/shell_normals_view.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "platform/draw/image_buffer.h"

namespace hf::graphics::shell_normals_view_test {

int32_t packed(int r, int g, int b) {
  std::array<int32_t, 8> v{};
  platform::draw::pack_pixel(r, g, b, v);
  return v[0];
}

// 40 x 40 at depth 200; one screen unit is 32 pixels. The square shell of
// nodes 1-4 around pixel (16, 16), seen square on.
struct shell_scene {
  std::vector<int32_t> image = std::vector<int32_t>(40 * 40, 0x010101);
  std::vector<int16_t> depth = std::vector<int16_t>(40 * 40, 200);
  view_raster v{image, depth, 40, 40, 32};
  render_image_state im;
  std::vector<float> row{8.0f, 8.0f, 24.0f, 24.0f}, column{8.0f, 24.0f, 24.0f, 8.0f};
  std::vector<float> depths = std::vector<float>(4, 200.0f);
  std::vector<int32_t> merged{1, 2, 3, 4};
  std::vector<int32_t> elements;
  std::vector<int32_t> materials{1, 1}, parts{1, 0};
  void add_shell(std::array<int32_t, 4> n, int32_t material = 1, int32_t part = 1) {
    elements.insert(elements.end(), n.begin(), n.end());
    elements.push_back(material | (part << 12));
  }
  shell_normal_inputs inputs(float cone_degrees) const {
    shell_normal_inputs in;
    in.nodes = {row, column, depths, merged};
    in.elements = elements;
    in.last_solid_face = 1;  // entry 1 is a solid face
    in.last_shell = static_cast<int32_t>(elements.size() / 5);
    in.material_shown = materials;
    in.part_shown = parts;
    in.mapping = {0, 0, 0, 32.0f, 32.0f, 1000.0f};
    in.token_scale = 50.0f;
    in.normal_cone_angle = cone_degrees * std::numbers::pi_v<float> / 180.0f;
    return in;
  }
  bool red(int32_t r, int32_t c) const { return image[static_cast<std::size_t>(r * 40 + c)] == packed(255, 0, 0); }
  int32_t red_count() const {
    int32_t n = 0;
    for (int32_t r = 0; r < 40; ++r) {
      for (int32_t c = 0; c < 40; ++c) n += red(r, c) ? 1 : 0;
    }
    return n;
  }
};

TEST(ShellNormalsView, TurningArrowSenseFollowsTheSideSeen) {
  struct sense_case {
    std::array<int32_t, 4> corners;
    bool head_last;  // sense 0: the head at the arc's last point
  };
  const sense_case cases[] = {{{1, 2, 3, 4}, true}, {{1, 4, 3, 2}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head_last);
    shell_scene s;
    s.add_shell({1, 2, 3, 4});  // the solid face before the shells: not visited
    s.add_shell(c.corners);
    view_shell_normals(s.im, s.v, s.inputs(20.0f));
    // Sense 0 ends in the stroke of column 25 above the centre; sense 1 in
    // the stroke of row 25 left of it.
    EXPECT_EQ(s.red(9, 25), c.head_last);
    EXPECT_EQ(s.red(25, 9), !c.head_last);
    EXPECT_TRUE(s.red(17, 6));  // the arc's left side
    EXPECT_EQ(s.image[16 * 40 + 16], 0x010101);
  }
}

TEST(ShellNormalsView, NoConeGivesStraightArrowsAlongTheNormal) {
  shell_scene s;
  s.add_shell({1, 2, 3, 4});
  s.add_shell({1, 2, 3, 4});
  view_shell_normals(s.im, s.v, s.inputs(0.0f));
  // The normal points at the viewer: head on the tip, barbs h = 8 pixels aside.
  EXPECT_FALSE(s.red(9, 25));
  EXPECT_EQ(s.red_count(), 17);
  for (int32_t c = 8; c <= 24; ++c) EXPECT_TRUE(s.red(16, c)) << c;
}

TEST(ShellNormalsView, HiddenDegenerateAndUndisplayedShellsGetNothing) {
  shell_scene s;
  s.add_shell({1, 2, 3, 4});
  s.add_shell({1, 1, 1, 2});        // three equal corners
  s.add_shell({1, 2, 3, 4}, 1, 2);  // part 2 not displayed
  s.add_shell({1, 2, 3, 4}, 3, 1);  // material beyond the table
  s.add_shell({1, 2, 3, 9});        // node beyond the table
  view_shell_normals(s.im, s.v, s.inputs(20.0f));
  EXPECT_EQ(s.red_count(), 0);
  // A corner behind nearer geometry hides the shell.
  shell_scene t;
  t.add_shell({1, 2, 3, 4});
  t.add_shell({1, 2, 3, 4});
  t.depth[8 * 40 + 24] = 202;
  view_shell_normals(t.im, t.v, t.inputs(20.0f));
  EXPECT_EQ(t.red_count(), 0);
  // Two equal neighbouring corners: a triangle, still drawn.
  shell_scene u;
  u.add_shell({1, 2, 3, 4});
  u.add_shell({1, 2, 3, 3});
  view_shell_normals(u.im, u.v, u.inputs(20.0f));
  EXPECT_GT(u.red_count(), 0);
}

TEST(ShellNormalsView, SymbolNearTheEdgeLosesOnlyItsOuterSegments) {
  shell_scene s;
  s.im.line_pixel_values.fill(5);
  // Centre 0.35 right of the middle: ends beyond 0.5 are left out.
  draw_orientation_circle(s.im, s.v, {0, 0, 0, 32.0f, 32.0f, 1000.0f}, 0.0f, 50.0f, {0.35f, 0.0f, 0.2f}, 0);
  // Kept: the arc up to its point (2, -6), at column 30; left out: its last
  // segment and the head, which reach 0.65.
  int32_t drawn = 0, right = 0, at_30 = 0;
  for (int32_t r = 0; r < 40; ++r) {
    for (int32_t c = 0; c < 40; ++c) {
      if (s.image[static_cast<std::size_t>(r * 40 + c)] != 5) continue;
      ++drawn;
      right += c > 30 ? 1 : 0;
      at_30 += c == 30 ? 1 : 0;
    }
  }
  EXPECT_GT(drawn, 10);
  EXPECT_EQ(right, 0);
  EXPECT_GT(at_30, 0);
}

}  // namespace hf::graphics::shell_normals_view_test
