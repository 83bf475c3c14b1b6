// Surface and curve label pictures: which candidate place each picture
// takes, read from the label cells it reserves (no window stores labels
// here, so each item stops at its first reserved place).
#include "graphics/attributes/surface_curve_pictures.h"

#include <gtest/gtest.h>

namespace hf::graphics::surface_curve_pictures_test {
namespace {

// A skewed 3 x 3 point grid, point (i, j) at entry i + 3 j.
view_surface_shape skewed_grid(int32_t number) {
  view_surface_shape s;
  s.number = number;
  s.type_code = 1;
  s.ni = 3, s.nj = 3;
  for (int32_t j = 0; j < 3; ++j) {
    for (int32_t i = 0; i < 3; ++i) {
      s.x.push_back(0.2f + 0.25f * static_cast<float>(i) + 0.03f * static_cast<float>(j));
      s.y.push_back(0.15f + 0.3f * static_cast<float>(j) + 0.02f * static_cast<float>(i));
      s.depth.push_back(0.5f);
    }
  }
  return s;
}

bool taken_at(const draw_label_frame& f, float x, float y) {
  return f.grid->taken(label_cell_row(y) - 1, label_cell_column(x) + 1);
}

}  // namespace

TEST(SurfaceNumberPicture, TheCentreFirstThenTheNextColumnOfItsRow) {
  graphics_state g;
  view_surface_shape s = skewed_grid(4);
  {
    draw_label_frame f(g, {});
    draw_surfaces(f, {&s, 1}, 0);
    EXPECT_TRUE(taken_at(f, s.x[4], s.y[4]));
  }
  s.depth[4] = g.picture.front_clip_depth;  // the centre behind the eye
  draw_label_frame f(g, {});
  draw_surfaces(f, {&s, 1}, 0);
  EXPECT_FALSE(taken_at(f, s.x[4], s.y[4]));
  EXPECT_TRUE(taken_at(f, s.x[5], s.y[5]));
  EXPECT_FALSE(taken_at(f, s.x[3], s.y[3]));
}

TEST(SurfacePointPicture, APointOnTheWindowEdgeIsLabelledHereOnly) {
  graphics_state g;
  view_surface_shape s = skewed_grid(1);
  s.x[0] = 0.0f;  // corner (0, 0) on the left edge of the window
  draw_label_frame f(g, {});
  draw_surface_points(f, {&s, 1}, 0);
  // Rows counted from the bottom in this picture.
  const int32_t row = static_cast<int32_t>(s.y[0] * 512.0f + 1.0f) - 1;
  EXPECT_TRUE(f.grid->taken(row - 1, 1));

  view_surface_shape centre = skewed_grid(1);
  centre.depth.assign(9, g.picture.front_clip_depth);
  centre.x[4] = 0.0f;
  centre.depth[4] = 0.5f;  // the only point in front, on the window's edge
  draw_label_frame numbers(g, {});
  draw_surfaces(numbers, {&centre, 1}, 0);
  EXPECT_FALSE(taken_at(numbers, 0.0f, centre.y[4]));
}

TEST(CurveNumberPicture, AnEvenCurveTriesTheMiddleOfItsTwoMiddlePointsFirst) {
  graphics_state g;
  screen_curve c{3, {{0.2f, 0.2f, 0.5f}, {0.35f, 0.3f, 0.5f}, {0.55f, 0.45f, 0.5f}, {0.8f, 0.7f, 0.5f}}};
  {
    draw_label_frame f(g, {});
    draw_curves(f, {&c, 1}, 0);
    EXPECT_TRUE(taken_at(f, 0.45f, 0.375f));
  }
  // The middle and point m = 3 lie behind the eye: m - 1 = 2 is next.
  c.points[2].depth = 3.0f;
  screen_curve one_point{5, {{0.5f, 0.6f, 0.5f}}};
  const std::array<screen_curve, 2> curves{c, one_point};
  draw_label_frame f(g, {});
  draw_curves(f, curves, 0);
  EXPECT_FALSE(taken_at(f, 0.45f, 0.375f));
  EXPECT_TRUE(taken_at(f, 0.35f, 0.3f));
  EXPECT_TRUE(taken_at(f, 0.5f, 0.6f));  // a one-point curve labels point 1
}

}  // namespace hf::graphics::surface_curve_pictures_test
