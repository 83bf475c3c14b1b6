// Both hidden-line passes of a 1001 x 1001 surface grid (depth pass, then
// visible pass) and its shaded render (view_grid_surface_fill into a colour
// image) at 1024 pixels, against a plain z-buffer fill of its quads plus a
// plain walk of each net segment once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "graphics/hidden/raster_buffers.h"
#include "graphics/hidden/surface_grid_passes.h"
#include "graphics/raster/display_depth.h"
#include "graphics/raster/grid_surface_view.h"
#include "graphics/raster/render_lighting.h"
#include "plain_zbuffer_fill.h"

namespace hf::bench::surface_grid_passes {

namespace zb = plain_zbuffer;
// The shared bent_grid feeds three timings, and building it, like the conversion to pixels and
// depth units, stays outside the timed loops. The hidden-line benchmark hands the grid over in
// window coordinates, while the shaded render and the plain fill first turn the same points into
// rows, columns and depths of 0 to 32000. Each iteration clears its buffers before it draws, so it
// never starts from the previous picture, and that clearing is part of the measured time.
constexpr int32_t grid_points = 1001;
constexpr int32_t pixels = 1024;

// A skewed, gently bent grid filling most of the window (u, v in 0..1, v up),
// point (i, j) at i + 1001 (j - 1).
struct bent_grid {
  // Parallel arrays of 1001 x 1001 = 1,002,001 entries, i running fastest; the render and fill
  // loops index all three with one k.
  std::vector<float> u, v, depth;
  bent_grid() {
    for (int32_t j = 0; j < grid_points; ++j)
      for (int32_t i = 0; i < grid_points; ++i) {
        const float a = static_cast<float>(i) / (grid_points - 1), b = static_cast<float>(j) / (grid_points - 1);
        u.push_back(0.04f + 0.86f * a + 0.07f * b);
        v.push_back(0.05f + 0.83f * b - 0.06f * a);
        // The product term bends the sheet. The extremes lie at corners: about -0.2375 at a = 0, b
        // = 1 and 0.2625 at a = 1, b = 0, a range of 0.5.
        depth.push_back(0.3f * a - 0.2f * b + 0.15f * (a - 0.5f) * (b - 0.5f));
      }
  }
  graphics::surface_point_grid grid() const { return {{v, u, depth}, grid_points, grid_points}; }
};

const bent_grid& shared_grid() {
  // Built on the first call and kept until the program ends, so later benchmarks and reruns reuse
  // the same points.
  static const bent_grid g;
  return g;
}

graphics::raster_depth_scaling scaling_of(const bent_grid& g) {
  const auto [lo, hi] = std::minmax_element(g.depth.begin(), g.depth.end());
  return graphics::scale_depth_range(*lo, *hi);
}

void SurfaceGridPasses(benchmark::State& state) {
  const bent_grid& g = shared_grid();
  std::vector<int16_t> depth(static_cast<std::size_t>(pixels) * pixels);
  std::vector<uint32_t> mask(static_cast<std::size_t>(graphics::raster_mask_words(pixels, pixels)));
  graphics::display_raster d{depth, mask, pixels, pixels, pixels};
  const graphics::raster_depth_scaling s = scaling_of(g);
  int64_t lines = 0;
  graphics::stretch_pen pen;
  // The pen only counts, so no drawing cost enters the time. The counter is captured by reference,
  // so the copy in clipped raises the same one.
  pen.line = [&lines](float, float, float, float) { ++lines; };
  pen.clipped = pen.line;
  for (auto _ : state) {
    graphics::clear_raster_buffers(d);
    // The depth pass must come first: the visible pass tests the net against the depths it leaves.
    graphics::draw_grid_depth_pass(g.grid(), d, s);
    graphics::draw_grid_visible_pass(pen, g.grid(), d, s, 0);
  }
  benchmark::DoNotOptimize(lines);
  state.counters["stretches"] = static_cast<double>(lines) / static_cast<double>(state.iterations());
}
BENCHMARK(SurfaceGridPasses)->Unit(benchmark::kMillisecond);

// The shaded render of the same grid, lit, into a 1024 x 1024 colour image.
void ShadedSurfaceGrid(benchmark::State& state) {
  const bent_grid& g = shared_grid();
  const auto [lo, hi] = std::minmax_element(g.depth.begin(), g.depth.end());
  // Maps the depth range onto 0..32000, which fits the int16_t depth image; a range of 0.5 gives a
  // factor of 64000.
  const float scale = 32000.0f / (*hi - *lo);
  std::vector<float> rows, columns, depths;
  for (std::size_t k = 0; k < g.u.size(); ++k) {
    // v points up but rows count down, hence 1 - v: v = 0.25 lands on row 768.
    rows.push_back((1.0f - g.v[k]) * pixels);
    columns.push_back(g.u[k] * pixels);
    depths.push_back((g.depth[k] - *lo) * scale);
  }
  std::vector<int32_t> image(static_cast<std::size_t>(pixels) * pixels);
  std::vector<int16_t> depth(static_cast<std::size_t>(pixels) * pixels);
  const graphics::view_raster v{image, depth, pixels, pixels, 32};
  graphics::render_state rs = graphics::default_render_state();
  graphics::init_render_state(rs, -3);
  graphics::init_lighting_defaults(rs, 0);
  // Set after the init calls, so that these values are the ones in force when the render runs.
  rs.lighting.lighting_switch = 2;
  rs.lighting.depth_scale = scale;
  rs.lighting.orientation_sign = 1.0f;
  graphics::set_light_colour(rs, 0.0f, 0.0f, 0.0f, 2);
  const graphics::surface_screen_points pts{rows, columns, depths};
  for (auto _ : state) {
    std::fill(image.begin(), image.end(), 0);
    std::fill(depth.begin(), depth.end(), int16_t{0});
    graphics::view_grid_surface_fill(rs, v, 1, pts, grid_points, grid_points);
    benchmark::DoNotOptimize(image.data());
  }
}
BENCHMARK(ShadedSurfaceGrid)->Unit(benchmark::kMillisecond);

void PlainGridFillAndNetWalk(benchmark::State& state) {
  const bent_grid& g = shared_grid();
  zb::zbuffer b(pixels, pixels);
  const auto [lo, hi] = std::minmax_element(g.depth.begin(), g.depth.end());
  const float scale = 32000.0f / (*hi - *lo);
  std::vector<zb::vertex> p;
  for (std::size_t k = 0; k < g.u.size(); ++k)
    p.push_back({g.u[k] * pixels, (1.0f - g.v[k]) * pixels, (g.depth[k] - *lo) * scale});
  // Zero-based, unlike the one-based formula at bent_grid: at(2, 1) is p[1003].
  const auto at = [&](int32_t i, int32_t j) -> const zb::vertex& {
    return p[static_cast<std::size_t>(i + grid_points * j)];
  };
  int64_t seen = 0;
  for (auto _ : state) {
    b.clear();
    for (int32_t j = 0; j + 1 < grid_points; ++j)
      for (int32_t i = 0; i + 1 < grid_points; ++i)
        zb::fill_quad(b, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), 1);
    // Starts only when all 1,000,000 quads are filled, so each segment meets the finished depths.
    for (int32_t j = 0; j < grid_points; ++j)
      for (int32_t i = 0; i < grid_points; ++i) {
        // Each point owns the segments to its next i and next j, which visits all 2,002,000
        // segments once.
        if (i + 1 < grid_points) seen += zb::walk_segment(b, at(i, j), at(i + 1, j));
        if (j + 1 < grid_points) seen += zb::walk_segment(b, at(i, j), at(i, j + 1));
      }
  }
  benchmark::DoNotOptimize(seen);
}
BENCHMARK(PlainGridFillAndNetWalk)->Unit(benchmark::kMillisecond);

}  // namespace hf::bench::surface_grid_passes
