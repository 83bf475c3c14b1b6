// The point set's markers on the headless screen: colours by membership of
// the edited object, the filter, boundary objects, the combined numbering of
// set and picks, and exclusive-or erasing.
#include <gtest/gtest.h>

#include "point_set_editing_fixture.h"
#include "ui/point_sets/point_set_drawing.h"

namespace hf::ui {
namespace {

using test_support::bits_of;

using test_support::red;
using test_support::white;

class PointSetDrawingTest : public test_support::PointSetEditingTest {
 protected:
  void SetUp() override {
    PointSetEditingTest::SetUp();
    // Set points 1-4 and picks 5-7: a surface point, a surface point on
    // boundary 3, a point outside the surface, and one outside the surface
    // whose boundary 3 bit is stale (it still stays out of boundary 3).
    make_set({{0.2f, 0.3f, 0.1f, bits_of(true)},
              {1.1f, 0.4f, -0.2f, bits_of(true, 3)},
              {2.3f, 1.2f, 0.4f, bits_of(false)},
              {3.4f, 2.1f, 0.0f, {false, false, false, false, true, false}}});
    make_picks({{0.6f, 2.6f, 0, bits_of(true)}, {1.6f, 3.3f, 0, bits_of(false)}, {2.9f, 3.6f, 0, bits_of(true, 3)}});
  }
  // Marker colours of the seven points, in list order.
  std::vector<uint32_t> colours() {
    std::vector<uint32_t> c;
    for (const auto& [x, y] : std::vector<std::pair<float, float>>{
             {0.2f, 0.3f}, {1.1f, 0.4f}, {2.3f, 1.2f}, {3.4f, 2.1f}, {0.6f, 2.6f}, {1.6f, 3.3f}, {2.9f, 3.6f}})
      c.push_back(marker_colour(x, y));
    return c;
  }
};

TEST_F(PointSetDrawingTest, SurfaceMembersRedOthersWhite) {
  set_object(0);
  draw_point_set_points(pc_, 1, 0, 0);
  EXPECT_EQ(colours(), (std::vector<uint32_t>{red, red, white, white, red, white, red}));
  EXPECT_EQ(count_pixels().other, 0);
}

TEST_F(PointSetDrawingTest, FilterShowsOnlyMembersAndTogglesTheOthers) {
  set_object(0, 1, true);
  draw_point_set_points(pc_, 1, 0, 0);
  EXPECT_EQ(colours(), (std::vector<uint32_t>{red, red, 0, 0, red, 0, red}));
  EXPECT_EQ(count_pixels().white, 0);
  // "Filter View" off: the white markers come back.
  pc_.picks.points.panel.filter_view = 0;
  filter_view_markers(pc_, 0);
  EXPECT_EQ(colours(), (std::vector<uint32_t>{red, red, white, white, red, white, red}));
  // On again: gone again.
  pc_.picks.points.panel.filter_view = 1;
  filter_view_markers(pc_, 1);
  EXPECT_EQ(count_pixels().white, 0);
}

TEST_F(PointSetDrawingTest, BoundaryObjectDrawsOnlySurfacePoints) {
  // Boundary 3 by the mode (5), whatever the filter and the current object.
  set_object(1, 1, true);
  draw_point_set_points(pc_, 5, 0, 0);
  EXPECT_EQ(colours(), (std::vector<uint32_t>{white, red, 0, 0, white, 0, red}));
  // Erasing with -5 leaves nothing.
  draw_point_set_points(pc_, -5, 0, 0);
  EXPECT_EQ(count_pixels().lit(), 0);
}

TEST_F(PointSetDrawingTest, RangeInCombinedNumbering) {
  set_object(0);
  // first = n + 2: picks 2 and 3 only.
  draw_point_set_points(pc_, 1, 6, 0);
  EXPECT_EQ(colours(), (std::vector<uint32_t>{0, 0, 0, 0, 0, white, red}));
  draw_point_set_points(pc_, 1, 6, 0);
  // Points 2..5 across the end of the set; last beyond n + c means n + c.
  draw_point_set_points(pc_, 2, 2, 5);
  EXPECT_EQ(colours(), (std::vector<uint32_t>{0, red, white, white, red, 0, 0}));
  draw_point_set_points(pc_, 2, 2, 5);
  draw_point_set_points(pc_, 1, -4, 99);
  EXPECT_EQ(colours(), (std::vector<uint32_t>{red, red, white, white, red, white, red}));
  // first beyond last draws nothing.
  draw_point_set_points(pc_, 1, 5, 3);
  EXPECT_EQ(colours(), (std::vector<uint32_t>{red, red, white, white, red, white, red}));
}

TEST_F(PointSetDrawingTest, SameRangeTwiceLeavesNothing) {
  set_object(0);
  draw_point_set_points(pc_, 1, 0, 0);
  ASSERT_GT(count_pixels().lit(), 0);
  draw_point_set_points(pc_, 1, 0, 0);
  EXPECT_EQ(count_pixels().lit(), 0);
}

TEST_F(PointSetDrawingTest, ClosedPanelOrNoWindowDrawsNothing) {
  set_object(0);
  pc_.picks.points.panel.window_id = 0;
  draw_point_set_points(pc_, 1, 0, 0);
  filter_view_markers(pc_, 0);
  EXPECT_EQ(count_pixels().lit(), 0);
}

}  // namespace
}  // namespace hf::ui
