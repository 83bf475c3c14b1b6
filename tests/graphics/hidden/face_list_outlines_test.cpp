// Tests of the face-list outlines: the depth allowance, the faces skipped
// whole, and a face drawn in its colour with its corners marked.
#include "graphics/hidden/face_list_outlines.h"

#include <gtest/gtest.h>

#include <vector>

#include "raster/display_raster_fixture.h"

namespace hf::graphics::face_list_outlines_test {

using display_raster_fixture::small_raster;

// Depths are scaled ones and extent is the face's size in pixels; the table pins both the lowest
// result it holds, 25, and the highest, 120.
struct allowance_case {
  const char* name;
  float near_depth, far_depth, extent;
  int32_t allowance;
};
// A depth difference of 10 over 11 pixels still gives 25, as a flat face does, while 2000 over 21
// pixels gives 120, the same as the edge-on face.
constexpr allowance_case allowance_cases[] = {
    {"flat face facing the viewer", 900, 900, 30, 25},
    {"edge-on, ends within 2 pixels", 1000, 900, 1.5f, 120},
    {"a small slope keeps the floor of 5", 1000, 990, 11, 25},
    {"steep face", 3000, 1000, 21, 120},
};

TEST(FaceListOutlines, DepthAllowance) {
  for (const auto& c : allowance_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(face_outline_allowance(c.near_depth, c.far_depth, c.extent), c.allowance);
  }
}

struct outline_fixture {
  std::vector<float> y{0.2f, 0.25f, 0.8f, 0.75f}, x{0.15f, 0.8f, 0.85f, 0.2f}, z{0.3f, 0.35f, 0.4f, 0.32f};
  small_raster r{48, 48};
  part_depth_scaling s{0.0f, 10000.0f, 5000, 5000.0f};
  std::vector<int32_t> colours;
  // faces holds four node numbers per face, counted from 1. Colour requests are recorded apart
  // from the segments, so a test can tell "nothing drawn" from "nothing even started".
  void draw(const std::vector<int32_t>& faces, int32_t count) {
    draw_face_list_outlines(y, x, z, faces, count, r.d, s, r.pen, [this](int32_t c) { colours.push_back(c); });
  }
  int marked() const {
    int n = 0;
    for (int32_t j = 0; j < 48; ++j) {
      for (int32_t i = 0; i < 48; ++i) n += pixel_mask_set(r.d, i, j) ? 1 : 0;
    }
    return n;
  }
};

TEST(FaceListOutlines, DrawsTheFaceAndMarksItsCorners) {
  outline_fixture f;
  f.draw({1, 2, 3, 4}, 1);
  EXPECT_EQ(f.colours, std::vector<int32_t>{face_list_outline_colour});
  EXPECT_GE(f.r.drawn.size(), 4u);
  EXPECT_EQ(f.marked(), 4);
}

TEST(FaceListOutlines, SkipsFacesWhole) {
  {
    SCOPED_TRACE("a corner beyond the eye plane");
    outline_fixture f;
    f.z[2] = 0.6f;  // scaled 6000 > 5000
    f.draw({1, 2, 3, 4}, 1);
    EXPECT_TRUE(f.r.drawn.empty());
    EXPECT_EQ(f.marked(), 0);
  }
  {
    SCOPED_TRACE("a node outside the arrays, and a count beyond the list");
    outline_fixture f;
    // The first face names node 5 of four, and the second has only two of its four entries, so
    // neither may leave a segment or a mark.
    f.draw({1, 2, 3, 5, 1, 2}, 2);
    EXPECT_TRUE(f.r.drawn.empty());
    EXPECT_EQ(f.marked(), 0);
  }
  {
    SCOPED_TRACE("no faces: not even the colour");
    outline_fixture f;
    f.draw({1, 2, 3, 4}, 0);
    EXPECT_TRUE(f.colours.empty());
  }
}

}  // namespace hf::graphics::face_list_outlines_test
