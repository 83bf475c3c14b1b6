// The curve where two surfaces meet: a Newton-like step from the two feet
// and their tangent planes, relaxed, with a guarded rule for nearly tangent
// surfaces and the distance minimisation when the geometric steps stall;
// then a polish by alternating projections and the warning of a large
// remaining error. Also the shared steps of the family.
#include <cstdio>

#include "geometry/intersection/intersection_steps.h"
#include "geometry/projection/distance_minimisation.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::geometry {
namespace intersection_steps {

// Right-aligned in 13 characters: 1234.5 becomes two blanks and 1.23450E+03.
std::string format_error_e13(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%13.5E", static_cast<double>(value));
  return text;
}

void write_intersection_warning(const intersection_context& ctx, std::string_view surfaces, const projection_node& node,
                                float error, bool nearly_tangent) {
  run::command_io& io = ctx.projection.io;
  run::write_message(io, " warning - numerical error when intersecting " + std::string(surfaces) + " surfaces");
  run::write_message(io, "  at node i=" + run::format_integer(node.i, 6) + ", j=" + run::format_integer(node.j, 6) +
                             ", k=" + run::format_integer(node.k, 6) + " in part " +
                             run::format_integer(ctx.part_number, 6));
  run::write_message(io, "  with approximate numerical error of " + format_error_e13(error));
  if (nearly_tangent) run::write_message(io, "  surfaces are nearly tangent");
}

// Needs the point entry as the last of list, with its coordinates already set. Status 0 tells the
// caller that q can be used as a target.
int32_t minimisation_step(const intersection_context& ctx, point3& q, const point3& p, const point3& p0, float spread,
                          std::span<surface_entry> list, float tolerance) {
  surface_entry& point_entry = list.back();
  const float away = 2.5f * norm(sub(p0, p));
  // The value is 1 until 2.5 times the distance from the start exceeds spread, then falls off:
  // with spread 0.1 and p moved 0.4, away is 1 and the value 0.1. A zero away takes the first
  // branch, so there is no division by it.
  point_entry.params[3] = away <= spread ? 1.0f : spread / away;
  const float s = 10.0f * spread;
  std::array<point3, 3> directions{point3{s, 0, 0}, point3{0, s, 0}, point3{0, 0, s}};
  q = p;
  int32_t status = minimise_surface_distance(ctx.projection, q, directions, list, 10, tolerance);
  if (status == no_significant_improvement) {
    // The second try goes on from q along another set of three perpendicular directions of the
    // same length s, turned away from the axes the first try used.
    directions = {point3{0.707106f * s, -0.5f * s, -0.5f * s}, point3{0.0f, -0.707106f * s, 0.707106f * s},
                  point3{0.707106f * s, 0.5f * s, 0.5f * s}};
    status = minimise_surface_distance(ctx.projection, q, directions, list, 10, tolerance);
  }
  return status;
}

}  // namespace intersection_steps

using namespace intersection_steps;

// Cramer's rule written with cross products. For the planes x=1, y=2 and z=3 the determinant is 1
// and q is (1, 2, 3). q is assigned only after all three coordinates pass, so callers can keep
// their old value on false.
bool intersect_three_planes(const plane3& a, const plane3& b, const plane3& c, point3& q) {
  const point3 bc = cross(b.normal, c.normal), ca = cross(c.normal, a.normal), ab = cross(a.normal, b.normal);
  const float det = dot(a.normal, bc);
  // For unit normals the determinant is the volume they span; it goes to zero when two are
  // parallel or all three lie in one plane.
  if (std::fabs(det) <= 1e-5f) return false;
  const float da = dot(a.point, a.normal), db = dot(b.point, b.normal), dc = dot(c.point, c.normal);
  point3 r{};
  for (std::size_t k = 0; k < 3; ++k) {
    const float numerator = da * bc[k] + db * ca[k] + dc * ab[k];
    // Bounds each coordinate to about 3.2e17 before dividing, so that its square still fits a
    // float.
    if (std::fabs(numerator) * 3.16e-18f >= std::fabs(det)) return false;
    r[k] = numerator / det;
  }
  q = r;
  return true;
}

float refine_by_alternating_projection(const intersection_context& ctx, point3& p, int32_t budget,
                                       std::span<const surface_entry> entries, float tolerance) {
  // A private count, so the projections of the polish do not use up the caller's warnings.
  int32_t warnings = 0;
  // The product is formed in double and capped before the conversion, since a value beyond int32_t
  // could not be converted.
  const double v = static_cast<double>(budget) * ctx.accuracy_level;
  const int32_t sweeps = v > 1.0e6 ? 1'000'000 : static_cast<int32_t>(v);
  float reference = 0.0f;
  for (int32_t s = 0; s < sweeps; ++s) {
    const point3 start = p;
    float total = 0.0f;
    // Each surface is projected from the foot on the one before, so the order of entries matters
    // and a sweep ends on the last surface that could be projected.
    for (const surface_entry& e : entries) {
      const projection_foot f = project_onto_entry(ctx.projection, p, e, point_projection, warnings);
      if (f.status > 0) continue;
      total += zeroed_change(f.point, p, 1e-6f);
      p = f.point;
    }
    if (zeroed_change(p, start, 1e-6f) <= tolerance) break;
    // When a sweep moved less than the one before, p is pushed on along the sweep's displacement
    // by under a tenth: movement 2 after 4 adds 5%. In the first sweep reference is 0, so there is
    // no push and no division.
    if (total < reference) p = add(p, scale(sub(p, start), 0.1f * total / reference));
    reference = total;
  }
  // The error is measured afresh with p held still, as the largest distance to a surface; failed
  // projections do not count towards it.
  float error = 0.0f;
  for (const surface_entry& e : entries) {
    const projection_foot f = project_onto_entry(ctx.projection, p, e, point_projection, warnings);
    if (f.status <= 0) error = std::fmax(error, zeroed_change(f.point, p, 1e-6f));
  }
  return error;
}

namespace {

// The iteration in the coordinates the caller's origin gives.
void two_surfaces_about_origin(const intersection_context& ctx, point3& p, const surface_entry& first,
                               const surface_entry& second, int32_t budget, float length, const projection_node& node,
                               int32_t& warnings, int32_t& at_edge) {
  const float a = ctx.accuracy_level;
  const call_tolerances tol = tolerances_of(a, length);
  const int32_t cap = iteration_cap(budget, 1.0f, a);
  float weight = 0.5f;
  bool axis = false;
  int32_t stalls = 0, still = 0, iterations = 0;
  int32_t step_status = 0;  // before any solve a tangent-rule step moves toward its target
  const point3 p0 = p;
  point3 axis_normal{}, previous_minimum{};
  bool has_previous_minimum = false;
  std::array<surface_entry, 3> list{first, second, surface_entry{}};
  list[2].params[0] = p0[0];
  list[2].params[1] = p0[1];
  list[2].params[2] = p0[2];
  float error = 0.0f, c = 0.0f;
  projection_foot f1, f2;
  do {
    ++iterations;
    f1 = project_onto_entry(ctx.projection, p, first, node, warnings);
    // Returning here skips the assignment at the end, so at_edge keeps the caller's value and p
    // that of the previous pass.
    if (f1.status > 0) return;
    f2 = project_onto_entry(ctx.projection, p, second, node, warnings);
    if (f2.status > 0) return;
    const bool edge1 = f1.status == -2, edge2 = f2.status == -2;
    if (iterations == 1 && (edge1 || edge2)) {
      const point3 d = sub(f2.point, f1.point), r = sub(p, f1.point);
      const float dd = dot(d, d), rr = dot(r, r);
      if (!(dd > 0.0f)) {
        p = midpoint(f1.point, f2.point);
      } else {
        const float t = dot(scale(d, 1.0f / std::sqrt(dd)), r);
        p = t <= 0.0f ? f1.point : t >= rr ? f2.point : add(f1.point, scale(r, t / rr));
      }
      // Puts error above the accepted limit even if that limit is 0, so the loop condition does
      // not take this placing pass for convergence.
      error = tol.accepted * 2.0f + 1.0f;
      continue;
    }
    c = std::fabs(dot(f1.normal, f2.normal));
    point3 P1 = f1.point, P2 = f2.point;
    // Edge feet are moved onto their tangent planes only when the planes cross at more than about
    // 24 degrees (cosine 0.91); at flatter angles the feet themselves are used.
    if ((edge1 || edge2) && c < 0.91f) {
      if (edge1) P1 = extend_by_tangent_plane(p, f1);
      if (edge2) P2 = extend_by_tangent_plane(p, f2);
    }
    const point3 p_old = p;
    const float D = std::fmax(zeroed_distance(P1, p, tol.eps), zeroed_distance(P2, p, tol.eps));
    if (D <= tol.converged) {
      error = D;
      ++still;
      continue;
    }
    float m = 0.0f;
    for (std::size_t k = 0; k < 3; ++k) m = std::fmax(m, std::fmax(std::fabs(P1[k]), std::fabs(P2[k])));
    m *= 1e-4f;
    point3 q = p;
    // The third plane passes through p across axis_normal, so when that is the direction of the
    // line where the tangent planes meet, q is the point of the line nearest p. axis_normal must
    // be set before the call; on failure q stays at p and status 1 selects the midpoint.
    const auto solve = [&] {
      point3 solution = p;
      step_status = intersect_three_planes({P1, f1.normal}, {P2, f2.normal}, {p, axis_normal}, solution) ? 0 : 1;
      if (step_status == 0) q = solution;
    };
    if (D <= m && !axis) {
      step_status = 2;
    } else if (c < 0.75f) {
      stalls = 0;
      // Once an axis is known, a pass with a foot at an edge keeps it instead of taking a new one
      // from the edge normals.
      if (!(axis && (edge1 || edge2))) {
        const point3 x = cross(f1.normal, f2.normal);
        if (x[0] == 0.0f && x[1] == 0.0f && x[2] == 0.0f) return;
        axis_normal = normalised(x);
        axis = true;
      }
      solve();
    } else {
      // For nearly parallel normals, a foot further from p than a tenth of length gives its
      // direction from p in place of the normal, unless its status is -1. These directions shape
      // only the third plane; the two tangent planes keep their own normals.
      const point3 e1 = f1.status == -1 || norm(sub(P1, p)) <= 0.1f * length ? f1.normal : normalised(sub(P1, p));
      const point3 e2 = f2.status == -1 || norm(sub(P2, p)) <= 0.1f * length ? f2.normal : normalised(sub(P2, p));
      const point3 n3 = cross(e1, e2);
      // For unit vectors this is the squared sine of their angle, so 0.05 means about 13 degrees.
      if (dot(n3, n3) > 0.05f) {
        stalls = 0;
        axis_normal = axis && !edge1 && !edge2 ? n3 : normalised(n3);
        solve();
      } else if (stalls >= 3) {
        // Dropping the axis lets a later pass with D within m settle on the midpoint again.
        axis = false;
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
        // This rule leaves step_status as the last pass that set it did, so q is used only if that
        // status was 0; otherwise p goes to the midpoint of P1 and P2.
        if (edge1 && edge2) {
          q = midpoint(extend_by_tangent_plane(p, f1), extend_by_tangent_plane(p, f2));
        } else {
          q = edge1 ? f1.point : edge2 ? f2.point : midpoint(f1.point, f2.point);
        }
        ++stalls;
      }
    }
    if (step_status == 0) {
      relaxed_move(p, q, weight);
    } else {
      p = midpoint(P1, P2);
    }
    const float change = zeroed_change(p, p_old, tol.eps);
    still = change > 0.0f ? 0 : still + 1;
    error = std::fmax(change, D);
  } while (iterations < cap && error > tol.accepted && stalls < 6 && still < 3);

  const bool edge = f1.status == -2 || f2.status == -2;
  if (error > tol.accepted && !edge) {
    const std::array<surface_entry, 2> pair{first, second};
    error = refine_by_alternating_projection(ctx, p, 100, pair, tol.converged);
  }
  // Besides a second pass and an error over 0.1% of length, the warning needs a positive node.i,
  // so calls without such a node stay silent. c is the cosine from the last pass that computed it.
  if (iterations > 1 && error > 1e-3f * length && warnings < max_projection_warnings && node.i > 0) {
    ++warnings;
    write_intersection_warning(ctx, "2", node, error, c > 0.95f);
  }
  at_edge = edge ? 1 : 0;
}

}  // namespace

void project_to_two_surfaces(const intersection_context& ctx, point3& p, const surface_entry& first,
                             const surface_entry& second, int32_t budget, float length, const projection_node& node,
                             int32_t& warnings, int32_t& at_edge, const local_origin& origin) {
  // The iteration sees only the q and entries it is handed here; warnings and at_edge are captured
  // by reference and reach the caller directly.
  in_local_coordinates<2>(origin, p, {&first, &second}, [&](point3& q, const std::array<surface_entry, 2>& e) {
    two_surfaces_about_origin(ctx, q, e[0], e[1], budget, length, node, warnings, at_edge);
  });
}

}  // namespace hf::geometry
