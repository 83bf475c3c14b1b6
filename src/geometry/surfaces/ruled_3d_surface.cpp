// The ruled surfaces between two 3D curves (rule3d: straight rulings;
// crule3d: rulings in cylindrical coordinates about the z axis), and the
// steps the surfaces built from 3D curves share.
#include <algorithm>
#include <cmath>

#include "geometry/curves_3d/curve_3d_table.h"
#include "geometry/surfaces/curve_built_surfaces.h"
#include "geometry/surfaces/curve_pairing.h"
#include "run/input/prompted_readers.h"
#include "run/text/number_text.h"
#include "run/utilities/polyline_geometry.h"

namespace hf::geometry {
namespace {

// Builds a point grid whose rows are the rulings between two 3D curves, given by signed numbers.
// Copies of the curves are centred (straight form only), reversed where the number was negative,
// refined, and paired into rows by fill_blend_rows; each row is then interpolated from the first
// curve to the second and handed to store_surface_grid. The cylindrical form interpolates radius,
// angle and height instead of x, y and z, and takes more points across when the angles differ
// widely. A failed read or a refused curve ends the work before a grid exists.
constexpr int32_t ruled_3d_across = 7;
constexpr int32_t refinement_points = 200;
constexpr float angle_step_degrees = 1.25f;
constexpr float angle_walk_tolerance = 0.01f;
constexpr int32_t max_across = 100'000;

// (r, theta in degrees above -90 and up to 270, z) and back.
point3f to_cylindrical(const point3f& p) {
  float theta = std::atan2(p[1], p[0]) * 57.2957795f;
  // atan2 has its jump on the negative x axis; adding 360 at or below -90 moves it to the negative
  // y axis. The point (0, -1, 0) comes out of atan2 as -90 and becomes 270, while (-1, 0, 0) keeps
  // 180.
  if (theta <= -90.0f) theta += 360.0f;
  return {std::hypot(p[0], p[1]), theta, p[2]};
}
point3f to_cartesian(const point3f& c) {
  const float a = c[1] * 0.0174532924f;
  return {c[0] * std::cos(a), c[0] * std::sin(a), c[2]};
}

// Reads and checks one signed curve number; reversed when negative.
bool read_ruled_curve(surface_reader_context& ctx, surface_reader_call& call, std::string_view prompt, int32_t& n,
                      bool& reversed) {
  if (!run::read_integer_value(ctx.io, prompt, n)) return false;
  // The sign is only a direction flag: -5 gives n = 5 with reversed set, so the range checks below
  // work on the positive number. Zero is refused.
  reversed = n < 0;
  if (reversed) n = -n;
  if (n < 1) {
    refuse_surface(ctx, call, " error - 3D curve number must be positive", reader_status::out_of_range);
  } else if (n > curve3d_count(ctx.ws)) {
    refuse_surface(ctx, call, " error - 3D curve number out of range", reader_status::out_of_range);
  } else if (curve_3d_copy(ctx, n).empty()) {
    refuse_surface(ctx, call, " error - 3D curve does not exist", reader_status::out_of_range);
  } else {
    return true;
  }
  return false;
}

// The largest angle between the points of the two copies met in a walk by
// relative arc length (tolerance 0.01), for the count across a crule3d band.
float largest_angle_difference(const std::vector<float>& a, float la, const std::vector<float>& b, float lb) {
  struct walk {
    const std::vector<float>& p;
    float length;
    std::size_t at = 0;
    float walked = 0.0f;
    // A curve of zero length counts as finished from the start: its position is 1, its point is
    // the last one and step() refuses to move, so nothing is divided by zero and the other walk
    // goes on alone.
    float s() const { return length > 0.0f ? walked / length : 1.0f; }
    std::size_t count() const { return p.size() / 3; }
    std::size_t current() const { return length > 0.0f ? at : count() - 1; }
    bool step() {
      if (!(length > 0.0f) || at + 1 >= count()) return false;
      walked += std::hypot(p[3 * at + 3] - p[3 * at], p[3 * at + 4] - p[3 * at + 1], p[3 * at + 5] - p[3 * at + 2]);
      ++at;
      return true;
    }
    point3f point() const { return {p[3 * current()], p[3 * current() + 1], p[3 * current() + 2]}; }
  };
  walk wa{a, la}, wb{b, lb};
  float largest = 0.0f;
  for (;;) {
    largest = std::max(largest, std::fabs(to_cylindrical(wa.point())[1] - to_cylindrical(wb.point())[1]));
    bool moved = false;
    if (std::fabs(wa.s() - wb.s()) <= angle_walk_tolerance) {
      moved = wa.step();
      // wb.step() stands before the || so that it runs even when wa has moved; the other way
      // round, the short circuit would leave b behind.
      moved = wb.step() || moved;
    } else if (wa.s() < wb.s()) {
      moved = wa.step();
    } else {
      moved = wb.step();
    }
    if (!moved) return largest;
  }
}

}  // namespace

std::vector<float> curve_3d_copy(surface_reader_context& ctx, int32_t n) { return curve3d_points_of(ctx.ws, n); }

bool check_3d_curve_number(surface_reader_context& ctx, surface_reader_call& call, int32_t n, int32_t min_points) {
  if (n < 1) {
    refuse_surface(ctx, call, " error - curve definition number must be positive", reader_status::out_of_range);
  } else if (n > curve3d_count(ctx.ws)) {
    refuse_surface(ctx, call, " error - 3D curve number exceeds the number of defined 3D curves.",
                   reader_status::out_of_range);
  } else if (static_cast<int64_t>(curve_3d_copy(ctx, n).size() / 3) < min_points) {
    refuse_surface(ctx, call, " error - 3D curve number " + run::format_integer(n, 8) + " is not defined",
                   reader_status::out_of_range);
  } else {
    return true;
  }
  return false;
}

bool store_unplaced_surface_grid(surface_reader_context& ctx, surface_reader_call& call,
                                 const bucketed_grid_request& request) {
  if (!store_surface_grid(ctx, call, request)) return false;
  const std::span<int32_t> index = ctx.ws.array(run::ws_slot::surface_index);
  // call.position is used only after the store has succeeded. The translation word is counted from
  // 1, hence the - 1, and the 12 words from there on are overwritten with the bit pattern of 0.0f.
  const std::size_t first = static_cast<std::size_t>(call.position) + grid_record_word::translation - 1;
  std::fill(index.begin() + static_cast<std::ptrdiff_t>(first), index.begin() + static_cast<std::ptrdiff_t>(first + 12),
            word_of(0.0f));
  return true;
}

void define_ruled_surface_3d(surface_reader_context& ctx, surface_reader_call& call) {
  // This status stands for each return below that sets no other, such as a failed read or an
  // absent transformation reader.
  call.status = reader_status::input_ended;
  const bool cylindrical = call.kind == 2;
  int32_t n1 = 0, n2 = 0;
  bool reversed1 = false, reversed2 = false;
  if (!read_ruled_curve(ctx, call, " first 3D curve definition number:", n1, reversed1)) return;
  if (!read_ruled_curve(ctx, call, " second 3D curve definition number:", n2, reversed2)) return;
  surface_transformation t = identity_transformation;
  if (!ctx.services.read_transformation || !ctx.services.read_transformation(ctx.io, t)) return;
  for (int k = 0; k < 12; ++k) ctx.current.word(1 + k) = t[static_cast<std::size_t>(k)];
  ctx.current.set_type(surface_type::ruled_3d);
  // With a mode other than 1 the definition is complete once its parameters are read: no curve is
  // copied and no grid is stored.
  if (call.mode != 1) {
    call.status = reader_status::complete;
    return;
  }
  std::vector<float> a = curve_3d_copy(ctx, n1), b = curve_3d_copy(ctx, n2);
  const float l1 = run::polyline_length_3d(std::span<const float>(a));
  const float l2 = run::polyline_length_3d(std::span<const float>(b));
  // One curve may shrink to a point, which gives a cone-like surface; only two zero lengths are
  // refused, since then no spacing can be derived.
  if (l1 == 0.0f && l2 == 0.0f) {
    refuse_surface(ctx, call, " error - arc length of one of the 3D curves must be positive",
                   reader_status::type_failure);
    return;
  }
  // The centre of both boxes is taken off the copies and put back on every
  // grid point, which keeps the rounding small far from the origin.
  point3f centre{};
  // The cylindrical form keeps a zero centre, because its radii and angles are measured about the
  // z axis and a shift would move the curves relative to it.
  if (!cylindrical) {
    point3f low{undefined_value, undefined_value, undefined_value}, high{-undefined_value, -undefined_value, -undefined_value};
    for (const std::vector<float>* c : {&a, &b}) {
      for (std::size_t k = 0; k < c->size(); ++k) {
        low[k % 3] = std::min(low[k % 3], (*c)[k]);
        high[k % 3] = std::max(high[k % 3], (*c)[k]);
      }
    }
    for (std::size_t k = 0; k < 3; ++k) centre[k] = 0.5f * (low[k] + high[k]);
  }
  const int32_t na = static_cast<int32_t>(a.size() / 3), nb = static_cast<int32_t>(b.size() / 3);
  float h = 0.0f;
  // The spacing h is twice the smaller mean segment length: 10 over 6 points and 12 over 4 points
  // have means of 2 and 4, so h = 4. A zero-length curve is left out, as its mean would pull h
  // down to 0 and a single point would divide by zero.
  if (l1 == 0.0f) h = 2.0f * l2 / static_cast<float>(nb - 1);
  else if (l2 == 0.0f) h = 2.0f * l1 / static_cast<float>(na - 1);
  else h = 2.0f * std::min(l1 / static_cast<float>(na - 1), l2 / static_cast<float>(nb - 1));
  for (std::vector<float>* c : {&a, &b}) {
    for (std::size_t k = 0; k < c->size(); ++k) (*c)[k] -= centre[k % 3];
  }
  // Only the local copies are turned round. Neither this nor the shift by the centre changes a
  // length, so l1 and l2 stay valid.
  if (reversed1) run::reverse_point_list(std::span<float>(a));
  if (reversed2) run::reverse_point_list(std::span<float>(b));
  // na and nb are still the counts from before refinement. The last argument falls as a curve gets
  // denser: 50 points give 4, and 300 points give 0, which is raised to 1.
  refine_polyline_segments(a, h, std::max(1, refinement_points / na));
  refine_polyline_segments(b, h, std::max(1, refinement_points / nb));

  const std::vector<blend_row> rows = fill_blend_rows(a, l1, b, l2);
  int32_t across = ruled_3d_across;
  if (cylindrical) {
    const float widest = largest_angle_difference(a, l1, b, l2) / angle_step_degrees + 1.0f;
    // A widest difference of 90 degrees gives 90 / 1.25 + 1 = 73 points, that is 72 steps of 1.25
    // degrees; 5 degrees would give 5, so the minimum of 7 applies. The bound is tested in float,
    // before the cast to an integer.
    across = std::max(ruled_3d_across, widest < static_cast<float>(max_across) ? static_cast<int32_t>(widest) : max_across);
  }
  surface_grid_points grid;
  grid.resize(across, static_cast<int32_t>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    point3f p = rows[r].a, q = rows[r].b;
    if (cylindrical) {
      p = to_cylindrical(p);
      q = to_cylindrical(q);
      // The ruling takes the shorter way round: angles of 260 and -80 differ by 340, so 260
      // becomes -100 and the sweep is 20 degrees. An angle below -90 does no harm, since
      // to_cartesian uses only its sine and cosine.
      if (std::fabs(p[1] - q[1]) > 180.0f) (p[1] > q[1] ? p[1] : q[1]) -= 360.0f;
    }
    float u = 0.0f;
    for (int32_t k = 0; k < across; ++k) {
      point3f g{};
      // In the cylindrical form g is still radius, angle and height here, so adding the centre is
      // right only because it is zero. Ends of radius 2 at 0 and 90 degrees meet halfway at radius
      // 2 and 45 degrees, on the arc and not on the chord.
      for (std::size_t c = 0; c < 3; ++c) g[c] = (1.0f - u) * p[c] + u * q[c] + centre[c];
      if (cylindrical) g = to_cartesian(g);
      const std::size_t at = r * static_cast<std::size_t>(across) + static_cast<std::size_t>(k);
      grid.x[at] = g[0], grid.y[at] = g[1], grid.z[at] = g[2];
      // u is a running sum, and the cap keeps rounding from carrying a point past the second
      // curve.
      u = std::min(1.0f, u + 1.0f / static_cast<float>(across - 1));
    }
  }
  const std::vector<int32_t> tail(3, 0);
  bucketed_grid_request request;
  request.grid = &grid;
  request.transformation = t;
  request.word12 = grid_word12::cell_count;
  request.tail = tail;
  if (!store_surface_grid(ctx, call, request)) return;
  call.status = reader_status::complete;
}

}  // namespace hf::geometry
