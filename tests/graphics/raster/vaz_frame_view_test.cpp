// The frame of a VAZ radius surface on a small raster under a tilted view:
// the box edges and the grid-following sides, the wrap of j across the
// seam, the colour by image mode and the surfaces that get no frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/raster/vaz_frame_view.h"
#include "graphics/view/view_projection.h"
#include "platform/draw/image_buffer.h"

namespace hf::graphics::vaz_frame_view_test {

constexpr int32_t ni = 3, nj = 4;
constexpr int32_t raster_size = 21;
constexpr int32_t background = 0x5A5A5A;

// Surface 2 of 2 is a shown VAZ surface on a skewed 3 x 4 grid, heights 0
// to 2; surface 1 is another type.
struct frame_fixture {
  run::work_space ws;
  render_state rs;
  physical_view_state view;
  std::vector<int32_t> image = std::vector<int32_t>(raster_size * raster_size, background);
  std::vector<int16_t> depth = std::vector<int16_t>(raster_size * raster_size, 0);
  view_raster v{image, depth, raster_size, raster_size, 32};
  int32_t white = 0, black = 0;

  frame_fixture() {
    const int32_t points = ni * nj;
    EXPECT_TRUE(ws.allocate(100'000));
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::surface_table, 10));
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::surface_parameters, 40));
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::surface_index, 30 + vaz_point_word - 1 + 3 * points));
    const auto table = ws.array(run::ws_slot::surface_table);
    table[0] = 1;
    table[1] = 1;
    table[5] = 60;
    table[6] = 1;
    table[7] = 30;
    const auto block = ws.array(run::ws_slot::surface_index).subspan(30);
    const auto put = [&](int32_t word, float value) { block[static_cast<std::size_t>(word - 1)] = geometry::word_of(value); };
    put(1, ni);
    put(2, nj);
    put(7, 0.0f);
    put(8, 2.0f);
    for (int32_t j = 1; j <= nj; ++j) {
      for (int32_t i = 1; i <= ni; ++i) {
        const int32_t k = (j - 1) * ni + i - 1;
        put(vaz_point_word + k, -4.0f + 3.0f * static_cast<float>(i - 1) + 0.5f * static_cast<float>(j - 1));
        put(vaz_point_word + points + k, -4.0f + 2.5f * static_cast<float>(j - 1));
        put(vaz_point_word + 2 * points + k, 1.0f);
      }
    }
    set_range(1, 1, 3, 4, 3);
    view.perspective_angle = 0.0f;
    view.model_to_view_scale = 0.1f;
    rotate_view_about_axis(view.view_rotation, 1, 40.0f);
    rs.image.colour_model = 1;
    rs.image.pixel_position_masks[0] = -1;
    std::array<int32_t, 8> p{};
    platform::draw::pack_pixel(255, 255, 255, p);
    white = p[0];
    platform::draw::pack_pixel(0, 0, 0, p);
    black = p[0];
  }
  void set_range(float i1, float j1, float i2, float j2, float frame) {
    const auto w = ws.array(run::ws_slot::surface_parameters).subspan(20);
    w[5] = geometry::word_of(i1), w[6] = geometry::word_of(j1), w[7] = geometry::word_of(i2);
    w[8] = geometry::word_of(j2), w[9] = geometry::word_of(frame);
  }
  std::string draw(int32_t s = 2, bool physical = true, int32_t mode = 0) {
    const view_point_mapping m{view, {0, 0, -1, 20, 20, 1000}};
    draw_vaz_surface_frame(rs, ws, 2, s, physical, mode, v, m);
    std::string out;
    for (int32_t r = 0; r < raster_size; ++r) {
      for (int32_t c = 0; c < raster_size; ++c) {
        const int32_t p = image[static_cast<std::size_t>(r * raster_size + c)];
        out += p == background ? '.' : p == white ? 'w' : p == black ? 'b' : '?';
      }
      out += '\n';
    }
    return out;
  }
};

std::string blank_picture() {
  std::string s;
  for (int32_t r = 0; r < raster_size; ++r) s += std::string(raster_size, '.') + '\n';
  return s;
}

// Rows 1 and 3 are the top and bottom edges at j = 1, rows 12 and 15 those
// at j = 4 (the view tilts the heights 0 and 2 apart); the sides lean with
// the grid's skew.
const char* const box_picture =
      ".....................\n"
      ".wwwwwwwwwwwwww......\n"
      ".ww...........w......\n"
      ".wwwwwwwwwwwwww......\n"
      "..w...........w......\n"
      "..w...........w......\n"
      "..ww..........ww.....\n"
      "..ww..........ww.....\n"
      "...w...........w.....\n"
      "...ww..........ww....\n"
      "...ww..........ww....\n"
      "...ww..........ww....\n"
      "....wwwwwwwwwwwwww...\n"
      "....ww..........ww...\n"
      "....ww..........ww...\n"
      "....wwwwwwwwwwwwww...\n"
      ".....................\n"
      ".....................\n"
      ".....................\n"
      ".....................\n"
      ".....................\n";

TEST(VazFrame, StraightBoxUnderATiltedView) {
  frame_fixture f;
  EXPECT_EQ(f.draw(), box_picture);
}

TEST(VazFrame, RasterPictureFilesGetABlackFrame) {
  frame_fixture f;
  std::string black = box_picture;
  std::replace(black.begin(), black.end(), 'w', 'b');
  EXPECT_EQ(f.draw(2, true, 1), black);
}

TEST(VazFrame, NothingForAnEmptyRangeAnotherSurfaceOrAnotherWindow) {
  struct no_frame_case {
    const char* name;
    int32_t surface;
    bool physical;
    float i1, j1, i2, j2;
  };
  const no_frame_case cases[] = {
      {"i1 = i2", 2, true, 2, 1, 2, 4},     {"j1 = j2", 2, true, 1, 3, 3, 3},
      {"i range left of the grid", 2, true, -3, 1, 1, 4},
      {"another type", 1, true, 1, 1, 3, 4}, {"beyond the surface count", 3, true, 1, 1, 3, 4},
      {"not a physical window", 2, false, 1, 1, 3, 4},
  };
  for (const no_frame_case& c : cases) {
    SCOPED_TRACE(c.name);
    frame_fixture f;
    f.set_range(c.i1, c.j1, c.i2, c.j2, 3);
    EXPECT_EQ(f.draw(c.surface, c.physical), blank_picture());
  }
}

TEST(VazFrame, RangesAreClippedToTheGrid) {
  frame_fixture f;
  f.set_range(-5, 0, 9, 4, 3);
  EXPECT_EQ(f.draw(), box_picture);
}

TEST(VazFrame, BlockBeyondItsTableDrawsNothing) {
  frame_fixture f;
  ASSERT_TRUE(f.ws.resize_ws_array(run::ws_slot::surface_index, 30 + vaz_point_word + 10));
  EXPECT_EQ(f.draw(), blank_picture());
}

TEST(VazFrame, SidesFollowTheGridAcrossTheSeam) {
  // Rows 3 .. 4 alone stay below row 8; wrapping on to rows 1 and 2 the
  // sides run back up to the j = 1 edge at the top of the picture.
  frame_fixture plain, wrapped;
  plain.set_range(1, 3, 3, 4, 1);
  wrapped.set_range(1, 3, 3, 6, 1);
  const std::string a = plain.draw(), b = wrapped.draw();
  const auto at = [](const std::string& p, int r, int c) { return p[static_cast<std::size_t>(r * (raster_size + 1) + c)]; };
  EXPECT_EQ(at(a, 3, 1), '.');
  // The sides pass j = 4 (rows 12 to 15) and j = 1 (rows 1 to 3) ...
  EXPECT_EQ(at(b, 1, 1), 'w');
  EXPECT_EQ(at(b, 1, 14), 'w');
  EXPECT_EQ(at(b, 15, 4), 'w');
  // ... but the box edges across i lie at j = 3 (rows 8, 11) and at the
  // wrapped j2 = 2 (rows 5, 7), not at the rows passed on the way.
  for (int r : {5, 7, 8, 11}) EXPECT_EQ(at(b, r, 8), 'w') << r;
  for (int r : {1, 3, 12, 15}) EXPECT_EQ(at(b, r, 8), '.') << r;
}

}  // namespace hf::graphics::vaz_frame_view_test
