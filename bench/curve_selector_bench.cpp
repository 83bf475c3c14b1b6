// The curve selector of the rubber-band selection over 5,000 shown curves of
// 1,000 points each, with a rectangle that meets none of them (every point
// is projected and every segment tested), against a plain loop projecting
// the same 5 M points through the same view. Both run in the same process,
// so the ratio of their times is the cost of the hit tests over the
// projection they cannot avoid.
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <optional>
#include <vector>

#include "graphics/selection/rectangle_selectors.h"
#include "graphics/view/view_projection.h"

namespace curve_selector_bench {

namespace hg = hf::graphics;

constexpr int32_t curve_count = 5'000;
constexpr int32_t points_per_curve = 1'000;

// Wavy curves filling the unit square of the picture under a turned,
// perspective view.
struct curve_model {
  hf::run::work_space ws;
  hg::graphics_state g;
  curve_model() {
    (void)ws.allocate(20'000'000);
    const int64_t words = int64_t{curve_count} * points_per_curve * 3;
    (void)ws.resize_ws_array(hf::run::ws_slot::curve3d_points, words);
    (void)ws.resize_ws_array(hf::run::ws_slot::curve3d_records, int64_t{curve_count} * 13);
    const std::span<int32_t> p = ws.array(hf::run::ws_slot::curve3d_points);
    const std::span<int32_t> r = ws.array(hf::run::ws_slot::curve3d_records);
    for (int32_t c = 0; c < curve_count; ++c) {
      const int64_t first = int64_t{c} * points_per_curve * 3;
      for (int32_t k = 0; k < points_per_curve; ++k) {
        const float t = static_cast<float>(k) / (points_per_curve - 1);
        const auto at = static_cast<std::size_t>(first + 3 * k);
        p[at] = std::bit_cast<int32_t>(t);
        p[at + 1] = std::bit_cast<int32_t>(static_cast<float>(c) / curve_count + 0.01f * std::sin(20.0f * t));
        p[at + 2] = std::bit_cast<int32_t>(0.1f * std::cos(3.0f * t + static_cast<float>(c)));
      }
      const auto rec = static_cast<std::size_t>(c) * 13;
      r[rec + 2] = points_per_curve;
      r[rec + 3] = static_cast<int32_t>(first);
      r[rec + 4] = 1;
    }
    g.view.perspective_angle = 0.3f;
    g.view.model_to_view_scale = 0.7f;
    g.view.rotation_centre = {0.5f, 0.5f, 0.0f};
    hg::rotate_view_about_axis(g.view.view_rotation, 1, 20.0f);
    hg::rotate_view_about_axis(g.view.view_rotation, 2, 15.0f);
    hg::rebuild_view_matrix(g.view, g.view.axis_scales, g.matrix);
  }
};

curve_model& model() {
  static curve_model m;
  return m;
}

void CurveSelectorNoHit(benchmark::State& state) {
  curve_model& m = model();
  hg::selection_model sm{m.ws, m.g, 0, 0, 0};
  hg::selection_window_services w;
  w.make_physical_current = [] { return true; };
  w.picture_frame = [] { return hg::picture_frame_box{0, 0, 100, 100}; };
  hg::object_selection s;
  // Far outside the picture: every curve's box overlaps nothing, so each
  // segment is rejected by its box after both ends are projected.
  const hg::window_rectangle r{500, 510, 500, 510};
  for (auto _ : state) {
    const int64_t n = hg::select_curves_in_rectangle(sm, w, r, s);
    if (n != 0) state.SkipWithError("the rectangle met a curve");
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * int64_t{curve_count} * points_per_curve);
}
BENCHMARK(CurveSelectorNoHit)->Unit(benchmark::kMillisecond);

void CurvePointProjectionLoop(benchmark::State& state) {
  curve_model& m = model();
  const std::span<const int32_t> p = m.ws.array(hf::run::ws_slot::curve3d_points);
  const hg::screen_projector project(m.g.view, m.g.matrix, m.g.view.perspective_angle, m.g.view.zoom_factor);
  for (auto _ : state) {
    float sum = 0;
    for (std::size_t k = 0; k + 2 < p.size(); k += 3) {
      const hg::screen_point q =
          project(std::bit_cast<float>(p[k]), std::bit_cast<float>(p[k + 1]), std::bit_cast<float>(p[k + 2]));
      sum += q.u + q.v;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * int64_t{curve_count} * points_per_curve);
}
BENCHMARK(CurvePointProjectionLoop)->Unit(benchmark::kMillisecond);

}  // namespace curve_selector_bench
