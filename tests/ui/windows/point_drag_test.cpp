#include "ui/windows/point_drag.h"

#include <gtest/gtest.h>

#include <vector>

#include "point_pick_fixture.h"

namespace hf::ui {
namespace {

using test_support::oblique_view_of;

// An 8 x 4 raster whose code at (column c, row r) is 100 + 10 r + c, stored
// row by row or column by column.
std::vector<int16_t> numbered_codes(bool column_major) {
  std::vector<int16_t> codes(32);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 8; ++c)
      codes[static_cast<std::size_t>(column_major ? c * 4 + r : r * 8 + c)] = static_cast<int16_t>(100 + 10 * r + c);
  return codes;
}

class DepthPicking : public test_support::PointPickScreen {
 protected:
  void SetUp() override {
    PointPickScreen::SetUp();
    rows_ = numbered_codes(false);
    columns_ = numbered_codes(true);
    pictures_.part_display = {rows_, 8, 4, 2.0f, 10.0f, false};
    pictures_.merge_display = {rows_, 8, 4, 4.0f, 0.0f, false};
    pictures_.merge_view = {columns_, 8, 4, 0.0f, 5.0f, true};
    // The view image maps u across the columns and v down the rows.
    pictures_.view_cu = 8, pictures_.view_c0 = 0, pictures_.view_rv = 4, pictures_.view_r0 = 0;
    wi_.mouse_actions.read_depth_pictures = [this] { return pictures_; };
  }
  std::vector<int16_t> rows_, columns_;
  rendered_depth_pictures pictures_;
};

TEST_F(DepthPicking, BufferByPhaseAndPictureKind) {
  struct picture_case {
    int32_t phase, last_kind, mode;
    bool found;
  };
  const picture_case cases[] = {
      {3, 4, 0, true},  {10, 4, 0, true}, {3, 2, 4, false},  // part phase: display picture drawn last
      {4, 0, 4, true},  {4, 0, 6, true},                     // merge: display, view
      {4, 4, 5, false}, {4, 0, 1, false}, {2, 4, 4, false},  // draw, poor; control phase
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.phase << " " << c.last_kind << " " << c.mode);
    wi_.interface_phase_word = c.phase;
    pictures_.last_picture_kind_physical = c.last_kind;
    pictures_.display_mode_word = c.mode;
    EXPECT_EQ(locate_picture_depth_buffer(wi_), c.found);
    EXPECT_EQ(wi_.point_picks.depth.transform.available, c.found ? 1 : 0);
  }
}

TEST_F(DepthPicking, DisplayPictureMapsViewToRowsFromTheTop) {
  wi_.interface_phase_word = 3;
  pictures_.last_picture_kind_physical = 4;
  ASSERT_TRUE(locate_picture_depth_buffer(wi_));
  const raster_pick_transform& t = wi_.point_picks.depth.transform;
  EXPECT_EQ(t.cu, 8);
  EXPECT_EQ(t.rv, -4);
  EXPECT_EQ(t.r0, 4);
  EXPECT_FLOAT_EQ(t.depth_scale_inverse, 0.5f);
  // The inverse map takes a pixel back to its view position.
  EXPECT_FLOAT_EQ(t.iu_c * 2 + t.iu_r * 3 + t.iu0, 0.25f);
  EXPECT_FLOAT_EQ(t.iv_c * 2 + t.iv_r * 3 + t.iv0, 0.25f);
  float depth = 0;
  // u 0.3 -> column 2; v 0.2 -> row 3 (rows count down from v = 1).
  ASSERT_TRUE(picture_depth_at(wi_.point_picks.depth, 0.3f, 0.2f, depth));
  EXPECT_FLOAT_EQ(depth, (100 + 30 + 2) * 0.5f + 10.0f);
  EXPECT_FALSE(picture_depth_at(wi_.point_picks.depth, 1.2f, 0.5f, depth));   // right of the raster
  EXPECT_FALSE(picture_depth_at(wi_.point_picks.depth, 0.5f, -0.3f, depth));  // below it
  EXPECT_FALSE(picture_depth_at(wi_.point_picks.depth, 1e30f, 0.5f, depth));
}

TEST_F(DepthPicking, ViewImageIsColumnWiseAndAZeroScaleHasNoReciprocal) {
  wi_.interface_phase_word = 4;
  pictures_.display_mode_word = 6;
  ASSERT_TRUE(locate_picture_depth_buffer(wi_));
  EXPECT_EQ(wi_.point_picks.depth.transform.depth_scale_inverse, 0.0f);
  float depth = 0;
  ASSERT_TRUE(picture_depth_at(wi_.point_picks.depth, 0.3f, 0.2f, depth));  // column 2, row 0
  EXPECT_FLOAT_EQ(depth, 5.0f);
  // An empty pixel has no depth.
  columns_[2 * 4 + 0] = 0;
  pictures_.merge_view.depth = columns_;
  ASSERT_TRUE(locate_picture_depth_buffer(wi_));
  EXPECT_FALSE(picture_depth_at(wi_.point_picks.depth, 0.3f, 0.2f, depth));
}

TEST_F(DepthPicking, VisibilityAgainstTheBuffer) {
  // Projected depths (z + x/5) are coded as (depth - 10) x 2 in the part picture.
  wi_.interface_phase_word = 3;
  pictures_.last_picture_kind_physical = 2;
  ASSERT_FALSE(locate_picture_depth_buffer(wi_));
  EXPECT_TRUE(point_is_visible(wi_, {0.1f, 0.5f, -40.0f}));  // no buffer: every point
  pictures_.last_picture_kind_physical = 4;
  std::fill(rows_.begin(), rows_.end(), int16_t{1000});  // depth 510 everywhere
  ASSERT_TRUE(locate_picture_depth_buffer(wi_));
  using test_support::oblique_model_of;
  EXPECT_TRUE(point_is_visible(wi_, oblique_model_of({0.5f, 0.5f, 520.0f})));     // in front
  EXPECT_TRUE(point_is_visible(wi_, oblique_model_of({0.5f, 0.5f, 440.0f})));     // within the tolerance
  EXPECT_FALSE(point_is_visible(wi_, oblique_model_of({0.5f, 0.5f, 300.0f})));    // behind
  EXPECT_TRUE(point_is_visible(wi_, oblique_model_of({1.5f, 0.5f, 300.0f})));     // off the raster
  EXPECT_FALSE(point_is_visible(wi_, oblique_model_of({0.5f, 0.5f, -1000.0f})));  // not projected
}

class PointDrag : public test_support::PointPickScreen {
 protected:
  // Presses at the point's pixel and drags with the mask.
  point_drag_request request_at(const mouse_point& p, int32_t keep_mask, int32_t depth_flag = 0) {
    const auto px = pixel_of(p);
    point_drag_request r;
    r.start_x = static_cast<int32_t>(px[0]);
    r.start_y = static_cast<int32_t>(px[1]);
    r.map = pixel_map;
    r.keep_mask = keep_mask;
    r.depth_flag = depth_flag;
    r.dead_zone = 3;
    return r;
  }
  // Every overlay drawn was erased again, and exclusive-or was switched off.
  void expect_overlays_erased() const {
    EXPECT_EQ(markers_.size() % 4, 0u);
    EXPECT_EQ(lines_.size() % 2, 0u);
    ASSERT_FALSE(xor_modes_.empty());
    EXPECT_EQ(xor_modes_.back(), 0);
    EXPECT_EQ(wait_cursor_, 0);
  }
  const mouse_point point_{1.0f, 2.0f, 3.0f};  // pixel (125, 127.5)
};

TEST_F(PointDrag, ScreenPlaneMoveKeepsTheStartDepth) {
  const point_drag_request r = request_at(point_, 0);
  move_to(r.start_x + 2, r.start_y);  // inside the dead zone: not reported
  move_to(r.start_x + 20, r.start_y - 10);
  release(r.start_x + 20, r.start_y - 10);
  mouse_point moved{};
  ASSERT_EQ(drag_point_with_rubber_line(wi_, r, point_, moved), point_drag_result::moved);
  const mouse_point view = oblique_view_of(moved);
  const mouse_point start = oblique_view_of(point_);
  // The press at pixel (125, 127) lies half a pixel below the point's.
  EXPECT_NEAR(view[0], start[0] + 2.0f, 1e-4);
  EXPECT_NEAR(view[1], start[1] - 1.05f, 1e-4);
  EXPECT_NEAR(view[2], start[2], 1e-4);
  expect_overlays_erased();
  EXPECT_EQ(lines_.size(), 4u);  // drawn, erased, drawn at the move, erased at the release
}

TEST_F(PointDrag, UserDragsInAWindowOfItsOwn) {
  namespace pw = platform::window;
  namespace script = platform::display::script;
  // A 400 x 300 window at (50, 60) from the screen's bottom left; the press
  // lies at the point's pixel of that window.
  const int32_t id = pw::claim_window_record("Physical");
  ASSERT_NE(id, 0);
  pw::set_window_corners(50, 449, 60, 359);
  pw::open_window();
  pw::select_window(id);
  point_drag_request r = request_at(point_, 0);
  r.start_x += 50;
  r.start_y += 60;
  const auto screen_y = [](int32_t y) { return test_support::screen_height - 1 - y; };
  script::move_pointer(r.start_x + 20, screen_y(r.start_y - 10));
  script::release_button(1);
  mouse_point moved{};
  ASSERT_EQ(drag_point_with_rubber_line(wi_, r, point_, moved), point_drag_result::moved);
  const mouse_point view = oblique_view_of(moved), start = oblique_view_of(point_);
  EXPECT_NEAR(view[0], start[0] + 2.0f, 1e-4);
  EXPECT_NEAR(view[1], start[1] - 1.05f, 1e-4);
  // Letting go outside the window gives the point back.
  script::move_pointer(r.start_x + 30, screen_y(r.start_y));
  script::move_pointer(700, screen_y(600));
  script::release_button(1);
  EXPECT_EQ(drag_point_with_rubber_line(wi_, r, point_, moved), point_drag_result::cancelled);
  EXPECT_EQ(moved, point_);
}

TEST_F(PointDrag, KeepingXAndYMovesOnlyInZ) {
  const point_drag_request r = request_at(point_, 3);
  move_to(r.start_x + 20, r.start_y);
  release(r.start_x + 20, r.start_y);
  mouse_point moved{};
  ASSERT_EQ(drag_point_with_rubber_line(wi_, r, point_, moved), point_drag_result::moved);
  EXPECT_EQ(moved[0], 1.0f);
  EXPECT_EQ(moved[1], 2.0f);
  // The pointer's u at the start depth 3.2 gives z = (3.2 - u / 5) / 0.9.
  const float u = (static_cast<float>(r.start_x + 20) - 100.0f) / 10.0f;
  EXPECT_NEAR(moved[2], (3.2f - 0.2f * u) / 0.9f, 1e-4);
  // The end marker followed the constrained point, not the pointer.
  const auto end = pixel_of({1.0f, 2.0f, moved[2]});
  EXPECT_NEAR(markers_[markers_.size() - 1][0], end[0], 1e-3);
  expect_overlays_erased();
}

TEST_F(PointDrag, OutsideCancelsAndComingBackResumes) {
  const point_drag_request r = request_at(point_, 0);
  move_to(r.start_x + 30, r.start_y);
  move_to(2000, r.start_y);  // off the window
  release(2000, r.start_y);
  mouse_point moved{9, 9, 9};
  EXPECT_EQ(drag_point_with_rubber_line(wi_, r, point_, moved), point_drag_result::cancelled);
  EXPECT_EQ(moved, point_);
  expect_overlays_erased();

  move_to(2000, r.start_y);
  move_to(r.start_x + 10, r.start_y);  // back inside
  release(r.start_x + 10, r.start_y);
  ASSERT_EQ(drag_point_with_rubber_line(wi_, r, point_, moved), point_drag_result::moved);
  EXPECT_NE(moved, point_);
}

TEST_F(PointDrag, EventsEndingBeforeTheReleaseCancel) {
  const point_drag_request r = request_at(point_, 0);
  move_to(r.start_x + 30, r.start_y + 5);  // then nothing more: the display has no further input
  mouse_point moved{9, 9, 9};
  EXPECT_EQ(drag_point_with_rubber_line(wi_, r, point_, moved), point_drag_result::cancelled);
  EXPECT_EQ(moved, point_);
  expect_overlays_erased();
}

TEST_F(PointDrag, PointWithoutViewPositionIsNotDragged) {
  const mouse_point behind{0, 0, -500};
  mouse_point moved{9, 9, 9};
  EXPECT_EQ(drag_point_with_rubber_line(wi_, request_at(point_, 0), behind, moved), point_drag_result::not_projected);
  EXPECT_EQ(moved, (mouse_point{9, 9, 9}));
  EXPECT_TRUE(markers_.empty());
  EXPECT_EQ(wait_cursor_, 0);
}

TEST_F(PointDrag, DepthComesFromThePictureWhenItHasABuffer) {
  rendered_depth_pictures pictures;
  wi_.mouse_actions.read_depth_pictures = [&] { return pictures; };
  wi_.interface_phase_word = 4;
  // Merge-phase draw mode: no depth buffer, so the depth stays the start's
  // and the keep mask still holds.
  pictures.display_mode_word = 5;
  point_drag_request r = request_at(point_, 3, 1);
  move_to(r.start_x + 20, r.start_y);
  release(r.start_x + 20, r.start_y);
  mouse_point moved{};
  ASSERT_EQ(drag_point_with_rubber_line(wi_, r, point_, moved), point_drag_result::moved);
  EXPECT_EQ(moved[0], 1.0f);
  EXPECT_EQ(moved[1], 2.0f);

  // Display mode: a 100 x 50 raster over the view square, codes 100 a depth
  // unit; the pixel map puts view (u, v) at (1000 u + 10, 700 v + 10).
  std::vector<int16_t> codes(100 * 50, int16_t{70});
  for (int row = 28; row <= 31; ++row)  // around view (0.5, 0.4): column 50, row 30
    for (int column = 49; column <= 51; ++column) codes[static_cast<std::size_t>(row * 100 + column)] = 90;
  pictures.display_mode_word = 4;
  pictures.merge_display = {codes, 100, 50, 100.0f, 0.0f, false};
  const mouse_point p{0.2f, 0.3f, 0.4f};  // view (0.4, 0.4, 0.44), pixel (410, 290)
  r.map = view_pixel_map{10, 10, 1000, 700};
  r.start_x = 410;
  r.start_y = 290;
  move_to(510, 290);
  release(510, 290);
  ASSERT_EQ(drag_point_with_rubber_line(wi_, r, p, moved), point_drag_result::moved);
  const mouse_point view = oblique_view_of(moved);
  EXPECT_NEAR(view[0], 0.5f, 1e-5);
  EXPECT_NEAR(view[1], 0.4f, 1e-5);
  EXPECT_NEAR(view[2], 0.9f, 1e-5);  // the picture's depth; nothing kept
  EXPECT_NE(moved[0], p[0]);
}

}  // namespace
}  // namespace hf::ui
