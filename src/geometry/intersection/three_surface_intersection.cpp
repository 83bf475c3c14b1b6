// The common point of three surfaces: the point of their three tangent
// planes, relaxed, with the lines of pairs of tangent planes when the solve
// fails, target rules for nearly parallel pairs and the distance
// minimisation when those stall; then the polish by alternating projections.
#include "geometry/intersection/intersection_steps.h"

namespace hf::geometry {

using namespace intersection_steps;

// The line's direction is the cross product of the normals; a third plane through a.point across
// that direction gives a point on it, and p is then dropped onto the line. With planes z=0 and x=0
// through the origin, p (3, 4, 5) gives q (0, 4, 0). On false q is untouched.
bool project_to_plane_pair_line(const point3& p, const plane3& a, const plane3& b, point3& q) {
  point3 d = cross(a.normal, b.normal);
  // An exact zero would break the normalisation. For unit normals the solve's determinant equals
  // the length of their cross product, so pairs within about 1e-5 radian of parallel are refused
  // there.
  if (dot(d, d) == 0.0f) return false;
  d = normalised(d);
  point3 on_line{};
  if (!intersect_three_planes(a, b, {a.point, d}, on_line)) return false;
  q = add(on_line, scale(d, dot(sub(p, on_line), d)));
  return true;
}

namespace {

point3 mean_of(const std::array<point3, 3>& f) { return scale(add(add(f[0], f[1]), f[2]), 1.0f / 3.0f); }

// The target when some pair of normals is nearly parallel (c >= 0.998).
point3 parallel_pair_target(const std::array<projection_foot, 3>& feet, const std::array<point3, 3>& raw,
                            const std::array<point3, 3>& foot, const std::array<bool, 3>& parallel_pair) {
  // Pairs: 0 (1, 2), 1 (1, 3), 2 (2, 3); the surface outside pair n.
  constexpr int pair_a[3] = {0, 0, 1}, pair_b[3] = {1, 2, 2}, other[3] = {2, 1, 0};
  int pairs = 0, last = 0;
  for (int n = 0; n < 3; ++n) {
    if (parallel_pair[static_cast<std::size_t>(n)]) {
      ++pairs;
      last = n;
    }
  }
  const auto at_edge = [&feet](int s) { return feet[static_cast<std::size_t>(s)].status == -2; };
  // Two parallel pairs leave no usable plane cut. One surface at its edge gives its unextended
  // foot, two give the midpoint of their extended feet, and none or three give the mean of the
  // feet.
  if (pairs >= 2) {
    int edges = 0, first = -1, second = -1;
    for (int s = 0; s < 3; ++s) {
      if (!at_edge(s)) continue;
      ++edges;
      (first < 0 ? first : second) = s;
    }
    if (edges == 1) return raw[static_cast<std::size_t>(first)];
    if (edges == 2) return midpoint(foot[static_cast<std::size_t>(first)], foot[static_cast<std::size_t>(second)]);
    return mean_of(foot);
  }
  // With a single parallel pair, last names it. The pair gives a provisional point, which is then
  // dropped onto the tangent plane of the remaining surface o; this needs a unit normal.
  const int a = pair_a[last], b = pair_b[last], o = other[last];
  point3 r{};
  if (at_edge(a) != at_edge(b)) {
    r = raw[static_cast<std::size_t>(at_edge(a) ? a : b)];
  } else {
    r = midpoint(foot[static_cast<std::size_t>(a)], foot[static_cast<std::size_t>(b)]);
  }
  const point3& n = feet[static_cast<std::size_t>(o)].normal;
  return sub(r, scale(n, dot(sub(r, foot[static_cast<std::size_t>(o)]), n)));
}

}  // namespace

namespace {

// The iteration in the coordinates the caller's origin gives.
void three_surfaces_about_origin(const intersection_context& ctx, point3& p, const surface_entry& first,
                                 const surface_entry& second, const surface_entry& third, int32_t budget, float length,
                                 const projection_node& node, int32_t& warnings) {
  const float a = ctx.accuracy_level;
  const call_tolerances tol = tolerances_of(a, length);
  const int32_t cap = iteration_cap(budget, 4.0f, a);
  float weight = 0.5f;
  int32_t stalls = 0, still = 0, iterations = 0;
  const point3 p0 = p;
  point3 previous_minimum{};
  bool has_previous_minimum = false;
  // The fourth entry carries the starting point in params 0 to 2; minimisation_step fills in its
  // params[3] at each call and expects it to be last.
  std::array<surface_entry, 4> list{first, second, third, surface_entry{}};
  for (std::size_t k = 0; k < 3; ++k) list[3].params[k] = p0[k];
  const std::array<const surface_entry*, 3> surfaces{&first, &second, &third};
  std::array<projection_foot, 3> feet{};
  float error = 0.0f;
  do {
    ++iterations;
    const point3 p_old = p;
    std::array<point3, 3> raw{}, foot{};
    for (std::size_t s = 0; s < 3; ++s) {
      feet[s] = project_onto_entry(ctx.projection, p, *surfaces[s], node, warnings);
      // A failed projection abandons the call: p stays where the previous pass left it, with no
      // polish and no warning.
      if (feet[s].status > 0) return;
      raw[s] = feet[s].point;
      foot[s] = feet[s].status == -2 ? extend_by_tangent_plane(p, feet[s]) : feet[s].point;
    }
    // D is the widest gap between the three feet, not their distance from p.
    const float D = std::fmax(std::fmax(zeroed_distance(foot[1], foot[0], tol.eps),
                                        zeroed_distance(foot[2], foot[0], tol.eps)),
                              zeroed_distance(foot[2], foot[1], tol.eps));
    if (D <= tol.converged) {
      error = D;
      ++still;
      // In a do-while, continue goes to the loop condition, so the new error and still are tested
      // at once and p keeps its value.
      continue;
    }
    // A cosine of 0.998 is an angle of about 3.6 degrees; the absolute value lets opposed normals
    // count as parallel too.
    const std::array<bool, 3> parallel{std::fabs(dot(feet[0].normal, feet[1].normal)) >= 0.998f,
                                       std::fabs(dot(feet[0].normal, feet[2].normal)) >= 0.998f,
                                       std::fabs(dot(feet[1].normal, feet[2].normal)) >= 0.998f};
    float m = 0.0f;
    for (std::size_t k = 0; k < 3; ++k) m = std::fmax(m, std::fmax(std::fabs(foot[0][k]), std::fabs(foot[1][k])));
    // The closeness limit follows the size of the coordinates: with a largest value of 50, m is
    // 0.005. Feet no further apart than that are averaged instead of solved, and in the parallel
    // case the limit is a hundredth of it.
    m *= 1e-4f;
    int32_t step_status = 0;
    point3 q = p;
    if (!parallel[0] && !parallel[1] && !parallel[2]) {
      stalls = 0;
      if (D <= m) {
        step_status = 2;
      } else if (!intersect_three_planes({foot[0], feet[0].normal}, {foot[1], feet[1].normal},
                                         {foot[2], feet[2].normal}, q)) {
        // The fallback takes the nearest point to the start p0 on each pair's line and averages
        // the three. If one line fails, status 1 sends p to the mean of the feet.
        const plane3 t1{foot[0], feet[0].normal}, t2{foot[1], feet[1].normal}, t3{foot[2], feet[2].normal};
        point3 l12{}, l13{}, l23{};
        if (project_to_plane_pair_line(p0, t1, t2, l12) && project_to_plane_pair_line(p0, t1, t3, l13) &&
            project_to_plane_pair_line(p0, t2, t3, l23)) {
          q = mean_of({l12, l13, l23});
        } else {
          step_status = 1;
        }
      }
    } else if (D <= 0.01f * m) {
      step_status = 2;
    } else if (stalls >= 3) {
      // Passes with stalls 0 to 2 use the target rule, 3 to 5 the minimisation, and 6 ends the
      // loop. At 5, a coordinate that still differs by over 0.1% from the previous minimum resets
      // the count, which then leaves this branch as 1.
      step_status = minimisation_step(ctx, q, p, p0, D, list, tol.minimised);
      if (step_status == 0 && stalls > 4 && has_previous_minimum) {
        for (std::size_t k = 0; k < 3; ++k) {
          if (std::fabs(q[k] - previous_minimum[k]) > 1e-3f * std::fabs(q[k])) stalls = 0;
        }
      }
      previous_minimum = q;
      has_previous_minimum = true;
      ++stalls;
    } else {
      q = parallel_pair_target(feet, raw, foot, parallel);
      // The target is taken in full: p already equals q when relaxed_move is reached, whereas a
      // solved q is approached from the old p.
      p = q;
      ++stalls;
    }
    if (step_status == 0) {
      relaxed_move(p, q, weight);
    } else {
      p = mean_of(foot);
    }
    const float change = zeroed_change(p, p_old, tol.eps);
    still = change > 0.0f ? 0 : still + 1;
    error = std::fmax(change, D);
  } while (iterations < cap && error > tol.accepted && stalls < 6 && still <= 3);

  const bool edge = feet[0].status == -2 || feet[1].status == -2 || feet[2].status == -2;
  // The edge flags come from the last pass. The polish replaces error with its own measure, which
  // the warning test below then uses.
  if (error > tol.accepted && !edge) {
    const std::array<surface_entry, 3> three{first, second, third};
    error = refine_by_alternating_projection(ctx, p, 100, three, tol.converged);
  }
  if (iterations > 1 && error > 1e-3f * length && warnings < max_projection_warnings) {
    ++warnings;
    write_intersection_warning(ctx, "3", node, error, false);
  }
}

}  // namespace

void project_to_three_surfaces(const intersection_context& ctx, point3& p, const surface_entry& first,
                               const surface_entry& second, const surface_entry& third, int32_t budget, float length,
                               const projection_node& node, int32_t& warnings, const local_origin& origin) {
  in_local_coordinates<3>(origin, p, {&first, &second, &third}, [&](point3& q, const std::array<surface_entry, 3>& e) {
    three_surfaces_about_origin(ctx, q, e[0], e[1], e[2], budget, length, node, warnings);
  });
}

}  // namespace hf::geometry
