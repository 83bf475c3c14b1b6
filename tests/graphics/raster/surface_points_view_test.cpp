// Surface points and surface numbers of the view picture on a small raster:
// the passes, the depth tests, the trimming, the centre-out search, the
// locked caption boxes and the colours of the labels.
#include "graphics/raster/surface_points_view.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "geometry/surfaces/surface_records.h"
#include "graphics/graphics_state.h"
#include "graphics/picture/window_labels.h"
#include "graphics/picture/window_text.h"
#include "graphics/view/view_projection.h"
#include "platform/draw/image_buffer.h"
#include "platform/window/window_record.h"
#include "run/work_space/work_space.h"

namespace hf::graphics::surface_points_view_test {

constexpr int32_t W = 64, H = 48;
constexpr int32_t background = 0x010101;

// A 64 x 48 32-bit raster mapped from the unit screen square, labels 0.01
// wide and high; the depth buffer empty.
struct surface_view {
  std::vector<int32_t> image = std::vector<int32_t>(W * H, background);
  std::vector<int16_t> depth = std::vector<int16_t>(W * H, 0);
  graphics_state g;
  render_image_state im;
  label_cell_grid grid;
  view_label_frame f;
  std::vector<view_surface_shape> surfaces;

  surface_view(const surface_view&) = delete;
  surface_view& operator=(const surface_view&) = delete;
  surface_view() {
    platform::window::reset_window_state();
    platform::draw::reset_image_state();
    setup_text_mapping(g, physical_kind, {0, 400, 0, 400, 8, 16, 4});
    begin_window_labels(g, 1);
    im.colour_model = 1;
    f.graphics = &g;
    f.image_state = &im;
    f.raster = view_raster{image, depth, W, H, 32};
    f.mapping = {0.0f, 0.0f, 0.0f, W - 1.0f, H - 1.0f, 1.0f};
    f.metrics = label_metrics_for_window(900, 1600);
  }
  // A point of surface s at screen (x, y) and depth, visible when shown.
  void point(view_surface_shape& s, float x, float y, float d, bool shown = true) {
    s.x.push_back(x), s.y.push_back(y), s.depth.push_back(d);
    if (shown) set_depth(x, y, static_cast<int16_t>(d));
  }
  void set_depth(float x, float y, int16_t code) {
    const auto r = static_cast<int32_t>(y * (H - 1.0f)), c = static_cast<int32_t>(x * (W - 1.0f));
    depth[static_cast<std::size_t>(c * H + r)] = code;
  }
  std::vector<std::string> labels() const {
    std::vector<std::string> out;
    for (int32_t k = 1; !window_label_text(g, k).empty(); ++k) out.push_back(window_label_text(g, k));
    return out;
  }
  int32_t at(int32_t r, int32_t c) const { return image[static_cast<std::size_t>(r * W + c)]; }
  int32_t packed(int red, int green, int blue) const {
    std::array<int32_t, 8> w{};
    platform::draw::pack_pixel(red, green, blue, w);
    return w[0];
  }
};

using strings = std::vector<std::string>;

view_surface_shape grid_surface(int32_t number, int32_t ni, int32_t nj) {
  view_surface_shape s;
  s.number = number, s.type_code = 7, s.ni = ni, s.nj = nj;
  return s;
}

TEST(ViewSurfacePoints, CornersThenBoundaryThenInteriorAndHiddenPointsGetNothing) {
  surface_view v;
  view_surface_shape s = grid_surface(1, 3, 3);
  const float xs[3] = {0.1f, 0.45f, 0.8f}, ys[3] = {0.15f, 0.5f, 0.85f};
  for (int32_t j = 0; j < 3; ++j) {
    for (int32_t i = 0; i < 3; ++i) v.point(s, xs[i] + 0.03f * static_cast<float>(j), ys[j], 500.0f, i != 1 || j != 1);
  }
  v.set_depth(s.x[4], s.y[4], 501);  // the middle point lies behind a nearer surface
  v.surfaces.push_back(s);
  view_surface_points(v.f, v.surfaces, v.grid);
  EXPECT_EQ(v.labels(), (strings{"1.1.1", "1.3.1", "1.1.3", "1.3.3", "1.2.1", "1.1.2", "1.3.2", "1.2.3"}));
  // Point 1.1.1 at raster (7.05, 6.3): the digits 1 in white, green and
  // yellow on glyph row 4 (0x3E00) of base row 3, that is row 7.
  EXPECT_EQ(v.at(7, 7), v.packed(255, 255, 255));
  EXPECT_EQ(v.at(7, 6 + 18 + 1), v.packed(0, 255, 0));
  EXPECT_EQ(v.at(7, 6 + 36 + 1), v.packed(255, 255, 0));
}

TEST(ViewSurfacePoints, GridPointsClaimTheirCellsBeforeInteriorAndFacetCorners) {
  surface_view v;
  // Surface 1 is a polygon surface whose only corner shares its place with
  // the interior point of grid surface 2; the grid's corner sits next to it.
  view_surface_shape poly;
  poly.number = 1, poly.type_code = 24, poly.facets = {1, 2, 3, 3};
  v.point(poly, 0.4f, 0.4f, 300.0f);
  v.point(poly, 0.9f, 0.9f, 300.0f, false);
  v.point(poly, 0.9f, 0.1f, 300.0f, false);
  view_surface_shape s = grid_surface(2, 3, 3);
  for (int32_t k = 0; k < 9; ++k) v.point(s, 0.05f + 0.08f * static_cast<float>(k), 0.6f, 300.0f, false);
  s.x[0] = 0.41f, s.y[0] = 0.41f;  // corner 2.1.1
  s.x[4] = 0.4f, s.y[4] = 0.4f;    // interior 2.2.2
  v.set_depth(0.41f, 0.41f, 300);
  v.surfaces = {poly, s};
  view_surface_points(v.f, v.surfaces, v.grid);
  EXPECT_EQ(v.labels(), strings{"2.1.1"});
}

TEST(ViewSurfacePoints, TrimmedGridPointsNeedAKeptCell) {
  surface_view v;
  view_surface_shape s = grid_surface(3, 3, 2);
  s.type_code = 27;
  // Cell (0, 0) is bit 0: kept; cell (1, 0) is bit 1: trimmed away.
  s.kept_cells = {static_cast<int32_t>(0x80000000u)};
  const float xs[3] = {0.1f, 0.4f, 0.7f};
  for (int32_t j = 0; j < 2; ++j) {
    for (int32_t i = 0; i < 3; ++i) v.point(s, xs[i], 0.2f + 0.5f * static_cast<float>(j), 200.0f);
  }
  v.surfaces.push_back(s);
  view_surface_points(v.f, v.surfaces, v.grid);
  EXPECT_EQ(v.labels(), (strings{"3.1.1", "3.1.2", "3.2.1", "3.2.2"}));
}

TEST(ViewSurfaces, CentreOutSearchWithTheDepthMargin) {
  // Stored depth against the centre's code 700: within 10 it is labelled
  // there, else at the next point of the search, (i, j) = (2, 1).
  for (const auto& [stored, at_centre] : {std::pair<int16_t, bool>{710, true}, {711, false}}) {
    surface_view v;
    view_surface_shape s = grid_surface(8, 3, 3);
    for (int32_t j = 0; j < 3; ++j) {
      for (int32_t i = 0; i < 3; ++i) {
        v.point(s, 0.15f + 0.3f * static_cast<float>(i) + 0.02f * static_cast<float>(j),
                0.2f + 0.25f * static_cast<float>(j), 700.0f);
      }
    }
    v.set_depth(s.x[4], s.y[4], stored);
    v.surfaces.push_back(s);
    view_surfaces(v.f, v.surfaces, v.grid);
    ASSERT_EQ(v.labels(), strings{"8"});
    // Glyph row 4 of the 8 (0x3E00) lies on row INT(row): centre raster
    // (21.15, 29.61), next (21.15, 48.51).
    const int32_t c0 = at_centre ? 29 : 48;
    EXPECT_EQ(v.at(21, c0 + 1), v.packed(255, 255, 255)) << stored;
    EXPECT_EQ(v.at(21, (at_centre ? 48 : 29) + 1), background) << stored;
  }
}

TEST(ViewSurfaces, NumbersOfOneToEightDigitsAndALockedCaptionBox) {
  surface_view v;
  view_surface_shape a = grid_surface(12345678, 1, 1);
  v.point(a, 0.05f, 0.2f, 100.0f);
  view_surface_shape b = grid_surface(7, 1, 1);
  v.point(b, 0.3f, 0.5f, 100.0f);
  v.surfaces = {a, b};
  view_surfaces(v.f, v.surfaces, v.grid);
  EXPECT_EQ(v.labels(), (strings{"12345678", "7"}));
  // The pixel under the label's cells, above and right of the point, holds
  // the lock of a caption box: the label is refused.
  surface_view locked;
  locked.point(b, 0.3f, 0.5f, 100.0f);
  locked.surfaces = {b};
  locked.depth[static_cast<std::size_t>(19 * H + 24)] = 32766;
  view_surfaces(locked.f, locked.surfaces, locked.grid);
  EXPECT_TRUE(locked.labels().empty());
}

TEST(ViewSurfaces, FacetCentresOfAPolygonSurface) {
  surface_view v;
  view_surface_shape poly;
  poly.number = 8, poly.type_code = 61, poly.facets = {1, 2, 3, 3, 1, 3, 4, 2};
  v.point(poly, 0.2f, 0.2f, 50.0f, false);
  v.point(poly, 0.5f, 0.2f, 50.0f, false);
  v.point(poly, 0.35f, 0.5f, 50.0f, false);
  v.point(poly, 0.65f, 0.5f, 50.0f, false);
  // The first facet's centre (0.35, 0.3) is hidden; the second's,
  // (0.425, 0.35), shows.
  v.set_depth(0.35f, 0.3f, 90);
  v.set_depth(0.425f, 0.35f, 50);
  v.surfaces = {poly};
  view_surfaces(v.f, v.surfaces, v.grid);
  EXPECT_EQ(v.labels(), strings{"8"});
  EXPECT_EQ(v.at(16, 27), v.packed(255, 255, 255));  // raster (16.45, 26.775)
}

}  // namespace hf::graphics::surface_points_view_test

namespace hf::graphics::surface_points_view_test {

// Surfaces 1 (a 2 x 1 point grid), 2 (hidden), 3 (a polygon surface of one
// triangle), 4 (a trimmed surface whose counts run past the index).
TEST(ViewSurfaceShapes, DisplayedSurfacesAreReadAndProjectedInTheirLayouts) {
  run::work_space ws;
  ASSERT_TRUE(ws.allocate(20'000));
  ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::surface_table, 4 * geometry::surface_header_words));
  ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::surface_index, 200));
  auto table = ws.array(run::ws_slot::surface_table);
  const auto header = [&](int32_t n, int32_t type, int32_t shown, int32_t d) {
    const auto at = static_cast<std::size_t>((n - 1) * geometry::surface_header_words);
    table[at] = type, table[at + 1] = shown, table[at + 2] = d;
  };
  auto index = ws.array(run::ws_slot::surface_index);
  const auto real = [&](int64_t element, float v) {
    index[static_cast<std::size_t>(element - 1)] = std::bit_cast<int32_t>(v);
  };
  header(1, 7, 1, 0);
  real(1, 2.0f), real(2, 1.0f);
  const float grid[6] = {0.1f, 0.4f, 0.2f, 0.3f, 0.5f, 0.6f};  // x run, y run, z run
  for (int k = 0; k < 6; ++k) real(27 + k, grid[k]);
  header(2, 7, 0, 0);
  header(3, 24, 1, 40);
  real(41, 1.0f), real(49, 3.0f);
  index[49] = 100;  // the x run starts at element 101
  for (int k = 0; k < 4; ++k) index[static_cast<std::size_t>(40 + 26 + k)] = k < 3 ? k + 1 : 3;
  for (int k = 0; k < 9; ++k) real(101 + k, 0.1f * static_cast<float>(k));
  header(4, 27, 1, 120);
  real(121, 30.0f), real(122, 30.0f);
  physical_view_state view;
  view.model_to_view_scale = 1.0f;
  physical_view_matrix matrix;
  rebuild_view_matrix(view, view.axis_scales, matrix);
  const std::vector<view_surface_shape> shapes = read_view_surface_shapes(ws, 4, view, matrix);
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0].number, 1);
  EXPECT_EQ(shapes[0].ni, 2);
  EXPECT_EQ(shapes[0].nj, 1);
  const float a = view.perspective_angle, zoom = view.zoom_factor;
  const screen_point p = project_point_to_screen(view, matrix, 0.4f, 0.3f, 0.6f, a, zoom);
  ASSERT_EQ(shapes[0].x.size(), 2u);
  EXPECT_EQ(shapes[0].x[1], p.u);
  EXPECT_EQ(shapes[0].y[1], p.v);
  EXPECT_EQ(shapes[0].depth[1], p.depth);
  EXPECT_EQ(shapes[1].number, 3);
  EXPECT_EQ(shapes[1].facets, (std::vector<int32_t>{1, 2, 3, 3}));
  const screen_point q = project_point_to_screen(view, matrix, 0.2f, 0.5f, 0.8f, a, zoom);
  ASSERT_EQ(shapes[1].x.size(), 3u);
  EXPECT_EQ(shapes[1].x[2], q.u);
  EXPECT_EQ(shapes[1].depth[2], q.depth);
}

}  // namespace hf::graphics::surface_points_view_test
