// Adaptive grid of a B-spline surface (see the header). Each direction keeps
// its parameter values with a state; only the lines new in a pass are
// evaluated, all of a pass at once, and the others stay where they are.
#include "geometry/surfaces/adaptive_bspline_grid.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <span>

namespace hf::geometry {
namespace {

// States of a parameter value.
enum : int8_t {
  kept = 1,        // a node of the grid
  failed_mid = 2,  // a midpoint that failed its test; a node from now on
  passed_mid = 3,  // a midpoint within tolerance; leaves the grid at the end
  fresh_mid = 4,   // a new midpoint waiting for its test
  refine = 5,      // a midpoint to split on both sides
};

using grid_point = std::array<double, 3>;

struct direction {
  std::vector<double> value;
  std::vector<int8_t> state;
  std::vector<double> breaks;  // values where the surface may be discontinuous
  bool active = true;
  bool is_break(double t) const { return std::find(breaks.begin(), breaks.end(), t) != breaks.end(); }
};

// Knot values whose run is at least the order long and that are followed by
// a larger value; the clamped start run counts one short and the end run is
// never closed.
std::vector<double> break_values(std::span<const double> t, int32_t order) {
  std::vector<double> out;
  int32_t run = 0;
  for (std::size_t i = 1; i + 1 < t.size(); ++i) {
    run = (i > 1 && t[i] == t[i - 1]) ? run + 1 : 1;
    if (run >= order && t[i + 1] > t[i]) out.push_back(t[i]);
  }
  return out;
}

direction start_direction(std::span<const double> knots, int32_t order, double a, double b, int32_t start_count) {
  direction d;
  d.breaks = break_values(knots, order);
  std::vector<double> base;
  if (!d.breaks.empty()) {
    for (const double k : knots) {
      if (base.empty() || k != base.back()) base.push_back(k);
    }
    for (std::size_t i = 0; i < base.size(); ++i) {
      if (i > 0) d.value.push_back((base[i - 1] + base[i]) / 2.0);
      d.value.push_back(base[i]);
    }
  } else {
    int32_t m = (start_count + 2) / 2;
    if (m < 3) m = 2;
    const int32_t count = 2 * m - 1;
    for (int32_t i = 0; i < count; ++i) d.value.push_back(a + (b - a) * i / (count - 1));
  }
  d.state.resize(d.value.size());
  for (std::size_t i = 0; i < d.state.size(); ++i) d.state[i] = (i % 2 == 0) ? kept : refine;
  return d;
}

// The grid while it is refined. Lines never move once evaluated: a column
// (by its id, in order of evaluation) holds its points by row id, and
// col_id / row_id give the ids in u and v order. A pass only appends.
struct working_grid {
  std::vector<std::vector<grid_point>> cols;
  std::vector<std::size_t> col_id, row_id;
  std::size_t rows = 0;
  std::vector<grid_point> block;  // the points of the lines of one pass
  grid_point low{3.16e18, 3.16e18, 3.16e18}, high{-3.16e18, -3.16e18, -3.16e18};
  void widen(const grid_point& p) {
    for (std::size_t k = 0; k < 3; ++k) low[k] = std::min(low[k], p[k]), high[k] = std::max(high[k], p[k]);
  }
  const grid_point& at(std::size_t iu, std::size_t iv) const { return cols[col_id[iu]][row_id[iv]]; }
};

// The values of the fresh positions of a direction.
std::vector<double> values_at(const direction& d, const std::vector<std::size_t>& fresh) {
  std::vector<double> out;
  out.reserve(fresh.size());
  for (const std::size_t i : fresh) out.push_back(d.value[i]);
  return out;
}

// The ids in value order after a split: old values keep theirs, the fresh
// ones get the next ids in turn.
void place_fresh_ids(std::vector<std::size_t>& ids, const std::vector<std::size_t>& fresh, std::size_t count,
                     std::size_t next_id) {
  std::vector<std::size_t> out;
  out.reserve(count);
  std::size_t next_fresh = 0, old = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (next_fresh < fresh.size() && fresh[next_fresh] == i) {
      out.push_back(next_id++);
      ++next_fresh;
    } else {
      out.push_back(ids[old++]);
    }
  }
  ids.swap(out);
}

double squared_deviation(const grid_point& p, const grid_point& a, const grid_point& b) {
  double s = 0.0;
  for (std::size_t k = 0; k < 3; ++k) {
    const double d = p[k] - (a[k] + b[k]) / 2.0;
    s += d * d;
  }
  return s;
}

// Splits every inner value in state refine, old failed midpoints becoming
// kept. Returns the new positions (state fresh_mid).
std::vector<std::size_t> split(direction& d) {
  for (int8_t& s : d.state) {
    if (s == failed_mid) s = kept;
  }
  std::vector<double> value;
  std::vector<int8_t> state;
  std::vector<std::size_t> fresh;
  for (std::size_t i = 0; i < d.value.size(); ++i) {
    const bool inner = i > 0 && i + 1 < d.value.size();
    if (inner && d.state[i] == refine) {
      fresh.push_back(value.size());
      value.push_back((d.value[i - 1] + d.value[i]) / 2.0);
      state.push_back(fresh_mid);
      value.push_back(d.value[i]);
      state.push_back(failed_mid);
      fresh.push_back(value.size());
      value.push_back((d.value[i] + d.value[i + 1]) / 2.0);
      state.push_back(fresh_mid);
    } else {
      value.push_back(d.value[i]);
      state.push_back(d.state[i]);
    }
  }
  d.value.swap(value);
  d.state.swap(state);
  return fresh;
}

std::size_t count_refine(const direction& d) {
  std::size_t n = 0;
  for (std::size_t i = 1; i + 1 < d.state.size(); ++i) n += d.state[i] == refine ? 1 : 0;
  return n;
}

// The fresh values' test: passed, or to be refined.
// deviation[k] belongs to fresh[k].
void test_fresh(direction& d, const std::vector<std::size_t>& fresh, int32_t pass, double threshold,
                const std::vector<double>& deviation) {
  for (std::size_t k = 0; k < fresh.size(); ++k) {
    const std::size_t i = fresh[k];
    if (!d.breaks.empty() && pass > 4 && (d.is_break(d.value[i - 1]) || d.is_break(d.value[i + 1]))) {
      d.state[i] = passed_mid;
      continue;
    }
    d.state[i] = deviation[k] <= threshold ? passed_mid : refine;
  }
}

// The evaluation of whole lines by the surface's own evaluation.
bspline_lines_evaluator own_lines(const bspline_surface& s) {
  return [&s, line = std::vector<grid_point>{}](std::span<const double> at, std::span<const double> across,
                                                bool lines_at_u, std::span<grid_point> points) mutable {
    for (std::size_t k = 0; k < at.size(); ++k) {
      const std::span<const double> one(&at[k], 1);
      if (lines_at_u) load_nurbs_object(s, one, across, line);
      else load_nurbs_object(s, across, one, line);
      std::copy(line.begin(), line.end(), points.begin() + static_cast<std::ptrdiff_t>(k * across.size()));
    }
  };
}

bool is_finite(const grid_point& p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

}  // namespace

bspline_grid_status evaluate_nurbs_surface_grid(const bspline_surface& s, float tolerance, int32_t start_v,
                                                int32_t start_u, const bspline_grid_limits& limits,
                                                bspline_point_grid& out) {
  return evaluate_nurbs_surface_grid(s, tolerance, start_v, start_u, limits, out, own_lines(s));
}

bspline_grid_status evaluate_nurbs_surface_grid(const bspline_surface& s, float tolerance, int32_t start_v,
                                                int32_t start_u, const bspline_grid_limits& limits,
                                                bspline_point_grid& out, const bspline_lines_evaluator& lines,
                                                int64_t* beyond) {
  const auto stop = [beyond](bspline_grid_status st, int64_t count) {
    if (beyond != nullptr) *beyond = count;
    return st;
  };
  direction du = start_direction(s.u_knots(), s.ord1, s.ua, s.ub, start_u);
  direction dv = start_direction(s.v_knots(), s.ord2, s.va, s.vb, start_v);
  working_grid g;
  // The lines at the values `at` over all values of the other direction,
  // widening the box in the order of evaluation; into g.block.
  // False when a point is not finite: its deviation would fail every test,
  // and the refinement would go on to the limits.
  const auto evaluate = [&](const std::vector<double>& at, bool lines_at_u) {
    const std::vector<double>& across = lines_at_u ? dv.value : du.value;
    g.block.resize(at.size() * across.size());
    lines(at, across, lines_at_u, g.block);
    for (const grid_point& p : g.block) {
      if (!is_finite(p)) return false;
      g.widen(p);
    }
    return true;
  };
  // The first columns, each line by row id = v position.
  if (!evaluate(du.value, true)) return bspline_grid_status::not_finite;
  g.rows = dv.value.size();
  g.cols.resize(du.value.size());
  for (std::size_t iu = 0; iu < du.value.size(); ++iu) {
    const auto first = g.block.begin() + static_cast<std::ptrdiff_t>(iu * g.rows);
    g.cols[iu].reserve(2 * g.rows);
    g.cols[iu].assign(first, first + static_cast<std::ptrdiff_t>(g.rows));
    g.col_id.push_back(iu);
  }
  for (std::size_t iv = 0; iv < g.rows; ++iv) g.row_id.push_back(iv);

  const double tol = tolerance;
  std::vector<double> worst;
  for (int32_t pass = 1;; ++pass) {
    double d2 = 0.0;
    for (std::size_t k = 0; k < 3; ++k) d2 += (g.high[k] - g.low[k]) * (g.high[k] - g.low[k]);
    const double threshold = d2 == 0.0 ? tol * tol : tol * tol * d2;

    // v: new rows over all u values, appended to every column.
    if (dv.active) {
      if (count_refine(dv) == 0) {
        dv.active = false;
      } else {
        const std::vector<std::size_t> fresh = split(dv);
        if (dv.value.size() > static_cast<std::size_t>(limits.grid_lines))
          return stop(bspline_grid_status::v_line_limit, static_cast<int64_t>(dv.value.size()));
        place_fresh_ids(g.row_id, fresh, dv.value.size(), g.rows);
        if (!evaluate(values_at(dv, fresh), false)) return bspline_grid_status::not_finite;
        const std::size_t nu = du.value.size();
        for (std::size_t iu = 0; iu < nu; ++iu) {
          std::vector<grid_point>& c = g.cols[g.col_id[iu]];
          for (std::size_t k = 0; k < fresh.size(); ++k) c.push_back(g.block[k * nu + iu]);
        }
        g.rows += fresh.size();
        // The largest deviation of each fresh row over all columns.
        worst.assign(fresh.size(), 0.0);
        for (const std::vector<grid_point>& c : g.cols) {
          for (std::size_t k = 0; k < fresh.size(); ++k) {
            const std::size_t iv = fresh[k];
            const double d = squared_deviation(c[g.row_id[iv]], c[g.row_id[iv - 1]], c[g.row_id[iv + 1]]);
            worst[k] = std::max(worst[k], d);
          }
        }
        test_fresh(dv, fresh, pass, threshold, worst);
      }
    }
    // u: new columns over all v values.
    if (du.active) {
      if (count_refine(du) == 0) {
        du.active = false;
      } else {
        const std::vector<std::size_t> fresh = split(du);
        if (du.value.size() > static_cast<std::size_t>(limits.grid_lines))
          return stop(bspline_grid_status::u_line_limit, static_cast<int64_t>(du.value.size()));
        place_fresh_ids(g.col_id, fresh, du.value.size(), g.cols.size());
        if (!evaluate(values_at(du, fresh), true)) return bspline_grid_status::not_finite;
        const std::size_t nv = dv.value.size();
        for (std::size_t k = 0; k < fresh.size(); ++k) {
          std::vector<grid_point>& c = g.cols.emplace_back(g.rows);
          for (std::size_t iv = 0; iv < nv; ++iv) c[g.row_id[iv]] = g.block[k * nv + iv];
        }
        // The largest deviation of each fresh column over all rows (any
        // order: the largest of the same values).
        worst.assign(fresh.size(), 0.0);
        for (std::size_t k = 0; k < fresh.size(); ++k) {
          const std::size_t iu = fresh[k];
          const std::vector<grid_point>& c = g.cols[g.col_id[iu]];
          const std::vector<grid_point>& a = g.cols[g.col_id[iu - 1]];
          const std::vector<grid_point>& b = g.cols[g.col_id[iu + 1]];
          double w = 0.0;
          for (std::size_t r = 0; r < g.rows; ++r) w = std::max(w, squared_deviation(c[r], a[r], b[r]));
          worst[k] = w;
        }
        test_fresh(du, fresh, pass, threshold, worst);
      }
    }
    const std::size_t fu = count_refine(du), fv = count_refine(dv);
    if (fu == 0 && fv == 0) break;
    const int64_t next_points =
        static_cast<int64_t>(dv.value.size() + 2 * fv) * static_cast<int64_t>(du.value.size() + 2 * fu);
    if (next_points >= limits.grid_points) return stop(bspline_grid_status::point_limit, next_points);
  }

  // Pack the nodes; tested midpoints leave.
  const auto node = [](int8_t st) { return st == kept || st == failed_mid || st == refine; };
  out.u.clear(), out.v.clear(), out.points.clear();
  std::vector<std::size_t> kept_rows;
  for (std::size_t iv = 0; iv < dv.value.size(); ++iv) {
    if (!node(dv.state[iv])) continue;
    out.v.push_back(dv.value[iv]);
    kept_rows.push_back(g.row_id[iv]);
  }
  std::size_t kept_cols = 0;
  for (std::size_t iu = 0; iu < du.value.size(); ++iu) kept_cols += node(du.state[iu]) ? 1 : 0;
  out.points.reserve(kept_cols * kept_rows.size());
  for (std::size_t iu = 0; iu < du.value.size(); ++iu) {
    if (!node(du.state[iu])) continue;
    out.u.push_back(du.value[iu]);
    const std::vector<grid_point>& c = g.cols[g.col_id[iu]];
    for (const std::size_t r : kept_rows) out.points.push_back(c[r]);
  }
  return bspline_grid_status::done;
}

bool evaluate_nurbs_surface_grid_growing(const bspline_surface& s, float tolerance, int32_t start_count,
                                         bspline_grid_limits& limits, const bspline_grid_growth& growth,
                                         bspline_point_grid& grid, const bspline_lines_evaluator& lines) {
  const auto step = [&growth](int64_t v) { return std::max(v + 1, v * growth.factor_num / growth.factor_den); };
  for (;;) {
    int64_t beyond = 0;
    switch (evaluate_nurbs_surface_grid(s, tolerance, start_count, start_count, limits, grid, lines, &beyond)) {
      case bspline_grid_status::done:
        return true;
      case bspline_grid_status::not_finite:
        return false;
      case bspline_grid_status::point_limit:
        // A limit up to the points wanted would stop at the same pass.
        do {
          if (limits.grid_points >= growth.max_points) return false;
          limits.grid_points = step(limits.grid_points);
        } while (limits.grid_points <= beyond);
        break;
      case bspline_grid_status::u_line_limit:
      case bspline_grid_status::v_line_limit:
        do {
          if (limits.grid_lines >= growth.max_lines) return false;
          limits.grid_lines = static_cast<int32_t>(std::min<int64_t>(step(limits.grid_lines), INT32_MAX));
        } while (limits.grid_lines < beyond);
        break;
    }
  }
}

bool evaluate_nurbs_surface_grid_growing(const bspline_surface& s, float tolerance, int32_t start_count,
                                         bspline_grid_limits& limits, int64_t max_points, bspline_point_grid& grid) {
  // Lines grow while their square is below max_points.
  bspline_grid_growth growth;
  growth.max_points = max_points;
  growth.max_lines = static_cast<int32_t>(std::min<int64_t>(std::ceil(std::sqrt(static_cast<double>(max_points))),
                                                            std::numeric_limits<int32_t>::max()));
  return evaluate_nurbs_surface_grid_growing(s, tolerance, start_count, limits, growth, grid, own_lines(s));
}

surface_grid_points copy_double_grid_to_real(const bspline_point_grid& grid) {
  surface_grid_points out;
  out.resize(static_cast<int32_t>(grid.v.size()), static_cast<int32_t>(grid.u.size()));
  for (std::size_t k = 0; k < grid.points.size(); ++k) {
    out.x[k] = static_cast<float>(grid.points[k][0]);
    out.y[k] = static_cast<float>(grid.points[k][1]);
    out.z[k] = static_cast<float>(grid.points[k][2]);
  }
  return out;
}

int32_t snap_collapsed_grid_edges(surface_grid_points& g, float tolerance) {
  float size = 0.0f;
  for (const std::vector<float>* c : {&g.x, &g.y, &g.z}) {
    for (const float v : *c) size = std::max(size, std::fabs(v));
  }
  if (size < 1.0f) tolerance *= size;
  const auto at = [&g](int32_t a, int32_t b) { return static_cast<std::size_t>(a - 1 + int64_t{g.n1} * (b - 1)); };
  const auto distance = [&g](std::size_t p, std::size_t q) {
    const double dx = double{g.x[p]} - g.x[q], dy = double{g.y[p]} - g.y[q], dz = double{g.z[p]} - g.z[q];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  };
  // An edge as its points in order.
  const auto snap = [&](const std::vector<std::size_t>& edge, int32_t flag) {
    const std::size_t first = edge.front(), last = edge.back();
    bool collapsed = true;
    if (edge.size() == 2) {
      collapsed = distance(first, last) <= tolerance;
    } else {
      for (std::size_t i = 1; i + 1 < edge.size() && collapsed; ++i) {
        collapsed = distance(edge[i], first) <= tolerance && distance(edge[i], last) <= tolerance;
      }
    }
    if (!collapsed) return 0;
    const float mx = (g.x[first] + g.x[last]) / 2, my = (g.y[first] + g.y[last]) / 2, mz = (g.z[first] + g.z[last]) / 2;
    for (const std::size_t p : edge) g.x[p] = mx, g.y[p] = my, g.z[p] = mz;
    return flag;
  };
  int32_t flags = 0;
  std::vector<std::size_t> edge;
  struct edge_kind {
    bool first_index_fixed;
    int32_t index;
    int32_t flag;
  };
  const edge_kind kinds[] = {{true, 1, 4}, {true, g.n1, 8}, {false, 1, 1}, {false, g.n2, 2}};
  for (const auto& [first_index_fixed, index, flag] : kinds) {
    edge.clear();
    if (first_index_fixed) {
      for (int32_t b = 1; b <= g.n2; ++b) edge.push_back(at(index, b));
    } else {
      for (int32_t a = 1; a <= g.n1; ++a) edge.push_back(at(a, index));
    }
    if (edge.size() >= 2) flags += snap(edge, flag);
  }
  return flags;
}

}  // namespace hf::geometry
