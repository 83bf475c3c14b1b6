// The bounded IGES plane as a trimmed surface: its bounding curve becomes
// one loop in a frame of the plane, over which a 7 x 7 grid is laid. The
// plane's own transformation is applied once, to the bounding polyline;
// the frame, the grid and the extra vertices are built from that polyline,
// so all of them lie where the untrimmed plane lies.
#include <algorithm>
#include <cmath>

#include "geometry/nurbs/iges_curve_polyline.h"
#include "geometry/nurbs/iges_evaluation_state.h"
#include "geometry/nurbs/iges_surface_evaluation.h"
#include "geometry/nurbs/trimmed_iges_surface.h"
#include "geometry/trimmed/crossing_repair.h"
#include "run/utilities/vector_arithmetic.h"

namespace hf::geometry {
namespace {

using run::dot;

using vec3 = std::array<double, 3>;

// The plane's rotation row by row (the matrix option 1 transposes it) and
// its translation.
void plane_rotation(const iges_transform& m, int32_t option, std::array<float, 9>& r, std::array<float, 3>& t) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[static_cast<std::size_t>(option == 1 ? 3 * j + i : 3 * i + j)] =
          static_cast<float>(m[static_cast<std::size_t>(4 * i + j)]);
    }
    t[static_cast<std::size_t>(i)] = static_cast<float>(m[static_cast<std::size_t>(4 * i + 3)]);
  }
}

// The normal under the rotation: M^-T n; a singular M leaves it.
vec3 rotated_normal(const std::array<float, 9>& f, const vec3& n) {
  std::array<double, 9> m{};
  for (std::size_t k = 0; k < 9; ++k) m[k] = f[k];
  const std::array<double, 9> c{m[4] * m[8] - m[5] * m[7], m[5] * m[6] - m[3] * m[8], m[3] * m[7] - m[4] * m[6],
                                m[2] * m[7] - m[1] * m[8], m[0] * m[8] - m[2] * m[6], m[1] * m[6] - m[0] * m[7],
                                m[1] * m[5] - m[2] * m[4], m[2] * m[3] - m[0] * m[5], m[0] * m[4] - m[1] * m[3]};
  const double det = m[0] * c[0] + m[1] * c[1] + m[2] * c[2];
  if (!(std::fabs(det) > 0) || !std::isfinite(det)) return n;
  // (M^-T)(i, j) is the cofactor (i, j) over the determinant.
  vec3 out{};
  for (std::size_t i = 0; i < 3; ++i) out[i] = (c[3 * i] * n[0] + c[3 * i + 1] * n[1] + c[3 * i + 2] * n[2]) / det;
  return out;
}

// Points of the polyline that differ from every other, up to three.
int32_t distinct_points(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z) {
  std::vector<std::array<float, 3>> seen;
  for (std::size_t k = 0; k < x.size() && seen.size() < 3; ++k) {
    const std::array<float, 3> p{x[k], y[k], z[k]};
    if (std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
  }
  return static_cast<int32_t>(seen.size());
}

}  // namespace

int32_t bounded_plane_curve(surface_reader_context& ctx, int32_t n) {
  const iges_evaluation_context ic = iges_context_of(ctx);
  const int32_t k = iges_tables::list_entry(ic.tables.plane_list, n);
  if (!ic.tables.has_entity(k)) return 0;
  iges_plane_data plane;
  if (!get_iges_plane(ic, n, plane) || plane.reference_sign <= 0 || !ic.tables.has_entity(plane.reference)) return 0;
  // The bounding curve, or the model-space curve of a curve on a surface.
  int32_t curve = plane.reference;
  if (ic.tables.entity_type(curve) == iges_curve_on_surface) curve = ic.tables.entity_block(curve).int_word(31);
  if (!ic.tables.has_entity(curve) || ic.tables.entity_type(curve) == iges_curve_on_surface) return 0;
  return ic.tables.entity_block(curve).object_number();
}

void define_trimmed_iges_plane(surface_reader_context& ctx, int32_t n, int32_t curve, trimmed_definition_call& call) {
  using namespace trimmed;
  call.status = trimmed_definition_status::not_read;
  if (!trimmed_detail::take_definition_words(ctx, call)) return;
  call.status = trimmed_definition_status::defined;
  const iges_evaluation_context ic = iges_context_of(ctx);
  const auto cannot_resolve = [&] {
    trimmed_detail::give_up_trimmed_surface(ctx, call, {" warning - cannot resolve trimmed surface"});
  };

  iges_plane_data plane;
  if (!get_iges_plane(ic, n, plane)) return cannot_resolve();
  call.word_12 = plane.word_12;
  int32_t type = 0, curve_word = 0;
  if (!select_iges_curve(ic, curve, type, curve_word)) return cannot_resolve();
  std::array<float, 9> r{};
  std::array<float, 3> t{};
  plane_rotation(plane.transform, ic.matrix_option, r, t);

  // The bounding polyline under the plane's transformation, and a frame of
  // the plane through its first two points.
  std::vector<float> px, py, pz;
  real_box box;
  (void)iges_curve_extent(ic, curve, type, r, t, px, py, pz, box);
  if (distinct_points(px, py, pz) < 3) return cannot_resolve();
  const vec3 p1{px[0], py[0], pz[0]};
  vec3 e1{px[1] - p1[0], py[1] - p1[1], pz[1] - p1[2]};
  vec3 nn = rotated_normal(r, {plane.coefficients[0], plane.coefficients[1], plane.coefficients[2]});
  const double l1 = dot(e1, e1), ln = dot(nn, nn);
  if (!(l1 > 0) || !(ln > 0)) return cannot_resolve();
  for (std::size_t c = 0; c < 3; ++c) e1[c] /= std::sqrt(l1), nn[c] /= std::sqrt(ln);
  vec3 e2{nn[1] * e1[2] - e1[1] * nn[2], e1[0] * nn[2] - nn[0] * e1[2], nn[0] * e1[1] - e1[0] * nn[1]};
  const double l2 = dot(e2, e2);
  if (!(l2 > 0)) return cannot_resolve();
  for (double& c : e2) c /= std::sqrt(l2);

  // The loop in plane coordinates (s, t), closed, checked for crossings.
  trimmed_surface_loops loops;
  double smin = 3.16e18, smax = -3.16e18, tmin = 3.16e18, tmax = -3.16e18;
  for (std::size_t k = 0; k < px.size(); ++k) {
    const vec3 d{px[k] - p1[0], py[k] - p1[1], pz[k] - p1[2]};
    const auto s = static_cast<float>(dot(e1, d)), tt = static_cast<float>(dot(e2, d));
    loops.u.push_back(s);
    loops.v.push_back(tt);
    smin = std::min<double>(smin, s), smax = std::max<double>(smax, s);
    tmin = std::min<double>(tmin, tt), tmax = std::max<double>(tmax, tt);
  }
  if (loops.u.back() != loops.u.front() || loops.v.back() != loops.v.front()) {
    loops.u.push_back(loops.u.front());
    loops.v.push_back(loops.v.front());
  }
  if (!(smax > smin) || !(tmax > tmin)) return cannot_resolve();  // a polyline along a line
  auto count = static_cast<int32_t>(loops.u.size());
  std::vector<int32_t> pieces{1, count};
  if (find_trim_curve_crossings(loops.u, loops.v, count, pieces, 2) != 0) trimmed_detail::warn_cusp(ctx, n);
  loops.u.resize(static_cast<std::size_t>(count));
  loops.v.resize(static_cast<std::size_t>(count));
  loops.starts = {1, count + 1};
  loops.piece_bounds = pieces;

  // The 7 x 7 grid over the widened box: the first index along t (v), the
  // second along s (u), as the other trimmed surfaces keep it.
  const surface_transformation placement = [&] {
    surface_transformation p{};
    for (int w = 1; w <= 12; ++w) p[static_cast<std::size_t>(w - 1)] = ctx.current.word(w);
    return p;
  }();
  const auto point_at = [&](double s, double tt) {
    const std::array<float, 3> q{static_cast<float>(p1[0] + s * e1[0] + tt * e2[0]),
                                 static_cast<float>(p1[1] + s * e1[1] + tt * e2[1]),
                                 static_cast<float>(p1[2] + s * e1[2] + tt * e2[2])};
    return transform_point(placement, q);
  };
  const double ws_ = 0.01 * (smax - smin), wt = 0.01 * (tmax - tmin);
  smin -= ws_, smax += ws_, tmin -= wt, tmax += wt;
  const double ds = (smax - smin) / 6, dt = (tmax - tmin) / 6;
  trimmed_surface_grid grid;
  grid.n1 = grid.n2 = 7;
  double s = smin;
  for (int j = 0; j < 7; ++j, s += ds) grid.grid_u.push_back(s);
  double tt = tmin;
  for (int i = 0; i < 7; ++i, tt += dt) grid.grid_v.push_back(tt);
  for (int j = 0; j < 7; ++j) {
    for (int i = 0; i < 7; ++i) {
      const std::array<float, 3> q = point_at(grid.grid_u[static_cast<std::size_t>(j)], grid.grid_v[static_cast<std::size_t>(i)]);
      grid.x.push_back(q[0]), grid.y.push_back(q[1]), grid.z.push_back(q[2]);
    }
  }

  (void)trimmed_detail::store_trimmed_surface(ctx, call, grid, loops, point_at, 5'000, surface_type::trimmed_iges);
}

}  // namespace hf::geometry
