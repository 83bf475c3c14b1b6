// Surface point grids of the surface fit: the grid bounded by the sampled
// boundaries of a net and blended inside, the grid of an evaluated surface,
// and the parameters of points from the grid cell nearest each.
#include "geometry/fitting/fit_point_grids.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/curves_3d/bspline_polyline_numerics.h"
#include "geometry/fitting/boundary_blending.h"
#include "geometry/fitting/fit_context.h"
#include "geometry/fitting/fit_sizes.h"
#include "geometry/surfaces/adaptive_bspline_grid.h"
#include "geometry/surfaces/bucket_tables.h"
#include "geometry/surfaces/surface_grid_builder.h"
#include "run/utilities/numeric_geometry.h"

namespace hf::geometry {

namespace fit_grid_detail {

// Stores the bit pattern of v at a word numbered from 1, as the record layout counts.
// fit_point_grid_view::real reads it back unchanged with the same offset.
void put_real(std::vector<int32_t>& w, int64_t word, float v) {
  w[static_cast<size_t>(word - 1)] = std::bit_cast<int32_t>(v);
}

// The cubic cell edge of at most max_cells cells over the extents: the
// context's sizer, else the edge of equal cells, enlarged until they fit.
float bucket_cell_edge(const fit_context& ctx, int64_t max_cells, const std::array<float, 3>& e) {
  // Counts floor(x / h) + 1 cells on each axis, so a flat axis still has one. Extents 10, 4 and 1
  // with h = 2 give 6 * 3 * 1 = 18. The product is kept in double because it can exceed the
  // integer range while h is still too small.
  auto cells = [&](float h) {
    double c = 1;
    for (float x : e) c *= std::floor(static_cast<double>(x) / h) + 1;
    return c;
  };
  float h = ctx.size_bucket_cell ? ctx.size_bucket_cell(max_cells, e[0], e[1], e[2]) : 0.0f;
  // Written as a negation so that a NaN from the sizer, like 0 or a missing sizer, also falls
  // through to the equal-cell estimate.
  if (!(h > 0) || !std::isfinite(h)) {
    const float largest = std::max({e[0], e[1], e[2]});
    if (!(largest > 0)) return 1.0f;
    // The estimate can overshoot because of the extra cell on each axis. A cube of edge 3 with
    // max_cells = 30 gets h = 3 / 3 = 1, which makes 4 * 4 * 4 = 64 cells; the loop below then
    // enlarges h, and just above 1 the count drops to 27.
    h = largest / static_cast<float>(std::max<int64_t>(1, static_cast<int64_t>(std::cbrt(double(max_cells)))));
  }
  while (cells(h) > static_cast<double>(max_cells)) h = run::grown_by_at_least_one_place(h, 1.1f);
  return h;
}

// Writes a g1 x g2 grid record from its points (a fastest) and line values.
void write_fit_grid(const fit_context& ctx, const surface_grid_points& pts, std::span<const float> first_lines,
                    std::span<const float> second_lines, std::vector<int32_t>& grid) {
  const int32_t g1 = pts.n1, g2 = pts.n2;
  const int64_t np = int64_t{g1} * g2;
  // The record takes its full size here, once. The spans taken further down point into this
  // vector, so nothing after this may resize it. The zeros also serve as the final content of the
  // words that are not written later.
  grid.assign(static_cast<size_t>(fit_point_grid_words(float(g1), float(g2))), 0);
  put_real(grid, 1, float(g1));
  put_real(grid, 2, float(g2));
  std::array<float, 3> low{1.0e18f, 1.0e18f, 1.0e18f}, high{-1.0e18f, -1.0e18f, -1.0e18f};
  const std::vector<float>* axes[3] = {&pts.x, &pts.y, &pts.z};
  for (int c = 0; c < 3; ++c) {
    for (float v : *axes[c]) {
      low[c] = std::min(low[c], v);
      high[c] = std::max(high[c], v);
    }
  }
  std::array<float, 3> extent{};
  for (int c = 0; c < 3; ++c) {
    // Extents are measured after the widening: points from 0 to 10 give a box from -0.05 to 10.05
    // and an extent of 10.1. An axis on which all points agree keeps extent 0.
    const float d = 0.005f * (high[c] - low[c]);
    low[c] -= d;
    high[c] += d;
    extent[c] = high[c] - low[c];
    put_real(grid, 3 + 2 * c, low[c]);
    put_real(grid, 4 + 2 * c, high[c]);
  }
  // The budget is np cells because the record reserves only np + 2 words for cell starts; a finer
  // division would run into the entries.
  const float h = bucket_cell_edge(ctx, np, extent);
  bucket_box box;
  box.low = low;
  box.scale = 1.0f / h;
  for (int c = 0; c < 3; ++c) {
    // The same floor(extent / h) + 1 rule as in bucket_cell_edge, so the product stays within the
    // budget chosen there. Extent 10.1 with edge 2 gives 6.05, hence 6 cells.
    box.cells[c] = static_cast<int32_t>(
        run::bounded_cell_count(static_cast<double>(extent[c] / h) + 1.0, 1, std::max<int64_t>(np, 1)));
    put_real(grid, 9 + c, float(box.cells[c]));
  }
  put_real(grid, 12, float(box.cell_count()));
  put_real(grid, 13, h);
  float dmin = 0, dmax = 0;
  grid_edge_length_range(pts, dmin, dmax);
  put_real(grid, 14, dmax);
  for (int r = 0; r < 3; ++r) put_real(grid, 18 + 4 * r, 1.0f);
  // w is the next word to write, counted from 1. The order of the blocks from here on is fixed by
  // first_line, second_line and coordinate, which compute their offsets independently.
  int64_t w = fit_grid_header_words + 1;
  for (float v : first_lines) put_real(grid, w++, v);
  for (float v : second_lines) put_real(grid, w++, v);
  // Index from 0 of the first x value, 26 + g1 + g2, the same as points_start().
  const int64_t x0 = w - 1;
  for (int c = 0; c < 3; ++c)
    for (int64_t k = 0; k < np; ++k) put_real(grid, w++, (*axes[c])[static_cast<size_t>(k)]);
  std::span<const int32_t> all(grid);
  grid_point_blocks blocks{all.subspan(static_cast<size_t>(x0), static_cast<size_t>(np)),
                           all.subspan(static_cast<size_t>(x0 + np), static_cast<size_t>(np)),
                           all.subspan(static_cast<size_t>(x0 + 2 * np), static_cast<size_t>(np)), g1, g2};
  std::span<int32_t> table(grid);
  table = table.subspan(static_cast<size_t>(w - 1));
  // Entries start at np + 2 whatever the cell count is, so a reader finds them from g1 and g2
  // alone. Start words beyond the first C + 2 stay unused.
  init_bucket_table(blocks, box, table.subspan(0, static_cast<size_t>(box.cell_count() + 2)),
                    table.subspan(static_cast<size_t>(np + 2), static_cast<size_t>(np)));
}

// The point of the bilinear cell nearest q: fractions (s, t) in [0, 1] along
// the cell's first and second corner steps, and the squared distance.
double nearest_in_bilinear_cell(const std::array<std::array<double, 3>, 4>& c, const std::array<double, 3>& q,
                                double& s, double& t) {
  // c: corners (0,0), (1,0), (0,1), (1,1).
  s = 0.5;
  t = 0.5;
  auto at = [&](double a, double b, int k) {
    return (1 - a) * (1 - b) * c[0][k] + a * (1 - b) * c[1][k] + (1 - a) * b * c[2][k] + a * b * c[3][k];
  };
  for (int it = 0; it < 8; ++it) {
    double ss = 0, st = 0, tt = 0, rs = 0, rt = 0;
    for (int k = 0; k < 3; ++k) {
      // qs and qt are the derivatives of the bilinear point by s and t. The sums below are the 2 x
      // 2 normal equations for the step (ds, dt).
      const double qs = (1 - t) * (c[1][k] - c[0][k]) + t * (c[3][k] - c[2][k]);
      const double qt = (1 - s) * (c[2][k] - c[0][k]) + s * (c[3][k] - c[1][k]);
      const double r = q[k] - at(s, t, k);
      ss += qs * qs;
      st += qs * qt;
      tt += qt * qt;
      rs += qs * r;
      rt += qt * r;
    }
    const double det = ss * tt - st * st;
    double ds = 0, dt = 0;
    // The determinant is compared with ss * tt, which makes the test independent of the model's
    // scale. When a cell edge has collapsed or the two tangents are parallel, the system has no
    // unique solution and the step follows a single direction.
    if (det > 1e-30 * (ss * tt + 1e-300)) {
      ds = (rs * tt - rt * st) / det;
      dt = (rt * ss - rs * st) / det;
    } else if (ss > 0) {
      ds = rs / ss;
    } else if (tt > 0) {
      dt = rt / tt;
    }
    // Clamping comes before the settled test, so a point beyond the cell stops on its border. With
    // q at s = 2 the first pass clamps to 1, the next clamps to 1 again, and the loop ends.
    const double s1 = std::clamp(s + ds, 0.0, 1.0), t1 = std::clamp(t + dt, 0.0, 1.0);
    const bool settled = std::abs(s1 - s) < 1e-7 && std::abs(t1 - t) < 1e-7;
    s = s1;
    t = t1;
    if (settled) break;
  }
  // The distance is evaluated afresh because the residuals in the loop belong to the values of s
  // and t before the last step.
  double d2 = 0;
  for (int k = 0; k < 3; ++k) {
    const double r = q[k] - at(s, t, k);
    d2 += r * r;
  }
  return d2;
}

// The grid point nearest q through the bucket table: rings of cells around
// q's cell until no nearer point can lie outside the rings searched.
int64_t nearest_grid_point(fit_point_grid_view g, const std::array<float, 3>& q) {
  // Rebuilds the box from the header words with the low corner, counts and scale used to fill the
  // table; any difference would send q to the wrong cell. The cell edge must be positive, which
  // is_consistent checks for parameterise_points_on_grid.
  bucket_box box;
  for (int c = 0; c < 3; ++c) {
    box.low[c] = g.real(3 + 2 * c);
    box.cells[c] = static_cast<int32_t>(std::lround(g.real(9 + c)));
  }
  const float h = g.real(13);
  box.scale = 1.0f / h;
  const int64_t np = g.point_count();
  const std::span<const int32_t> table = g.words.subspan(static_cast<size_t>(g.table_start()));
  const std::span<const int32_t> entries = table.subspan(static_cast<size_t>(np + 2));
  const int64_t home = box.cell_of(q);
  const int32_t nx = box.cells[0], ny = box.cells[1], nz = box.cells[2];
  // Undoes the numbering ix + nx (iy + ny iz). With nx = 4 and ny = 3, cell 17 is (1, 1, 1), since
  // 1 + 4 * (1 + 3 * 1) = 17.
  const int32_t hx = static_cast<int32_t>(home % nx), hy = static_cast<int32_t>((home / nx) % ny),
                hz = static_cast<int32_t>(home / (int64_t{nx} * ny));
  const int64_t x0 = g.points_start();
  auto coord = [&](int c, int64_t k) {
    return std::bit_cast<float>(g.words[static_cast<size_t>(x0 + c * np + k - 1)]);
  };
  double best = std::numeric_limits<double>::max();
  int64_t best_k = 0;
  // A ring this wide reaches every cell from any home cell, so the search ends even if the
  // distance test never stops it.
  const int32_t rmax = std::max({nx, ny, nz});
  for (int32_t r = 0; r <= rmax; ++r) {
    for (int32_t iz = std::max(0, hz - r); iz <= std::min(nz - 1, hz + r); ++iz) {
      for (int32_t iy = std::max(0, hy - r); iy <= std::min(ny - 1, hy + r); ++iy) {
        const bool face = std::abs(iz - hz) == r || std::abs(iy - hy) == r;
        for (int32_t ix = std::max(0, hx - r); ix <= std::min(nx - 1, hx + r); ++ix) {
          // Visits only the shell at distance r: whole rows on its y and z faces, otherwise just
          // the two end cells of the row. Inner cells were searched by smaller rings.
          if (!face && std::abs(ix - hx) != r) continue;
          const int64_t cell = ix + int64_t{nx} * (iy + int64_t{ny} * iz);
          // Cell starts count entries from 1, and the start of the next cell ends this one. An
          // empty cell has two equal starts.
          for (int32_t e = table[static_cast<size_t>(cell)]; e < table[static_cast<size_t>(cell + 1)]; ++e) {
            const int64_t k = entries[static_cast<size_t>(e - 1)];
            if (k < 1 || k > np) continue;
            double d2 = 0;
            for (int c = 0; c < 3; ++c) {
              const double d = double(q[c]) - coord(c, k);
              d2 += d * d;
            }
            // The strict comparison keeps the first point met among equally near ones, for
            // instance where a grid side collapses to one point.
            if (d2 < best) {
              best = d2;
              best_k = k;
            }
          }
        }
      }
    }
    // With q inside its home cell, anything beyond ring r is at least r * h away. With h = 2, a
    // point found 1.5 away in ring 0 does not end the search, because a neighbouring cell may hold
    // a nearer one; after ring 1, 1.5 <= 2 does.
    if (best_k > 0 && std::sqrt(best) <= double(r) * h) break;
  }
  // Stays 0 when no entry was usable; the caller tests for this.
  return best_k;
}

}  // namespace fit_grid_detail

// The order of the tests matters, since real() does not check its index: header length first, then
// the dimensions, then the length they imply. NaN dimensions fail the negated comparison. The last
// test ensures that the cell starts fit in their np + 2 words.
bool fit_point_grid_view::is_consistent() const {
  if (words.size() < static_cast<size_t>(fit_grid_header_words)) return false;
  const float a = real(1), b = real(2);
  if (!(a >= 2 && b >= 2 && a < 1.0e6f && b < 1.0e6f)) return false;
  if (fit_point_grid_words(a, b) > static_cast<int64_t>(words.size())) return false;
  const float h = real(13);
  double cells = 1;
  for (int c = 0; c < 3; ++c) cells *= std::max(1.0f, real(9 + c));
  return h > 0 && cells <= double(point_count());
}

void sample_net_boundaries(const_fit_surface_record s, boundary_samples& out) {
  const int32_t m1 = s.m1(), m2 = s.m2();
  out.count1 = out.count2 = boundary_samples_per_curve;
  for (int curve = 0; curve < 4; ++curve) {
    const int d = curve < 2 ? 1 : 2;
    const std::vector<float> knots = s.knot_vector(d);
    const int32_t m = d == 1 ? m1 : m2;
    std::vector<float> control(static_cast<size_t>(3 * m));
    for (int32_t q = 1; q <= m; ++q) {
      // Picks the border row or column of control points, which with the knots of direction d
      // defines the boundary curve. For curve 3 and q = 5 this is the point (m1, 5).
      const int32_t i = d == 1 ? q : (curve == 2 ? 1 : m1);
      const int32_t j = d == 2 ? q : (curve == 0 ? 1 : m2);
      for (int c = 1; c <= 3; ++c) control[static_cast<size_t>(3 * (q - 1) + c - 1)] = s.point(c, i, j);
    }
    const int32_t n = boundary_samples_per_curve;
    std::vector<float>& t = out.parameters[static_cast<size_t>(curve)];
    t.resize(static_cast<size_t>(n));
    const float a = knots.front(), b = knots.back();
    for (int32_t q = 0; q < n; ++q) t[static_cast<size_t>(q)] = a + (b - a) * static_cast<float>(q) / float(n - 1);
    // The division by n - 1 gives 199 equal steps, but rounding may leave the last sum slightly
    // off b, so the end is set directly.
    t.back() = b;
    std::vector<float>& p = out.points[static_cast<size_t>(curve)];
    p.assign(static_cast<size_t>(3 * n), 0.0f);
    evaluate_bspline_points(knots, {}, control, 3, t, p);
  }
}

bool build_boundary_grid(const fit_context& ctx, const boundary_samples& smp, std::vector<int32_t>& grid) {
  // Cleared before the tests, so that each failing return leaves the grid empty.
  grid.clear();
  const int32_t g1 = smp.count1, g2 = smp.count2;
  if (g1 < 2 || g2 < 2) return false;
  for (int c = 0; c < 4; ++c) {
    const size_t n = static_cast<size_t>(c < 2 ? g1 : g2);
    if (smp.parameters[static_cast<size_t>(c)].size() < n || smp.points[static_cast<size_t>(c)].size() < 3 * n)
      return false;
  }
  surface_grid_points pts;
  pts.resize(g1, g2);
  std::vector<float>* axes[3] = {&pts.x, &pts.y, &pts.z};
  auto put = [&](int32_t a, int32_t b, const std::vector<float>& src, int32_t q) {
    for (int c = 0; c < 3; ++c)
      (*axes[c])[static_cast<size_t>((a - 1) + int64_t{g1} * (b - 1))] = src[static_cast<size_t>(3 * (q - 1) + c)];
  };
  // a runs along the net's direction 1 (rows), b along its direction 2.
  for (int32_t a = 1; a <= g1; ++a) {
    put(a, 1, smp.points[0], a);
    put(a, g2, smp.points[1], a);
  }
  // The corners were already written by the loop above; here curves 2 and 3 overwrite them, so
  // their end points decide where the samples differ slightly.
  for (int32_t b = 1; b <= g2; ++b) {
    put(1, b, smp.points[2], b);
    put(g1, b, smp.points[3], b);
  }
  std::vector<float> s(static_cast<size_t>(g1)), t(static_cast<size_t>(g2));
  blend_interior_grid(pts.x, pts.y, pts.z, g1, g2, s, t);
  // Line values come from curves 2 and 0 alone. Curves 3 and 1 must have parameters of sufficient
  // length, but their values are not used, so opposite curves are expected to share the same
  // parameters, as sample_net_boundaries produces them.
  fit_grid_detail::write_fit_grid(ctx, pts, std::span<const float>(smp.parameters[2]).first(static_cast<size_t>(g2)),
                                  std::span<const float>(smp.parameters[0]).first(static_cast<size_t>(g1)), grid);
  return true;
}

int32_t evaluate_fit_surface_grid(const fit_context& ctx, const_fit_surface_record r, float tolerance, int32_t& p,
                                  int32_t& q, int64_t max_points, std::vector<int32_t>& grid) {
  grid.clear();
  if (p <= 0) p = 80000;
  if (q <= 0) q = 1000;
  bspline_surface s;
  s.ord1 = r.k1() + 1;
  s.ord2 = r.k2() + 1;
  s.m1 = r.m1();
  s.m2 = r.m2();
  for (int d = 1; d <= 2; ++d)
    for (int32_t i = 1; i <= r.knot_count(d); ++i) s.knots.push_back(r.knot(d, i));
  s.points.resize(static_cast<size_t>(int64_t{s.m1} * s.m2));
  for (int32_t j = 1; j <= s.m2; ++j)
    for (int32_t i = 1; i <= s.m1; ++i)
      s.points[static_cast<size_t>((j - 1) * int64_t{s.m1} + i - 1)] = {r.point(1, i, j), r.point(2, i, j),
                                                                           r.point(3, i, j)};
  s.weights.assign(s.points.size(), 1.0);
  s.polynomial = true;
  s.ua = r.knot(1, 1);
  s.ub = r.knot(1, r.N1());
  s.va = r.knot(2, 1);
  s.vb = r.knot(2, r.N2());
  bspline_grid_limits limits;
  limits.grid_points = p;
  limits.grid_lines = q;
  bspline_point_grid eval;
  const bool done = evaluate_nurbs_surface_grid_growing(s, tolerance, 3, limits, max_points, eval);
  // The limits reached are handed back before the failure test, so the caller sees them on either
  // result. The point limit is held in a wider type and is capped at the int32 maximum.
  p = static_cast<int32_t>(std::min<int64_t>(limits.grid_points, std::numeric_limits<int32_t>::max()));
  q = limits.grid_lines;
  if (!done || eval.u.size() < 2 || eval.v.size() < 2) return 1;
  // The evaluation runs v fastest: a along v (the second parameter), b along u.
  const surface_grid_points pts = copy_double_grid_to_real(eval);
  // u has one value for each b and v one for each a, matching the order in which write_fit_grid
  // expects its first and second lines.
  std::vector<float> u(eval.u.begin(), eval.u.end()), v(eval.v.begin(), eval.v.end());
  fit_grid_detail::write_fit_grid(ctx, pts, u, v, grid);
  return 0;
}

void parameterise_points_on_grid(fit_point_grid_view g, std::span<const float> points, std::span<float> parameters,
                                 int64_t n, int32_t mode) {
  // An inconsistent record leaves all parameters as they were, without a report to the caller.
  if (n <= 0 || !g.is_consistent()) return;
  const int32_t g1 = g.g1(), g2 = g.g2();
  for (int64_t k = 0; k < n; ++k) {
    const std::array<float, 3> q{points[static_cast<size_t>(3 * k)], points[static_cast<size_t>(3 * k + 1)],
                                 points[static_cast<size_t>(3 * k + 2)]};
    const int64_t near = fit_grid_detail::nearest_grid_point(g, q);
    if (near < 1) continue;
    // Back from the point number to its grid position, with a fastest: for g1 = 5, point 12 is a =
    // 2, b = 3.
    const int32_t a0 = static_cast<int32_t>((near - 1) % g1) + 1, b0 = static_cast<int32_t>((near - 1) / g1) + 1;
    const std::array<double, 3> qd{q[0], q[1], q[2]};
    double best = std::numeric_limits<double>::max(), bs = 0, bt = 0;
    int32_t ba = 1, bb = 1;
    // The cells around the nearest grid point.
    for (int32_t a = std::max(1, a0 - 1); a <= std::min(g1 - 1, a0); ++a) {
      // Up to four cells share the grid point. The bounds drop those beyond the border: b0 = 1
      // leaves only cell 1, and b0 = g2 only cell g2 - 1.
      for (int32_t b = std::max(1, b0 - 1); b <= std::min(g2 - 1, b0); ++b) {
        std::array<std::array<double, 3>, 4> c{};
        const std::array<float, 3> c0 = g.point(a, b), c1 = g.point(a + 1, b), c2 = g.point(a, b + 1),
                                   c3 = g.point(a + 1, b + 1);
        for (size_t x = 0; x < 3; ++x) {
          c[0][x] = c0[x];
          c[1][x] = c1[x];
          c[2][x] = c2[x];
          c[3][x] = c3[x];
        }
        double s = 0, t = 0;
        const double d2 = fit_grid_detail::nearest_in_bilinear_cell(c, qd, s, t);
        // On a tie the earlier cell stays. For a point on a shared edge this does not matter, as
        // fraction 1 in one cell and 0 in the next give the same line value.
        if (d2 < best) {
          best = d2;
          bs = s;
          bt = t;
          ba = a;
          bb = b;
        }
      }
    }
    // s runs along a (the second parameter's lines), t along b (the first's).
    if (mode == parameterise_first || mode == parameterise_both) {
      const double U0 = g.first_line(bb), U1 = g.first_line(bb + 1);
      parameters[static_cast<size_t>(2 * k)] = static_cast<float>(U0 + bt * (U1 - U0));
    }
    if (mode == parameterise_second || mode == parameterise_both) {
      const double V0 = g.second_line(ba), V1 = g.second_line(ba + 1);
      parameters[static_cast<size_t>(2 * k + 1)] = static_cast<float>(V0 + bs * (V1 - V0));
    }
  }
}

// Turns the (v, u) pairs found on a grid from build_boundary_grid into (u, v). A second call
// undoes the first.
void swap_point_parameters(std::span<float> parameters, int64_t n) {
  for (int64_t k = 0; k < n; ++k) std::swap(parameters[static_cast<size_t>(2 * k)], parameters[static_cast<size_t>(2 * k + 1)]);
}

}  // namespace hf::geometry
