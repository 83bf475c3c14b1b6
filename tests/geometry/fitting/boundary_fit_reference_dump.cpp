// Prints boundary-curve fits for fixed chains, one JSON object a line of
// kind "boundary_chain_fit" (the chain's points and parameters, the knots and
// our control points), for fit_reference_check.py to compare with scipy's
// least-squares spline on the same knots with the ends held at the corners
// (or, where the points leave directions free, with its smoothest solution).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "geometry/fitting/boundary_curve_fit.h"
#include "geometry/fitting/boundary_fit_driver.h"
#include "geometry/fitting/fit_context.h"
#include "geometry/fitting/fit_input.h"
#include "geometry/fitting/pick_buffer.h"
#include "geometry/fitting/point_set_record.h"
#include "run/work_space/work_space.h"
#include "flagged_point_set.h"
#include "reference_json.h"

namespace {

using namespace hf;
using namespace hf::geometry;

void print_array(const char* key, std::span<const float> v) {
  std::printf(", \"%s\": %s", key, fit_test::json_real_list(v).c_str());
}

void print_case(const char* name, std::span<const float> t, std::span<const float> chain, std::span<const float> knots,
                std::span<const float> control) {
  std::printf("{\"kind\": \"boundary_chain_fit\", \"name\": \"%s\", \"k\": 3", name);
  print_array("t", t);
  print_array("points", chain);
  print_array("knots", knots);
  print_array("control", control);
  std::printf("}\n");
}

// One curve of uneven interior knots fitted to a wave with uneven spacing.
void print_wave_fit() {
  std::vector<float> t, chain;
  for (int i = 0; i < 30; ++i) {
    const float s = static_cast<float>(i) / 29;
    const float u = s * s * (3 - 2 * s);  // denser at the ends
    t.push_back(u);
    chain.insert(chain.end(), {u, 0.3f * std::sin(5 * u), 0.1f * std::cos(3 * u)});
  }
  const std::vector<float> knots{0, 0, 0, 0, 0.3f, 0.55f, 0.8f, 1, 1, 1, 1};
  std::vector<float> control;
  if (!fit_curve_least_squares(t, chain, knots, 3, control)) return;
  print_case("wave", t, chain, knots, control);
}

// Fewer points than inner control points: the directions the points leave
// free take the curve of least integral of |C'|^2.
void print_sparse_fit() {
  const std::vector<float> t{0, 0.3f, 0.75f, 1};
  const std::vector<float> chain{0, 0, 0, 0.3f, 0.4f, 0.1f, 0.7f, -0.2f, 0.3f, 1, 0.1f, 0};
  const std::vector<float> knots{0, 0, 0, 0, 0.2f, 0.4f, 0.6f, 0.8f, 1, 1, 1, 1};
  std::vector<float> control;
  if (!fit_curve_least_squares(t, chain, knots, 3, control)) return;
  print_case("sparse", t, chain, knots, control);
}

// The boundary fit of points on the unit sphere: four sides of 41 points,
// tolerance 1e-6 so that the curves gain knots; each curve against its chain.
void print_sphere_boundary_fit() {
  const int n = 41;
  std::vector<fit_test::flagged_point> points;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      if (i != 0 && j != 0 && i != n - 1 && j != n - 1) continue;
      const double x = -0.6 + 1.2 * i / (n - 1), y = -0.5 + 1.0 * j / (n - 1);
      int flag = (j == 0 ? 1 : 0) | (i == n - 1 ? 2 : 0) | (j == n - 1 ? 4 : 0) | (i == 0 ? 8 : 0);
      points.push_back({float(x), float(y), float(std::sqrt(1 - x * x - y * y)), flag});
    }
  run::work_space ws;
  if (!ws.allocate(2'000'000)) return;
  if (!fit_test::load_flagged_points(ws, points)) return;
  pick_buffer picks;
  int32_t grid = 0;
  fit_context fc{ws, picks, 0.0f, grid, [] {}, nullptr};
  float tolerance = 1e-6f;
  int32_t status = -1;
  fit_boundary(fc, 3, tolerance, status);
  if (status != 0) return;
  // The fit input still lies in slot 25.
  const fit_input in{ws.array(run::ws_slot::surface_store)};
  const auto words = ws.array(run::ws_slot::point_sets);
  const fit_tail_layout tail = locate_fit_tail(words);
  if (!tail.has_boundary_fit()) return;
  const boundary_curve_record curves = tail.curves(words);
  for (int b = 1; b <= 4; ++b) {
    std::vector<float> t, chain;
    for (int64_t i = 0; i < in.chain_count(b); ++i) {
      t.push_back(in.parameter(in.chain_first(b) + i));
      for (int a = 0; a < 3; ++a) chain.push_back(in.loop_coordinate(in.chain_first(b) + i, a));
    }
    t.front() = 0;
    t.back() = 1;
    const std::string name = "sphere side " + std::to_string(b);
    print_case(name.c_str(), t, chain, curves.knots(b), curves.control_polygon(b, 3));
  }
}

}  // namespace

int main() {
  print_wave_fit();
  print_sparse_fit();
  print_sphere_boundary_fit();
  return 0;
}
