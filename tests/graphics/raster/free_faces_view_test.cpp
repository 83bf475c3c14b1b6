// Free faces over the view picture and the table of view overlays: red lit
// faces with grey outlines, skipped and partly visible faces, the rows that
// reach the numbering hooks and the velocity warning.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/raster/view_overlay_table.h"
#include "platform/draw/image_buffer.h"

namespace hf::graphics::free_faces_view_test {

int32_t packed(int r, int g, int b) {
  std::array<int32_t, 8> v{};
  platform::draw::pack_pixel(r, g, b, v);
  return v[0];
}

constexpr int32_t flat_red = 0x0000FF;  // colour raster image: 0x00BBGGRR

// A 32-bit colour raster image of 16 x 12, lighting off, and four merged
// nodes of a skewed quadrilateral.
struct face_scene {
  std::vector<int32_t> image = std::vector<int32_t>(16 * 12, 0x010101);
  std::vector<int16_t> depth = std::vector<int16_t>(16 * 12, 0);
  view_raster v{image, depth, 16, 12, 32};
  render_state rs = default_render_state();
  std::vector<float> row{1.4f, 9.6f, 6.3f, 2.2f, 5.0f}, column{12.7f, 11.2f, 1.6f, 4.1f, -3.0f};
  std::vector<float> depths{200.0f, 206.0f, 203.0f, 200.0f, 200.0f};
  std::vector<int32_t> merged{1, 2, 3, 4, 5};
  face_scene() {
    query_pixel_format(rs, 2);
    rs.lighting.depth_scale = 1.0f;
    rs.lighting.orientation_sign = 1.0f;
    refit_lighting_terms(rs);
    rs.lighting.lighting_switch = 0;
  }
  projected_nodes nodes() const { return {row, column, depths, merged}; }
  int32_t at(int32_t r, int32_t c) const { return image[static_cast<std::size_t>(r * 16 + c)]; }
  int32_t count(int32_t value) const {
    int32_t n = 0;
    for (int32_t p : image) n += p == value ? 1 : 0;
    return n;
  }
};

TEST(FreeFacesView, RedFaceWithGreyOutline) {
  face_scene s;
  const std::vector<int32_t> faces{1, 2, 3, 4};
  view_free_faces(s.rs, s.v, s.nodes(), faces, 1, 0);
  EXPECT_EQ(s.at(5, 7), flat_red);
  const int32_t grey = packed(80, 80, 80);
  EXPECT_GT(s.count(grey), 12);
  EXPECT_EQ(s.at(1, 12), grey);  // the corner at row 1.4, column 12.7
  EXPECT_EQ(s.rs.lighting.surface_colour[1], 0.0f);
  // The smooth-shaded mode fills without outline.
  face_scene t;
  view_free_faces(t.rs, t.v, t.nodes(), faces, 1, 1);
  EXPECT_EQ(t.at(5, 7), flat_red);
  EXPECT_EQ(t.count(grey), 0);
}

TEST(FreeFacesView, SkippedFacesLeaveTheImageUnchanged) {
  face_scene s;
  s.column = {-0.5f, -3.0f, 0.0f, -1.0f, -3.0f};             // every column 0 or less
  const std::vector<int32_t> faces{1, 2, 3, 4, 1, 2, 3, 9};  // the second names no node
  view_free_faces(s.rs, s.v, s.nodes(), faces, 2, 0);
  view_free_faces(s.rs, s.v, s.nodes(), faces, 0, 0);
  view_free_faces(s.rs, s.v, s.nodes(), faces, 7,
                  0);  // a count beyond the records
  EXPECT_EQ(s.count(0x010101), 16 * 12);
}

TEST(FreeFacesView, TriangleAndPartlyVisibleFacesAreDrawn) {
  face_scene s;
  s.row[4] = 2.0f;
  s.column[4] = -4.0f;
  const std::vector<int32_t> faces{1, 2, 3, 3, 5, 3, 4, 4};
  view_free_faces(s.rs, s.v, s.nodes(), faces, 2, 0);
  EXPECT_EQ(s.at(6, 9), flat_red);  // inside triangle 1-2-3
  EXPECT_EQ(s.at(3, 0),
            flat_red);  // the part of triangle 5-3-4 inside the raster
  EXPECT_EQ(s.at(4, 0), flat_red);
  EXPECT_EQ(s.at(5, 0), packed(80, 80, 80));
  EXPECT_NE(s.at(10, 2), flat_red);
}

TEST(ViewOverlayTable, RowsDrawTheirPictures) {
  face_scene s;
  run::command_io io;
  label_cell_grid grid;
  const std::vector<int32_t> faces{1, 2, 3, 4};
  view_overlay_inputs in;
  in.render = &s.rs;
  in.raster = s.v;
  in.labels = &grid;
  in.io = &io;
  in.free_face_nodes = s.nodes();
  in.free_faces = faces;
  in.free_face_count = 1;
  std::vector<int32_t> classes;
  view_overlay_hooks hooks;
  hooks.element_numbers = [&](view_overlay_inputs&, int32_t c) { classes.push_back(c); };
  EXPECT_TRUE(draw_view_overlay(66, in, hooks));  // "fraces"
  EXPECT_EQ(s.at(5, 7), flat_red);
  for (int32_t kind : {24, 25, 26}) EXPECT_TRUE(draw_view_overlay(kind, in, hooks));
  EXPECT_EQ(classes, (std::vector<int32_t>{3, 2, 1}));
  // Rows whose hook is empty draw nothing; kinds without an overlay answer
  // false.
  EXPECT_TRUE(draw_view_overlay(47, in, hooks));
  EXPECT_FALSE(draw_view_overlay(2, in, hooks));
  in.io = nullptr;
  EXPECT_FALSE(draw_view_overlay(66, in, hooks));
  // "bv" without boundary velocities.
  in.io = &io;
  in.velocity_scale = 3.0f;
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(draw_view_overlay(54, in, hooks));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), " warning - no boundary velocities found\n");
  EXPECT_EQ(in.velocity_scale, 1.0f);
}

}  // namespace hf::graphics::free_faces_view_test
