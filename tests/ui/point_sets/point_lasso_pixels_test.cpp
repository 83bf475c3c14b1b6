// The lasso's marker repaints pixel for pixel: over a cloud of overlapping
// markers on a coloured background, the window after a lasso equals the one
// that erasing each changed point's old marker and drawing its new one, a
// marker at a time, gives; the Undo that follows restores the background.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/picture/feedback_drawing.h"
#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "point_set_editing_fixture.h"
#include "ui/picking/pixel_mask.h"
#include "ui/picking/set_markers.h"
#include "ui/point_sets/point_set_drawing.h"
#include "ui/point_sets/point_set_lasso.h"

namespace hf::ui {
namespace {

namespace gb = geometry::point_bits;

// Compares two ways of reaching the same picture. Snapshots of the window's pixels and of the
// edited object's bits are taken before and after one lasso; the Undo must bring back the first,
// and a slow reference repaint, driven by the two bit snapshots, must reproduce the second. The
// helpers share one window and its exclusive-or mode, so each drawing or reading helper selects
// the window first, and drawing leaves the mode off. The lassoed snapshots have to be taken before
// the Undo, which takes the change back.
class PointLassoPixels : public test_support::PointSetEditingTest {
 protected:
  std::vector<uint32_t> window_pixels() {
    (void)get_window_handle(wi_.registry, -9);
    const platform::window::window_record* w = platform::window::get_current_window_record();
    // Stays empty when there is no current window; two such snapshots compare equal, so the test
    // also requires the lassoed one to differ from the background.
    std::vector<uint32_t> out;
    if (w == nullptr) return out;
    out.reserve(512 * 512);
    for (int y = 1; y <= 512; ++y)
      for (int x = 0; x < 512; ++x) out.push_back(platform::display::get_pixel(w->dc, x, y) & 0xffffffu);
    return out;
  }
  // A background of a few colours, so that the exclusive-or meets more than
  // black.
  void paint_background() {
    (void)get_window_handle(wi_.registry, -9);
    // With exclusive-or still on, the fills would combine with the pixels already there instead of
    // replacing them.
    graphics::set_xor_drawing(*g_, 0);
    platform::draw::clear_window();
    platform::draw::c3i({40, 200, 90});
    platform::draw::fill_rectangle_int(60, 80, 300, 260);
    platform::draw::c3i({250, 10, 130});
    platform::draw::fill_rectangle_int(220, 30, 470, 400);
  }
  // Points with overlapping markers over most of the window, random bits.
  static std::vector<test_support::fixture_point> cloud(uint32_t seed, int32_t n) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<test_support::fixture_point> out;
    for (int32_t i = 0; i < n; ++i) {
      const float a = u(rng), b = u(rng);
      // At 100 pixels a unit plus 50, x gives pixels 60 to 530 and y 40 to 500, so a few markers
      // can fall beyond the right edge of the 512 pixels.
      test_support::fixture_point p{0.1f + 4.2f * a + 0.5f * b, 0.2f + 4.3f * b - 0.3f * a, u(rng) - 0.5f, {}};
      for (auto&& bit : p.bits) bit = u(rng) < 0.5f;
      out.push_back(p);
    }
    return out;
  }
  struct membership {
    std::vector<bool> set, picks;
  };
  // Point i, counted from 1, is stored at index i - 1 in both vectors.
  membership members_of(int32_t object) {
    membership m;
    const int32_t a = geometry::object_bit_array(object);
    const geometry::point_set_record r = point_set_view(cc_->run.ws);
    for (int32_t i = 1; i <= r.point_count(); ++i) m.set.push_back(r.bit(a, i));
    const geometry::pick_buffer& b = point_pick_buffer(pc_);
    for (int32_t i = 1; i <= b.pick_count; ++i) m.picks.push_back(b.bit(a, i));
    return m;
  }
  // Erases the old and draws the new marker of every point whose
  // membership differs between before and after, one marker at a time.
  void repaint_one_by_one(const membership& before, const membership& after, bool filter) {
    (void)get_window_handle(wi_.registry, -9);
    graphics::set_xor_drawing(*g_, 1);
    platform::draw::set_line_width(1);
    const point_marker_mapping map = current_marker_mapping(pc_);
    const auto repaint = [&](float x, float y, float z) {
      float px = 0, py = 0;
      if (!map.to_pixel(x, y, z, px, py)) return;
      // Exclusive-or makes the direction of the change irrelevant: toggling white and red turns a
      // white marker on black into 0xffffff ^ 0xffffff ^ 0x0000ff = red, and a red one into white.
      // Under the filter non-members have no marker, so only red is toggled.
      if (!filter) {
        graphics::set_face_direction_colour(*g_, non_member_marker_colour);
        draw_square_marker(px, py);
      }
      graphics::set_face_direction_colour(*g_, member_marker_colour);
      draw_square_marker(px, py);
    };
    const geometry::point_set_record r = point_set_view(cc_->run.ws);
    for (int32_t i = 1; i <= r.point_count(); ++i)
      if (before.set[static_cast<size_t>(i - 1)] != after.set[static_cast<size_t>(i - 1)])
        repaint(r.coordinate(0, i), r.coordinate(1, i), r.coordinate(2, i));
    const geometry::pick_buffer& b = point_pick_buffer(pc_);
    for (int32_t i = 1; i <= b.pick_count; ++i)
      if (before.picks[static_cast<size_t>(i - 1)] != after.picks[static_cast<size_t>(i - 1)]) {
        const auto k = static_cast<size_t>(i - 1);
        repaint(b.x[k], b.y[k], b.z[k]);
      }
    graphics::set_xor_drawing(*g_, 0);
  }
};

TEST_F(PointLassoPixels, RepaintsEqualMarkerByMarkerDrawingAndUndoRestores) {
  struct lasso_case {
    int32_t object, mode;
    bool filter;
  };
  // Five x, y pairs, the last repeating the first to close the outline.
  const std::vector<float> outline{30, 40, 470, 90, 420, 480, 140, 350, 30, 40};
  pixel_mask mask;
  fill_outline_mask(mask, 512, 512, outline, 5);
  uint32_t seed = 5;
  for (const lasso_case c : {lasso_case{0, 1, false}, lasso_case{0, 3, false}, lasso_case{0, 2, true},
                             lasso_case{0, 3, true}, lasso_case{2, 3, false}, lasso_case{4, 1, false}}) {
    SCOPED_TRACE(testing::Message() << "object " << c.object << " mode " << c.mode << " filter " << c.filter);
    const std::vector<test_support::fixture_point> points = cloud(++seed, 3000);
    make_set(points);
    // These picks coincide with set points and have equal bits, so where both change alike their
    // toggles cancel.
    make_picks(std::vector<test_support::fixture_point>(points.begin(), points.begin() + 60));
    set_object(c.object, c.mode, c.filter);
    paint_background();
    const std::vector<uint32_t> background = window_pixels();
    const membership before = members_of(c.object);
    // No markers were drawn beforehand; the toggles alone mark the background. The lower bound
    // keeps a lasso that changes almost nothing from passing.
    EXPECT_GT(apply_lasso_to_points(pc_, mask, current_marker_mapping(pc_)), 100);
    const membership after = members_of(c.object);
    const std::vector<uint32_t> lassoed = window_pixels();
    EXPECT_NE(lassoed, background);

    undo_membership_edit(pc_);
    EXPECT_EQ(members_of(c.object).set, before.set);
    EXPECT_TRUE(window_pixels() == background) << "the Undo left pixels changed";

    paint_background();
    // The bits are already undone here, so the changes come from the snapshots and only
    // coordinates from the set and picks.
    repaint_one_by_one(before, after, c.filter);
    EXPECT_TRUE(window_pixels() == lassoed) << "the lasso's pixels differ from marker-by-marker drawing";
  }
}

}  // namespace
}  // namespace hf::ui
