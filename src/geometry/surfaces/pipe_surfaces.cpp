// The pipe surface: a circle of 109 points swept along a 3D curve, its radius
// given at relative arc-length positions and linear between them, one cross
// section at every station of the merged position list.
#include <algorithm>
#include <cmath>

#include "geometry/surfaces/curve_built_surfaces.h"
#include "geometry/surfaces/sweep_path.h"
#include "run/input/number_readers.h"
#include "run/input/prompted_readers.h"
#include "run/utilities/polyline_geometry.h"

namespace hf::geometry {
namespace {

constexpr std::size_t max_pairs = 300;
constexpr std::size_t max_stations = 5000;
// The 109 points span 108 steps, so the last one falls on the first, up to rounding, and closes
// the circle.
constexpr int32_t points_around = 109;
constexpr float turning_limit = 0.022f;
// Measured in relative arc length: on a curve of length 200 a station less than 0.02 from the end
// of its segment is moved onto that curve point.
constexpr float station_tolerance = 1.0e-4f;
// Least chord, as a share of the curve's length, used for a tangent at a curve point; shorter
// chords between nearly equal points would give an unreliable direction.
constexpr float pipe_tangent_reach = 5.0e-5f;

struct vec {
  float x = 0, y = 0, z = 0;
};
vec operator-(const vec& a, const vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
vec operator+(const vec& a, const vec& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
vec operator*(float s, const vec& a) { return {s * a.x, s * a.y, s * a.z}; }
float dot(const vec& a, const vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
vec cross(const vec& a, const vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float norm(const vec& a) { return std::sqrt(dot(a, a)); }
// The unit vector of a; false for the zero vector.
bool unit(const vec& a, vec& u) {
  const float l = norm(a);
  // Also refuses a NaN length. On failure u keeps its old value, so a caller must test the result
  // before using it.
  if (!(l > 0.0f)) return false;
  u = (1.0f / l) * a;
  return true;
}

// The two lists run in parallel: radii[i] belongs to positions[i].
struct pipe_input {
  int32_t curve = 0;
  std::vector<float> radii, positions;
};

// The curve, then the radius and position pairs up to ";".
bool read_pipe_input(surface_reader_context& ctx, surface_reader_call& call, pipe_input& in) {
  if (!run::read_integer_value(ctx.io, " sweeping 3D curve definition number:", in.curve)) return false;
  if (!check_3d_curve_number(ctx, call, in.curve, 2)) return false;
  const std::vector<float> path = curve_3d_copy(ctx, in.curve);
  // Checked before any pair is read, because positions are relative to this length and are later
  // turned into distances by it.
  if (!(run::polyline_length_3d(std::span<const float>(path)) > 0.0f)) {
    refuse_surface(ctx, call, " error - arc length of first curve is zero", reader_status::out_of_range);
    return false;
  }
  constexpr position_list_words words{
      .position_prompt = " relative position:",
      .outside_range = " error - relative position must be between 0 and 1",
      .next_prompt = " next radius or ; :",
      .bad_option = " error - illegal pipe surface option",
      .max_pairs = max_pairs,
      .too_many = " error - too many radii to be swept (301)",
      .too_few = " error - there musyt be at least 2 radii",
      .zero_range = " error - zero arc length range in pipe surface",
  };
  // The list reader handles the positions, and this callback supplies the radius of each pair. A
  // radius of 0 is accepted and shrinks that cross section to a point.
  return read_position_list(ctx, call, words, [&] {
    float r = 0.0f;
    if (!read_surface_value(ctx, " next radius:", r)) return false;
    if (r < 0.0f) {
      refuse_surface(ctx, call, " error - radius must be non-negative", reader_status::out_of_range);
      return false;
    }
    in.radii.push_back(r);
    return true;
  }, in.positions);
}

vec path_point(const std::vector<float>& p, int64_t k) {  // from 1
  const std::size_t i = static_cast<std::size_t>(3 * (k - 1));
  return {p[i], p[i + 1], p[i + 2]};
}

// A station on the curve at relative arc length u: its point, its tangent
// (not normalised) and the segment j (from 2) it was found on.
struct station {
  vec point, tangent;
  int64_t segment = 2;
};

station locate_station(const std::vector<float>& p, float length, float u) {
  const int64_t n = static_cast<int64_t>(p.size() / 3);
  double walked = 0.0;  // the walk in double: u of a long path stays true
  for (int64_t j = 2; j <= n; ++j) {
    const float l = norm(path_point(p, j) - path_point(p, j - 1));
    // How far the end of segment j lies beyond u, in relative arc length; negative when the end is
    // still short of it.
    const double ahead = (walked + l) / length - u;
    // Passes over segments that end short of u by the tolerance or more. The last segment is not
    // passed over, so rounding in the total cannot leave a station without a place.
    if (!(ahead > -station_tolerance) && j < n) {
      walked += l;
      continue;
    }
    station s;
    s.segment = j;
    // Near the end of a segment the station snaps to the curve point. A segment of zero length
    // comes here too, which keeps the division by l in the other branch from meeting 0.
    if (ahead < station_tolerance || !(l > 0.0f)) {
      const vec at = path_point(p, j);
      s.point = at;
      // The tangent at a curve point is the chord from behind plus the chord ahead, each to the
      // nearest point far enough away. The last point has just the first of them. The chords are
      // not normalised, so the longer one weighs more, and two that cancel leave a zero tangent,
      // which the caller refuses.
      for (int64_t k = j - 1; k >= 1; --k) {
        if (norm(at - path_point(p, k)) >= pipe_tangent_reach * length) {
          s.tangent = at - path_point(p, k);
          break;
        }
      }
      for (int64_t k = j + 1; k <= n; ++k) {
        if (norm(path_point(p, k) - at) >= pipe_tangent_reach * length) {
          s.tangent = s.tangent + (path_point(p, k) - at);
          break;
        }
      }
    } else {
      // With four segments of length 1 and u = 0.6, two are walked, so w = (2.4 - 2) / 1 = 0.4
      // along the third.
      const auto w = static_cast<float>((double{u} * length - walked) / l);
      s.point = (1.0f - w) * path_point(p, j - 1) + w * path_point(p, j);
      s.tangent = path_point(p, j) - path_point(p, j - 1);
    }
    return s;
  }
  return {path_point(p, n), {}, n};
}

}  // namespace

void define_pipe_surface(surface_reader_context& ctx, surface_reader_call& call) {
  call.status = reader_status::input_ended;
  pipe_input in;
  if (!read_pipe_input(ctx, call, in)) return;
  for (int w = 1; w <= 20; ++w) ctx.current.word(w) = 0.0f;
  surface_transformation t = identity_transformation;
  if (!ctx.services.read_transformation || !ctx.services.read_transformation(ctx.io, t)) return;
  ctx.current.set_type(surface_type::pipe);
  // In other modes the input has been read and checked, but no cross section is computed.
  if (call.mode != 1) {
    call.status = reader_status::complete;
    return;
  }
  const std::vector<float> path = curve_3d_copy(ctx, in.curve);
  const float length = run::polyline_length_3d(std::span<const float>(path));
  const std::size_t k = in.radii.size();

  // The stations: the given positions merged with the break points, from
  // the first given position to the last.
  const std::vector<int32_t> marks = mark_pipe_path_breaks(path, 0.2f * length, turning_limit, length, in.radii,
                                                           in.positions);
  std::vector<float> merged(in.positions.begin(), in.positions.end());
  // 0 and 1 are added so that the list spans the whole curve while the break points are merged in;
  // the two searches below cut it back. Given 0.2 and 0.8 with breaks at 0.1 and 0.5, the stations
  // are 0.2, 0.5 and 0.8.
  if (in.positions.front() > 0.0f) merged.insert(merged.begin(), 0.0f);
  if (in.positions.back() < 1.0f) merged.push_back(1.0f);
  merge_pipe_break_parameters(merged, marks, path, length);
  const auto first = std::find_if(merged.begin(), merged.end(), [&](float v) { return v >= in.positions.front(); });
  const auto last = std::find_if(first, merged.end(), [&](float v) { return v >= in.positions.back(); });
  const std::vector<float> stations(first, last == merged.end() ? last : last + 1);
  if (stations.size() > max_stations || stations.size() < 2) {
    refuse_surface(ctx, call, " error - too many cross sections along the pipe surface", reader_status::out_of_range);
    return;
  }
  const int32_t n1 = static_cast<int32_t>(stations.size());

  // The first frame: from the coordinate axis least along the first segment.
  vec t0;
  // Skips repeated points at the start, which have no direction. If no segment has one, t0 stays
  // zero and the orientation test below refuses the surface.
  for (int64_t j = 2; j <= static_cast<int64_t>(path.size() / 3); ++j) {
    if (unit(path_point(path, j) - path_point(path, j - 1), t0)) break;
  }
  const float ax = std::fabs(t0.x), ay = std::fabs(t0.y), az = std::fabs(t0.z);
  // The axis least along t0 is far from parallel to it, so removing its part along t0 leaves a
  // usable vector. For t0 = (0, 0, 1) this gives e = a = (1, 0, 0) and b = (0, -1, 0).
  const vec e = ax <= ay && ax <= az ? vec{1, 0, 0} : (ay <= az ? vec{0, 1, 0} : vec{0, 0, 1});
  vec a, b;
  if (!unit(e - dot(e, t0) * t0, a) || !unit(cross(a, t0), b)) {
    refuse_surface(ctx, call, " error - cannot orient first cross section of pipe surface",
                   reader_status::type_failure);
    return;
  }
  vec ts = t0;

  // One cross section at every station; a station equal to the next given
  // position takes that pair's radius, so equal positions make a step.
  surface_grid_points grid;
  grid.resize(n1, points_around);
  const float angle_step = 2.0f * 3.14159274f / static_cast<float>(points_around - 1);
  std::size_t pair = 0;  // pairs passed (1 to k)
  for (int32_t q = 0; q < n1; ++q) {
    const float u = stations[static_cast<std::size_t>(q)];
    float r = 0.0f;
    bool matched = false;
    // The equality can be exact because the station list starts out from copies of the given
    // positions. One pair is passed per station, so a repeated position waits for the next equal
    // station.
    if (pair < k && u == in.positions[pair]) {
      ++pair;
      matched = true;
      r = in.radii[pair - 1];
    } else if (pair >= 1 && pair < k) {
      const float lo = in.positions[pair - 1], hi = in.positions[pair];
      // With radii 2 and 4 at positions 0 and 1, a station at 0.25 gets 0.75 * 2 + 0.25 * 4 = 2.5.
      // The test on hi and lo avoids a division by zero.
      const float v = hi > lo ? (u - lo) / (hi - lo) : 1.0f;
      r = (1.0f - v) * in.radii[pair - 1] + v * in.radii[pair];
    } else {
      // Outside the given pairs the radius is constant: the first before any pair is passed, the
      // last once all are.
      r = in.radii[std::min(pair, k) - (pair == 0 ? 0 : 1)];
    }
    // True up to and including the second given position. While it holds and the station lies on
    // the curve's first segment, ts keeps its present direction; otherwise ts follows the
    // station's own segment.
    const bool first_interval = (matched ? std::max<std::size_t>(pair, 2) : pair + 1) <= 2;
    const station s = locate_station(path, length, u);
    vec tangent;
    bool oriented = unit(s.tangent, tangent);
    if (oriented && (!first_interval || s.segment > 2)) {
      oriented = unit(path_point(path, s.segment) - path_point(path, s.segment - 1), ts);
    }
    // The circle below is drawn with a and the b carried over from the station before, so b must
    // be saved before it is replaced for the next one.
    const vec bp = b;
    // The frame is handed on from section to section instead of being rebuilt from a fixed axis,
    // so it does not turn along a straight run: tangent (0, 0, 1) and bp = (0, -1, 0) give a = (1,
    // 0, 0) and the same b again. A zero tangent, or one parallel to bp, fails here.
    oriented = oriented && unit(cross(tangent, bp), a) && unit(cross(a, ts), b);
    if (!oriented) {
      refuse_surface(ctx, call, " error - cannot orient cross section of pipe surface", reader_status::type_failure);
      return;
    }
    for (int32_t p = 0; p < points_around; ++p) {
      const float angle = static_cast<float>(double{angle_step} * p);  // from the index, not a running sum
      const vec g = s.point + (r * std::cos(angle)) * a + (r * std::sin(angle)) * bp;
      // Stations vary fastest, points around the circle slowest: with n1 = 5, point p = 2 of
      // station q = 3 goes to index 13.
      const std::size_t at = static_cast<std::size_t>(p) * static_cast<std::size_t>(n1) + static_cast<std::size_t>(q);
      grid.x[at] = g.x, grid.y[at] = g.y, grid.z[at] = g.z;
    }
  }
  // The grid is in the curve's own coordinates; the transformation has not been applied to it and
  // is passed on beside it.
  finish_unplaced_surface(ctx, call, grid, t, static_cast<std::size_t>(2 + n1 + points_around));
}

}  // namespace hf::geometry
