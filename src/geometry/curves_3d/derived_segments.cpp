// The pieces made from other curves: intcur (a curve between two 3D curves,
// point by point at equal fractions of their arc lengths) and ld2d3d (a 2D
// curve lifted into space, its third coordinate running with arc length).
#include <algorithm>
#include <cmath>

#include "geometry/curves_2d/curve_2d_store.h"
#include "geometry/curves_3d/curve_3d_table.h"
#include "geometry/curves_3d/curve_segment_support.h"
#include "run/input/keyword_reader.h"
#include "run/text/number_text.h"
#include "run/utilities/polyline_geometry.h"

namespace hf::geometry {
namespace {

using point3 = std::array<float, 3>;

float distance(const point3& a, const point3& b) {
  const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A walk along one source curve by normalised arc length: vertex v (from 1,
// n + 1 past the end), the fraction s reached at it and delta, the fraction
// of the last segment passed.
class arc_length_cursor {
 public:
  // Keeps a reference to the list, so the vector must outlive the cursor. A curve of zero length
  // has no fractions to walk and starts out finished, which also keeps length_ from ever dividing
  // as zero.
  explicit arc_length_cursor(const std::vector<float>& points) : p_(points), n_(points.size() / 3) {
    length_ = run::polyline_length_3d(p_);
    if (!(length_ > 0)) finish();
  }
  bool is_past_end() const { return v_ > n_; }
  float s() const { return s_; }
  float delta() const { return delta_; }
  // Puts the cursor in its end state: fraction 1 and a nonzero delta, so a caller may still divide
  // by it.
  void finish() {
    v_ = n_ + 1;
    s_ = 1;
    delta_ = 1;
  }
  // Moves to the next vertex that differs from the one before it; repeated points are passed over
  // because they add no arc length. Stepping beyond the last vertex sets the fraction to exactly
  // 1, whatever rounding left in the running sum, and delta to the remainder.
  void advance() {
    for (;;) {
      ++v_;
      if (v_ > n_) {
        delta_ = 1 - s_;
        s_ = 1;
        return;
      }
      const float d = distance(at(v_), at(v_ - 1));
      if (d == 0) continue;
      delta_ = d / length_;
      s_ = std::min(s_ + delta_, 1.0f);
      return;
    }
  }
  // The point a backward fraction f of the last segment before the vertex.
  point3 point(float f) const {
    // Past the end there is no segment to go back along, so f is ignored and the last vertex is
    // returned. Before the end, the cursor must have advanced at least once, since vertex 1 has no
    // predecessor.
    if (is_past_end()) return at(n_);
    const point3 a = at(v_ - 1), b = at(v_);
    return {f * a[0] + (1 - f) * b[0], f * a[1] + (1 - f) * b[1], f * a[2] + (1 - f) * b[2]};
  }

 private:
  // Vertex numbers start at 1, so vertex 1 is at words 0 to 2.
  point3 at(std::size_t v) const { return {p_[3 * v - 3], p_[3 * v - 2], p_[3 * v - 1]}; }
  const std::vector<float>& p_;
  std::size_t n_;
  float length_ = 0;
  std::size_t v_ = 1;
  float s_ = 0;
  float delta_ = 0;
};

// Reads a source curve number and its points, reversed for a negative number.
bool read_source_curve(piece_command& c, std::string_view prompt, std::vector<float>& points) {
  int32_t n = 0;
  // The sign only carries the direction; the check and the lookup both use the magnitude, and 0 is
  // left for the check to refuse.
  if (!read_integer(c, prompt, n) || !check_source_curve(c, n < 0 ? -n : n)) return false;
  points = curve3d_points_of(c.rc.ws, n < 0 ? -n : n);
  if (n < 0) run::reverse_point_list(points);
  return true;
}

}  // namespace

// The curve between a and b at the parameter t (0 gives a, 1 gives b), with
// a vertex wherever either has one by normalised arc length.
std::vector<float> interpolate_between_curves(const std::vector<float>& a, const std::vector<float>& b, float t) {
  std::vector<float> out;
  if (a.size() < 3 || b.size() < 3) return out;
  for (std::size_t q = 0; q < 3; ++q) out.push_back((1 - t) * a[q] + t * b[q]);
  arc_length_cursor ca(a), cb(b);
  float lambda = 0;
  // Each turn moves the cursor that lags, or both when they are level, and adds one point. With a
  // at fractions 0, 0.5, 1 and b at 0, 1, the first turn pairs a's middle vertex with b's halfway
  // point, the second pairs the ends, and the third takes both cursors past the end and repeats
  // the end point.
  do {
    const bool close = std::fabs(ca.s() - cb.s()) <= 1e-5f;
    if (close && !ca.is_past_end() && !cb.is_past_end()) {
      ca.advance();
      cb.advance();
    } else if (ca.s() < cb.s()) {
      ca.advance();
    } else if (ca.s() > cb.s()) {
      cb.advance();
    } else {
      // Reached when the fractions are equal and at least one cursor is past the end; finishing
      // both ends the loop.
      ca.finish();
      cb.finish();
    }
    // The cursor that is ahead is taken back along its last segment to the other's fraction. If a
    // is at 0.8 with delta 0.4 and b is at 0.6, fa is 0.5, the middle of a's segment. Fractions
    // within 1e-5 use both vertices unchanged.
    float fa = 0, fb = 0;
    if (std::fabs(ca.s() - cb.s()) > 1e-5f) {
      if (ca.s() > cb.s()) {
        fa = (ca.s() - cb.s()) / ca.delta();
      } else {
        fb = (cb.s() - ca.s()) / cb.delta();
      }
    }
    const point3 pa = ca.point(fa), pb = cb.point(fb);
    const point3 last{out[out.size() - 3], out[out.size() - 2], out[out.size() - 1]};
    const point3 next{t * pb[0] + (1 - t) * pa[0], t * pb[1] + (1 - t) * pa[1], t * pb[2] + (1 - t) * pa[2]};
    out.insert(out.end(), next.begin(), next.end());
    lambda += distance(next, last);
  } while (!ca.is_past_end() || !cb.is_past_end());
  const std::size_t k = out.size() / 3;
  // Drops the repeated end point the loop can leave. The last point overwrites the one before it,
  // so the curve still ends exactly on its end point, and at least two points remain.
  if (lambda > 0 && k > 2) {
    const point3 last{out[3 * k - 3], out[3 * k - 2], out[3 * k - 1]};
    const point3 before{out[3 * k - 6], out[3 * k - 5], out[3 * k - 4]};
    if (distance(last, before) <= lambda * 1e-5f) {
      std::copy(last.begin(), last.end(), out.end() - 6);
      out.resize(out.size() - 3);
    }
  }
  return out;
}

// intcur  first second t
bool interpolated_piece(piece_command& c) {
  std::vector<float> a, b;
  if (!read_source_curve(c, " First 3D curve number:", a) || !read_source_curve(c, " Second 3D curve number:", b)) {
    return false;
  }
  float t = 0;
  if (!read_real(c, " interpolating parameter:", t)) return false;
  // An upper bound: the start point, plus at most one point for each vertex of a and of b, at
  // three words a point.
  if (!check_piece_room(c, int64_t(a.size() + b.size()) + 3)) return false;
  c.points = interpolate_between_curves(a, b, t);
  return true;
}

// ld2d3d  curve  rt|cy|sp  x|y|z  first last
bool lifted_2d_curve_piece(piece_command& c) {
  int32_t m = 0;
  if (!read_integer(c, " 2D curve number:", m)) return false;
  // A negative number asks for the curve backwards; 0 stays 0 and is refused below.
  const bool reversed = m < 0;
  m = reversed ? -m : m;
  if (m < 1) {
    report_error(c, " error - 2D curve definition number must be positive");
    return false;
  }
  if (m > c.curves_2d.curve2d_count) {
    report_error(c, " error - 2D curve definition number must not exceed " +
                        run::format_integer(c.curves_2d.curve2d_count, 8));
    return false;
  }
  const curve_2d_store store(c.rc.ws, c.curves_2d);
  std::vector<point_2d> q = store.points(m);
  if (q.size() < 2) {
    report_error(c, " error - curve number " + run::format_integer(m, 8) + " is not defined");
    return false;
  }
  std::vector<float> pairs;
  for (const point_2d& p : q) pairs.insert(pairs.end(), {p.x, p.z});
  const float length = run::polyline_length_2d(pairs);
  // The length divides the running arc length later, so it must be positive.
  if (!(length > 0)) {
    report_error(c, " error - can not interpolate 2D curve with zero arc length");
    return false;
  }
  std::string system, coordinate;
  if (run::read_keyword(c.io(), " coordinate system (rt,cy,sp):", system) != 0) return false;
  const bool cylindrical = run::keyword_is(system, "cy"), spherical = run::keyword_is(system, "sp");
  if (!cylindrical && !spherical && !run::keyword_is(system, "rt")) {
    system.resize(8, ' ');
    report_error(c, " error - " + system.substr(0, 8) + " is an illegal coordinate system id");
    return false;
  }
  if (run::read_keyword(c.io(), " coordinate to be interpolated (x,y,z):", coordinate) != 0) return false;
  // The index of the interpolated coordinate. The letters x, y, z name the first, second and third
  // coordinate in every system, so with cy, y selects the angle.
  int axis = -1;
  for (int k = 0; k < 3; ++k)
    if (run::keyword_is(coordinate, std::string_view("xyz").substr(std::size_t(k), 1))) axis = k;
  if (axis < 0) {
    coordinate.resize(8, ' ');
    report_error(c, " error - " + coordinate.substr(0, 8) + " is an illegal coordinate id");
    return false;
  }
  float c0 = 0, c1 = 0;
  if (!read_real(c, " first coordinate value:", c0) || !read_real(c, " last coordinate value:", c1)) return false;
  if (!check_piece_room(c, 3 * int64_t(q.size()))) return false;
  // Reversed before the walk, so the first coordinate value belongs to the first point of the
  // reversed curve.
  if (reversed) std::reverse(q.begin(), q.end());
  float lambda = 0;
  for (std::size_t i = 0; i < q.size(); ++i) {
    if (i > 0) {
      const float du = q[i].x - q[i - 1].x, dv = q[i].z - q[i - 1].z;
      const float d2 = du * du + dv * dv;
      // A repeated point adds nothing, so it gets the same interpolated value as the point before
      // it.
      if (d2 > 0) lambda += std::sqrt(d2);
    }
    const float s = lambda / length;
    std::array<float, 3> p{};
    const float others[2] = {q[i].x, q[i].z};
    // The 2D pair fills the two remaining places in order. With y interpolated from 0 to 10, the
    // pair (2, 7) at s = 0.5 gives (2, 5, 7).
    for (int k = 0, o = 0; k < 3; ++k) p[std::size_t(k)] = k == axis ? c0 + s * (c1 - c0) : others[o++];
    // Conversion comes after interpolation, so the value runs linearly in the chosen system, not
    // in Cartesian space.
    if (cylindrical) p = cylindrical_point(c, p[0], p[1], p[2]);
    if (spherical) p = spherical_point(c, p[0], p[1], p[2]);
    c.add_point(p[0], p[1], p[2]);
  }
  return true;
}

}  // namespace hf::geometry
