// The pieces of typed points: lp3 (x, y, z triples, consecutive duplicates
// dropped), lp3pt (point identifiers) and arc3 (an arc, its complement or the
// whole circle through three points).
#include <algorithm>
#include <cmath>

#include "geometry/curves_3d/curve_segment_support.h"
#include "geometry/services/space_curve_numerics.h"
#include "run/input/keyword_reader.h"

namespace hf::geometry {
namespace {

// Drops every point within (S 1e-6) of the last one kept, S the largest
// magnitude of the points' box bounds and extents.
void drop_repeated_points(std::vector<float>& points) {
  const std::size_t n = points.size() / 3;
  // This also keeps the box loop from reading points[d] of an empty list.
  if (n < 2) return;
  float s = 0;
  for (std::size_t d = 0; d < 3; ++d) {
    float lo = points[d], hi = points[d];
    for (std::size_t p = 1; p < n; ++p) {
      lo = std::min(lo, points[3 * p + d]);
      hi = std::max(hi, points[3 * p + d]);
    }
    s = std::max({s, std::fabs(lo), std::fabs(hi), hi - lo});
  }
  // Squared so that it compares with a squared distance without a root: with S = 1000 points
  // closer than about 0.001 are dropped. When every coordinate is 0 the tolerance is 0, and the <=
  // below still drops exact repeats.
  const float tol = (s * 1e-6f) * (s * 1e-6f);
  std::size_t kept = 1;
  // Compacts in place: kept does not exceed p, so a write cannot overtake a point still to be
  // read. Measuring from the last kept point, not the previous input point, lets a run of tiny
  // steps add up until one is kept.
  for (std::size_t p = 1; p < n; ++p) {
    const float dx = points[3 * p] - points[3 * (kept - 1)];
    const float dy = points[3 * p + 1] - points[3 * (kept - 1) + 1];
    const float dz = points[3 * p + 2] - points[3 * (kept - 1) + 2];
    if (dx * dx + dy * dy + dz * dz <= tol) continue;
    for (std::size_t d = 0; d < 3; ++d) points[3 * kept + d] = points[3 * p + d];
    ++kept;
  }
  points.resize(3 * kept);
}

// One point of arc3 in its coordinate option; false after an error or the
// end of the input.
bool read_arc_point(piece_command& c, std::array<float, 3>& p) {
  std::string option;
  if (run::read_keyword(c.io(), " coordinate option (rt,cy,sp,pt):", option) != 0) return false;
  if (run::keyword_is(option, "rt")) {
    return read_real(c, " x-coordinate:", p[0]) && read_real(c, " y-coordinate:", p[1]) &&
           read_real(c, " z-coordinate:", p[2]);
  }
  if (run::keyword_is(option, "cy")) {
    float r = 0, t = 0, z = 0;
    if (!read_real(c, " radial coordinate:", r) || !read_real(c, " angular coordinate:", t) ||
        !read_real(c, " z-coordinate:", z)) {
      return false;
    }
    p = cylindrical_point(c, r, t, z);
    return true;
  }
  if (run::keyword_is(option, "sp")) {
    float r = 0, t = 0, f = 0;
    if (!read_real(c, " radial coordinate:", r) || !read_real(c, " angular coordinate:", t) ||
        !read_real(c, " azimuthal coordinate:", f)) {
      return false;
    }
    p = spherical_point(c, r, t, f);
    return true;
  }
  if (run::keyword_is(option, "pt")) {
    // The reader is optional: when it is not set the point fails here without a message from this
    // function.
    return c.defs.services.read_point_identifier &&
           c.defs.services.read_point_identifier(c.io(), p[0], p[1], p[2]);
  }
  report_error(c, " error - illegal coordinate option");
  return false;
}

}  // namespace

// lp3  x y z  x y z ...  ;
bool polyline_piece(piece_command& c) {
  for (;;) {
    bool ok = true;
    // A true result has two meanings: ok still true is the closing ";", ok false is a failure that
    // abandons the piece.
    if (at_list_end(c, " x-coordinate of next point or ; :", ok)) {
      if (!ok) return false;
      break;
    }
    float x = 0, y = 0, z = 0;
    if (!read_real(c, " x-coordinate of next point:", x) || !read_real(c, " y-coordinate of next point:", y) ||
        !read_real(c, " z-coordinate of next point:", z)) {
      return false;
    }
    if (!check_piece_room(c, int64_t(c.points.size()) + 3)) return false;
    c.add_point(x, y, z);
  }
  // Runs only once the list is complete, because the tolerance depends on the box of all points;
  // until then repeats count towards the room check.
  drop_repeated_points(c.points);
  return true;
}

// lp3pt  id id ...  ;
bool identified_polyline_piece(piece_command& c) {
  for (;;) {
    bool ok = true;
    // Unlike lp3, repeated points stay in the piece.
    if (at_list_end(c, " surface/curve point or ; :", ok)) return ok;
    float x = 0, y = 0, z = 0;
    if (!c.defs.services.read_point_identifier || !c.defs.services.read_point_identifier(c.io(), x, y, z)) {
      return false;
    }
    if (!check_piece_room(c, int64_t(c.points.size()) + 3)) return false;
    c.add_point(x, y, z);
  }
}

// arc3  seqnc|cmplt|whole  option point  option point  option point
bool arc_piece(piece_command& c) {
  std::string option;
  if (run::read_keyword(c.io(), " SEQNC, CMPLT, or WHOLE option:", option) != 0) return false;
  const bool whole = run::keyword_is(option, "whole");
  const bool complement = run::keyword_is(option, "cmplt");
  if (!whole && !complement && !run::keyword_is(option, "seqnc")) {
    report_error(c, " error - illegal ARC3 option");
    return false;
  }
  // Read straight into c.defs, so the points outlive this call, and a failure at the second point
  // leaves the first already replaced.
  for (std::array<float, 3>& p : c.defs.arc3_points) {
    if (!read_arc_point(c, p)) return false;
  }
  const auto& q = c.defs.arc3_points;
  const std::array<float, 3> x{q[0][0], q[1][0], q[2][0]};
  const std::array<float, 3> y{q[0][1], q[1][1], q[2][1]};
  const std::array<float, 3> z{q[0][2], q[1][2], q[2][2]};
  space_arc arc;
  if (!arc_through_three_points(x, y, z, arc)) {
    report_error(c, " error - points are co-linear");
    return false;
  }
  float end = arc.end_degrees;
  if (whole) {
    end = arc.start_degrees + 360.0f;
  } else if (complement) {
    // Goes the other way round between the same two ends: from 30 to 120 degrees becomes 30 to
    // -240, a sweep of -270.
    end = end > arc.start_degrees ? end - 360.0f : end + 360.0f;
  }
  // About one point each 0.75 degrees: a 90 degree arc gets 121 points, a whole circle 481. The
  // minimum of 3 keeps n - 1 from being 0 for a tiny sweep.
  const int32_t n = std::max(3, int32_t(std::fabs(end - arc.start_degrees) / 0.75f) + 1);
  const float step = (end - arc.start_degrees) / float(n - 1);
  const float dr = degrees_to_radians(c);
  float t = arc.start_degrees;
  for (int32_t k = 0; k < n; ++k, t += step) {
    const float ct = std::cos(t * dr), st = std::sin(t * dr);
    // No radius factor appears, so arc.u and arc.v must already carry the radius.
    c.add_point(arc.centre[0] + ct * arc.u[0] + st * arc.v[0], arc.centre[1] + ct * arc.u[1] + st * arc.v[1],
                arc.centre[2] + ct * arc.u[2] + st * arc.v[2]);
  }
  // The summed angle and the trigonometry round, so the ends are set exactly: a whole circle
  // closes on its own first point, an arc takes the typed first and third points. Index d is the
  // arc's start only if c.points was empty on entry.
  const std::size_t last = c.points.size() - 3;
  for (std::size_t d = 0; d < 3; ++d) {
    if (whole) {
      c.points[last + d] = c.points[d];
    } else {
      c.points[d] = q[0][d];
      c.points[last + d] = q[2][d];
    }
  }
  return true;
}

}  // namespace hf::geometry
