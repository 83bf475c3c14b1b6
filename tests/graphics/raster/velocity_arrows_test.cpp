// Depth-tested arrows and the boundary velocity overlay on small rasters
// with binary-exact mappings: pixel-exact arrows, scaling, the tail
// fallback and the warning without records.
#include "graphics/raster/velocity_arrows.h"

#include <gtest/gtest.h>

#include <bit>
#include <set>
#include <vector>

#include "platform/draw/image_buffer.h"

namespace hf::graphics::velocity_arrows_test {

// Only the first of the eight words that pack_pixel fills is returned. The rasters here hold 32
// bits a pixel, so that one word is what a drawn pixel can be compared with.
int32_t packed(int r, int g, int b) {
  std::array<int32_t, 8> v{};
  platform::draw::pack_pixel(r, g, b, v);
  return v[0];
}

// 40 x 40, depths 200; screen units are 32 pixels, depth 1000 codes.
struct arrow_raster {
  // Drawing goes through v and the tests read the result from these two vectors, so v refers to
  // their storage. A copied raster would still draw into the vectors of its source; each test
  // therefore builds its own.
  std::vector<int32_t> image;
  std::vector<int16_t> depth;
  view_raster v;
  render_image_state im;
  raster_mapping mapping{0, 0, 0, 32.0f, 32.0f, 1000.0f};
  arrow_raster() : image(40 * 40, 0x010101), depth(image.size(), 200) { v = view_raster{image, depth, 40, 40, 32}; }
  int32_t at(int32_t r, int32_t c) const { return image[static_cast<std::size_t>(r * 40 + c)]; }
  // Depths are stored column by column, while the image is stored row by row: pixel (16, 20) is
  // depth word 20 * 40 + 16 = 816 but image word 16 * 40 + 20 = 660. On a square raster a mix-up
  // of the two stays inside the array and goes unnoticed.
  void set_depth(int32_t r, int32_t c, int16_t d) { depth[static_cast<std::size_t>(c * 40 + r)] = d; }
  std::set<std::pair<int32_t, int32_t>> pixels(int32_t value) const {
    std::set<std::pair<int32_t, int32_t>> out;
    for (int32_t r = 0; r < 40; ++r) {
      for (int32_t c = 0; c < 40; ++c) {
        if (at(r, c) == value) out.insert({r, c});
      }
    }
    return out;
  }
};

TEST(VelocityArrows, DepthArrowIsPixelExact) {
  arrow_raster s;
  // 9 differs from the background 0x010101, so the pixels holding it are exactly those the arrow
  // wrote.
  s.im.line_pixel_values.fill(9);
  // Head at column 12, row 18; tip 8 pixels on; barbs 2 pixels back and aside.
  draw_depth_arrow(s.im, s.v, s.mapping, 0.0f, 12.5f, {-0.125f, 0.0625f, 0.2f}, {0.125f, 0.0625f, 0.2f});
  // The head x = -0.125 falls on column (-0.125 + 0.5) * 32 = 12 and y = 0.0625 on row 18; the tip
  // x = 0.125 falls on column 20. Depth 0.2 is code 200, the value the raster already holds, so an
  // arrow lying exactly on a face has to show.
  std::set<std::pair<int32_t, int32_t>> expected{{19, 13}, {20, 14}, {17, 13}, {16, 14}};
  for (int32_t c = 12; c <= 20; ++c) expected.insert({18, c});
  EXPECT_EQ(s.pixels(9), expected);
  // Along the line of sight the barbs lie on the head's row, h either side.
  arrow_raster t;
  t.im.line_pixel_values.fill(9);
  draw_depth_arrow(t.im, t.v, t.mapping, 0.0f, 12.5f, {-0.125f, 0.0625f, 0.2f}, {-0.125f, 0.0625f, 0.3f});
  EXPECT_EQ(t.pixels(9), (std::set<std::pair<int32_t, int32_t>>{{18, 10}, {18, 11}, {18, 12}, {18, 13}, {18, 14}}));
  // No length: nothing.
  arrow_raster u;
  u.im.line_pixel_values.fill(9);
  draw_depth_arrow(u.im, u.v, u.mapping, 0.0f, 12.5f, {0.1f, 0.1f, 0.2f}, {0.1f, 0.1f, 0.2f});
  EXPECT_TRUE(u.pixels(9).empty());
}

// The velocity is kept as float bits in words 6 to 8 of an integer record. The node numbers count
// from 1, and the unset words stay zero.
std::vector<int32_t> velocity_record(std::array<int32_t, 4> nodes, float vx, float vy, float vz, int32_t code = -18) {
  std::vector<int32_t> r(17, 0);
  for (std::size_t k = 0; k < 4; ++k) r[k] = nodes[k];
  r[4] = code;
  r[6] = std::bit_cast<int32_t>(vx);
  r[7] = std::bit_cast<int32_t>(vy);
  r[8] = std::bit_cast<int32_t>(vz);
  return r;
}

// Two square faces at depth 0.2 seen square on, parallel, identity view.
struct velocity_model {
  // The corners are multiples of 1/16, so the face centres are exact: face 1 at (-0.125, 0) is
  // column 12, row 16, and face 2 at (0.1875, 0.25) is column 22, row 24.
  std::vector<float> x{-0.25f, 0.0f, 0.0f, -0.25f, 0.0625f, 0.3125f, 0.3125f, 0.0625f};
  std::vector<float> y{-0.125f, -0.125f, 0.125f, 0.125f, 0.125f, 0.125f, 0.375f, 0.375f};
  std::vector<float> z = std::vector<float>(8, 0.2f);
  std::vector<float> row, column, depth;
  std::vector<int32_t> merged{1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<int32_t> records;
  physical_view_state view;
  physical_view_matrix matrix;
  run::command_io io;
  velocity_model() {
    matrix.view_matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (std::size_t n = 0; n < 8; ++n) {
      row.push_back((y[n] + 0.5f) * 32.0f);
      column.push_back((x[n] + 0.5f) * 32.0f);
      depth.push_back(200.0f);
    }
  }
  void add(const std::vector<int32_t>& r) { records.insert(records.end(), r.begin(), r.end()); }
  // The view and the matrix are passed as pointers into this model, so the inputs must not outlive
  // it. The tests ask for them anew for each call, after the records have been added.
  velocity_arrow_inputs inputs(const raster_mapping& m) const {
    velocity_arrow_inputs in;
    in.nodes = {row, column, depth, merged};
    in.x = x;
    in.y = y;
    in.z = z;
    in.records = records;
    in.view = &view;
    in.matrix = &matrix;
    in.mapping = m;
    in.token_scale = 12.5f;
    return in;
  }
};

// Reads one row only, so a shaft along x gives its full run of columns and barb pixels on other
// rows do not disturb the list.
std::vector<int32_t> red_columns(const arrow_raster& s, int32_t row) {
  std::vector<int32_t> out;
  for (int32_t c = 0; c < 40; ++c) {
    if (s.at(row, c) == packed(255, 0, 0)) out.push_back(c);
  }
  return out;
}

TEST(VelocityArrows, LargestVelocitySetsTheLengthAndTheScale) {
  velocity_model model;
  model.add(velocity_record({1, 2, 3, 4}, 1.0f, 0.0f, 0.0f));
  model.add(velocity_record({5, 6, 99, 8}, 1.0f, 0.0f,
                            0.0f));  // node outside the table: skipped
  model.add(velocity_record({5, 6, 7, 8}, 2.0f, 0.0f, 0.0f));
  // Were this record counted, the largest velocity would be 50 and the scale 0.02 instead of 1 / 2
  // = 0.5.
  model.add(velocity_record({1, 2, 3, 4}, 50.0f, 0.0f, 0.0f, -17));  // not a velocity
  arrow_raster s;
  float scale = 0.0f;
  view_boundary_velocities(s.im, s.v, model.inputs(s.mapping), model.io, scale);
  EXPECT_EQ(scale, 0.5f);
  // Face 1: centre column 12, tip 4 pixels on; face 2: centre 22, tip 8 on.
  EXPECT_EQ(red_columns(s, 16), (std::vector<int32_t>{12, 13, 14, 15, 16}));
  // The largest velocity, 2 * 0.5 = 1, gets the full 8 pixels, columns 22 to 30; face 1 with 1 *
  // 0.5 gets half of that.
  EXPECT_EQ(red_columns(s, 24), (std::vector<int32_t>{22, 23, 24, 25, 26, 27, 28, 29, 30}));
}

TEST(VelocityArrows, HiddenTipTurnsTheArrowToTheTail) {
  velocity_model model;
  model.add(velocity_record({1, 2, 3, 4}, 1.0f, 0.0f, 0.0f));
  arrow_raster s;
  // Larger depth codes are nearer: 5000 covers the arrow's 200 at this one pixel, while the rest
  // of the shaft would still be visible.
  s.set_depth(16, 20, 5000);  // the tip pixel lies behind the model
  float scale = 0.0f;
  view_boundary_velocities(s.im, s.v, model.inputs(s.mapping), model.io, scale);
  EXPECT_EQ(scale, 1.0f);
  // The arrow keeps its length of 8 pixels but now ends at the face centre, column 12, instead of
  // starting there.
  EXPECT_EQ(red_columns(s, 16), (std::vector<int32_t>{4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(VelocityArrows, NoRecordsWarnAndZeroVelocitiesDrawNothing) {
  velocity_model model;
  arrow_raster s;
  // A start value other than 1 shows that the call sets the scale even when it finds no records.
  float scale = 7.0f;
  ::testing::internal::CaptureStdout();
  view_boundary_velocities(s.im, s.v, model.inputs(s.mapping), model.io, scale);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), " warning - no boundary velocities found\n");
  EXPECT_EQ(scale, 1.0f);
  model.add(velocity_record({1, 2, 3, 4}, 0.0f, 0.0f, 0.0f));
  view_boundary_velocities(s.im, s.v, model.inputs(s.mapping), model.io, scale);
  // With a largest velocity of zero there is nothing to divide by, and the scale is 1.
  EXPECT_EQ(scale, 1.0f);
  EXPECT_TRUE(s.pixels(packed(255, 0, 0)).empty());
}

}  // namespace hf::graphics::velocity_arrows_test
