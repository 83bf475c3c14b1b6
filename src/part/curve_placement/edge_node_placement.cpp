// Placing a run of nodes onto a polyline: arc lengths along the polyline,
// end snapping for cure, the choice of path (reversed, inside one segment, or
// the shorter way round a closed polyline) and the hand-over to the
// distribution along the curve.
#include "part/curve_placement/edge_node_placement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "geometry/projection/polyline_projection.h"
#include "part/curve_placement/curve_node_distribution.h"
#include "part/curve_placement/curve_placement_pass.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/utilities/vector_arithmetic.h"

namespace hf::part {
namespace {

using run::distance;

using point = std::array<float, 3>;
using dpoint = std::array<double, 3>;

point point_of(std::span<const float> points, int32_t p) {
  const std::size_t i = std::size_t(3 * (p - 1));
  return {points[i], points[i + 1], points[i + 2]};
}

float polyline_segment_length(std::span<const float> points, int32_t from, int32_t to) {
  const point a = point_of(points, from), b = point_of(points, to);
  const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
  const float l2 = dx * dx + dy * dy + dz * dz;
  return l2 > 0 ? std::sqrt(l2) : 0.0f;
}

struct node_ref {
  part_node_arrays& nodes;
  std::size_t at;
  point get() const { return {nodes.x[at], nodes.y[at], nodes.z[at]}; }
  void set(const point& p) const {
    nodes.x.set(at, p[0]);
    nodes.y.set(at, p[1]);
    nodes.z.set(at, p[2]);
  }
};

void set_point(std::vector<float>& points, int32_t p, const point& q) {
  std::copy(q.begin(), q.end(), points.begin() + 3 * (p - 1));
}

// The thickness warning: the run's direction letter, its other two start
// indices and its range.
void warn_thickness(run::command_io& io, const node_run& r) {
  const std::array<int32_t, 3> lo{r.i1, r.j1, r.k1}, hi{r.i2, r.j2, r.k2};
  const int d = r.i1 < r.i2 ? 0 : r.j1 < r.j2 ? 1 : 2;
  constexpr std::array<char, 3> letters{'i', 'j', 'k'};
  std::string first = " warning - " + std::string(1, letters[std::size_t(d)]) + "-edge starting at ";
  bool comma = false;
  for (int e = 0; e < 3; ++e) {
    if (e == d) continue;
    first += (comma ? ", " : "") + std::string(1, letters[std::size_t(e)]) + "=" +
             run::format_integer(lo[std::size_t(e)], 5);
    comma = true;
  }
  run::write_message(io, first);
  run::write_message(io, "           and ranging from " + std::string(1, letters[std::size_t(d)]) + "=" +
                             run::format_integer(lo[std::size_t(d)], 5) + " to " +
                             run::format_integer(hi[std::size_t(d)], 5));
  run::write_message(io, "           cannot be zoned using specified thickness");
}

// The nearest clamped segment foot of p, worked in double: the segment the
// vertex search found starts as the best, and a segment (in point order)
// whose foot is strictly nearer replaces it, so that only an exact tie, as at
// a vertex two segments share, keeps the search's answer. A node just past an
// inner vertex of a straight run is thus not pulled back onto the vertex (the
// search measures each vertex by the line of its segment, so two vertices of
// a straight run tie and the lower one wins). p moves to the foot; the
// segments come from for_segments, which may pass over those that cannot be
// nearer than bound().
template <class ForSegments>
geometry::polyline_foot foot_in_double(dpoint& p, const point& searched, geometry::polyline_foot foot,
                                       std::span<const float> points, const ForSegments& for_segments) {
  geometry::polyline_segment_foot best = geometry::segment_foot_in_double(p, points, foot.segment);
  int32_t best_segment = best.usable ? foot.segment : 0;
  double best_d2 = best.usable ? best.d2 : std::numeric_limits<double>::infinity();
  for_segments([&] { return best_d2; }, [&](int32_t i) {
    const geometry::polyline_segment_foot f = geometry::segment_foot_in_double(p, points, i);
    if (f.usable && f.d2 < best_d2) best = f, best_segment = i, best_d2 = f.d2;
  });
  if (best_segment == 0) {
    p = {searched[0], searched[1], searched[2]};
    return foot;
  }
  p = best.q;
  foot.segment = best_segment;
  foot.fraction = static_cast<float>(best.fraction);
  foot.distance = static_cast<float>(std::sqrt(best_d2));
  return foot;
}

point rounded(const dpoint& p) { return {float(p[0]), float(p[1]), float(p[2])}; }

}  // namespace

geometry::polyline_foot nearest_foot_on_polyline(dpoint& p, std::span<const float> points) {
  point searched = rounded(p);
  const geometry::polyline_foot foot = geometry::nearest_point_on_polyline(searched, points);
  const int32_t n = int32_t(points.size() / 3);
  return foot_in_double(p, searched, foot, points, [n](const auto&, const auto& visit) {
    for (int32_t i = 1; i < n; ++i) visit(i);
  });
}

geometry::polyline_foot nearest_foot_on_polyline(dpoint& p, const geometry::polyline_search_tree& tree) {
  const point near = rounded(p);
  point searched = near;
  const geometry::polyline_foot foot = tree.nearest(searched);
  // The tree bounds distances from the rounded point: the bound grows by
  // the gap between it and p.
  double gap2 = 0;
  for (std::size_t c = 0; c < 3; ++c) gap2 += (p[c] - near[c]) * (p[c] - near[c]);
  const double gap = std::sqrt(gap2);
  return foot_in_double(p, searched, foot, tree.points(), [&](const auto& bound, const auto& visit) {
    tree.visit_segments_in_order(near, [&] {
      const double r = std::sqrt(bound()) + gap;
      return r * r * (1 + 1e-6) + 1e-37;
    }, visit);
  });
}

geometry::polyline_foot nearest_foot_on_polyline(point& p, std::span<const float> points) {
  dpoint d{p[0], p[1], p[2]};
  const geometry::polyline_foot foot = nearest_foot_on_polyline(d, points);
  p = rounded(d);
  return foot;
}

geometry::polyline_foot nearest_foot_on_polyline(point& p, const geometry::polyline_search_tree& tree) {
  dpoint d{p[0], p[1], p[2]};
  const geometry::polyline_foot foot = nearest_foot_on_polyline(d, tree);
  p = rounded(d);
  return foot;
}

float polyline_arc_length(std::span<const float> points, int32_t sa, float fa, int32_t sb, float fb, int32_t dir) {
  const int32_t npts = int32_t(points.size() / 3);
  if (npts < 2) return 0.0f;
  float length = 0;
  if (dir >= 0) {
    for (int32_t s = sa; s <= sb - 1 && s < npts; ++s) {
      length += (s == sa ? 1.0f - fa : 1.0f) * polyline_segment_length(points, s, s + 1);
    }
    if (sb < npts && fb > 0) length += fb * polyline_segment_length(points, sb, sb + 1);
    return length;
  }
  const int32_t steps = npts + sa - sb;
  for (int32_t m = 0; m < steps; ++m) {
    const int32_t raw = sa - m;
    const int32_t q = raw < 1 ? raw + npts : raw;
    const int32_t before = q - 1 < 1 ? q - 1 + npts : q - 1;
    const float factor = raw == sb + 1 - npts ? 1.0f - fb : 1.0f;
    length += factor * polyline_segment_length(points, before, q);
  }
  if (sa < npts && fa > 0) length += fa * polyline_segment_length(points, sa, sa + 1);
  return length;
}

placement_result place_edge_nodes_on_polyline(run::command_io& io, part_node_arrays& nodes, std::vector<float> points,
                                              const node_run& r, std::span<float> line_x, std::span<float> line_y,
                                              std::span<float> line_z, std::span<float> positions,
                                              const placement_request& rq) {
  placement_result result;
  const int32_t npts = int32_t(points.size() / 3);
  const int32_t n = r.count();
  if (npts < 1 || n < 1) return result;
  const node_ref s_node{nodes, nodes.node_position(r.i1, r.j1, r.k1)};
  const node_ref e_node{nodes, nodes.node_position(r.i2, r.j2, r.k2)};
  const point p1 = point_of(points, 1), pn = point_of(points, npts);

  if (rq.code == 3 || rq.code == 5) {
    const point s = s_node.get(), e = e_node.get();
    const float d11 = distance(p1, s), d22 = distance(pn, e), d21 = distance(pn, s);
    float d12 = distance(p1, e);
    const float direct = d11 + d22;
    float crossed = d12 + d21;
    if (direct == crossed && distance(p1, pn) > 0 && d11 < d22) {
      d12 = 2 * crossed + 1.0f;
      crossed = d12 + d21;
    }
    if (crossed <= direct) {
      s_node.set(pn);
      e_node.set(p1);
    } else {
      s_node.set(p1);
      e_node.set(pn);
    }
  }

  int32_t sa = 1, sb = npts - 1;
  float fa = 0, fb = 1;
  if (!rq.start_at_first_point) {
    point s = s_node.get();
    const geometry::polyline_foot foot = nearest_foot_on_polyline(s, points);
    s_node.set(s);
    sa = foot.segment;
    fa = foot.fraction;
  }
  if (n == 1 || (r.i1 == r.i2 && r.j1 == r.j2 && r.k1 == r.k2)) return result;
  if (!rq.end_at_last_point) {
    point e = e_node.get();
    const geometry::polyline_foot foot = nearest_foot_on_polyline(e, points);
    e_node.set(e);
    sb = foot.segment;
    fb = foot.fraction;
    // On a closed surface edge both ends land on the first segment: E is
    // found again without the first point, its segment counted in the whole
    // polyline, so the last vertex stays on the path.
    if (rq.code == 5 && sa == sb && npts > 2) {
      point again = e_node.get();
      const std::vector<float> rest(points.begin() + 3, points.end());
      const geometry::polyline_foot later = nearest_foot_on_polyline(again, rest);
      e_node.set(again);
      sb = later.segment + 1;
      fb = later.fraction;
    }
  }

  const float whole = polyline_arc_length(points, 1, 0.0f, npts, 0.0f, 1);
  const bool open = rq.code == 3 || rq.code == 5 || rq.code == 6 || 0.001f * whole < distance(pn, p1);
  const point s = s_node.get(), e = e_node.get();
  int32_t a = 1, b = 2, dir = 1;
  bool scratch = false;
  if (sb < sa || sa < sb) {
    const bool backwards = sb < sa;
    result.reversed = backwards;
    // lo: the position the placement starts from, hi: where it ends.
    int32_t& lo = backwards ? sb : sa;
    int32_t& hi = backwards ? sa : sb;
    const float flo = backwards ? fb : fa, fhi = backwards ? fa : fb;
    bool forward = open;
    if (!open) {
      forward = polyline_arc_length(points, lo, flo, hi, fhi, 1) < polyline_arc_length(points, lo, flo, hi, fhi, -1);
    }
    if (forward) {
      dir = 1;
      if (hi < npts && fhi > 0) ++hi;
    } else {
      dir = -1;
      if (lo + 1 < hi) ++lo;
    }
    a = lo;
    b = hi;
  } else {
    scratch = true;
    result.reversed = fb < fa;
  }
  const point first = result.reversed ? e : s, last = result.reversed ? s : e;
  std::vector<float> path;
  if (scratch) {
    path = {first[0], first[1], first[2], last[0], last[1], last[2]};
  } else {
    path = points;
    set_point(path, a, first);
    set_point(path, b, last);
  }
  // Placed end to start, the positions are measured from E: turned end for
  // end and taken from 1 (reversing the list alone would fold the edge).
  if (result.reversed) mirror_positions(positions.first(std::size_t(n)));
  curve_distribution_request dr;
  dr.points = path;
  dr.first = a;
  dr.last = b;
  dr.direction = dir;
  dr.curve_number = rq.curve_number;
  dr.spacing_1 = rq.t1;
  dr.spacing_2 = rq.t2;
  dr.kind = rq.mode;
  dr.element_order = rq.element_order;
  dr.accuracy_level = rq.accuracy_level;
  dr.plane = rq.plane;
  const int32_t failed = distribute_nodes_along_curve(io, line_x.first(std::size_t(n)), line_y.first(std::size_t(n)),
                                                      line_z.first(std::size_t(n)), positions.first(std::size_t(n)), dr);
  line_x[0] = first[0];
  line_y[0] = first[1];
  line_z[0] = first[2];
  line_x[std::size_t(n - 1)] = last[0];
  line_y[std::size_t(n - 1)] = last[1];
  line_z[std::size_t(n - 1)] = last[2];
  if (failed != 0) warn_thickness(io, r);
  result.idle = false;
  return result;
}

placement_result place_edge_nodes_on_polyline_2d(run::command_io& io, part_node_arrays& nodes,
                                                 std::span<const float> points, const node_run& run,
                                                 std::span<float> line_x, std::span<float> line_y,
                                                 std::span<float> positions, const placement_request& request) {
  // In the plane every step is the 3D one on x, y, 0 triples (the nearest
  // point and the arc length come out the same); only the distribution
  // differs, which the plane flag selects.
  std::vector<float> triples(3 * (points.size() / 2), 0.0f);
  for (std::size_t p = 0; p < points.size() / 2; ++p) {
    triples[3 * p] = points[2 * p];
    triples[3 * p + 1] = points[2 * p + 1];
  }
  placement_request rq = request;
  rq.plane = true;
  std::vector<float> line_z(std::min(line_x.size(), line_y.size()), 0.0f);
  return place_edge_nodes_on_polyline(io, nodes, std::move(triples), run, line_x, line_y, line_z, positions, rq);
}

}  // namespace hf::part
