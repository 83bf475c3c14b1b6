// Lines meeting surfaces: the point where a line meets a surface, the
// thickness between the two surfaces of a paired definition along a line,
// and the interactive move of a point onto a surface along two planes.
#include <bit>

#include "geometry/intersection/intersection_steps.h"
#include "geometry/surfaces/surface_records.h"

namespace hf::geometry {

using namespace intersection_steps;

point3 intersect_line_with_surface(const projection_context& ctx, const point3& p0, const point3& d,
                                   const surface_entry& surface, float tol) {
  // Each pass recomputes q as p0 + t d from the start point, so q stays on the line and rounding
  // does not build up; the previous q only decides where the next foot falls.
  point3 q = p0;
  float previous_gap = 3.16e18f;
  int32_t iterations = 0, stalls = 0, warnings = 0;
  float gap = 0.0f;
  do {
    ++iterations;
    const projection_foot f = project_onto_entry(ctx, q, surface, silent_projection, warnings);
    const float num = dot(sub(f.point, p0), f.normal), den = dot(d, f.normal);
    // The test is relative to num, so t cannot blow up; it also catches num = den = 0. On the
    // first pass q is still p0.
    if (std::fabs(den) <= 3.16e-18f * std::fabs(num)) break;
    // The sign of the normal cancels in num / den. For the plane z = 5, p0 = (0, 0, 0) and d = (0,
    // 0.6, 0.8), t = 5 / 0.8 = 6.25 and q = (0, 3.75, 5). The gap to the old foot (0, 0, 5) is
    // 14.06, so a second pass is needed to find it 0.
    q = add(p0, scale(d, num / den));
    const point3 g = sub(q, f.point);
    gap = dot(g, g);
    // Only passes in a row count as stalls; one smaller gap starts the count again.
    stalls = gap < previous_gap ? 0 : stalls + 1;
    previous_gap = gap;
  } while (stalls < 3 && iterations < 25 && gap > tol);
  return q;
}

float intersect_line_with_paired_surfaces(const projection_context& ctx, const point3& p0, const point3& d, int32_t n,
                                          float length) {
  surface_entry paired;
  if (!surface_entry_of(ctx.ws, n, paired)) return 0.0f;
  // Parameters count from 1 and hold surface numbers as floats, so 0.5 is added before truncation:
  // 11.9998 gives 12. The range test comes before the cast, which is undefined for values an
  // int32_t cannot hold.
  const auto number = [&paired](int parameter) {
    const double v = static_cast<double>(paired.params[static_cast<std::size_t>(parameter - 1)]) + 0.5;
    return v > 0.0 && v < 2.0e9 ? static_cast<int32_t>(v) : 0;
  };
  surface_entry first, second;
  if (!surface_entry_of(ctx.ws, number(4), first) || !surface_entry_of(ctx.ws, number(5), second)) return 0.0f;
  const float tol = 1e-5f * length;
  const point3 q1 = intersect_line_with_surface(ctx, p0, d, first, tol);
  const point3 q2 = intersect_line_with_surface(ctx, p0, d, second, tol);
  const point3 g = sub(q2, q1);
  const float s = dot(g, g);
  return s > 0.0f ? std::sqrt(s) : 0.0f;
}

namespace {

// The diagonal of the box of the surface's grid record; 1.0 for a surface
// without one (or an empty box).
float grid_box_diagonal(const run::work_space& ws, int32_t n) {
  surface_header_reader header;
  if (!surface_header_of(ws, n, header)) return 1.0f;
  const int64_t position = header.words[2];
  const std::span<const int32_t> index = ws.array(run::ws_slot::surface_index);
  // The sum is taken in 64 bits, so a large position cannot wrap past the test.
  if (position < 0 || position + 8 > static_cast<int64_t>(index.size())) return 1.0f;
  const auto word = [&](int k) { return std::bit_cast<float>(index[static_cast<std::size_t>(position + k - 1)]); };
  // Words 3 to 8 are low and high bounds in pairs for x, y and z; sides 3, 4 and 12 give the
  // diagonal 13.
  const point3 extent{word(4) - word(3), word(6) - word(5), word(8) - word(7)};
  const float l = norm(extent);
  return l > 0.0f && std::isfinite(l) ? l : 1.0f;
}

// The point must fill the first three parameters, since in_local_coordinates shifts exactly those
// to the local origin.
surface_entry plane_entry(const plane3& plane) {
  surface_entry e;
  e.type = static_cast<int32_t>(surface_type::plane);
  for (std::size_t k = 0; k < 3; ++k) {
    e.params[k] = plane.point[k];
    e.params[k + 3] = plane.normal[k];
  }
  return e;
}

}  // namespace

int32_t project_point_to_surfaces(const intersection_context& ctx, point3& p, const point3& direction, int32_t n,
                                  const plane3& first, const plane3& second, int32_t budget) {
  surface_entry surface;
  if (!surface_entry_of(ctx.projection.ws, n, surface)) return 2;
  const float length = grid_box_diagonal(ctx.projection.ws, n);
  run::command_io& io = ctx.projection.io;
  const int32_t quiet = io.messages.quiet_flag;
  // Set only after the early return above, so that path has nothing to restore.
  io.messages.quiet_flag = 1;
  int32_t warnings = 0;
  const projection_foot f = project_onto_entry(ctx.projection, p, surface, point_projection, warnings);
  const float r = norm(sub(f.point, p));
  // r has no sign, so direction alone decides the side p moves to.
  if (r > 0.0f) p = add(p, scale(direction, r));
  project_to_three_surfaces(ctx, p, surface, plane_entry(first), plane_entry(second), budget, length,
                            point_projection, warnings);
  // The iteration ends within a tolerance; taking the foot puts p on the surface itself, if need
  // be slightly off the planes.
  const projection_foot last = project_onto_entry(ctx.projection, p, surface, point_projection, warnings);
  p = last.point;
  // The saved value is put back, not 0, so a caller that was already quiet stays quiet.
  io.messages.quiet_flag = quiet;
  return 0;
}

}  // namespace hf::geometry
