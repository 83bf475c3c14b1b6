// The zoom-window frame of a radius-grid surface: the curved sides of a
// grid that may close, the straight box, the seam, an empty window, and the
// surfaces that get no frame.
#include "graphics/display/radius_grid_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/picture/picture_frame.h"
#include "graphics/view/view_projection.h"

namespace hf::graphics::radius_grid_frame_test {

struct frame_fixture {
  graphics_state g;
  vaz_surface_grid grid;
  std::vector<int32_t> words = std::vector<int32_t>(geometry::surface_parameter_words, 0);
  frame_fixture() {
    g.postscript.file = std::tmpfile();
    reset_view_for_run(g.view);
    set_view_extent(g.view, {0, 0, 0}, {1, 1, 1});
    rebuild_view_matrix(g.view, g.view.axis_scales, g.matrix);
    // A 3 x 4 grid of radii 0.2 to 0.4 around (0.5, 0.5), j the angle.
    grid.ni = 3, grid.nj = 4, grid.low = 0.1f, grid.high = 0.9f;
    for (int32_t j = 0; j < 4; ++j)
      for (int32_t i = 0; i < 3; ++i) {
        const float r = 0.2f + 0.1f * i, a = 1.5707963f * j + 0.3f;
        grid.x.push_back(0.5f + r * std::cos(a));
        grid.y.push_back(0.5f + r * std::sin(a));
        grid.z.push_back(0.5f);
      }
  }
  ~frame_fixture() { std::fclose(g.postscript.file); }
  void window(float i0, float j0, float i1, float j1, float closure) {
    const float w[] = {i0, j0, i1, j1, closure};
    for (int k = 0; k < 5; ++k) words[static_cast<std::size_t>(5 + k)] = std::bit_cast<int32_t>(w[k]);
  }
  int frame_lines(int32_t& closure) {
    geometry::surface_parameter_reader p;
    p.words = words;
    draw_radius_grid_box(g, grid, p, closure);
    std::fflush(g.postscript.file);
    std::rewind(g.postscript.file);
    int n = 0;
    char line[200];
    while (std::fgets(line, sizeof line, g.postscript.file) != nullptr) n += std::string_view(line).ends_with(" l\n");
    return n;
  }
};

TEST(RadiusGridFrame, CurvedSidesBoxAndSeam) {
  struct row {
    float i0, j0, i1, j1, closure;
    int segments;
  } const rows[] = {
      {1, 1, 3, 3, 1, 4 * 2 + 8},  // four polylines of two steps, eight edges
      {1, 3, 3, 6, 2.2f, 4 * 3 + 8},  // across the seam: rows 3, 4, 1, 2
      {1, 1, 3, 3, 3, 12},          // a straight box whatever the grid
  };
  for (const row& r : rows) {
    frame_fixture f;
    f.window(r.i0, r.j0, r.i1, r.j1, r.closure);
    int32_t closure = -1;
    EXPECT_EQ(f.frame_lines(closure), r.segments) << r.j1;
    EXPECT_EQ(closure, geometry::signed_whole_number(r.closure));
    EXPECT_EQ(f.g.current_colour_index, 2);  // the pen is left red
  }
}

TEST(RadiusGridFrame, EmptyOrOutsideWindowDrawsNothing) {
  const std::array<std::array<float, 4>, 3> windows{{{2, 1, 2, 3}, {1, 3, 3, 3}, {1, 1, 5, 3}}};
  for (const auto& w : windows) {
    frame_fixture f;
    set_pen_colour(f.g, 6);
    f.window(w[0], w[1], w[2], w[3], 1);
    int32_t closure = 0;
    EXPECT_EQ(f.frame_lines(closure), 0);
    EXPECT_EQ(f.g.current_colour_index, 6);
  }
}

TEST(RadiusGridFrame, OnlyShownRadiusGridsInPhysicalWindow) {
  // An empty work space holds no surface: no frame, whatever the window.
  run::work_space ws;
  frame_fixture f;
  draw_radius_grid_frame(f.g, ws, 1, 1, true);
  draw_radius_grid_frame(f.g, ws, 0, 1, true);
  int32_t closure = 0;
  f.window(2, 2, 2, 2, 1);
  EXPECT_EQ(f.frame_lines(closure), 0);
}

}  // namespace hf::graphics::radius_grid_frame_test
