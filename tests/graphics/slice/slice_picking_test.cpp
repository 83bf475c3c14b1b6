// Slice picking and the mark: the column of a grid under a model point
// (polar by angle, Cartesian by y), the first grid winning where grids
// overlap, the pointer drag across two grids with stand-ins for the view
// inversion and the pick ray, the picture point from the display picture's
// depth buffer and the view picture's depth array (read only inside it), and
// the mark that exclusive-or drawing and the pixel buffer take away again.
#include "graphics/slice/slice_picking.h"

#include <gtest/gtest.h>

#include <cstring>

#include "graphics/slice/slice_plot.h"
#include "slice/slice_fixture.h"

namespace hf::graphics::slice_test {
namespace {

// Grid 2: Cartesian, x 100 .. 1400, columns at y = -1400 .. 1400.
grid_layout cartesian_grid() {
  grid_layout g{{100, 400, 700, 1000, 1400}, {-1400, -700, 0, 700, 1400}};
  g.kind = 3;
  return g;
}

class SlicePickingTest : public SliceWindowTest {
 protected:
  void SetUp() override {
    SliceWindowTest::SetUp();
    add_grid(1, quarter_grid());
    add_grid(2, cartesian_grid());
    // Pixel (x, y) of the physical window is picture point (x, y) / 400; the
    // model plane spans -1500 .. 1500 across it.
    g_.device.x_scale = g_.device.y_scale = 400;
    w_->picking.view_point_to_model = [](float u, float v, float depth) {
      return std::array<float, 3>{3000 * u - 1500, 3000 * v - 1500, depth};
    };
    w_->picking.ray_hit_radius_grids = [this](const std::array<float, 3>& far_point,
                                              const std::array<float, 3>& near_point, std::array<float, 3>& hit) {
      ++rays_;
      EXPECT_FLOAT_EQ(far_point[2], 0.5f);
      EXPECT_FLOAT_EQ(near_point[2], -0.5f);
      hit = near_point;
      return 0;
    };
  }
  // The pixel of model point (x, y).
  static std::array<int32_t, 2> pixel_of(float x, float y) {
    return {static_cast<int32_t>((x + 1500) / 3000 * 400), static_cast<int32_t>((y + 1500) / 3000 * 400)};
  }
  int rays_ = 0;
};

TEST_F(SlicePickingTest, ColumnsOfAPolarAndACartesianGrid) {
  slice_grid polar, cartesian;
  ASSERT_TRUE(bind_slice_grid(ws_, surface_count_, 1, true, polar));
  ASSERT_TRUE(bind_slice_grid(ws_, surface_count_, 2, true, cartesian));
  struct row {
    const slice_grid* grid;
    float x, y;
    int32_t column;  // 0: none
  } const rows[] = {
      {&polar, 500, 0, 1},                     // along the first column
      {&polar, polar.x(1, 4) * 5, polar.y(1, 4) * 5, 4},  // along the last
      {&polar, 500 * 0.6947f, 500 * 0.7193f, 2},  // 46 degrees: nearer the second
      {&polar, 500 * 0.7193f, 500 * 0.6947f, 1},  // 44 degrees
      {&polar, 50, 20, 0},                     // inside the innermost radius
      {&polar, 1500, 10, 0},                   // outside the outermost
      {&polar, 500, -100, 0},                  // past the last angle
      {&polar, 0, 0, 0},
      {&cartesian, 500, -1050, 2},             // halfway: the higher column
      {&cartesian, 500, -1400, 1},
      {&cartesian, 500, 1400, 5},
      {&cartesian, 50, 0, 0},                  // left of the first point
      {&cartesian, 500, 1401, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.x << ", " << r.y);
    int32_t column = 0;
    EXPECT_EQ(grid_column_at_point(*r.grid, r.x, r.y, column), r.column != 0);
    if (r.column != 0) {
      EXPECT_EQ(column, r.column);
    }
  }
}

TEST_F(SlicePickingTest, TheFirstGridWinsWhereGridsOverlap) {
  slice_call c = call();
  slice_column_hit hit;
  ASSERT_TRUE(find_slice_at_point(c, 500, 300, hit));  // in both
  EXPECT_EQ(hit.surface, 1);
  EXPECT_EQ(hit.column, 1);
  ASSERT_TRUE(find_slice_at_point(c, 500, -900, hit));  // only in the second
  EXPECT_EQ(hit.surface, 2);
  EXPECT_EQ(hit.column, 2);
  EXPECT_FALSE(find_slice_at_point(c, -1450, -1450, hit));
}

TEST_F(SlicePickingTest, ADragAcrossTwoGridsFollowsThePointer) {
  slice_call c = call();
  const auto p = pixel_of(500, 300), q = pixel_of(500, -900);
  waits_ = {{1, q[0] - p[0], q[1] - p[1]}, {0, 900, 900}, {-1, 0, 0}};
  pick_slice_by_pointer(c, 1, p[0], p[1]);
  EXPECT_EQ(w_->state.shown_surface, 2);
  EXPECT_EQ(w_->state.shown_column, 2);
  EXPECT_EQ(rays_, 2);
  ASSERT_EQ(waits_seen_.size(), 3u);
  EXPECT_EQ(waits_seen_[0].start_x, p[0] + 4);  // screen pixels
  EXPECT_EQ(waits_seen_[0].x_max, 4 + 400 - 1);
  EXPECT_EQ(waits_seen_[0].threshold, 2);
  EXPECT_EQ(waits_seen_[2].threshold, 1);
}

TEST_F(SlicePickingTest, NoPickOutsideThePictureOrThePhase) {
  slice_call c = call();
  std::array<float, 3> point{};
  EXPECT_FALSE(pick_surface_point(c, 0, 200, point));    // u = 0
  EXPECT_FALSE(pick_surface_point(c, 200, 400, point));  // v = 1
  phase_ = 3;
  pick_slice_by_pointer(c, 1, 200, 200);
  EXPECT_EQ(rays_, 0);
  EXPECT_EQ(w_->state.kind, 0);
  phase_ = 4;
  display_mode_ = 0;
  slice_call d = call();
  EXPECT_FALSE(pick_surface_point(d, 200, 200, point));
}

TEST_F(SlicePickingTest, DisplayPictureDepthBuffer) {
  display_mode_ = 4;
  constexpr int32_t side = 8;
  std::vector<int32_t> area(side * side / 32 + 1 + side * side / 2, 0);
  const auto put_depth = [&area](int32_t column, int32_t row, int16_t d) {
    std::memcpy(reinterpret_cast<char*>(area.data() + side * side / 32 + 1) + 2 * (row * side + column), &d, 2);
  };
  put_depth(2, 2, 1000);
  put_depth(3, 2, 32766);  // a reserved band
  raster_area_ = {area, side, side, side * side, 100.0f, 0.5f};
  slice_call c = call();
  std::array<float, 3> point{};
  ASSERT_TRUE(pick_surface_point(c, 100, 300, point));  // column 2, row 2
  EXPECT_FLOAT_EQ(point[0], 3000 * 0.25f - 1500);
  EXPECT_FLOAT_EQ(point[2], 10.5f);
  EXPECT_FALSE(pick_surface_point(c, 150, 300, point));  // column 3: reserved
  EXPECT_FALSE(pick_surface_point(c, 100, 100, point));  // empty
  EXPECT_EQ(depth_sample(area, side, side, side, 0), 0);  // outside the buffer
  EXPECT_EQ(depth_sample(std::span<const int32_t>(area).first(1), side, side, 2, 2), 0);
}

TEST_F(SlicePickingTest, ViewPictureDepthArrayIsReadOnlyInside) {
  display_mode_ = 6;
  // The record: 400 x 400 pixels, its 4 x 4 depth array 12 words after
  // position 20; s_u = s_v = 4, no offsets, z0 = 0, s_z = 10.
  std::vector<int32_t> record(20 + 12 + 8, 0);
  record[0] = record[1] = 400;
  record[2] = 20;
  for (int k : {4, 5}) record[static_cast<std::size_t>(k)] = geometry::word_of(4.0f);
  record[9] = geometry::word_of(10.0f);
  record[10] = record[11] = 4;
  int16_t d = 70;
  std::memcpy(reinterpret_cast<char*>(record.data() + 32) + 2 * (1 * 4 + 2), &d, 2);  // column 1, row 2
  raster_area_ = {record};
  slice_call c = call();
  std::array<float, 3> point{};
  ASSERT_TRUE(pick_surface_point(c, 100, 200, point));  // u 0.25, v 0.5
  EXPECT_FLOAT_EQ(point[2], 7.0f);
  EXPECT_FALSE(pick_surface_point(c, 300, 200, point));  // column 3: empty
  EXPECT_FALSE(pick_surface_point(c, 390, 390, point));  // column 4: past the array
  record[10] = record[11] = 100;  // an array the record does not hold
  raster_area_ = {record};
  slice_call e = call();
  EXPECT_FALSE(pick_surface_point(e, 390, 390, point));
}

TEST_F(SlicePickingTest, ExclusiveOrMarkComesAndGoes) {
  slice_call c = call();
  const std::vector<uint32_t> plain = pixels_of(physical_);
  select_slice(c, 1, 2);  // opens the window and marks the column
  const std::vector<uint32_t> marked = pixels_of(physical_);
  EXPECT_NE(marked, plain);
  select_slice(c, 1, 2);  // the same column: nothing
  EXPECT_EQ(pixels_of(physical_), marked);
  select_slice(c, 1, 3);
  const std::vector<uint32_t> third = pixels_of(physical_);
  EXPECT_NE(third, marked);
  mark_slice_in_picture(c, -1);
  EXPECT_EQ(pixels_of(physical_), plain);
  // While the window shows its pane, the shown range is marked. The range
  // the definition lays down (first point 0) stands for the whole grid: the
  // column is marked as outside the pane.
  physical_view_ = true;
  mark_slice_in_picture(c, 1);
  EXPECT_EQ(pixels_of(physical_), third);
  mark_slice_in_picture(c, -1);
  // A range of one point marks nothing.
  parameters(1).set_real(6, 3.0f);
  parameters(1).set_real(8, 3.0f);
  mark_slice_in_picture(c, 1);
  EXPECT_EQ(pixels_of(physical_), plain);
  // A shown range past the column's points marks points 2 to 5 only.
  parameters(1).set_real(6, 2.0f);
  parameters(1).set_real(8, 500.0f);
  mark_slice_in_picture(c, 1);
  EXPECT_NE(pixels_of(physical_), plain);
  EXPECT_NE(pixels_of(physical_), third);
  mark_slice_in_picture(c, -1);
  EXPECT_EQ(pixels_of(physical_), plain);
}

TEST_F(SlicePickingTest, ViewPictureMarkRestoresThePixelsItCovered) {
  display_mode_ = 6;
  const uint32_t background = raster_of(physical_).pixel(0, 0);
  w_->services.save_pixel_colours = [background](pixel_buffer& b) {
    for (int32_t k = 1; k <= b.count; ++k) b.colour[static_cast<std::size_t>(k)] = static_cast<int32_t>(background);
  };
  g_.device.y_offset = 0;
  slice_call c = call();
  const std::vector<uint32_t> plain = pixels_of(physical_);
  show_slice(c, 1, 1);
  EXPECT_GT(w_->pixels.count, 10);
  EXPECT_NE(pixels_of(physical_), plain);
  mark_slice_in_picture(c, -1);
  EXPECT_EQ(w_->pixels.count, 0);
  EXPECT_EQ(pixels_of(physical_), plain);
}

}  // namespace
}  // namespace hf::graphics::slice_test
