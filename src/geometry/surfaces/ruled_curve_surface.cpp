// The ruled surface between two 2D curves (rule2d): curve numbers and
// section positions, refinement of both curves, pairing of their points by
// relative arc length and the 7 x N grid of the rulings.
#include "geometry/surfaces/ruled_curve_surface.h"

#include <algorithm>
#include <cmath>

#include "geometry/surfaces/surface_definition.h"

namespace hf::geometry {
namespace {

// Reads two section positions, two signed 2D curve numbers and a transformation, and turns them
// into a grid of straight rulings. The curves are copied, measured and refined, and
// pair_ruling_ends then moves one curve_walk along each copy, emitting a pair of ends after every
// move. Each pair becomes one grid row, interpolated from the first section to the second. Lengths
// are measured before refinement and used after it, which holds because new points lie on the
// existing segments.
constexpr float pairing_tolerance = 0.001f;
// Finer than the pairing tolerance: walkers at 0.5000 and 0.5005 still step together, but the one
// ahead is moved back to 0.5000 when the ends are taken.
constexpr float ruling_tolerance = 0.0001f;
constexpr int32_t refinement_points = 200;

float distance(const point_2d& a, const point_2d& b) { return std::hypot(b.x - a.x, b.z - a.z); }

float length_of(const std::vector<point_2d>& c) {
  float l = 0.0f;
  for (std::size_t k = 1; k < c.size(); ++k) l += distance(c[k - 1], c[k]);
  return l;
}

// A walker along one curve: the current point, the position (relative arc
// length) and the length of the segment last stepped.
struct curve_walk {
  const std::vector<point_2d>& c;
  float length = 1.0f;
  std::size_t at = 0;
  // Equal to at before the first step, so back_by then sees a segment of zero length and returns
  // the point itself.
  std::size_t previous = 0;
  float s = 0.0f;
  bool has_points() const { return at + 1 < c.size(); }
  // Call only while has_points() is true, because at advances before any test.
  void step() {
    previous = at;
    float stepped = 0.0f;
    do {
      ++at;
      stepped = distance(c[at - 1], c[at]);
      // Moving previous along with at keeps a repeated point out of the last segment. For the
      // points A, A, B one step goes to B with previous on the second A.
      if (stepped == 0.0f) previous = at;
    } while (stepped == 0.0f && at + 1 < c.size());
    // The last point gets exactly 1, whatever rounding the sum has gathered, so both walkers end
    // at the same position.
    s = at + 1 == c.size() ? 1.0f : std::min(1.0f, s + stepped / length);
  }
  void finish() {
    at = c.size() - 1;
    s = 1.0f;
  }
  // The point ds of relative length back along the last segment.
  point_2d back_by(float ds) const {
    const point_2d& p = c[at];
    const point_2d& q = c[previous];
    // With a curve length of 10 and a last segment of 2 the share is 0.2, so ds = 0.05 goes a
    // quarter of the way back. The clamp holds the result on that segment when ds is slightly
    // larger than its share.
    const float share = distance(q, p) / length;
    const float f = share > 0.0f ? std::clamp(ds / share, 0.0f, 1.0f) : 0.0f;
    return {p.x + f * (q.x - p.x), p.z + f * (q.z - p.z)};
  }
};

ruling_ends ends_of(const curve_walk& a, const curve_walk& b) {
  if (std::fabs(a.s - b.s) <= ruling_tolerance) return {a.c[a.at], b.c[b.at]};
  // The walker ahead is brought back to the position of the one behind: at 0.6 and 0.5, the first
  // end lies 0.1 back along its segment and the second is the point itself.
  if (a.s > b.s) return {a.back_by(a.s - b.s), b.c[b.at]};
  return {a.c[a.at], b.back_by(b.s - a.s)};
}

bool read_curve(surface_reader_context& ctx, surface_reader_call& call, std::string_view y_prompt, int y_word,
                std::string_view curve_prompt, int curve_word) {
  if (!read_surface_value(ctx, y_prompt, ctx.current.word(y_word))) return false;
  if (!read_surface_value(ctx, curve_prompt, ctx.current.word(curve_word))) return false;
  // The number is checked with its sign, and the word in the record keeps that sign for
  // curve_points, which reads the direction from it.
  return check_2d_curve_number(ctx, call, signed_whole_number(ctx.current.word(curve_word)));
}

std::vector<point_2d> curve_points(surface_reader_context& ctx, float signed_number) {
  const int32_t n = signed_whole_number(signed_number);
  const curve_2d_store store(ctx.ws, ctx.curves);
  std::vector<point_2d> p = store.points(n < 0 ? -n : n);
  if (n < 0) std::reverse(p.begin(), p.end());
  return p;
}

}  // namespace

// With h = 3, a high limit and segments of 5, 2, 4 and 5, the interior ones lower the spacing to
// 2. The added points are then 1, 0, 1 and 1, as 5 / 2 is cut to 2 parts.
void refine_2d_polyline(std::vector<point_2d>& points, float h, int32_t limit) {
  if (points.size() < 3) return;
  float hp = h;
  for (std::size_t k = 2; k + 1 < points.size(); ++k) {
    const float l = distance(points[k - 1], points[k]);
    if (l > 0.0f) hp = std::min(hp, l);
  }
  if (!(hp > 0.0f)) return;
  std::vector<point_2d> out{points.front()};
  for (std::size_t k = 1; k < points.size(); ++k) {
    const point_2d& a = points[k - 1];
    const point_2d& b = points[k];
    const float ratio = distance(a, b) / hp;
    // The ratio is bounded before the cast, since a float beyond the int32_t range has no defined
    // conversion.
    const int32_t whole = ratio < 1.0e6f ? static_cast<int32_t>(ratio) : 1'000'000;
    const int32_t added = std::min(limit, std::max(1, whole) - 1);
    for (int32_t i = 1; i <= added; ++i) {
      const float f = static_cast<float>(i) / static_cast<float>(added + 1);
      out.push_back({a.x + f * (b.x - a.x), a.z + f * (b.z - a.z)});
    }
    out.push_back(b);
  }
  // a and b refer into points, so the list is replaced only after the loop.
  points = std::move(out);
}

// With points at 0, 0.5, 1 on the first curve and 0, 0.3, 1 on the second, the rulings fall at 0,
// 0.3, 0.5 and 1. After the first pair both walkers step, then the one behind steps, so each
// ruling sits at the smaller of the two positions.
std::vector<ruling_ends> pair_ruling_ends(const std::vector<point_2d>& c1, float l1, const std::vector<point_2d>& c2,
                                          float l2) {
  curve_walk a{c1, l1};
  curve_walk b{c2, l2};
  std::vector<ruling_ends> out{ends_of(a, b)};
  while (a.has_points() || b.has_points()) {
    if (std::fabs(a.s - b.s) <= pairing_tolerance && a.has_points() && b.has_points()) {
      a.step();
      b.step();
    } else if (a.s > b.s && b.has_points()) {
      b.step();
    } else if (b.s > a.s && a.has_points()) {
      a.step();
    } else {
      // Reached when the positions are equal but one curve has no points left, as when rounding
      // brings the other to 1 before its last point. Sending both to their ends makes the loop
      // stop.
      a.finish();
      b.finish();
    }
    out.push_back(ends_of(a, b));
  }
  return out;
}

// rule2d: y1, curve 1, y2, curve 2 (negative: reversed), a transformation.
void read_sd_rule2d(surface_reader_context& ctx, surface_reader_call& call) {
  // Stays in force for each return below that sets no other status; a refused curve goes through
  // refuse_surface with its own.
  call.status = reader_status::input_ended;
  current_surface_record& w = ctx.current;
  if (!read_curve(ctx, call, " y-coordinate of first cross section:", ruled_2d_word::first_y,
                  " first 2D curve definition number:", ruled_2d_word::first_curve) ||
      !read_curve(ctx, call, " y-coordinate of second cross section:", ruled_2d_word::second_y,
                  " second 2D curve definition number:", ruled_2d_word::second_curve)) {
    return;
  }
  surface_transformation t = identity_transformation;
  if (!ctx.services.read_transformation || !ctx.services.read_transformation(ctx.io, t)) return;
  for (int k = 0; k < 12; ++k) w.word(1 + k) = t[static_cast<std::size_t>(k)];
  w.set_type(surface_type::ruled_2d);
  if (call.mode != 1) {
    call.status = reader_status::complete;
    return;
  }
  std::vector<point_2d> c1 = curve_points(ctx, w.word(ruled_2d_word::first_curve));
  std::vector<point_2d> c2 = curve_points(ctx, w.word(ruled_2d_word::second_curve));
  const float l1 = length_of(c1), l2 = length_of(c2);
  // A curve of zero length is refused before anything is refined or stored.
  if (l1 == 0.0f || l2 == 0.0f) {
    refuse_surface(ctx, call, " error - arc of polygonal lines must be positive", reader_status::type_failure);
    return;
  }
  const float y1 = w.word(ruled_2d_word::first_y), y2 = w.word(ruled_2d_word::second_y);
  // A length above zero needs at least two points, so the divisors below are at least 1. The
  // counts are taken before refinement, and the limits further down rely on that.
  const int32_t m1 = static_cast<int32_t>(c1.size()), m2 = static_cast<int32_t>(c2.size());
  // Equal section positions leave their zero distance out of the length.
  float h = std::min(l1 / static_cast<float>(m1 - 1), l2 / static_cast<float>(m2 - 1));
  // Mean segments of 2 and 3 with sections 1.5 apart give h = 1.5.
  if (y1 != y2) h = std::min(h, std::fabs(y2 - y1));
  refine_2d_polyline(c1, h, std::max(1, refinement_points / m1));
  refine_2d_polyline(c2, h, std::max(1, refinement_points / m2));
  const std::vector<ruling_ends> rulings = pair_ruling_ends(c1, l1, c2, l2);

  surface_grid_points grid;
  grid.resize(ruled_2d_across, static_cast<int32_t>(rulings.size()));
  for (std::size_t c = 0; c < rulings.size(); ++c) {
    const ruling_ends& r = rulings[c];
    for (int i = 0; i < ruled_2d_across; ++i) {
      // f is exactly 0 and 1 at the ends, so the outer points of a row lie on the two ruling ends,
      // and i = 3 is the midpoint.
      const float f = static_cast<float>(i) / static_cast<float>(ruled_2d_across - 1);
      const std::size_t k = c * ruled_2d_across + static_cast<std::size_t>(i);
      grid.x[k] = (1.0f - f) * r.first.x + f * r.second.x;
      grid.y[k] = (1.0f - f) * y1 + f * y2;
      grid.z[k] = (1.0f - f) * r.first.z + f * r.second.z;
    }
  }
  bucketed_grid_request request;
  request.grid = &grid;
  request.transformation = t;
  request.word12 = grid_word12::cell_count;
  if (!store_surface_grid(ctx, call, request)) return;
  call.status = reader_status::complete;
}

}  // namespace hf::geometry
