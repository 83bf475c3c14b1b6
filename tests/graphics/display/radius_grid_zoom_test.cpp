// Zoom windows of radius-grid surfaces: cells wholly inside a box, cells
// only crossed by it, a box that misses, and the border extent across the
// seam of the cyclic direction.
#include "graphics/display/radius_grid_zoom.h"

#include <gtest/gtest.h>

#include <vector>

namespace hf::graphics::radius_grid_zoom_test {

// A 5 x 4 grid, slightly sheared: point (i, j) at x = 0.1 i + 0.01 j,
// y = 0.1 j.
struct sheared_grid {
  std::vector<float> x, y;
  sheared_grid() {
    for (int32_t j = 1; j <= 4; ++j)
      for (int32_t i = 1; i <= 5; ++i) {
        x.push_back(0.1f * static_cast<float>(i) + 0.01f * static_cast<float>(j));
        y.push_back(0.1f * static_cast<float>(j));
      }
  }
};

TEST(RadiusGridZoom, CellsInsideCrossedOrMissed) {
  const sheared_grid g;
  struct row {
    zoom_window_box box;
    grid_index_window window;
  } const rows[] = {
      {{0.105f, 0.095f, 0.34f, 0.305f}, {1, 1, 3, 3}},  // cells (1..2) x (1..2) wholly inside
      {{0.25f, 0.25f, 0.26f, 0.26f}, {2, 2, 3, 3}},     // inside one cell: that cell
      {{0.8f, 0.8f, 0.9f, 0.9f}, {6, 5, 0, 0}},         // misses: the empty window
  };
  for (const row& r : rows) {
    const grid_index_window w = scan_grid_cells_in_box(g.y, g.x, 5, 4, 1, 5, 1, 4, r.box);
    EXPECT_EQ(w.i0, r.window.i0);
    EXPECT_EQ(w.j0, r.window.j0);
    EXPECT_EQ(w.i1, r.window.i1);
    EXPECT_EQ(w.j1, r.window.j1);
  }
}

TEST(RadiusGridZoom, BorderExtentWrapsAndEmptyStaysEmpty) {
  const sheared_grid g;
  std::array<float, 4> e{1e30f, -1e30f, 1e30f, -1e30f};
  radius_grid_window_extent(g.x, g.y, 5, 4, {2, 4, 3, 5}, e);  // rows 4 and 1 (j = 5 wraps)
  EXPECT_FLOAT_EQ(e[0], 0.2f + 0.01f);
  EXPECT_FLOAT_EQ(e[1], 0.3f + 0.04f);
  EXPECT_FLOAT_EQ(e[2], 0.1f);
  EXPECT_FLOAT_EQ(e[3], 0.4f);
  std::array<float, 4> none{1e30f, -1e30f, 1e30f, -1e30f};
  radius_grid_window_extent(g.x, g.y, 5, 4, {6, 5, 0, 0}, none);
  EXPECT_GT(none[0], none[1]);
}

TEST(RadiusGridZoom, NoSurfacesLeaveOutputsAndFlag) {
  run::work_space ws;
  physical_view_state view;
  physical_view_matrix matrix;
  std::array<float, 3> low{1, 1, 1}, high{0, 0, 0};
  EXPECT_EQ(find_radius_grid_zoom_windows(ws, 3, view, matrix, true, {0, 0, 1, 1}, low, high), 0);
  EXPECT_EQ(low[0], 1.0f);
  EXPECT_EQ(high[2], 0.0f);
}

}  // namespace hf::graphics::radius_grid_zoom_test
