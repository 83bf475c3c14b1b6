// The segment sub-commands of ld: points, lists, steps and tangent points,
// crossings and interpolated curves, arcs, ellipses, tangent arcs, fillets,
// shifted copies, offsets, polar tables and function curves. Each appends to
// the current curve and ends by setting its point count.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <string>

#include "geometry/curves_2d/arc_constructions.h"
#include "geometry/curves_2d/arc_sampling.h"
#include "geometry/curves_2d/curve_2d_command_support.h"
#include "geometry/curves_2d/curve_intersection.h"
#include "geometry/curves_2d/curve_offsets.h"
#include "geometry/curves_2d/function_curves.h"
#include "run/input/keyword_reader.h"
#include "run/input/list_readers.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::geometry {
namespace {

// Each message exists for one minimum that has_points can be asked for. The text states that
// minimum, so a new minimum needs a text of its own.
constexpr std::string_view no_points_message = " error - no points in 2D curve definition";
constexpr std::string_view two_points_message = " error - 2 points must be defined before using this command";

// Guard for the commands that start from the end of the current curve: last_point(0) needs one
// point, last_point(1) needs two. It writes the error itself, so a caller just returns on false. A
// needed count other than 1 selects the two-point text.
bool has_points(curve_command& c, int32_t needed) {
  if (c.st().current_2d_curve_points >= needed) return true;
  report_error(c, needed == 1 ? no_points_message : two_points_message);
  return false;
}

// Reads the values of a list typed one by one up to ";".
bool read_value_list(curve_command& c, std::string_view first_prompt, std::string_view next_prompt,
                     std::vector<float>& values) {
  // The loop asks for a value before it looks for the end of the list, so on success values holds
  // at least one number. coordinate_lists_command relies on this when it calls back() on the list.
  for (;;) {
    float v = 0;
    if (!read_real(c, values.empty() ? first_prompt : first_prompt, v)) return false;
    values.push_back(v);
    bool ok = true;
    if (at_list_end(c, next_prompt, ok)) return ok;
  }
}

// Removes the last point while it repeats the one before it.
void trim_repeats(curve_command& c) {
  // Works from the end of the curve and stops at the first distinct pair or when one point is
  // left, so it cannot empty a curve. The tolerance is relative and taken per coordinate: x of 100
  // and 100.0001 differ by 0.0001, within 1.0e-6 * 200 = 0.0002, and count as equal. Two zeros
  // compare as 0 <= 0 and are equal too.
  while (c.st().current_2d_curve_points >= 2) {
    const point_2d q = c.store.last_point(0), p = c.store.last_point(1);
    const bool same_x = std::fabs(q.x - p.x) <= 1.0e-6f * (std::fabs(p.x) + std::fabs(q.x));
    const bool same_z = std::fabs(q.z - p.z) <= 1.0e-6f * (std::fabs(p.z) + std::fabs(q.z));
    if (!same_x || !same_z) return;
    c.store.remove_last_point();
  }
}

// A signed curve number: the curve |n|, backwards when n is negative.
bool read_signed_curve(curve_command& c, std::string_view prompt, int32_t& n, std::vector<point_2d>& points) {
  // The sign stays in n and the points come back in stored order, so reversing is the caller's
  // task. The number is checked before the store is asked for its points.
  if (!read_integer(c, prompt, n) || !check_curve_number(c, std::abs(n))) return false;
  points = c.store.points(std::abs(n));
  return true;
}

}  // namespace

// lp | lp2  x z  x z ... ;
void point_list_command(curve_command& c) {
  // Points go into the store one at a time as they are read, unlike the commands that collect a
  // vector first. A bad coordinate therefore ends the command with the earlier points already
  // appended.
  for (;;) {
    point_2d p;
    if (!read_point(c, " next x-coordinate:", " next z-coordinate:", p)) return;
    bool keep = true;
    // A point that coincides with the last one up to 32-bit rounding is dropped silently, and
    // reading goes on. The comparison is strict, so a repeated (0, 0) gives 0 > 0 and is dropped
    // as well. On an empty curve there is nothing to compare with and the point is kept.
    if (c.st().current_2d_curve_points > 0) {
      const point_2d l = c.store.last_point();
      const float d = std::sqrt((p.x - l.x) * (p.x - l.x) + (p.z - l.z) * (p.z - l.z));
      keep = d > 1.193e-7f * (std::fabs(l.x) + std::fabs(p.x) + std::fabs(p.z) + std::fabs(l.z));
    }
    if (keep && !c.store.append(p)) return;
    bool ok = true;
    if (at_list_end(c, " ; or next x-coordinate:", ok)) break;
  }
  c.store.close_segment();
}

// lq  x ... ;  z ... ;
void coordinate_lists_command(curve_command& c) {
  std::vector<float> xs, zs;
  if (!read_value_list(c, " next x-coordinate:", " ; or next x-coordinate:", xs)) return;
  if (!read_value_list(c, " next z-coordinate:", " ; or next z-coordinate:", zs)) return;
  // The shorter list is continued with its last difference, fixed before the loop. With x = 0 1
  // and four z values, x becomes 0 1 2 3; a list of one value has step 0, so z = 5 is repeated and
  // gives a line of constant z.
  const auto extend = [](std::vector<float>& v, std::size_t n) {
    const float step = v.size() > 1 ? v[v.size() - 1] - v[v.size() - 2] : 0.0f;
    while (v.size() < n) v.push_back(v.back() + step);
  };
  const std::size_t n = std::max(xs.size(), zs.size());
  extend(xs, n);
  extend(zs, n);
  std::vector<point_2d> points;
  for (std::size_t k = 0; k < n; ++k) points.push_back({xs[k], zs[k]});
  (void)append_and_close(c, points);
}

// lvc  angle length
void vector_step_command(curve_command& c) {
  if (!has_points(c, 1)) return;
  float a = 0, l = 0;
  if (!read_real(c, " angle:", a) || !read_real(c, " length:", l)) return;
  // Tested before the direction is used, because a step of length 0 would append a copy of the
  // last point.
  if (l == 0) return discard_error(c, " error - zero length 2D curve - retype command");
  const point_2d last = c.store.last_point();
  // The angle is typed in degrees and measured from +x towards +z. The length enters by its
  // absolute value, so a minus sign does not turn the step round: from (1, 2), angle 90 with
  // length 3 or -3 both lead to (1, 5), up to rounding.
  const float r = a * degrees_to_radians_factor();
  (void)append_and_close(c, {{last.x + std::fabs(l) * std::cos(r), last.z + std::fabs(l) * std::sin(r)}});
}

// lpta  xc zc radius
void tangent_point_command(curve_command& c) {
  if (!has_points(c, 1)) return;
  point_2d centre;
  float r = 0;
  if (!read_point(c, " x-coordinate of center:", " z-coordinate of center:", centre)) return;
  if (!read_real(c, " radius:", r)) return;
  if (r == 0) return report_error(c, " error - radius must be positive");
  const point_2d last = c.store.last_point();
  // From inside a circle no tangent line exists, and on the circle the tangent point would be the
  // last point itself, so equality is refused too. For a centre at (0, 0) and radius 5, a last
  // point of (5, 0) fails and (5.1, 0) passes.
  if (std::hypot(last.x - centre.x, last.z - centre.z) <= std::fabs(r))
    return report_error(c, " error - last point in 2D curve must be outside the circle");
  std::vector<point_2d> out;
  append_tangent_point_on_circle(r, last, centre, out);
  (void)append_and_close(c, out);
}

// lpil  a b
void curve_crossing_command(curve_command& c) {
  int32_t a = 0, b = 0;
  if (!read_integer(c, " first 2D curve number:", a) || !check_curve_number(c, std::abs(a))) return;
  if (!read_integer(c, " second 2D curve number:", b) || !check_curve_number(c, std::abs(b))) return;
  // Signs are accepted in both curve numbers but have no effect here, as the points are taken in
  // stored order. With several crossings the one in r.at is used after a warning; with none an
  // empty vector is handed on.
  const curve_crossing r = intersect_2d_curves(c.store.points(std::abs(a)), c.store.points(std::abs(b)));
  if (r.count > 1)
    run::write_message(c.io(), " warning - used first of " + run::format_integer(r.count, 4) +
                                   " intersections of two 2D curves");
  (void)append_and_close(c, r.found ? std::vector<point_2d>{r.at} : std::vector<point_2d>{});
}

// lint  a b t
void interpolated_curve_command(curve_command& c) {
  int32_t a = 0, b = 0;
  std::vector<point_2d> pa, pb;
  if (!read_signed_curve(c, " first 2D curve number:", a, pa)) return;
  if (!read_signed_curve(c, " second 2D curve number:", b, pb)) return;
  float t = 0;
  if (!read_real(c, " interpolation parameter:", t)) return;
  // Each output point needs a partner on both curves, so the result has as many points as the
  // shorter one.
  const std::size_t m = std::min(pa.size(), pb.size());
  std::vector<point_2d> out;
  for (std::size_t k = 1; k <= m; ++k) {
    const point_2d& p = pa[a < 0 ? m - k : k - 1];
    const point_2d& q = pb[b < 0 ? m - k : k - 1];
    // t is the weight of the first curve: 1 reproduces its points, 0 those of the second. With p.x
    // = 4, q.x = 8 and t = 0.25 the result is 1 + 6 = 7. Nothing limits t to 0..1, so other values
    // extrapolate.
    out.push_back({t * p.x + (1 - t) * q.x, t * p.z + (1 - t) * q.z});
  }
  (void)append_and_close(c, out);
}

// lap xe ze xc zc | lar xe ze radius | lad xc zc angle
void arc_command(curve_command& c) {
  if (!has_points(c, 1)) return;
  const point_2d last = c.store.last_point();
  std::vector<point_2d> out;
  // The lad form has no typed end point: the angle swept about the centre from the last point
  // decides where the arc stops. It finishes inside this branch; lap and lar go on below to a
  // shared ending.
  if (run::keyword_is(c.keyword, "lad")) {
    point_2d centre;
    float angle = 0;
    if (!read_point(c, " x-coordinate of center:", " z-coordinate of center:", centre)) return;
    if (!read_real(c, " angle:", angle)) return;
    // The point count follows from the angle alone, so room is checked before any point is
    // computed.
    if (!check_arc_room(c, arc_by_angle_point_count(angle))) return;
    append_arc_by_angle(angle, last, centre, out);
    (void)append_and_close(c, out);
    return;
  }
  point_2d end;
  if (!read_point(c, " x-coordinate of termination:", " z-coordinate of termination:", end)) return;
  point_2d centre;
  if (run::keyword_is(c.keyword, "lap")) {
    if (!read_point(c, " x-coordinate of center:", " z-coordinate of center:", centre)) return;
  } else {
    float r = 0;
    if (!read_real(c, " radius:", r)) return;
    // For lar the centre is derived from the chord between the last point and the typed end. r is
    // passed as a variable because the construction may change it; the warning below then prints
    // the value actually used.
    const construction_status s = arc_centre_from_chord(last, end, r, centre);
    // Equal end points give no chord to place a centre on. This is a warning and not an error: the
    // segment is closed with nothing added.
    if (s == construction_status::same_end_points) {
      run::write_message(c.io(), " warning - no arc appending because end points are the same");
      c.store.close_segment();
      return;
    }
    if (s == construction_status::radius_changed) {
      std::array<char, 24> text{};
      std::snprintf(text.data(), text.size(), "%13.6E", static_cast<double>(r));
      run::write_message(c.io(), std::string(" warning - radius changed to ") + text.data());
    }
  }
  // Both forms have a centre by now, typed for lap and computed for lar, so the arc is built the
  // same way for both.
  append_arc_to_point(last, end, centre, out);
  (void)append_and_close(c, out);
}

// lep  a b xc zc theta1 theta2 phi
void ellipse_command(curve_command& c) {
  float a = 0, b = 0, t1 = 0, t2 = 0, phi = 0;
  point_2d centre;
  if (!read_real(c, " length of first axis of the ellipse:", a)) return;
  if (!read_real(c, " length of second axis of the ellipse:", b)) return;
  if (!read_point(c, " x-coordinate of center:", " z-coordinate of center:", centre)) return;
  if (!read_real(c, " first angle:", t1) || !read_real(c, " second angle:", t2)) return;
  if (!read_real(c, " angular rotation of ellipse:", phi)) return;
  // Zero axes and equal angles are refused before elliptic_arc_point_count sees them. The angles
  // are compared as typed, so 0 and 360 pass as different.
  if (a == 0 || b == 0) return discard_error(c, " error - semi-major or semi-minor axes may not be zero");
  if (t1 == t2) return discard_error(c, " error - beginning and ending angle must be different");
  if (!check_arc_room(c, elliptic_arc_point_count(a, b, t1, t2))) return;
  std::vector<point_2d> out;
  append_elliptic_arc(a, b, centre, t1, t2, phi, out);
  (void)append_and_close(c, out);
}

// ltp xt zt r | lpt x1 z1 x2 z2 r | lat x1 z1 x2 z2 r
void tangent_arc_command(curve_command& c) {
  const bool ltp = run::keyword_is(c.keyword, "ltp");
  const bool lat = run::keyword_is(c.keyword, "lat");
  // The ltp arc leaves along the direction of the last two points, so repeats at the end must go
  // first, as they give no direction. Trimming can shorten the curve, hence the second count: a
  // curve of (1, 0), (1, 0) passes the first test, is cut to one point and fails the second. The
  // trimming stays even when a later value is refused.
  if (ltp) {
    if (!has_points(c, 2)) return;
    trim_repeats(c);
    if (!has_points(c, 2)) return;
  } else if (!has_points(c, lat ? 2 : 1)) {
    return;
  }
  point_2d first, second;
  if (ltp) {
    if (!read_point(c, " x-coordinate of termination:", " z-coordinate of termination:", first)) return;
  } else {
    if (!read_point(c, " x-coordinate of first point:", " z-coordinate of first point:", first)) return;
    if (!read_point(c, " x-coordinate of second point:", " z-coordinate of second point:", second)) return;
  }
  float r = 0;
  if (!read_real(c, " radius:", r)) return;
  std::vector<point_2d> out;
  construction_status s = construction_status::done;
  if (lat) {
    // The first line is given by the last two curve points, the second by the two typed points.
    // The construction works on a copy of the last point, which is written back after success
    // alone, so a failed lat leaves the curve as it was.
    point_2d last = c.store.last_point();
    s = append_tangent_arc_between_lines(r, c.store.last_point(1), last, first, second, out);
    if (s == construction_status::done) c.store.replace_last_point(last);
  } else {
    // Written as !(r > 0) so that a NaN radius is refused along with zero and negative ones. lat
    // does not pass here; its radius goes to the construction with its sign.
    if (!(r > 0)) return report_error(c, " error - radius must be positive");
    if (ltp) {
      point_2d last = c.store.last_point();
      s = append_tangent_arc_to_point(r, c.store.last_point(1), last, first, false, out);
      if (s == construction_status::done) c.store.replace_last_point(last);
    } else {
      // lpt is solved backwards: the typed line plays the part that the curve end plays for ltp,
      // and the last curve point is the target. The flag is true here and false for ltp. The
      // stored last point is not replaced.
      s = append_tangent_arc_to_point(r, second, first, c.store.last_point(), true, out);
    }
  }
  switch (s) {
    case construction_status::first_line_zero:
      return report_error(c, " error - first line segment has zero length");
    case construction_status::second_line_zero:
      return report_error(c, " error - second line segment has zero length");
    case construction_status::ill_posed:
      return report_error(c, " error - ill-posed tangent arc problem");
    default:
      break;
  }
  // The order matters: the construction can leave equal points at the end, which can be trimmed
  // only once they are in the store, and close_segment must come after that to see the final
  // number of points.
  if (!c.store.append_all(out)) return;
  if (!lat) trim_repeats(c);
  c.store.close_segment();
}

// ltas  xc1 zc1 rotation xc2 zc2 radius
void two_circle_tangent_command(curve_command& c) {
  if (!has_points(c, 1)) return;
  point_2d c1, c2;
  float rotation = 0, r = 0;
  if (!read_point(c, " x-coordinate of first arc center:", " z-coordinate of first arc center:", c1)) return;
  if (!read_real(c, " rotation (1 or -1):", rotation)) return;
  if (!read_point(c, " x-coordinate of second arc center:", " z-coordinate of second arc center:", c2)) return;
  if (!read_real(c, " radius:", r)) return;
  std::vector<point_2d> out;
  const construction_status s = append_tangent_line_two_circles(rotation, r, c.store.last_point(), c1, c2, out);
  // Both special outcomes are warnings that end the command before anything is appended.
  if (s == construction_status::last_point_at_centre)
    return run::write_message(c.io(), " warning - last point at center of first circle");
  if (s == construction_status::circle_contained)
    return run::write_message(c.io(), " warning - one circle contained in the other");
  (void)append_and_close(c, out);
}

// lfil  a1 x2 z2 a2 radius
void fillet_command(curve_command& c) {
  if (!has_points(c, 1)) return;
  float a1 = 0, a2 = 0, r = 0;
  point_2d second;
  if (!read_real(c, " angle of first tangent:", a1)) return;
  if (!read_point(c, " x-coordinate of second point:", " z-coordinate of second point:", second)) return;
  if (!read_real(c, " angle of second tangent:", a2) || !read_real(c, " radius:", r)) return;
  std::vector<point_2d> out;
  // Any status other than done leads to the same message, and what was collected in out is not
  // used.
  if (append_fillet(c.store.last_point(), a1, second, a2, r, out) != construction_status::done)
    return discard_error(c, " error - cannot construct fillet");
  (void)append_and_close(c, out);
}

// lstl  n dx dz
void translated_copy_command(curve_command& c) {
  int32_t n = 0;
  std::vector<point_2d> points;
  if (!read_signed_curve(c, " 2D curve number to translate:", n, points)) return;
  float dx = 0, dz = 0;
  if (!read_real(c, " x-component of translation:", dx) || !read_real(c, " z-component of translation:", dz)) return;
  // The reversal happens on the local copy, so the source curve keeps its order. The shift is the
  // same for all points, so reversing before or after it gives the same result.
  if (n < 0) std::reverse(points.begin(), points.end());
  translate_points(points, dx, dz);
  (void)append_and_close(c, points);
}

// lod n d | lo n x1 z1 x2 z2 | lnof n d
void offset_command(curve_command& c) {
  const bool lo = run::keyword_is(c.keyword, "lo");
  int32_t n = 0;
  std::vector<point_2d> source;
  if (!read_signed_curve(c, lo ? " 2D curve number:" : " 2D curve number to offset:", n, source)) return;
  // The sign of the curve number becomes a direction passed to the offset functions; source itself
  // stays in stored order.
  const int direction = n < 0 ? -1 : 1;
  float d = 0;
  point_2d first, last;
  // lo derives its offset from two typed points and leaves d at 0; the other two forms read d and
  // leave the points at their defaults. All are passed on together, and the mode tells which of
  // them count.
  if (lo) {
    if (!read_point(c, " x-coordinate of first point:", " z-coordinate of first point:", first)) return;
    if (!read_point(c, " x-coordinate of last point:", " z-coordinate of last point:", last)) return;
  } else if (!read_real(c, " offset:", d)) {
    return;
  }
  std::vector<point_2d> out;
  if (run::keyword_is(c.keyword, "lnof")) {
    offset_2d_curve_along_normals(source, d, direction, out);
  } else if (!offset_2d_curve(source, lo ? offset_mode::between_points : offset_mode::constant, d, first, last,
                              direction, out)) {
    return report_error(c, " error - 2D curve is badly conditioned for an offset");
  }
  (void)append_and_close(c, out);
}

// ltbc a0 da scale radii ; | ltbo offsets ;
void polar_table_command(curve_command& c) {
  // The table lives in the command state and outlasts the command: ltbc fills it and ltbo modifies
  // it in place. Successive ltbo commands therefore add up.
  polar_table& table = c.st().polar;
  const float deg = degrees_to_radians_factor();
  std::array<float, max_polar_entries> values{};
  int32_t count = 0;
  std::vector<point_2d> out;
  if (run::keyword_is(c.keyword, "ltbc")) {
    float a0 = 0, da = 0, s = 0;
    if (!read_real(c, " starting angle:", a0) || !read_real(c, " change in angle:", da)) return;
    if (!read_real(c, " radii scale factor:", s)) return;
    // A scale factor of 0 means 1, so the radii are taken as typed.
    if (s == 0) s = 1.0f;
    // The list goes into a local array first, so a read error leaves the earlier table intact for
    // a later ltbo.
    if (run::read_list(c.io(), "radius", values, count) != run::list_ok) return;
    table.scale = s;
    table.count = count;
    for (int32_t i = 0; i < count; ++i) {
      table.radius[static_cast<std::size_t>(i)] = s * values[static_cast<std::size_t>(i)];
      table.angle[static_cast<std::size_t>(i)] = a0 + static_cast<float>(i) * da;
    }
  } else {
    if (table.count == 0) return report_error(c, " error - use LTBC before using LTBO");
    if (run::read_list(c.io(), "radial offset", values, count) != run::list_ok) return;
    // Entries without an offset are cut off for good. After ltbc with angles 0 90 180, scale 2 and
    // radii 1 1 1 the table holds radii 2 2 2; ltbo with 0.5 0.5 leaves two entries of radius 2 +
    // 2 * 0.5 = 3, and a later ltbo starts from these two.
    table.count = std::min(table.count, count);
    for (int32_t i = 0; i < table.count; ++i)
      table.radius[static_cast<std::size_t>(i)] += table.scale * values[static_cast<std::size_t>(i)];
  }
  for (int32_t i = 0; i < table.count; ++i) {
    // Angles are kept in degrees in the table and converted here, on the way to x and z about the
    // origin.
    const float r = table.radius[static_cast<std::size_t>(i)], a = table.angle[static_cast<std::size_t>(i)] * deg;
    out.push_back({r * std::cos(a), r * std::sin(a)});
  }
  (void)append_and_close(c, out);
}

// 2dfunc  umin umax  X(u)  Z(u)
void function_curve_command(curve_command& c) {
  const std::vector<point_2d> points = define_function_curve_2d(c.io(), c.expressions);
  (void)append_and_close(c, points);
}

}  // namespace hf::geometry
