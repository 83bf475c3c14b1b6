// Offsets of 2D curves: along averaged normals (lnof), at a constant distance
// with the ends on the source's end normals, closed sources kept closed and
// ends on the axis kept on it (lod), and between two given points (lo).
#include "geometry/curves_2d/curve_offsets.h"

#include <algorithm>
#include <cmath>

#include "geometry/services/polyline_services.h"

namespace hf::geometry {
namespace {

struct vec {
  float x = 0, z = 0;
};
vec operator-(const point_2d& a, const point_2d& b) { return {a.x - b.x, a.z - b.z}; }
float norm(const vec& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
vec unit(const vec& v) {
  const float l = norm(v);
  return l > 0 ? vec{v.x / l, v.z / l} : vec{0, 0};
}
vec left(const vec& v) { return {-v.z, v.x}; }
point_2d moved(const point_2d& p, float d, const vec& n) { return {p.x + d * n.x, p.z + d * n.z}; }
float distance(const point_2d& a, const point_2d& b) { return norm(a - b); }

float source_length(std::span<const point_2d> p) {
  float sum = 0;
  for (std::size_t k = 1; k < p.size(); ++k) sum += distance(p[k], p[k - 1]);
  return sum;
}

float coincidence_tolerance(std::span<const point_2d> stored) {
  const float m = std::max({source_length(stored), std::fabs(stored[0].x), std::fabs(stored[0].z)});
  return 5.0e-6f * m;
}

std::vector<point_2d> in_travel_order(std::span<const point_2d> source, int direction) {
  std::vector<point_2d> q(source.begin(), source.end());
  if (direction < 0) std::reverse(q.begin(), q.end());
  return q;
}

// i1: the first index after the first point that differs from it by more than
// tol; i2: the last index before the last point that differs from that (from 0).
bool end_indices(const std::vector<point_2d>& q, float tol, std::size_t& i1, std::size_t& i2) {
  const std::size_t n = q.size();
  i1 = n;
  for (std::size_t k = 1; k < n; ++k) {
    if (distance(q[k], q[0]) > tol) {
      i1 = k;
      break;
    }
  }
  bool found = false;
  for (std::size_t k = n - 1; k-- > 0;) {
    if (distance(q[k], q[n - 1]) > tol) {
      i2 = k;
      found = true;
      break;
    }
  }
  return i1 < n && found;
}

// The inner points of the travel order, each moved along the left normal of
// the chord between its distinct neighbours by distance(k).
template <class Distance>
void append_inner_points(const std::vector<point_2d>& q, std::size_t from, std::size_t to, point_2d previous,
                         float tol, Distance distance_at, const point_2d& end, std::vector<point_2d>& out) {
  for (std::size_t k = from; k <= to && k < q.size(); ++k) {
    if (distance(q[k], previous) <= tol || distance(q[k], end) <= tol) continue;
    std::size_t next = k + 1;
    while (next < q.size() && distance(q[next], q[k]) <= tol) ++next;
    const point_2d after = next < q.size() ? q[next] : end;
    vec chord = after - previous;
    if (norm(chord) <= 0) chord = q[k] - previous;
    out.push_back(moved(q[k], distance_at(k), left(unit(chord))));
    previous = q[k];
  }
}

// Keeps an offset that must start on the axis x = 0 on it: the point before
// the first one on the far side of the axis is moved onto the axis and those
// before it are dropped. from_end works backwards from the far end.
void keep_end_on_axis(std::vector<point_2d>& out, float sigma, bool from_end) {
  if (out.size() < 2) return;
  if (from_end) std::reverse(out.begin(), out.end());
  for (std::size_t j = 1; j < out.size(); ++j) {
    if (!(out[j].x * sigma > 0)) continue;
    point_2d& p = out[j - 1];
    if (p.x != 0) {
      const float f = (0 - p.x) / (out[j].x - p.x);
      p = {0.0f, p.z + f * (out[j].z - p.z)};
    }
    out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(j - 1));
    break;
  }
  if (from_end) std::reverse(out.begin(), out.end());
}

bool apply_axis_treatment(const std::vector<point_2d>& q, float tol, std::vector<point_2d>& offset) {
  bool treated = false;
  for (int end = 0; end < 2; ++end) {
    const bool far = end == 1;
    const point_2d& e = far ? q.back() : q.front();
    if (std::fabs(e.x) > tol) continue;
    const point_2d* next = nullptr;
    if (far) {
      for (std::size_t k = q.size() - 1; k-- > 0;)
        if (distance(q[k], e) > tol) {
          next = &q[k];
          break;
        }
    } else {
      for (std::size_t k = 1; k < q.size(); ++k)
        if (distance(q[k], e) > tol) {
          next = &q[k];
          break;
        }
    }
    if (next == nullptr || std::fabs(next->x) <= tol) continue;
    keep_end_on_axis(offset, next->x > 0 ? 1.0f : -1.0f, far);
    treated = true;
  }
  return treated;
}

}  // namespace

void offset_2d_curve_along_normals(std::span<const point_2d> source, float d, int direction,
                                   std::vector<point_2d>& out) {
  if (source.size() < 2 || source_length(source) <= 0) return;
  const float tol = coincidence_tolerance(source);
  const std::vector<point_2d> q = in_travel_order(source, direction);
  const std::size_t n = q.size();
  std::size_t i1 = 0, i2 = 0;
  if (!end_indices(q, tol, i1, i2)) {
    i1 = n - 1;
    i2 = 0;
  }
  const vec first_t = unit(q[i1] - q[0]);
  vec t = first_t;
  const std::size_t first_index = out.size();
  out.push_back(moved(q[0], d, left(t)));
  for (std::size_t k = i1; k <= i2 && k + 1 < n; ++k) {
    vec s = q[k + 1] - q[k];
    if (norm(s) <= tol) continue;
    s = unit(s);
    vec b{s.x + t.x, s.z + t.z};
    if (b.x * b.x + b.z * b.z <= 0.0025f) {
      b = left(vec{s.x - t.x, s.z - t.z});
      if (direction < 0) b = {-b.x, -b.z};
    }
    out.push_back(moved(q[k], d, left(unit(b))));
    t = s;
  }
  t = unit(q[n - 1] - q[std::min(i2, n - 1)]);
  float lo_x = q[0].x, hi_x = q[0].x, lo_z = q[0].z, hi_z = q[0].z;
  for (const point_2d& p : q) {
    lo_x = std::min(lo_x, p.x), hi_x = std::max(hi_x, p.x);
    lo_z = std::min(lo_z, p.z), hi_z = std::max(hi_z, p.z);
  }
  const vec gap = q[n - 1] - q[0];
  const float diagonal2 = (hi_x - lo_x) * (hi_x - lo_x) + (hi_z - lo_z) * (hi_z - lo_z);
  if (gap.x * gap.x + gap.z * gap.z <= 2.5e-11f * diagonal2) {
    const vec b{t.x + first_t.x, t.z + first_t.z};
    if (norm(b) > 0) {
      t = unit(b);
      out[first_index] = moved(q[n - 1], d, left(t));
    }
  }
  out.push_back(moved(q[n - 1], d, left(t)));
}

bool offset_2d_curve(std::span<const point_2d> source, offset_mode mode, float d, const point_2d& first,
                     const point_2d& last, int direction, std::vector<point_2d>& out) {
  if (source.empty() || source_length(source) <= 0) return false;
  const float tol = coincidence_tolerance(source);
  const std::vector<point_2d> p(source.begin(), source.end());
  const std::size_t n = p.size();
  std::size_t i1 = 0, i2 = 0;
  if (!end_indices(p, tol, i1, i2)) return false;
  const bool closed = distance(p[n - 1], p[0]) <= tol;
  std::vector<point_2d> offset;

  if (mode == offset_mode::constant) {
    const float ds = direction < 0 ? -d : d;  // in terms of the stored direction
    point_2d start{}, finish{};
    if (closed) {
      const point_2d m{(p[0].x + p[n - 1].x) * 0.5f, (p[0].z + p[n - 1].z) * 0.5f};
      start = finish = moved(m, ds, left(unit(p[i1] - p[i2])));
    } else {
      start = moved(p[0], ds, left(unit(p[i1] - p[0])));
      finish = moved(p[n - 1], ds, left(unit(p[n - 1] - p[i2])));
    }
    const std::vector<point_2d> q = in_travel_order(source, direction);
    offset.push_back(direction < 0 ? finish : start);
    append_inner_points(q, 1, n - 2, q[0], tol, [d](std::size_t) { return d; }, q[n - 1], offset);
    offset.push_back(direction < 0 ? start : finish);
    const bool on_axis = apply_axis_treatment(q, tol, offset);
    if (closed && !on_axis) {
      const point_2d m{(p[0].x + p[n - 1].x) * 0.5f, (p[0].z + p[n - 1].z) * 0.5f};
      offset.front() = offset.back() = moved(m, ds, left(unit(p[i1] - p[i2])));
    }
    out.insert(out.end(), offset.begin(), offset.end());
    return true;
  }

  // Between two given points: their feet on the source, in the stored order.
  std::vector<float> flat;
  flat.reserve(2 * n);
  for (const point_2d& q : p) flat.insert(flat.end(), {q.x, q.z});
  struct foot {
    point_2d at;
    int32_t segment = 1;  // from 1
    float t = 0;
    float signed_distance = 0;  // negative on the left of the stored direction
  };
  const auto foot_of = [&](const point_2d& given) {
    foot f;
    float u = given.x, v = given.z;
    const polyline_position pos = nearest_point_on_polyline_2d(u, v, flat);
    f.segment = pos.segment;
    f.t = pos.fraction;
    f.at = {u, v};
    const point_2d a = p[static_cast<std::size_t>(f.segment - 1)];
    const point_2d b = p[static_cast<std::size_t>(f.segment)];
    const vec dir = b - a;
    const bool at_start = f.segment == 1 && f.t == 0;
    const bool at_end = f.segment == static_cast<int32_t>(n) - 1 && f.t == 1;
    const float len2 = dir.x * dir.x + dir.z * dir.z;
    if ((at_start || at_end) && len2 > 0) {
      f.t = ((given.x - a.x) * dir.x + (given.z - a.z) * dir.z) / len2;
      f.at = {a.x + f.t * dir.x, a.z + f.t * dir.z};
    }
    const vec off = given - f.at;
    const float side = dir.x * off.z - dir.z * off.x;  // > 0: left of the stored direction
    f.signed_distance = side > 0 ? -norm(off) : norm(off);
    return f;
  };
  foot fs = foot_of(first);
  foot fe = foot_of(last);
  const auto at_an_end = [n](const foot& f) {
    return (f.segment == 1 && f.t < 0.005f) || (f.segment == static_cast<int32_t>(n) - 1 && f.t > 0.995f);
  };
  const bool whole_loop = closed && at_an_end(fs) && at_an_end(fe);
  if (whole_loop) {
    fs.segment = 1, fs.t = 0, fs.at = p[0];
    fe.segment = static_cast<int32_t>(n) - 1, fe.t = 1, fe.at = p[n - 1];
  }
  const point_2d given_first = direction < 0 ? last : first;
  const point_2d given_last = direction < 0 ? first : last;
  const foot& f_from = direction < 0 ? fe : fs;
  const foot& f_to = direction < 0 ? fs : fe;
  offset.push_back(given_first);
  const float position_from = static_cast<float>(f_from.segment) + f_from.t;
  const float position_to = static_cast<float>(f_to.segment) + f_to.t;
  if (f_from.segment != f_to.segment) {
    // The source points strictly between the feet, in walking order.
    std::vector<std::size_t> between;
    if (position_from < position_to) {
      for (int32_t k = f_from.segment + 1; k <= f_to.segment; ++k) between.push_back(static_cast<std::size_t>(k - 1));
    } else {
      for (int32_t k = f_from.segment; k >= f_to.segment + 1; --k) between.push_back(static_cast<std::size_t>(k - 1));
    }
    std::vector<point_2d> walk;
    walk.push_back(f_from.at);
    for (std::size_t k : between) walk.push_back(p[k]);
    walk.push_back(f_to.at);
    // Arc lengths from the first foot.
    std::vector<float> arc(walk.size(), 0.0f);
    for (std::size_t k = 1; k < walk.size(); ++k) arc[k] = arc[k - 1] + distance(walk[k], walk[k - 1]);
    const float total = arc.back() > 0 ? arc.back() : 1.0f;
    const float d_first = f_from.signed_distance, d_last = f_to.signed_distance;
    const bool forwards = position_from < position_to;
    point_2d previous = walk[0];
    for (std::size_t k = 1; k + 1 < walk.size(); ++k) {
      if (distance(walk[k], previous) <= tol) continue;
      std::size_t next = k + 1;
      while (next + 1 < walk.size() && distance(walk[next], walk[k]) <= tol) ++next;
      vec chord = walk[next] - previous;
      if (norm(chord) <= 0) chord = walk[k] - previous;
      if (!forwards) chord = {-chord.x, -chord.z};  // the stored direction
      const float f = arc[k] / total;
      const float dist = f * d_last + (1 - f) * d_first;
      offset.push_back(moved(walk[k], -dist, left(unit(chord))));
      previous = walk[k];
    }
  }
  offset.push_back(given_last);
  // A whole closed loop offset by (nearly) one distance is closed exactly, as
  // lod closes it: both ends at the mean distance off the closure's chord.
  // The distances are compared by magnitude, so either side closes.
  const float ds = fs.signed_distance, de = fe.signed_distance;
  if (whole_loop && std::fabs(ds - de) <= (std::fabs(ds) + std::fabs(de)) * 1.0e-4f) {
    const point_2d m{(p[0].x + p[n - 1].x) * 0.5f, (p[0].z + p[n - 1].z) * 0.5f};
    offset.front() = offset.back() = moved(m, -(ds + de) * 0.5f, left(unit(p[i1] - p[i2])));
  }
  out.insert(out.end(), offset.begin(), offset.end());
  return true;
}

}  // namespace hf::geometry
