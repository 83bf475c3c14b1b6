// The view-drag preview: the grid lines of each surface type, radius-grid
// windows, part outlines, the triad, the dispatch by phase and window, and
// the index-line previews with their runs and the eye guard.
#include "graphics/selection/drag_preview.h"

#include <gtest/gtest.h>
#include <cmath>

#include "selection_fixture.h"

namespace hf::graphics::selection_test {

struct preview_fixture : selection_fixture {
  drag_preview_services s;
  std::vector<std::string> calls;
  preview_fixture() {
    s.polylines = &buffer;
    s.set_colour = [this](int32_t e) { calls.push_back("colour " + std::to_string(e)); };
    s.clear_window = [this] { calls.push_back("clear"); };
    s.flush_drawing = [this](int32_t c) { calls.push_back("flush " + std::to_string(c)); };
    s.redraw_markers = [this] { calls.push_back("markers"); };
    s.show_busy_cursor = [this] { calls.push_back("busy"); };
    s.show_arrow_cursor = [this] { calls.push_back("arrow"); };
    s.draw_polyline = [this](std::span<const std::array<float, 2>> p) { window_lines.push_back({{p.begin(), p.end()}}); };
    s.physical_picture_frame = [] { return std::optional<picture_frame_box>(picture_frame_box{0, 0, 100, 100}); };
  }
  mapped_lines lines_of(const frame_mapping& map) { return mapped_lines{buffer, map}; }
};

// The index (from 1) of the grid line a recorded polyline of a 0.001-spaced
// grid runs along.
int32_t grid_index(float window_units) { return static_cast<int32_t>(window_units / 0.1f + 0.5f) + 1; }

TEST(DragPreview, GridLinesByTypeAndRadiusWindows) {
  preview_fixture f;
  const frame_mapping map(f.g, {0, 0, 100, 100});
  const int32_t torus = f.add_grid(14, 109, 109, 0, 0, 0.001f, 0.001f);
  const auto grid = read_shown_surface(f.ws, torus)->grid;
  draw_grid_surface_lines(f.lines_of(map), grid, 109, 109, 14);
  ASSERT_EQ(f.lines.size(), 6u);
  std::vector<int32_t> at;
  for (std::size_t k = 0; k < 2; ++k) at.push_back(grid_index(f.lines[k].points[0][1]));  // rows: j from y
  for (std::size_t k = 2; k < 6; ++k) at.push_back(grid_index(f.lines[k].points[0][0]));  // columns: i from x
  EXPECT_EQ(at, (std::vector<int32_t>{1, 55, 1, 28, 55, 82}));

  f.lines.clear();
  draw_grid_surface_lines(f.lines_of(map), grid, 109, 109, 7);  // any other type: the border
  EXPECT_EQ(f.lines.size(), 4u);

  // Radius grid windows: i_lo = i_hi draws nothing; j_hi beyond the grid wraps.
  f.lines.clear();
  draw_grid_window_border(f.lines_of(map), grid, 109, 109, {5, 1, 5, 9});
  EXPECT_TRUE(f.lines.empty());
  draw_grid_window_border(f.lines_of(map), grid, 109, 109, {5, 100, 9, 120});
  ASSERT_EQ(f.lines.size(), 4u);
  EXPECT_EQ(grid_index(f.lines[0].points[0][1]), 100);
  EXPECT_EQ(grid_index(f.lines[1].points[0][1]), 11);
  EXPECT_EQ(f.lines[2].points.size(), 21u);  // a column across the seam
  // A window of far more rows than the grid goes round it once.
  f.lines.clear();
  draw_grid_window_border(f.lines_of(map), grid, 109, 109, {5, -2'000'000'000, 9, 2'000'000'000});
  ASSERT_EQ(f.lines.size(), 4u);
  EXPECT_EQ(f.lines[2].points.size(), 110u);
}

TEST(DragPreview, PartOutlinesStepOverHiddenParts) {
  preview_fixture f;
  const int32_t a = f.add_node(0.1f, 0.1f), b = f.add_node(0.2f, 0.2f), c = f.add_node(0.3f, 0.3f);
  f.add_part(0, {{a, b}});
  f.add_part(2, {{b, c, 999}});
  const selection_model m = f.model();
  const frame_mapping map(f.g, {0, 0, 100, 100});
  draw_part_outlines(f.lines_of(map), f.ws.array(run::ws_slot::boundary_face_nodes),
                     make_point_block(f.ws.array(run::ws_slot::global_nodes), 0, m.global_node_count, m.global_node_count),
                     f.ws.array(run::ws_slot::part_ranges));
  ASSERT_EQ(f.lines.size(), 1u);
  EXPECT_EQ(f.lines[0].points.size(), 2u);  // node 999 left out
  EXPECT_NEAR(f.lines[0].points[0][0], 20.0f, 1e-4f);
}

TEST(DragPreview, DispatchByPhaseAndWindowAndTheTriad) {
  preview_fixture f;
  f.add_curve({{0.1f, 0.1f}, {0.2f, 0.2f}});
  f.add_grid(7, 2, 2, 0.5f, 0.5f, 0.1f, 0.1f);
  const selection_model m = f.model();
  drag_preview_scene scene;
  scene.window_phase_word = 3;
  draw_view_drag_preview(m, f.s, scene, 3, {0, 0, 100, 100});  // no such window: cleared only
  EXPECT_EQ(f.calls, (std::vector<std::string>{"busy", "colour 4", "clear", "colour 2", "flush 1", "arrow"}));
  EXPECT_TRUE(f.lines.empty());
  f.calls.clear();
  scene.hardware_picture = true;
  scene.triad_on = true;
  draw_view_drag_preview(m, f.s, scene, 1, {0, 0, 100, 100});
  EXPECT_EQ(f.calls, (std::vector<std::string>{"busy", "colour 4", "clear", "colour 2", "colour 1", "colour 5", "colour 1",
                                               "colour 6", "colour 2", "colour 1", "colour 3", "flush 1", "arrow"}));
  EXPECT_EQ(f.lines.size(), 4u);  // the surface's border; no curve, no markers
  // The identity view: green points right, red has no length, blue points up.
  ASSERT_EQ(f.window_lines.size(), 3u);
  const auto& g = f.window_lines[0].points;
  EXPECT_GT(g[0][0], g[1][0]);
  EXPECT_FLOAT_EQ(g[0][1], g[1][1]);
  EXPECT_EQ(f.window_lines[1].points[0], f.window_lines[1].points[1]);
  EXPECT_GT(f.window_lines[2].points[1][1], f.window_lines[2].points[0][1]);
  EXPECT_FLOAT_EQ(f.window_lines[2].points[1][0], f.window_lines[2].points[0][0]);
}

// A 3 x 2 x 1 reduced grid over full indices 1, 5, 9 by 1, 3 by 1, every
// edge present; the nodes lie at (0.05 I, 0.1 J).
struct part_fixture {
  std::vector<int32_t> map_i{1, 5, 9}, map_j{1, 3}, map_k{1};
  std::vector<float> x, y, z;
  std::vector<int32_t> bits = std::vector<int32_t>(3, -1);
  index_grid_source p;
  part_fixture() {
    for (int32_t j = 1; j <= 3; ++j) {
      for (int32_t i = 1; i <= 9; ++i) x.push_back(0.05f * static_cast<float>(i)), y.push_back(0.1f * static_cast<float>(j)), z.push_back(0);
    }
    p.reduced_counts = {3, 2, 1};
    p.maps = {map_i, map_j, map_k};
    p.edge_bits = bits;
    p.column_words = 1;
    p.full_counts = {9, 3, 1};
    p.node_x = x, p.node_y = y, p.node_z = z;
  }
};

TEST(IndexGridPreview, PhysicalRunsFollowTheFullNodesAndTheLiveTest) {
  preview_fixture f;
  part_fixture part;
  const frame_mapping map(f.g, {0, 0, 100, 100});
  draw_part_grid_preview(f.lines_of(map), part.p);
  // j-lines at i = 1, 2, 3 (3 nodes each), then i-lines at j = 1, 2: two
  // edges of 5 nodes each, the second starting at the first's end.
  ASSERT_EQ(f.lines.size(), 3u + 4u);
  EXPECT_EQ(f.lines[3].points.size(), 5u);
  EXPECT_EQ(f.lines[4].points.front(), f.lines[3].points.back());
  // A dead edge is not drawn in the physical window.
  f.lines.clear();
  part.p.edge_is_live = [](int32_t d, int32_t i, int32_t, int32_t) { return !(d == 0 && i == 1); };
  draw_part_grid_preview(f.lines_of(map), part.p);
  EXPECT_EQ(f.lines.size(), 3u + 2u);
  // An absent reduced index removes every edge that touches it.
  f.lines.clear();
  part.map_i[1] = 0;
  part.p.maps[0] = part.map_i;
  part.p.edge_is_live = {};
  draw_part_grid_preview(f.lines_of(map), part.p);
  EXPECT_EQ(f.lines.size(), 2u);  // the j-lines at i = 1 and 3
}

TEST(IndexGridPreview, ComputationalViewProjectsReducedPointsWithAnEyeGuard) {
  preview_fixture f;
  part_fixture part;
  index_view_state view;
  view.index_perspective_angle = 0.0005f;  // parallel
  view.index_view_matrix = {0.1f, 0, 0, 0, 0.1f, 0, 0, 0, 1};
  float sx = 0, sy = 0;
  ASSERT_TRUE(project_index_point(view, 2, 1, 1, sx, sy));
  EXPECT_FLOAT_EQ(sx, 0.7f);
  EXPECT_FLOAT_EQ(sy, 0.6f);
  draw_index_grid_preview(f.buffer, view, part.p, {0, 0, 100, 100});
  EXPECT_EQ(f.lines.size(), 3u + 4u);
  // In perspective a point at or behind the eye is left out: the edges
  // touching it are skipped and the run starts again after it.
  view.index_perspective_angle = 0.3f;
  const float eye = 0.5f / std::tan(0.15f) + index_eye_offset;
  view.index_view_matrix = {0.1f, 0, 0, 0, 0.1f, 0, eye / 2.0f, 0, 0};  // depth w = i eye / 2
  EXPECT_TRUE(project_index_point(view, 1, 1, 1, sx, sy));
  EXPECT_FALSE(project_index_point(view, 2, 1, 1, sx, sy));
  EXPECT_FALSE(project_index_point(view, 3, 1, 1, sx, sy));
  f.lines.clear();
  draw_index_grid_preview(f.buffer, view, part.p, {0, 0, 100, 100});
  for (const auto& l : f.lines) {
    for (const auto& q : l.points) EXPECT_TRUE(std::isfinite(q[0]) && std::isfinite(q[1]));
  }
  EXPECT_EQ(f.lines.size(), 1u);  // only the j-line at i = 1
}

}  // namespace hf::graphics::selection_test
