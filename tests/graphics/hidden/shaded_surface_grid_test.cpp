// The lit surface grid of the view picture on grids with rows longer than
// 2501 points: every cell, however far along its row, is lit and filled.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/raster/grid_surface_view.h"
#include "platform/draw/image_buffer.h"

namespace hf::graphics::shaded_surface_grid_test {

// A true-colour image of w x h pixels with lighting on.
struct lit_image {
  std::vector<int32_t> image;
  std::vector<int16_t> depth;
  view_raster v;
  render_state rs = default_render_state();
  lit_image(int32_t w, int32_t h) : image(static_cast<std::size_t>(w * h)), depth(image.size()) {
    int32_t mode = 2;
    platform::draw::set_image_mode(mode);
    v = view_raster{image, depth, w, h, 32};
    query_pixel_format(rs, 2);
    rs.image.pixel_position_masks[0] = -1;
    rs.image.pixel_keep_masks[0] = 0;
    rs.lighting.lighting_switch = 2;
    rs.lighting.depth_scale = 1.0f;
    rs.lighting.orientation_sign = 1.0f;
    refit_lighting_terms(rs);
  }
  ~lit_image() {
    int32_t mode = 0;
    platform::draw::set_image_mode(mode);
  }
  lit_image(const lit_image&) = delete;
  lit_image& operator=(const lit_image&) = delete;
};

TEST(ShadedSurfaceGrid, RowsLongerThan2501PointsAreFilledToTheirEnd) {
  constexpr int32_t long_count = 2600, shown = 6;
  // Along the long index every point lies left of the raster except the last
  // few, which spread across it: only cells past entry 2501 can show.
  for (const bool long_i : {true, false}) {
    SCOPED_TRACE(long_i);
    const int32_t ni = long_i ? long_count : 2, nj = long_i ? 2 : long_count;
    std::vector<float> row, column, depth;
    for (int32_t i = 0; i < ni; ++i) {
      for (int32_t j = 0; j < nj; ++j) {
        const int32_t along = long_i ? i : j, across = long_i ? j : i;
        const int32_t k = along - (long_count - shown);
        const float c = k < 0 ? -50.0f : 3.0f + 6.0f * static_cast<float>(k) + 0.7f * static_cast<float>(across);
        row.push_back(4.0f + 20.0f * static_cast<float>(across) + 0.4f * c);
        column.push_back(c);
        depth.push_back(300.0f + 2.0f * c);
      }
    }
    lit_image s(40, 30);
    view_grid_surface_fill(s.rs, s.v, 5, {row, column, depth}, nj, ni);
    EXPECT_GT(std::count_if(s.image.begin(), s.image.end(), [](int32_t p) { return p != 0; }), 200);
  }
}

}  // namespace hf::graphics::shaded_surface_grid_test
