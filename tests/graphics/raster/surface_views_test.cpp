// The surface renderers of the view picture on small skewed rasters: the
// colour of a surface from its number, the renderer its type picks, holes of
// trimmed surfaces, lit facets, grid-line colours and hidden surfaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "geometry/trimmed/trim_grid.h"
#include "graphics/raster/faceted_surface_view.h"
#include "graphics/raster/grid_surface_view.h"
#include "graphics/raster/lit_face_fill.h"
#include "graphics/raster/lit_triangle.h"
#include "graphics/raster/shaded_face.h"
#include "graphics/raster/surface_colours.h"
#include "graphics/raster/surface_renderer_choice.h"
#include "graphics/raster/trimmed_surface_view.h"
#include "platform/draw/image_buffer.h"
#include "run/utilities/bit_fields.h"

namespace hf::graphics::surface_views_test {

// A 32-bit colour raster image (model 4, pixels 0x00BBGGRR) of w x h,
// lighting on, every depth 0.
struct surface_raster {
  std::vector<int32_t> image;
  std::vector<int16_t> depth;
  view_raster v;
  render_state rs = default_render_state();
  surface_raster(int32_t w, int32_t h) : image(static_cast<std::size_t>(w * h)), depth(image.size()) {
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
  ~surface_raster() {
    int32_t mode = 0;
    platform::draw::set_image_mode(mode);
  }
  surface_raster(const surface_raster&) = delete;
  surface_raster& operator=(const surface_raster&) = delete;
  int32_t at(float r, float c) const {
    return image[static_cast<std::size_t>(truncate_code(r) * v.width + truncate_code(c))];
  }
  int32_t count_if_not(int32_t value) const {
    return static_cast<int32_t>(std::count_if(image.begin(), image.end(), [&](int32_t p) { return p != value; }));
  }
};

constexpr int32_t white = 0x00FFFFFF;
int32_t packed(const surface_rgb& c) { return c.blue << 16 | c.green << 8 | c.red; }

// Projected point lists; a skewed nj x ni grid (rows mostly from j, columns
// mostly from i) at depth base + 3 i + 5 j, then extra points.
struct point_lists {
  std::vector<float> row, column, depth;
  surface_screen_points view() const { return {row, column, depth}; }
  void add(float r, float c, float z) {
    row.push_back(r);
    column.push_back(c);
    depth.push_back(z);
  }
};
point_lists skewed_grid(int32_t nj, int32_t ni, float base, float origin = 3.3f) {
  point_lists p;
  for (int32_t i = 0; i < ni; ++i) {
    for (int32_t j = 0; j < nj; ++j) {
      const auto fi = static_cast<float>(i), fj = static_cast<float>(j);
      p.add(origin + 7.0f * fj + 2.0f * fi, origin - 0.9f + 8.0f * fi + 1.5f * fj, base + 3.0f * fi + 5.0f * fj);
    }
  }
  return p;
}

// Pixels lying at least a pixel inside the convex quadrilateral (corners in
// order around it): every corner of the pixel square is that far from each
// side.
std::vector<std::array<int32_t, 2>> pixels_deep_inside(const point_lists& p, std::array<std::size_t, 4> k,
                                                       int32_t w, int32_t h) {
  std::vector<std::array<int32_t, 2>> out;
  float area = 0;
  for (std::size_t e = 0; e < 4; ++e) {
    const std::size_t a = k[e], b = k[(e + 1) % 4];
    area += p.column[a] * p.row[b] - p.column[b] * p.row[a];
  }
  const float side = area > 0 ? 1.0f : -1.0f;
  for (int32_t r = 0; r < h; ++r) {
    for (int32_t c = 0; c < w; ++c) {
      bool inside = true;
      for (std::size_t e = 0; e < 4 && inside; ++e) {
        const std::size_t a = k[e], b = k[(e + 1) % 4];
        const float dc = p.column[b] - p.column[a], dr = p.row[b] - p.row[a];
        const float len = std::sqrt(dc * dc + dr * dr);
        for (int32_t q = 0; q < 4 && inside; ++q) {
          const float pc = static_cast<float>(c + q % 2), pr = static_cast<float>(r + q / 2);
          const float dist = side * (dc * (pr - p.row[a]) - dr * (pc - p.column[a])) / len;
          inside = dist >= 1.0f;
        }
      }
      if (inside) out.push_back({r, c});
    }
  }
  return out;
}

TEST(SurfaceColours, FollowTheNumberAndFoldBeforeAColourModel) {
  render_image_state none{};
  render_image_state known{};
  known.colour_model = 4;
  const auto same = [](const surface_rgb& a, const surface_rgb& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
  };
  EXPECT_TRUE(same(surface_colour_of(none, 64), surface_colour_of(none, 1)));
  EXPECT_FALSE(same(surface_colour_of(known, 64), surface_colour_of(known, 1)));
  // index_to_colour of -n: -1 gives (149, 214, 37); in model 0 surface 63 folds to 1.
  const surface_rgb one = surface_colour_of(known, 1);
  EXPECT_EQ(one.red, 149);
  EXPECT_EQ(one.green, 214);
  EXPECT_EQ(one.blue, 37);
  EXPECT_TRUE(same(surface_colour_of(none, 63), one));
  // The face colour goes to the lighting in levels and to fill_pixel_values.
  surface_raster s(4, 4);
  apply_surface_colour(s.rs, 1);
  EXPECT_EQ(s.rs.lighting.surface_colour[0], 255.0f * (149.0f / 255.0f));
  EXPECT_EQ(s.rs.image.fill_pixel_values[0], packed(one));
  // Grid lines: the colour itself, or its truncated grey in grey scale.
  set_surface_line_colour(s.rs, one);
  EXPECT_EQ(s.rs.image.line_pixel_values[0], packed(one));
  s.rs.lighting.grey_scale_flag = 1;
  set_surface_line_colour(s.rs, one);
  const int32_t grey = static_cast<int32_t>(0.30f * 149.0f + 0.59f * 214.0f + 0.11f * 37.0f);
  EXPECT_EQ(s.rs.image.line_pixel_values[0], packed({grey, grey, grey}));
}

TEST(SurfaceRendererChoice, ByTypeAndInteriorSwitch) {
  using geometry::surface_type;
  struct choice_case {
    surface_type type;
    int32_t interiors_off;
    surface_renderer renderer;
  };
  constexpr choice_case cases[] = {
      {surface_type::polygon, 0, surface_renderer::faceted},
      {surface_type::polygon_interpolated, 1, surface_renderer::faceted_fill},
      {surface_type::trimmed_nurbs, 0, surface_renderer::trimmed},
      {surface_type::trimmed_iges, 1, surface_renderer::trimmed_fill},
      {surface_type::radius_data, 1, surface_renderer::height_bands},
      {surface_type::sphere, 0, surface_renderer::grid},
      {surface_type::bspline, 1, surface_renderer::grid_fill},
      {surface_type::composite, 0, surface_renderer::none},
  };
  for (const choice_case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(choose_surface_renderer(c.type, c.interiors_off), c.renderer);
  }
}

// A 4 x 4 grid with cell (1, 1) hidden: its inside stays unpainted while
// the cells around it are filled and the lines round the hole are drawn.
TEST(TrimmedSurfaceView, HoleStaysUnpaintedInBothForms) {
  for (const bool with_lines : {true, false}) {
    SCOPED_TRACE(with_lines);
    surface_raster s(40, 40);
    const point_lists p = skewed_grid(4, 4, 100.0f);
    std::array<int32_t, 1> bits{};
    for (int32_t i = 0; i < 3; ++i)
      for (int32_t j = 0; j < 3; ++j) run::set_packed_bit(bits, i + 3 * j, i == 1 && j == 1 ? 0 : 1);
    const trimmed_surface_screen screen{{p.view(), 4, 4, bits}, {}, 0};
    if (with_lines) {
      view_trimmed_surface(s.rs, s.v, 5, screen);
    } else {
      view_trimmed_surface_fill(s.rs, s.v, 5, screen);
    }
    const auto hole = pixels_deep_inside(p, {5, 6, 10, 9}, 40, 40);
    ASSERT_GT(hole.size(), 12u);
    for (const auto& px : hole) {
      EXPECT_EQ(s.at(px[0], px[1]), 0) << px[0] << "," << px[1];
      EXPECT_EQ(s.depth[static_cast<std::size_t>(px[1] * 40 + px[0])], 0);
    }
    const auto cell = pixels_deep_inside(p, {0, 1, 5, 4}, 40, 40);  // cell (0, 0)
    ASSERT_GT(cell.size(), 12u);
    for (const auto& px : cell) {
      EXPECT_NE(s.at(px[0], px[1]), 0);
      EXPECT_NE(s.at(px[0], px[1]), white);
    }
    // The hole's corner (2, 2) lies on white lines, drawn only with lines.
    EXPECT_EQ(s.at(p.row[10], p.column[10]) == white, with_lines);
    EXPECT_EQ(s.rs.lighting.two_sided_flag, 0);
  }
}

// The renderer's cell (i, j) reads the bit the stored record gives its cell
// (j + 1, i + 1): j runs along N1, i along N2.
TEST(TrimmedSurfaceView, CellBitsAreThoseOfTheStoredRecord) {
  constexpr int32_t nj = 5, ni = 3;
  for (int32_t i = 0; i < ni - 1; ++i) {
    for (int32_t j = 0; j < nj - 1; ++j) {
      std::array<int32_t, 1> bits{};
      run::set_packed_bit(bits, geometry::trimmed::trimmed_cell_bit(j + 1, i + 1, ni), 1);
      const surface_screen_grid g{{}, nj, ni, bits};
      for (int32_t a = 0; a < ni - 1; ++a)
        for (int32_t b = 0; b < nj - 1; ++b) EXPECT_EQ(g.cell_visible(a, b), a == i && b == j);
    }
  }
}

TEST(TrimmedSurfaceView, OddLinesTakeTheSurfaceColourAndTrianglesAreEdgedWhite) {
  for (const int32_t grey_scale : {0, 1}) {
    SCOPED_TRACE(grey_scale);
    surface_raster s(40, 40);
    s.rs.lighting.grey_scale_flag = grey_scale;
    refit_lighting_terms(s.rs);
    point_lists p = skewed_grid(4, 4, 100.0f);
    p.add(32.2f, 4.5f, 150.0f);  // trim points 1 to 3: a triangle below the grid
    p.add(38.7f, 12.3f, 160.0f);
    p.add(33.1f, 21.8f, 170.0f);
    const std::array<int32_t, 1> bits{-1};
    const std::array<int32_t, 9> triangle{1, 2, 3, 0, 0, 0, 0, 0, 0};
    view_trimmed_surface(s.rs, s.v, 7, {{p.view(), 4, 4, bits}, triangle, 1});
    surface_rgb line = surface_colour_of(s.rs.image, 7);
    if (grey_scale == 1) {
      const auto g = static_cast<int32_t>(0.30f * static_cast<float>(line.red) +
                                          0.59f * static_cast<float>(line.green) +
                                          0.11f * static_cast<float>(line.blue));
      line = {g, g, g};
    }
    // Point (1, 1) lies on two odd lines, (1, 2) on an odd and an even one.
    EXPECT_EQ(s.at(p.row[5], p.column[5]), packed(line));
    EXPECT_EQ(s.at(p.row[6], p.column[6]), white);
    EXPECT_EQ(s.at(p.row[0], p.column[0]), white);
    // The triangle: white corners, filled inside, its depth between the corners'.
    for (std::size_t q = 16; q < 19; ++q) EXPECT_EQ(s.at(p.row[q], p.column[q]), white);
    EXPECT_NE(s.at(35.0f, 12.0f), 0);
    EXPECT_NE(s.at(35.0f, 12.0f), white);
    const int16_t z = s.depth[static_cast<std::size_t>(12 * 40 + 35)];
    EXPECT_GT(z, 150);
    EXPECT_LT(z, 170);
  }
}

TEST(SurfaceViews, DrawNothingWithoutVisibleFacesOrOutsideTheImage) {
  surface_raster s(24, 20);
  // All cell bits 0 and no triangles: not even an outline.
  const point_lists p = skewed_grid(3, 3, 100.0f);
  const std::array<int32_t, 1> none{};
  view_trimmed_surface(s.rs, s.v, 3, {{p.view(), 3, 3, none}, {}, 0});
  // Facets wholly left of column 0 (and facets naming no point).
  point_lists left;
  left.add(2.0f, -9.0f, 100.0f);
  left.add(9.0f, -3.0f, 100.0f);
  left.add(12.0f, -0.5f, 110.0f);
  left.add(4.0f, -6.0f, 105.0f);
  const std::array<int32_t, 8> facets{1, 2, 3, 4, 1, 2, 9, 9};
  view_faceted_surface(s.rs, s.v, 3, left.view(), facets, 2);
  // A grid whose lists are shorter than nj x ni.
  view_grid_surface(s.rs, s.v, 3, p.view(), 4, 4);
  EXPECT_EQ(s.count_if_not(0), 0);
  EXPECT_TRUE(std::all_of(s.depth.begin(), s.depth.end(), [](int16_t d) { return d == 0; }));
}

// Two planar facets, one tilted toward light 1 and one away from it: the
// one toward the light is brighter, each filled in the lit colour of its
// normal and outlined in white.
TEST(FacetedSurfaceView, FacetTowardTheLightIsBrighter) {
  surface_raster s(40, 24);
  point_lists p;
  // Facet 1 rises in depth toward larger columns and rows (normal toward
  // -x, -y: away from light 1); facet 2 the other way round.
  const std::array<std::array<float, 2>, 4> quad{{{2.3f, 1.6f}, {2.9f, 16.4f}, {20.2f, 17.1f}, {19.4f, 2.2f}}};
  for (const auto& q : quad) p.add(q[0], q[1], 100.0f + 0.8f * q[0] + 0.9f * q[1]);
  for (const auto& q : quad) p.add(q[0], q[1] + 20.0f, 140.0f - 0.8f * q[0] - 0.9f * q[1]);
  const std::array<int32_t, 8> facets{1, 2, 3, 4, 5, 6, 7, 8};
  view_faceted_surface(s.rs, s.v, 2, p.view(), facets, 2);
  const auto brightness = [&](int32_t pixel) { return (pixel & 0xFF) + (pixel >> 8 & 0xFF) + (pixel >> 16 & 0xFF); };
  const int32_t away = s.at(11.0f, 9.0f), toward = s.at(11.0f, 29.0f);
  EXPECT_GT(brightness(toward), brightness(away));
  // Pixel-exact: the colour the rasteriser gives corner 1 of each facet.
  render_state rs = s.rs;
  set_two_sided_lighting(rs, 1);
  for (std::size_t f = 0; f < 2; ++f) {
    shaded_face face;
    for (std::size_t k = 0; k < 4; ++k) {
      face.row[k] = p.row[4 * f + k];
      face.column[k] = p.column[4 * f + k];
      face.depth[k] = p.depth[4 * f + k];
    }
    const colour_triple lit = light_corner(rs, face_corner_normals(rs.lighting, face)[0]);
    EXPECT_EQ(f == 0 ? away : toward, lit_pixel_value(rs, lit[0], lit[1], lit[2], 11, f == 0 ? 9 : 29));
  }
  EXPECT_EQ(s.at(2.3f, 1.6f), white);
  EXPECT_EQ(s.at(20.2f, 37.1f), white);
  // The smooth twin: shading, no white edge.
  surface_raster t(40, 24);
  view_faceted_surface_fill(t.rs, t.v, 2, p.view(), facets, 2);
  EXPECT_GT(brightness(t.at(11.0f, 29.0f)), brightness(t.at(11.0f, 9.0f)));
  EXPECT_EQ(std::count(t.image.begin(), t.image.end(), white), 0);
}

TEST(FacetedSurfaceView, TriangleIsOutlinedWithThreeEdges) {
  surface_raster s(24, 20);
  point_lists p;
  p.add(2.5f, 3.5f, 100.0f);
  p.add(16.5f, 5.5f, 110.0f);
  p.add(9.5f, 19.5f, 120.0f);
  const std::array<int32_t, 4> facet{1, 2, 3, 3};
  view_faceted_surface(s.rs, s.v, 4, p.view(), facet, 1);
  EXPECT_EQ(s.at(2.5f, 3.5f), white);
  EXPECT_EQ(s.at(16.5f, 5.5f), white);
  EXPECT_EQ(s.at(9.5f, 19.5f), white);
  const int32_t inside = s.at(9.0f, 10.0f);
  EXPECT_NE(inside, 0);
  EXPECT_NE(inside, white);
}

// A smaller grid behind a nearer one inside its outline leaves no pixel,
// in both forms of the renderer.
TEST(GridSurfaceView, SurfaceBehindAnotherLeavesNoPixel) {
  for (const bool with_lines : {true, false}) {
    SCOPED_TRACE(with_lines);
    surface_raster s(40, 40);
    const auto draw = [&](int32_t n, const point_lists& p, int32_t nj, int32_t ni) {
      if (with_lines) {
        view_grid_surface(s.rs, s.v, n, p.view(), nj, ni);
      } else {
        view_grid_surface_fill(s.rs, s.v, n, p.view(), nj, ni);
      }
    };
    draw(1, skewed_grid(4, 4, 500.0f), 4, 4);
    const std::vector<int32_t> image = s.image;
    const std::vector<int16_t> depth = s.depth;
    ASSERT_GT(s.count_if_not(0), 400);
    draw(2, skewed_grid(2, 2, 100.0f, 11.3f), 2, 2);
    EXPECT_EQ(s.image, image);
    EXPECT_EQ(s.depth, depth);
    // In front instead, it shows.
    draw(3, skewed_grid(2, 2, 900.0f, 11.3f), 2, 2);
    EXPECT_NE(s.image, image);
  }
}

TEST(GridSurfaceView, MiddleLinesInTheSurfaceColourOuterOnesWhite) {
  surface_raster s(30, 30);
  const point_lists p = skewed_grid(3, 3, 100.0f);
  view_grid_surface(s.rs, s.v, 9, p.view(), 3, 3);
  const int32_t line = packed(surface_colour_of(s.rs.image, 9));
  EXPECT_EQ(s.at(p.row[4], p.column[4]), line);  // point (1, 1)
  for (const std::size_t k : {0, 2, 6, 8}) EXPECT_EQ(s.at(p.row[k], p.column[k]), white);
  // The smooth twin fills the same cells without lines (no highlight, which
  // would whiten this grid facing light 2).
  surface_raster t(30, 30);
  set_specular_constant(t.rs, 0.0f);
  view_grid_surface_fill(t.rs, t.v, 9, p.view(), 3, 3);
  EXPECT_NE(t.at(12.0f, 10.0f), 0);
  EXPECT_EQ(std::count(t.image.begin(), t.image.end(), white), 0);
  EXPECT_EQ(std::count(t.image.begin(), t.image.end(), line), 0);
}

TEST(GridSurfaceView, SingleRowOfPointsIsWhiteSegmentsOnly) {
  surface_raster s(30, 10);
  point_lists p;
  for (int32_t i = 0; i < 4; ++i) {
    const auto fi = static_cast<float>(i);
    p.add(2.5f + 1.5f * fi, 1.5f + 8.0f * fi, 100.0f);
  }
  view_grid_surface(s.rs, s.v, 9, p.view(), 1, 4);  // nj = 1
  EXPECT_GT(std::count(s.image.begin(), s.image.end(), white), 20);
  EXPECT_EQ(s.count_if_not(0), std::count(s.image.begin(), s.image.end(), white));
}

// A skewed triangle given with its leftmost corner last: reordered, filled
// on exactly the pixels the face rasteriser fills for the same triangle
// (third corner repeated), at depths linear between the corners.
TEST(LitTriangle, FillsTheFaceRasterisersPixelsAtLinearDepths) {
  const std::array<float, 3> rows{3.4f, 17.8f, 11.2f}, columns{19.6f, 14.3f, 2.7f}, depths{100.0f, 130.0f, 190.0f};
  surface_raster s(24, 20);
  set_surface_colour(s.rs, 0.2f, 0.6f, 0.9f);
  lit_triangle t{rows, columns, depths, 2.7f, 19.6f, {}};
  rasterise_lit_triangle(s.rs, s.v, t);
  EXPECT_EQ(t.column[0], 2.7f);
  EXPECT_EQ(t.row[1], 17.8f);  // corner 2 left of corner 3
  EXPECT_EQ(t.column[2], 19.6f);
  surface_raster q(24, 20);
  set_surface_colour(q.rs, 0.2f, 0.6f, 0.9f);
  shaded_face f;
  f.row = {rows[0], rows[1], rows[2], rows[2]};
  f.column = {columns[0], columns[1], columns[2], columns[2]};
  f.depth = {depths[0], depths[1], depths[2], depths[2]};
  f.smallest_column = 2.7f;
  f.largest_column = 19.6f;
  f.triangle_flag = 1;
  rasterise_shaded_face(q.rs, q.v, f);
  int32_t filled = 0;
  for (int32_t c = 0; c < 24; ++c) {
    for (int32_t r = 0; r < 20; ++r) {
      const auto k = static_cast<std::size_t>(r * 24 + c);
      EXPECT_EQ(s.image[k] != 0, q.image[k] != 0) << r << "," << c;
      if (s.image[k] == 0) continue;
      ++filled;
      // The plane through the corners, as the face rasteriser takes it.
      const int16_t z = s.depth[static_cast<std::size_t>(c * 20 + r)];
      EXPECT_NEAR(z, q.depth[static_cast<std::size_t>(c * 20 + r)], 1);
    }
  }
  EXPECT_GT(filled, 40);
}

// The smooth grid twin lights a flat cell as fill_lit_face does, and a grid
// with a pole (coincident points) is still filled throughout.
TEST(GridSurfaceView, SmoothTwinLightsAsTheLitFaceFill) {
  surface_raster s(30, 30), f(30, 30);
  set_specular_constant(s.rs, 0.0f);
  set_specular_constant(f.rs, 0.0f);
  const point_lists p = skewed_grid(2, 2, 100.0f);
  view_grid_surface_fill(s.rs, s.v, 6, p.view(), 2, 2);
  apply_surface_colour(f.rs, 6);
  set_two_sided_lighting(f.rs, 1);
  lit_corners cell;
  cell.row = {p.row[0], p.row[1], p.row[3], p.row[2]};
  cell.column = {p.column[0], p.column[1], p.column[3], p.column[2]};
  cell.depth = {p.depth[0], p.depth[1], p.depth[3], p.depth[2]};
  fill_lit_face(f.rs, f.v, cell, *std::min_element(cell.column.begin(), cell.column.end()),
                *std::max_element(cell.column.begin(), cell.column.end()));
  EXPECT_GT(s.count_if_not(0), 30);
  EXPECT_EQ(s.image, f.image);
  // Grid row j = 0 collapsed to one point.
  point_lists pole = skewed_grid(3, 3, 100.0f);
  for (std::size_t i = 0; i < 3; ++i) {
    pole.row[3 * i] = pole.row[0];
    pole.column[3 * i] = pole.column[0];
    pole.depth[3 * i] = pole.depth[0];
  }
  surface_raster g(30, 30);
  view_grid_surface_fill(g.rs, g.v, 6, pole.view(), 3, 3);
  const auto inside = pixels_deep_inside(pole, {1, 2, 8, 7}, 30, 30);  // cell (0, 1)
  ASSERT_GT(inside.size(), 4u);
  for (const auto& px : inside) EXPECT_NE(g.at(px[0], px[1]), 0);
}

}  // namespace hf::graphics::surface_views_test
