// IGES surface points, derivatives and planes (see the header). Curves of
// ruled, revolved and tabulated surfaces are selected by their directory
// entry and evaluated through the curve evaluation with their own
// transformations.
#include "geometry/nurbs/iges_surface_evaluation.h"

#include <algorithm>
#include <cmath>

#include "geometry/nurbs/iges_curve_evaluation.h"
#include "geometry/nurbs/iges_entity_selection.h"
#include "geometry/nurbs/nurbs_surface_evaluation.h"
#include "run/utilities/vector_arithmetic.h"

namespace hf::geometry {
namespace {

using run::cross;
using run::dot;

using vec3 = std::array<double, 3>;

// The curve of entity k at t (and its derivative when d is not null).
bool entity_curve(const iges_evaluation_context& ctx, int32_t k, double t, vec3& p, vec3* d) {
  // The curve is selected by its entity index k first, because the evaluation calls are handed
  // just the negated object number and have no other way to tell which entity is meant. A
  // reference that names no entity gives false with p and d untouched, and the surface functions
  // pass that false on.
  if (!ctx.tables.has_entity(k)) return false;
  const int32_t number = ctx.tables.entity_block(k).object_number();
  select_iges_curve_entity(ctx, number, k);
  return d ? evaluate_iges_curve_tangent(ctx, -number, t, p, *d) : evaluate_iges_curve(ctx, -number, t, p);
}

// Segment and local parameter of a normalised parameter over breakpoints.
void patch_segment(const iges_block& b, int32_t first, int32_t count, double u, int32_t& seg, double& s,
                   double& length) {
  // Breakpoints are copied to a local array starting at index 0, so segment seg, counted from 1,
  // runs from t[seg - 1] to t[seg]. For breakpoints 0, 1, 3 and u = 0.5 the value is 1.5, which
  // lies in segment 2 with s = 0.5.
  std::vector<double> t(static_cast<std::size_t>(count + 1));
  for (int32_t i = 0; i <= count; ++i) t[static_cast<std::size_t>(i)] = b.double_at(32, first + i);
  length = t[static_cast<std::size_t>(count)] - t[0];
  // The end of the range is set directly: the last breakpoint starts no segment of its own, so u =
  // 1 belongs to the last segment at its full length. With breakpoints 0, 1, 3 this gives seg = 2
  // and s = 2.
  if (u == 1.0) {
    seg = count;
    s = t[static_cast<std::size_t>(count)] - t[static_cast<std::size_t>(count - 1)];
    return;
  }
  const double value = t[0] + u * length;
  seg = knot_span_search(t, 1, count + 1, value);
  s = value - t[static_cast<std::size_t>(seg - 1)];
}

// Evaluates one bicubic patch by nested Horner sums: the inner ones run over powers of s, the
// outer one over powers of t, once per coordinate. With a segment count below 1 nothing is
// written, so p and the derivatives keep the values the caller gave them.
void spline_patch_point(const iges_block& b, double u, double v, vec3& p, vec3* su, vec3* sv) {
  const int32_t m = b.int_word(30), n = b.int_word(31);
  if (m < 1 || n < 1) return;
  int32_t i = 1, j = 1;
  double s = 0, t = 0, lu = 0, lv = 0;
  patch_segment(b, 1, m, u, i, s, lu);
  patch_segment(b, m + 2, n, v, j, t, lv);
  // The m + 1 and n + 1 breakpoints come first, then 48 coefficients per patch (16 for each
  // coordinate), with the v segment varying fastest. For m = 2 and n = 3 the first patch has base
  // 7 and patch (2, 1) has base 7 + 48 * 3 = 151, so its coefficients start at element 152.
  const int32_t base = (m + 1) + (n + 1) + 48 * ((i - 1) * n + (j - 1));
  for (int32_t c = 0; c < 3; ++c) {
    double value = 0, ds = 0, dt = 0;
    for (int32_t l = 3; l >= 0; --l) {
      const auto coef = [&](int32_t k) { return b.double_at(32, base + 16 * c + 4 * l + k + 1); };
      const double a = ((coef(3) * s + coef(2)) * s + coef(1)) * s + coef(0);
      const double da = (3 * coef(3) * s + 2 * coef(2)) * s + coef(1);
      // This must run before value is updated, since the product rule needs the sum of the higher
      // powers alone. For 2t + 5 the step l = 1 leaves value at 2, and the step l = 0 then makes
      // dt equal to 2 before value becomes 2t + 5.
      dt = dt * t + value;  // derivative of the Horner sum in t
      value = value * t + a;
      ds = ds * t + da;
    }
    p[static_cast<std::size_t>(c)] = value;
    // The sums are derivatives in breakpoint units. One unit of normalised u covers the whole
    // breakpoint range, not one segment, so the chain rule factor is the total length returned by
    // patch_segment.
    if (su) (*su)[static_cast<std::size_t>(c)] = lu * ds;
    if (sv) (*sv)[static_cast<std::size_t>(c)] = lv * dt;
  }
}

// Rotation of w by theta about the unit axis a (Rodrigues).
vec3 rotate_about(const vec3& a, const vec3& w, double theta) {
  // The formula holds for a unit axis; the caller normalises it first. The component of w along
  // the axis is unchanged by the turn, which the (1 - c) term restores after w has been scaled by
  // the cosine.
  const double c = std::cos(theta), s = std::sin(theta), k = dot(a, w) * (1 - c);
  const vec3 x = cross(a, w);
  return {w[0] * c + x[0] * s + a[0] * k, w[1] * c + x[1] * s + a[1] * k, w[2] * c + x[2] * s + a[2] * k};
}

// Point (and derivatives) of a surface of type 114 to 122 in its own
// coordinates.
bool analytic_surface_point(const iges_evaluation_context& ctx, const iges_block& b, double u, double v, vec3& p,
                            vec3* su, vec3* sv) {
  switch (b.type()) {
    case iges_parametric_spline_surface: spline_patch_point(b, u, v, p, su, sv); return true;
    case iges_ruled_surface: {
      // A value of 1 in word 30 runs the second curve backwards, so u = 0.25 joins the first curve
      // at 0.25 to the second at 0.75. The derivative of the second curve then changes sign as
      // well, because d(1 - u)/du is -1.
      const bool reversed = b.int_word(30) == 1;
      vec3 c1{}, c2{}, d1{}, d2{};
      if (!entity_curve(ctx, b.int_word(28), u, c1, su ? &d1 : nullptr)) return false;
      if (!entity_curve(ctx, b.int_word(29), reversed ? 1 - u : u, c2, su ? &d2 : nullptr)) return false;
      for (std::size_t c = 0; c < 3; ++c) {
        p[c] = (1 - v) * c1[c] + v * c2[c];
        if (su) (*su)[c] = (1 - v) * d1[c] + v * (reversed ? -d2[c] : d2[c]);
        // The surface is linear in v, so this derivative is the vector between the two curve
        // points and does not depend on v.
        if (sv) (*sv)[c] = c2[c] - c1[c];
      }
      return true;
    }
    case iges_surface_of_revolution: {
      vec3 c{}, d{};
      if (!entity_curve(ctx, b.int_word(29), u, c, su ? &d : nullptr)) return false;
      vec3 axis{b.double_word(34), b.double_word(36), b.double_word(38)};
      const double len = std::sqrt(dot(axis, axis));
      // The length test avoids a division by zero; a zero axis is passed on as it is.
      if (len > 0) axis = {axis[0] / len, axis[1] / len, axis[2] / len};
      const vec3 origin{b.double_word(40), b.double_word(42), b.double_word(44)};
      // v maps linearly to the angle between the start and end angles: from 0 to 3 radians, v =
      // 0.5 turns the curve by 1.5. The same difference ta - sa reappears as the chain rule factor
      // of the v derivative.
      const double sa = b.double_word(30), ta = b.double_word(32), theta = sa + v * (ta - sa);
      const vec3 w{c[0] - origin[0], c[1] - origin[1], c[2] - origin[2]};
      const vec3 r = rotate_about(axis, w, theta);
      p = {origin[0] + r[0], origin[1] + r[1], origin[2] + r[2]};
      // The tangent is a direction, so it is turned about the axis without subtracting or adding
      // the origin, unlike the point.
      if (su) *su = rotate_about(axis, d, theta);
      if (sv) {
        const double cs = std::cos(theta), sn = std::sin(theta), k = dot(axis, w) * sn;
        const vec3 x = cross(axis, w);
        // This is the Rodrigues formula differentiated by the angle: cosine becomes minus sine,
        // sine becomes cosine, and (1 - cos) becomes sine, which is why k is formed with sn here
        // and not with 1 - cs. A change to rotate_about has to be matched here.
        for (std::size_t i = 0; i < 3; ++i) (*sv)[i] = (ta - sa) * (-w[i] * sn + x[i] * cs + axis[i] * k);
      }
      return true;
    }
    case iges_tabulated_cylinder: {
      vec3 c{}, d{};
      if (!entity_curve(ctx, b.int_word(28), u, c, su ? &d : nullptr)) return false;
      // The vector g is used as a displacement, not as an end point: v = 0 gives the curve and v =
      // 1 the curve moved by the whole of g. Both derivatives are therefore independent of v.
      const vec3 g{b.double_word(36), b.double_word(38), b.double_word(40)};
      for (std::size_t i = 0; i < 3; ++i) p[i] = c[i] + v * g[i];
      if (su) *su = d;
      if (sv) *sv = g;
      return true;
    }
    // Offset surfaces also end here, so callers that accept them must test for that type before
    // calling.
    default: return false;
  }
}

// Evaluates in the block's own coordinates and then transforms. The translation drops out when the
// point is differentiated, so the tangents are rotated but not moved. The number n serves just for
// the report.
bool derivatives_of_block(const iges_evaluation_context& ctx, const iges_block& b, int32_t n, double u, double v,
                          vec3& p, vec3& su, vec3& sv) {
  if (!analytic_surface_point(ctx, b, u, v, p, &su, &sv)) {
    report_missing_object(ctx, n, "IGES surface (overwritten data?)");
    return false;
  }
  const iges_transform m = b.transform();
  apply_transform(m, p[0], p[1], p[2]);
  rotate_vector(m, su[0], su[1], su[2]);
  rotate_vector(m, sv[0], sv[1], sv[2]);
  return true;
}

bool offset_iges_surface_point(const iges_evaluation_context& ctx, const iges_block& offset, int32_t n, double u,
                               double v, vec3& p) {
  const int32_t base = offset.int_word(36);
  const iges_block b = ctx.tables.entity_block(base);
  vec3 su{}, sv{};
  // Zero in word 38 means the side of the offset has not been decided yet. It is found once from
  // the normal at the middle of the base and stored in the block, so later points reuse it and
  // stay on the same side. A normal perpendicular to the indicator counts as 1, so the word does
  // not remain zero.
  if (offset.int_word(38) == 0) {
    if (!derivatives_of_block(ctx, b, n, 0.5, 0.5, p, su, sv)) return false;
    const vec3 indicator{offset.double_word(28), offset.double_word(30), offset.double_word(32)};
    offset.set_int_word(38, dot(cross(su, sv), indicator) < 0 ? -1 : 1);
  }
  // This second evaluation is needed even after the side was decided, because p, su and sv then
  // hold the values at (0.5, 0.5) rather than at (u, v).
  if (!derivatives_of_block(ctx, b, n, u, v, p, su, sv)) return false;
  const vec3 normal = cross(su, sv);
  const double len = std::sqrt(dot(normal, normal));
  // Where the tangents are parallel or vanish there is no normal, and the point stays on the base
  // surface. Otherwise the division by len makes the shift equal to the distance: normal (0, 0,
  // 4), distance 2 and sign -1 give f = -0.5 and a shift of (0, 0, -2).
  if (len > 0) {
    const double f = offset.int_word(38) * offset.double_word(34) / len;
    for (std::size_t i = 0; i < 3; ++i) p[i] += f * normal[i];
  }
  return true;
}

// Selects surface n and gives the position of the block to evaluate, or -1 when the list entry
// names no entity. For a trimmed surface that is the block beneath it, named by word 28, so
// callers do not meet the trimming; an offset surface is returned as it stands.
int32_t surface_block_position(const iges_evaluation_context& ctx, int32_t n) {
  const int32_t k = iges_tables::list_entry(ctx.tables.surface_list, n);
  if (!ctx.tables.has_entity(k)) return -1;
  select_iges_surface(ctx, n, k);
  int32_t r = ctx.tables.block_position(k);
  if (ctx.tables.entity_type(k) == iges_trimmed_surface) r = ctx.tables.block_position(ctx.tables.entity_block(k).int_word(28));
  return r;
}

bool surface_point_at(const iges_evaluation_context& ctx, const iges_block& b, int32_t n, double u, double v, vec3& p) {
  // The offset type is taken out first because analytic_surface_point rejects it. Its base block
  // is found again inside, from word 36.
  if (b.type() == iges_offset_surface) return offset_iges_surface_point(ctx, b, n, u, v, p);
  if (!analytic_surface_point(ctx, b, u, v, p, nullptr, nullptr)) {
    report_missing_object(ctx, n, "IGES surface (overwritten data?)");
    return false;
  }
  return true;
}

}  // namespace

bool evaluate_iges_surface(const iges_evaluation_context& ctx, int32_t n, double u, double v, vec3& p) {
  const int32_t r = surface_block_position(ctx, n);
  if (r < 0) {
    report_missing_object(ctx, n, "IGES surface");
    return false;
  }
  return surface_point_at(ctx, ctx.tables.block_at(r), n, u, v, p);
}

bool iges_surface_derivatives_at(const iges_evaluation_context& ctx, int32_t r, int32_t n, double u, double v,
                                 vec3& p, vec3& su, vec3& sv) {
  return derivatives_of_block(ctx, ctx.tables.block_at(r), n, u, v, p, su, sv);
}

bool iges_surface_derivatives(const iges_evaluation_context& ctx, int32_t n, double u, double v, vec3& p, vec3& su,
                              vec3& sv) {
  const int32_t r = surface_block_position(ctx, n);
  if (r < 0) {
    report_missing_object(ctx, n, "IGES surface");
    return false;
  }
  // There is no offset branch on this path, so an offset surface is reported and gives false here,
  // although evaluate_iges_surface accepts it.
  return iges_surface_derivatives_at(ctx, r, n, u, v, p, su, sv);
}

// For a trimmed surface this is the transformation of the surface beneath. A missing surface gives
// false without a report, unlike in the evaluation functions.
bool get_iges_surface_transform(const iges_evaluation_context& ctx, int32_t n, iges_transform& m) {
  const int32_t r = surface_block_position(ctx, n);
  if (r < 0) return false;
  m = ctx.tables.block_at(r).transform();
  return true;
}

bool get_iges_plane(const iges_evaluation_context& ctx, int32_t n, iges_plane_data& plane) {
  const int32_t k = iges_tables::list_entry(ctx.tables.plane_list, n);
  if (!ctx.tables.has_entity(k)) {
    report_missing_object(ctx, n, "IGES plane surface");
    return false;
  }
  select_iges_plane(ctx, n, k);
  int32_t r = ctx.tables.block_position(k);
  int32_t own = k;
  if (ctx.tables.entity_type(k) == iges_trimmed_surface) {
    // From here on the plane beneath the trimmed surface stands in for it; own keeps its index for
    // the directory lookup at the end.
    own = ctx.tables.entity_block(k).int_word(28);
    r = ctx.tables.block_position(own);
  }
  const iges_block b = ctx.tables.block_at(r);
  plane.coefficients = {b.double_word(28), b.double_word(30), b.double_word(32), b.double_word(34)};
  const int32_t ref = b.int_word(36);
  // Word 36 carries both an entity index and a sign: -57 becomes reference 57 with sign -1, and 0
  // means no reference. The index must be made positive before it is used to look up directory
  // word 12.
  plane.reference = ref < 0 ? -ref : ref;
  plane.reference_sign = ref > 0 ? 1 : (ref < 0 ? -1 : 0);
  plane.transform = b.transform();
  plane.word_12 = ctx.tables.directory_word(plane.reference != 0 ? plane.reference : own, 12);
  return true;
}

void get_iges_plane_boundary(const iges_evaluation_context& ctx, int32_t n, int32_t& flag, int32_t& curve) {
  const int32_t k = iges_tables::list_entry(ctx.tables.plane_list, n);
  flag = ctx.tables.directory_word(k, 9);
  // Set before the early return, so a plane with a zero flag reports no curve.
  curve = -1;
  if (flag == 0 || !ctx.tables.has_entity(k)) return;
  const int32_t ref = ctx.tables.entity_block(k).int_word(36);
  curve = ctx.tables.entity_block(ref < 0 ? -ref : ref).int_word(30);
}

// Refines line by line, with a code for each line: 1 settled, 5 to be refined, 4 inserted but not
// evaluated, 2 refined in the latest pass, 3 evaluated and found flat. Passes along v and u
// alternate until no line is coded 5 or the grid would grow too large. The output grid is written
// at the end, so a failure leaves it unchanged.
bool evaluate_iges_surface_grid(const iges_evaluation_context& ctx, int32_t n, double u0, double u1, double v0,
                                double v1, float factor, int32_t start_nv, int32_t start_nu,
                                bspline_point_grid& grid) {
  const int32_t r = surface_block_position(ctx, n);
  if (r < 0) {
    report_missing_object(ctx, n, "IGES surface");
    return false;
  }
  // Counts are rounded up to odd: 4 gives 5, 5 stays 5, and 1 gives 3. Both border lines then have
  // even indices and code 1, and each line coded 5 starts with a neighbour on either side.
  const auto odd = [](int32_t c) { return 2 * std::max(2, (c + 2) / 2) - 1; };
  const int32_t nu0 = odd(start_nu), nv0 = odd(start_nv);
  // Halving stops at this spacing. Without it a jump or sharp crease, where the deviation does not
  // shrink, would use up the point limit.
  const float min_du = static_cast<float>(u1 - u0) * 2.0e-5f, min_dv = static_cast<float>(v1 - v0) * 2.0e-5f;
  std::vector<double> us(static_cast<std::size_t>(nu0)), vs(static_cast<std::size_t>(nv0));
  for (int32_t i = 0; i < nu0; ++i) us[static_cast<std::size_t>(i)] = u0 + i * (u1 - u0) / (nu0 - 1);
  for (int32_t i = 0; i < nv0; ++i) vs[static_cast<std::size_t>(i)] = v0 + i * (v1 - v0) / (nv0 - 1);
  std::vector<int32_t> cu(us.size()), cv(vs.size());
  for (std::size_t i = 0; i < cu.size(); ++i) cu[i] = i % 2 == 0 ? 1 : 5;
  for (std::size_t i = 0; i < cv.size(); ++i) cv[i] = i % 2 == 0 ? 1 : 5;
  // points[iu * nv + iv]
  std::vector<vec3> pts(us.size() * vs.size());
  bool ok = true;
  const auto eval = [&](double u, double v) {
    vec3 p{};
    // After the first failure no further point is evaluated, so a surface that cannot be evaluated
    // is not reported again for each grid point.
    if (ok) ok = surface_point_at(ctx, ctx.tables.block_at(r), n, u, v, p);
    return p;
  };
  for (std::size_t i = 0; i < us.size(); ++i) {
    for (std::size_t j = 0; j < vs.size(); ++j) pts[i * vs.size() + j] = eval(us[i], vs[j]);
  }
  if (!ok) return false;
  float lo[3] = {3.16e18f, 3.16e18f, 3.16e18f}, hi[3] = {-3.16e18f, -3.16e18f, -3.16e18f};
  for (const vec3& p : pts) {
    for (int c = 0; c < 3; ++c) {
      lo[c] = std::min(lo[c], static_cast<float>(p[static_cast<std::size_t>(c)]));
      hi[c] = std::max(hi[c], static_cast<float>(p[static_cast<std::size_t>(c)]));
    }
  }
  double diag = std::sqrt(double(hi[0] - lo[0]) * (hi[0] - lo[0]) + double(hi[1] - lo[1]) * (hi[1] - lo[1]) +
                          double(hi[2] - lo[2]) * (hi[2] - lo[2]));
  // Written as a negated test so that a NaN diagonal is caught as well as a zero one. The limit is
  // then factor itself. The diagonal comes from the start grid and is not updated as lines are
  // added.
  if (!(diag > 0)) diag = 1.0;
  const double limit = factor * diag;
  // One refinement pass along v (along_v) or u; returns the lines coded 5.
  const auto pass = [&](bool along_v) -> int32_t {
    std::vector<double>& vals = along_v ? vs : us;
    std::vector<int32_t>& codes = along_v ? cv : cu;
    const std::vector<double>& other = along_v ? us : vs;
    std::vector<double> nvals;
    std::vector<int32_t> ncodes;
    std::vector<int32_t> old_index;  // -1 for a new line
    for (std::size_t i = 0; i < vals.size(); ++i) {
      const bool refine = codes[i] == 5;
      // Lines coded 5 are not adjacent, since each was inserted between two existing lines. An
      // inserted line therefore has evaluated lines on both sides, which the midpoint and
      // deviation below rely on.
      if (refine && i > 0) nvals.push_back(0), ncodes.push_back(4), old_index.push_back(-1);
      nvals.push_back(vals[i]);
      ncodes.push_back(refine ? 2 : (codes[i] == 2 ? 1 : codes[i]));
      old_index.push_back(static_cast<int32_t>(i));
      if (refine && i + 1 < vals.size()) nvals.push_back(0), ncodes.push_back(4), old_index.push_back(-1);
    }
    const std::size_t nl = nvals.size(), no = other.size();
    std::vector<vec3> npts(nl * no);
    const auto at = [&](std::vector<vec3>& g, std::size_t line, std::size_t o, std::size_t lines) -> vec3& {
      // The old and new grids differ in their number of lines, and with v lines that number is the
      // row stride, so it has to be passed for each grid.
      return along_v ? g[o * lines + line] : g[line * no + o];
    };
    for (std::size_t l = 0; l < nl; ++l) {
      if (old_index[l] < 0) continue;
      // Existing points are copied before any new line is evaluated, because each new line is
      // compared with both of its neighbours.
      for (std::size_t o = 0; o < no; ++o) at(npts, l, o, nl) = at(pts, static_cast<std::size_t>(old_index[l]), o, vals.size());
    }
    int32_t refined = 0;
    for (std::size_t l = 0; l < nl && ok; ++l) {
      if (old_index[l] >= 0) continue;
      nvals[l] = (nvals[l - 1] + nvals[l + 1]) * 0.5;
      double dev = 0;
      for (std::size_t o = 0; o < no; ++o) {
        const double u = along_v ? other[o] : nvals[l], v = along_v ? nvals[l] : other[o];
        const vec3 p = eval(u, v);
        at(npts, l, o, nl) = p;
        const vec3& a = at(npts, l - 1, o, nl);
        const vec3& b = at(npts, l + 1, o, nl);
        const double dx = p[0] - (a[0] + b[0]) * 0.5, dy = p[1] - (a[1] + b[1]) * 0.5, dz = p[2] - (a[2] + b[2]) * 0.5;
        // The line is judged by its worst point over all crossing lines, measured from the middle
        // of the chord between its neighbours. For neighbours (0, 0, 0) and (2, 0, 0) a point (1,
        // 0, 0.1) deviates by 0.1.
        dev = std::max(dev, std::sqrt(dx * dx + dy * dy + dz * dz));
      }
      const float step = along_v ? min_dv : min_du;
      // A line coded 5 gets two new neighbours in the next pass. One coded 3 is flat enough to be
      // left out of the result, but it stays in the working grid as a crossing line for the other
      // direction.
      if (nvals[l + 1] - nvals[l - 1] > step && dev > limit) ncodes[l] = 5, ++refined;
      else ncodes[l] = 3;
    }
    vals = std::move(nvals);
    codes = std::move(ncodes);
    pts = std::move(npts);
    return refined;
  };
  int32_t fv = static_cast<int32_t>(std::count(cv.begin(), cv.end(), 5));
  int32_t fu = static_cast<int32_t>(std::count(cu.begin(), cu.end(), 5));
  while (ok && (fv > 0 || fu > 0)) {
    // Each line coded 5 adds two lines, so this is the size after both passes, tested before any
    // work is done. A 3 x 3 start has one such line each way and would grow to 5 x 5 = 25. Lines
    // still coded 5 at the break are kept in the result.
    const int64_t next = (static_cast<int64_t>(vs.size()) + 2 * fv) * (static_cast<int64_t>(us.size()) + 2 * fu);
    if (next >= 10000) break;
    fv = pass(true);
    if (!ok) break;
    fu = pass(false);
  }
  if (!ok) return false;
  grid.u.clear(), grid.v.clear(), grid.points.clear();
  for (std::size_t i = 0; i < us.size(); ++i) {
    // The same filter is applied to the u values, the v values and the points. The three must
    // agree, or the points would no longer match grid.u.size() times grid.v.size().
    if (cu[i] == 3 || cu[i] == 4) continue;
    grid.u.push_back(us[i]);
  }
  for (std::size_t j = 0; j < vs.size(); ++j) {
    if (cv[j] == 3 || cv[j] == 4) continue;
    grid.v.push_back(vs[j]);
  }
  for (std::size_t i = 0; i < us.size(); ++i) {
    if (cu[i] == 3 || cu[i] == 4) continue;
    for (std::size_t j = 0; j < vs.size(); ++j) {
      if (cv[j] == 3 || cv[j] == 4) continue;
      grid.points.push_back(pts[i * vs.size() + j]);
    }
  }
  return true;
}

}  // namespace hf::geometry
