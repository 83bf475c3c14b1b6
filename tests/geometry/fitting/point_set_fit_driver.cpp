// Runs the boundary fit and the surface fit on the points of a point file, as
// the point-set panel does (degree 3, method 1, option word 3), and prints
// what the fits left in the tail of the point set, for the scripts that check
// the results against an independent reference:
//
//   point_set_fit_driver POINTS TOLERANCE [COMMANDS CURVE SURFACE]
//
// POINTS holds "x y z flag" lines (every point a surface point, the flag's
// bits 1, 2, 4, 8 the boundaries 1-4). Output lines, values separated by
// blanks:
//   boundary_fit STATUS TOLERANCE
//   surface_fit STATUS TOLERANCE
//   degree K
//   curve B M knots... (M values) then the control points (x y z each)
//   surface N1 N2 K1 K2 knots1... knots2... net... (the fitted record)
// With COMMANDS, the "curd" and "sd" text of the results (curve number CURVE,
// surface number SURFACE) is written there as the panel's Save writes it.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/fitting/boundary_fit_driver.h"
#include "geometry/fitting/fit_command_text.h"
#include "geometry/fitting/fit_context.h"
#include "geometry/fitting/pick_buffer.h"
#include "geometry/fitting/point_set_record.h"
#include "geometry/fitting/surface_fit_driver.h"
#include "merge/tolerance/bucket_grid.h"
#include "run/work_space/work_space.h"
#include "flagged_point_set.h"

namespace {

using namespace hf;

using geometry::fit_test::flagged_point;

bool read_flagged_points(const char* path, std::vector<flagged_point>& points) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    flagged_point p{};
    if (!(fields >> p.x >> p.y >> p.z)) continue;
    if (!(fields >> p.flag)) p.flag = 0;
    points.push_back(p);
  }
  return true;
}

void print_values(const std::vector<float>& v) {
  for (float f : v) std::printf(" %.9g", static_cast<double>(f));
}

void print_tail(run::work_space& ws) {
  const auto words = ws.array(run::ws_slot::point_sets);
  const geometry::fit_tail_layout layout = geometry::locate_fit_tail(words);
  if (!layout.has_boundary_fit()) {
    std::printf("no_tail\n");
    return;
  }
  const int32_t k = layout.degree;
  std::printf("degree %d\n", k);
  const geometry::boundary_curve_record curves = layout.curves(words);
  for (int b = 1; b <= 4; ++b) {
    std::printf("curve %d %d", b, curves.knot_count(b));
    print_values(curves.knots(b));
    print_values(curves.control_polygon(b, k));
    std::printf("\n");
  }
  if (!layout.has_surface_fit()) {
    std::printf("no_fitted_surface\n");
    return;
  }
  const geometry::const_fit_surface_record fitted{std::span<const int32_t>(words).subspan(
      static_cast<size_t>(layout.fitted_surface_start), static_cast<size_t>(layout.fitted_surface_words))};
  std::printf("surface %d %d %d %d", fitted.N1(), fitted.N2(), fitted.k1(), fitted.k2());
  print_values(fitted.knot_vector(1));
  print_values(fitted.knot_vector(2));
  print_values(fitted.net());
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 6) {
    std::fprintf(stderr, "usage: point_set_fit_driver POINTS TOLERANCE [COMMANDS CURVE SURFACE]\n");
    return 2;
  }
  std::vector<flagged_point> points;
  if (!read_flagged_points(argv[1], points)) {
    std::fprintf(stderr, "point_set_fit_driver: cannot read %s\n", argv[1]);
    return 2;
  }
  run::work_space ws;
  if (!ws.allocate(4'000'000) || !geometry::fit_test::load_flagged_points(ws, points)) {
    std::fprintf(stderr, "point_set_fit_driver: no work space for %zu points\n", points.size());
    return 2;
  }
  geometry::pick_buffer picks;
  int32_t grid_capacity = 0;
  int beeps = 0;
  geometry::fit_context fc{ws, picks, 0.0f, grid_capacity, [&beeps] { ++beeps; },
                           [](int64_t n, float a, float b, float c) { return merge::size_bucket_grid_cell(n, a, b, c); }};

  const float given = std::strtof(argv[2], nullptr);
  float tolerance = given;
  int32_t status = 0;
  geometry::fit_boundary(fc, 3, tolerance, status);
  std::printf("boundary_fit %d %.9g\n", status, static_cast<double>(tolerance));
  if (status == 0) {
    tolerance = given;
    geometry::surface_fit_notes notes;
    geometry::fit_surface(fc, 1, 3, tolerance, status, &notes);
    std::printf("surface_fit %d %.9g\n", status, static_cast<double>(tolerance));
    std::printf("surface_notes reached %d passes %d faired %d knots %d rms %.6g %.6g\n", notes.tolerance_reached,
                notes.passes, notes.faired_passes, notes.knots_inserted, static_cast<double>(notes.rms_i),
                static_cast<double>(notes.rms_j));
  }
  print_tail(ws);
  std::printf("beeps %d\n", beeps);

  if (argc == 6) {
    std::ofstream out(argv[3]);
    const geometry::fit_command_line_sink sink = [&out](std::string_view line, bool, bool) { out << line << '\n'; };
    geometry::fit_command_writer_state state;
    const std::span<const int32_t> slot = ws.array(run::ws_slot::point_sets);
    // Each pass continues the text until the writer says it is complete.
    int32_t number = std::atoi(argv[4]);
    while (geometry::write_boundary_curve_commands(state, slot, number, sink)) number = 0;
    number = std::atoi(argv[5]);
    while (geometry::write_surface_commands(state, slot, number, sink)) number = 0;
    if (!out) return 2;
  }
  return 0;
}
