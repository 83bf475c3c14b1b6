// Hand-made trimmed surfaces for the resolution's tests and bench: a stand-in
// grid-node marking (row parity plus the corners of every cell a loop passes
// through, by sampling the loop), loops built from point lists, the bordered
// parameter grid, and the areas of the clean cells, the triangles and loops.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/trimmed/parameter_numerics.h"
#include "geometry/trimmed/resolution_node_marking.h"
#include "geometry/trimmed/resolution_retries.h"
#include "run/utilities/bit_fields.h"

namespace hf::geometry::trimmed::fixture {

// Sets one bit per node in marks and never clears one, so the caller must pass the marks in
// zeroed. Mode 0 marks the nodes outside the given loop points, any other mode those inside, and
// both modes add the corners of the cells the loop passes through. The unnamed span and count are
// not used.
inline node_marking_status mark_by_parity(int32_t mode, std::span<const double> gu_b, std::span<const double> gv_b,
                                          int32_t nu, int32_t nv, const loop_columns& loops, int64_t first,
                                          int64_t npts, std::span<int32_t> marks, std::span<int32_t>, int64_t) {
  std::vector<double> gu(static_cast<std::size_t>(nu)), gv(static_cast<std::size_t>(nv));
  // Strips the ghost border. A bordered row is nu + 2 long, so with nu = 3 the first real u sits
  // at index 6, in row 1 and column 1.
  for (int32_t i = 1; i <= nu; ++i) gu[i - 1] = gu_b[static_cast<std::size_t>(nu + 2 + i)];
  for (int32_t j = 1; j <= nv; ++j) gv[j - 1] = gv_b[static_cast<std::size_t>(j * (nu + 2) + 1)];
  const auto set = [&](int32_t i, int32_t j) {
    // Nodes are one-based and numbered along u first. Anything off the grid is dropped here, so
    // the cell sampling below can pass corners beyond the edge without checking them.
    if (i >= 1 && i <= nu && j >= 1 && j <= nv) run::set_packed_bit(marks, static_cast<int64_t>(j - 1) * nu + i - 1, 1);
  };
  // Rows: a node is inside when an odd number of crossings lies left of it.
  std::vector<double> xs;
  for (int32_t j = 1; j <= nv; ++j) {
    xs.clear();
    for (int64_t k = first; k < first + npts - 1; ++k) {
      const double v0 = loops.v(k), v1 = loops.v(k + 1), y = gv[j - 1];
      // Each test is open at one end and closed at the other, so a loop point lying exactly on the
      // row is counted once where the loop goes through. Level segments fail both tests, which
      // keeps v1 - v0 from being zero in the division.
      if ((v0 < y && v1 >= y) || (v1 < y && v0 >= y))
        xs.push_back(loops.u(k) + (loops.u(k + 1) - loops.u(k)) * ((y - v0) / (v1 - v0)));
    }
    std::sort(xs.begin(), xs.end());
    std::size_t c = 0;
    // Both the crossings and the grid values ascend, so c carries on from node to node and need
    // not restart.
    for (int32_t i = 1; i <= nu; ++i) {
      while (c < xs.size() && xs[c] < gu[i - 1]) ++c;
      const bool inside = c % 2 == 1;
      // With crossings at 0.3 and 0.7, a node at 0.5 has c = 1 and is inside: mode 0 skips it and
      // the other modes mark it. A node at 0.2 has c = 0 and gets the opposite treatment.
      if (inside != (mode == 0)) set(i, j);
    }
  }
  // Cells the loop passes through, found by sampling each segment.
  for (int64_t k = first; k < first + npts - 1; ++k) {
    double s0 = 0, t0 = 0, s1 = 0, t1 = 0;
    map_parameter_piecewise_linear(loops.u(k), loops.v(k), gu, gv, s0, t0);
    map_parameter_piecewise_linear(loops.u(k + 1), loops.v(k + 1), gu, gv, s1, t1);
    // Steps exceed four times the larger span in cells, so neighbouring samples lie less than a
    // quarter of a cell apart. A span of 2.5 cells gives 11 steps, and a segment of no length
    // still gives one.
    const int steps = 1 + static_cast<int>(4 * std::max(std::fabs(s1 - s0), std::fabs(t1 - t0)));
    for (int q = 0; q <= steps; ++q) {
      const double s = s0 + (s1 - s0) * q / steps, t = t0 + (t1 - t0) * q / steps;
      const auto i = static_cast<int32_t>(std::floor(s)), j = static_cast<int32_t>(std::floor(t));
      // A sample exactly on a grid line belongs to the cells on both sides, so the cell before it
      // is visited too.
      for (int32_t di = (s == i ? -1 : 0); di <= 0; ++di)
        for (int32_t dj = (t == j ? -1 : 0); dj <= 0; ++dj)
          for (int32_t ci = 0; ci <= 1; ++ci)
            for (int32_t cj = 0; cj <= 1; ++cj) set(i + di + ci, j + dj + cj);
    }
  }
  return node_marking_status::done;
}

// Loops as two columns with their start list and break list.
struct loop_set {
  std::vector<std::vector<std::pair<float, float>>> loops;
  // Closes the loop by repeating its first point. The other methods and polygon_area count on
  // that, and the list must not be empty.
  void add(std::vector<std::pair<float, float>> pts) {
    pts.push_back(pts.front());
    loops.push_back(std::move(pts));
  }
  void add_circle(float cu, float cv, float radius, int points, bool clockwise) {
    std::vector<std::pair<float, float>> pts;
    for (int k = 0; k < points; ++k) {
      // Negating the angle reverses the sense without moving the first point, which is at angle 0
      // either way.
      const double a = 2 * std::numbers::pi * k / points * (clockwise ? -1 : 1);
      pts.push_back({cu + radius * static_cast<float>(std::cos(a)), cv + radius * static_cast<float>(std::sin(a))});
    }
    add(std::move(pts));
  }
  // Puts the u values of all loops first and then all the v values, so the v of a point lies
  // leading() entries after its u.
  std::vector<float> columns() const {
    std::vector<float> c;
    for (const auto& l : loops)
      for (const auto& p : l) c.push_back(p.first);
    for (const auto& l : loops)
      for (const auto& p : l) c.push_back(p.second);
    return c;
  }
  // One-based, with an extra entry one past the last point. Loops of 41 and 65 points give 1, 42,
  // 107.
  std::vector<int32_t> starts() const {
    std::vector<int32_t> s{1};
    for (const auto& l : loops) s.push_back(s.back() + static_cast<int32_t>(l.size()));
    return s;
  }
  // The loops' first points as break points, each loop closed by an end entry.
  std::vector<int32_t> breaks() const {
    std::vector<int32_t> b;
    const auto s = starts();
    // Each loop adds its first and last point numbers, so the starts 1, 42, 107 become 1, 41, 42,
    // 106.
    for (std::size_t k = 0; k + 1 < s.size(); ++k) b.push_back(s[k]), b.push_back(s[k + 1] - 1);
    return b;
  }
  int32_t count() const { return static_cast<int32_t>(loops.size()); }
  int32_t leading() const { return starts().back() - 1; }
};

// Needs n of at least 2, because the step divides by n - 1.
inline std::vector<double> even_values(double lo, double hi, int n) {
  std::vector<double> v(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) v[static_cast<std::size_t>(k)] = lo + (hi - lo) * k / (n - 1);
  return v;
}

// The bordered grid: each ghost node two spacings beyond the grid.
inline void bordered_grid(const std::vector<double>& gu, const std::vector<double>& gv, std::vector<double>& bu,
                          std::vector<double>& bv) {
  const auto nu = static_cast<int>(gu.size()), nv = static_cast<int>(gv.size());
  const auto ghost = [](const std::vector<double>& g, int i) {
    const int n = static_cast<int>(g.size());
    if (n < 2) return n == 1 ? g[0] : 0.0;  // no spacing to extend
    // This equals g[0] - 2 (g[1] - g[0]): values starting 0, 0.5 put the ghost at -1.
    if (i == 0) return 3 * g[0] - 2 * g[1];
    if (i == n + 1) return 3 * g[n - 1] - 2 * g[n - 2];
    return g[static_cast<std::size_t>(i - 1)];
  };
  bu.assign(static_cast<std::size_t>((nu + 2) * (nv + 2)), 0);
  bv.assign(bu.size(), 0);
  for (int j = 0; j <= nv + 1; ++j)
    for (int i = 0; i <= nu + 1; ++i) {
      bu[static_cast<std::size_t>(j * (nu + 2) + i)] = ghost(gu, i);
      bv[static_cast<std::size_t>(j * (nu + 2) + i)] = ghost(gv, j);
    }
}

// Shoelace sum over a closed list. The absolute value drops the sense, so a clockwise hole also
// gives a positive area and the caller chooses the sign.
inline double polygon_area(const std::vector<std::pair<float, float>>& l) {
  double s = 0;
  for (std::size_t k = 0; k + 1 < l.size(); ++k)
    s += static_cast<double>(l[k].first) * l[k + 1].second - static_cast<double>(l[k + 1].first) * l[k].second;
  return std::fabs(s) / 2;
}

// Everything a resolution needs from one hand-made surface.
struct surface_case {
  loop_set loops;
  std::vector<double> gu, gv, bu, bv;
  std::vector<float> columns;
  std::vector<int32_t> starts, breaks;
  expr::random_draw_state random{};
  // Rebuilds the derived arrays from the loops and grid on each call, so changes to those take
  // effect at the next call. The result points at this object's random state, so the object must
  // stay in place while the input is in use.
  trimmed_resolution_input input(int64_t max_words = 1'000'000'000) {
    columns = loops.columns();
    starts = loops.starts();
    breaks = loops.breaks();
    bordered_grid(gu, gv, bu, bv);
    trimmed_resolution_input in;
    in.loop_points = columns;
    in.leading = loops.leading();
    in.loop_starts = starts;
    in.nloops = loops.count();
    in.grid_u = gu;
    in.grid_v = gv;
    in.bordered_u = bu;
    in.bordered_v = bv;
    in.break_list = breaks;
    in.grid_points = static_cast<int64_t>(gu.size() * gv.size());
    in.max_words = max_words;
    in.mark_grid_nodes = mark_by_parity;
    in.random = &random;
    return in;
  }
};

// One call of the resolution with chosen sizes.
struct resolution_call : trimmed_resolution_buffers {
  surface_case c;
  trim_resolution_arrays a;
  resolution_call(surface_case sc, int32_t vertices, int32_t triangles, int32_t trim, int32_t insertion_words)
      : c(std::move(sc)) {
    // Called only after the case has moved into c, because the input holds a pointer to c's random
    // state.
    const auto in = c.input();
    // The buffers hold at least the bordered grid, which reset() copies into them, even if fewer
    // vertices are asked for. The capacity bound below is still the one asked for.
    vu.assign(std::max<std::size_t>(vertices, c.bu.size()), 0), vv = vu;
    // Needs the columns and bordered grid filled by input() as well as the sized vu and vv, so it
    // follows both.
    reset();
    records.resize(7 * static_cast<std::size_t>(triangles));
    boxes.resize(4 * static_cast<std::size_t>(triangles));
    cx.resize(triangles), cy.resize(triangles), r2.resize(triangles), area.resize(triangles), ratio.resize(triangles);
    lengths.resize(3 * static_cast<std::size_t>(triangles));
    insertion.resize(insertion_words);
    work.resize(trim);
    marks.resize(2 * static_cast<std::size_t>(grid_mark_words(static_cast<int32_t>(c.gu.size()),
                                                               static_cast<int32_t>(c.gv.size()))));
    a = bind_resolution_arrays(in, *this, {vertices, triangles, trim, insertion_words});
  }
  // The inputs the resolution rewrites, as the caller restores them.
  void reset() {
    points = c.columns;
    starts = c.starts;
    breaks = c.breaks;
    std::copy(c.bu.begin(), c.bu.end(), vu.begin());
    std::copy(c.bv.begin(), c.bv.end(), vv.begin());
  }
  resolution_status run() { return resolve_trimmed_surface({}, a); }
};

// Area of the clean cells of a result.
inline double clean_cell_area(const trimmed_resolution_result& r, const std::vector<double>& gu,
                              const std::vector<double>& gv) {
  const auto nu = static_cast<int32_t>(gu.size()), nv = static_cast<int32_t>(gv.size());
  double s = 0;
  for (int32_t j = 1; j < nv; ++j)
    for (int32_t i = 1; i < nu; ++i)
      if (run::get_packed_bit(r.grid_marks, static_cast<int64_t>(j - 1) * (nu - 1) + i - 1))
        s += (gu[i] - gu[i - 1]) * (gv[j] - gv[j - 1]);
  return s;
}

inline double triangle_area(const trimmed_resolution_result& r) {
  double s = 0;
  for (std::size_t t = 0; t < r.triangles.size(); t += 3) {
    // Triangles are stored as three one-based vertex numbers each.
    const auto p = [&](int w) { return static_cast<std::size_t>(r.triangles[t + w] - 1); };
    s += 0.5 * std::fabs((r.vertex_u[p(1)] - r.vertex_u[p(0)]) * (r.vertex_v[p(2)] - r.vertex_v[p(0)]) -
                         (r.vertex_v[p(1)] - r.vertex_v[p(0)]) * (r.vertex_u[p(2)] - r.vertex_u[p(0)]));
  }
  return s;
}

}  // namespace hf::geometry::trimmed::fixture
