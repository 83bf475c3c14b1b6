// Symbols of the display pictures over a small display raster: the arrow's
// barbs, its hiding behind a face, the spring's two forms, the point-mass
// square and the rotation arrow cut at the picture's edge.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "display_raster_fixture.h"
#include "graphics/raster/raster_symbols.h"

namespace hf::graphics::raster_symbols_test {

using display_raster_fixture::drawn_segment;
using display_raster_fixture::expect_segment;
using display_raster_fixture::small_raster;

// A parallel view: the picture centre at 0.5, 0.5; depth codes 1000 z.
constexpr auto parallel_view = [](float& x, float& y, float&) {
  x += 0.5f;
  y += 0.5f;
};
constexpr symbol_raster_mapping mapping{0, 1000, 1, 1, 16, 12};

float length_of(const drawn_segment& s) { return std::hypot(s.u2 - s.u1, s.v2 - s.v1); }

TEST(RasterSymbols, ArrowBarbs) {
  small_raster r(16, 12);
  draw_arrow_3d(r.pen, r.d, parallel_view, mapping, {0.05f, 0.02f, 0.3f}, {0.05f, 0.02f, 0.3f}, 20);
  EXPECT_TRUE(r.drawn.empty());

  // Tail straight behind the head: the shaft is a point, the barbs a bar of
  // width 2 x 0.005 size through the head.
  draw_arrow_3d(r.pen, r.d, parallel_view, mapping, {0.05f, 0.02f, 0.3f}, {0.05f, 0.02f, 0.1f}, 20);
  ASSERT_EQ(r.drawn.size(), 3u);
  expect_segment(r.drawn[0], 0.55f, 0.52f, 0.55f, 0.52f);
  expect_segment(r.drawn[1], 0.55f, 0.52f, 0.65f, 0.52f);
  expect_segment(r.drawn[2], 0.55f, 0.52f, 0.45f, 0.52f);

  // In the picture plane: barbs of s sqrt 2 at 45 degrees to the shaft.
  small_raster flat(16, 12);
  draw_arrow_3d(flat.pen, flat.d, parallel_view, mapping, {0.1f, 0.05f, 0.2f}, {-0.2f, -0.05f, 0.2f}, 20);
  ASSERT_EQ(flat.drawn.size(), 3u);
  const drawn_segment& shaft = flat.drawn[0];
  expect_segment(shaft, 0.6f, 0.55f, 0.3f, 0.45f);
  for (std::size_t n = 1; n < 3; ++n) {
    const drawn_segment& b = flat.drawn[n];
    EXPECT_NEAR(length_of(b), 0.1f * std::sqrt(2.0f), 1e-5);
    const float cosine = std::fabs((b.u2 - b.u1) * (shaft.u2 - shaft.u1) + (b.v2 - b.v1) * (shaft.v2 - shaft.v1)) /
                         (length_of(b) * length_of(shaft));
    EXPECT_NEAR(cosine, std::sqrt(0.5f), 1e-5);
  }

  // Behind a face every stroke is hidden.
  small_raster hidden(16, 12);
  hidden.fill(0, 15, 0, 11, 5000);
  draw_arrow_3d(hidden.pen, hidden.d, parallel_view, mapping, {0.1f, 0.05f, 0.2f}, {-0.2f, -0.05f, 0.2f}, 20);
  EXPECT_TRUE(hidden.drawn.empty());
}

TEST(RasterSymbols, SpringShortAndLongForms) {
  // 0.4 apart with size 2: a coil of 0.1 centred, with lead wires.
  small_raster r(16, 12);
  draw_spring_symbol(r.pen, r.d, parallel_view, mapping, {-0.2f, 0, 0.3f}, {0.2f, 0, 0.3f}, 2);
  ASSERT_EQ(r.drawn.size(), 5u);
  expect_segment(r.drawn[0], 0.45f, 0.5f, 0.3f, 0.5f);
  expect_segment(r.drawn[1], 0.7f, 0.5f, 0.55f, 0.5f);
  expect_segment(r.drawn[2], 0.45f, 0.5f, 0.475f, 0.55f);
  expect_segment(r.drawn[3], 0.525f, 0.45f, 0.475f, 0.55f);
  expect_segment(r.drawn[4], 0.525f, 0.45f, 0.55f, 0.5f);

  // Exactly the coil's length apart: the zigzag spans the whole distance.
  small_raster s(16, 12);
  draw_spring_symbol(s.pen, s.d, parallel_view, mapping, {-0.05f, 0, 0.3f}, {0.05f, 0, 0.3f}, 2);
  ASSERT_EQ(s.drawn.size(), 3u);
  expect_segment(s.drawn[0], 0.45f, 0.5f, 0.475f, 0.55f);
  expect_segment(s.drawn[2], 0.525f, 0.45f, 0.55f, 0.5f);
}

TEST(RasterSymbols, FlatSymbolsWithoutDepthTest) {
  small_raster r(16, 12);
  r.fill(0, 15, 0, 11, 30000);
  draw_point_mass_symbol(r.pen, 0.5f, 0.4f, 2);
  ASSERT_EQ(r.drawn.size(), 4u);
  for (const drawn_segment& s : r.drawn) EXPECT_TRUE(s.clipped);
  expect_segment(r.drawn[0], 0.52f, 0.42f, 0.48f, 0.42f);
  expect_segment(r.drawn[3], 0.52f, 0.38f, 0.52f, 0.42f);

  struct rotation_case {
    std::string name;
    float u, v;
    int32_t kind;
    std::size_t strokes;
  };
  const std::vector<rotation_case> cases{
      {"inside, head at the start", 0.5f, 0.5f, 1, 7},
      {"inside, head at the end", 0.5f, 0.5f, 2, 7},
      {"first arc point above the top", 0.5f, 0.995f, 2, 2},
      {"arc and head above the top", 0.5f, 0.995f, 1, 0},
      {"arc leaving at the bottom", 0.5f, 0.005f, 2, 3},
  };
  for (const rotation_case& c : cases) {
    SCOPED_TRACE(c.name);
    small_raster a(16, 12);
    draw_rotation_arrow_symbol(a.pen, c.u, c.v, 1, c.kind);
    EXPECT_EQ(a.drawn.size(), c.strokes);
    for (const drawn_segment& s : a.drawn) EXPECT_FALSE(s.clipped);
  }
  small_raster head(16, 12);
  draw_rotation_arrow_symbol(head.pen, 0.5f, 0.5f, 1, 1);
  expect_segment(head.drawn[5], 0.494f, 0.506f, 0.498f, 0.506f);
}

}  // namespace hf::graphics::raster_symbols_test
