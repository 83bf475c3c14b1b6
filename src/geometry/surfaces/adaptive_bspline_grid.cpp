// Adaptive grid of a B-spline surface (see the header). Each direction keeps
// its parameter values with a state; only the lines new in a pass are
// evaluated, the others are moved.
#include "geometry/surfaces/adaptive_bspline_grid.h"

#include <algorithm>
#include <cmath>
#include <functional>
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

using point3 = std::array<double, 3>;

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

// The grid while it is refined: cols[iu][iv].
struct working_grid {
  std::vector<std::vector<point3>> cols;
  point3 low{3.16e18, 3.16e18, 3.16e18}, high{-3.16e18, -3.16e18, -3.16e18};
  void widen(const point3& p) {
    for (std::size_t k = 0; k < 3; ++k) low[k] = std::min(low[k], p[k]), high[k] = std::max(high[k], p[k]);
  }
};

double squared_deviation(const point3& p, const point3& a, const point3& b) {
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
void test_fresh(direction& d, const std::vector<std::size_t>& fresh, int32_t pass, double threshold,
                const std::function<double(std::size_t)>& deviation) {
  for (const std::size_t i : fresh) {
    if (!d.breaks.empty() && pass > 4 && (d.is_break(d.value[i - 1]) || d.is_break(d.value[i + 1]))) {
      d.state[i] = passed_mid;
      continue;
    }
    d.state[i] = deviation(i) <= threshold ? passed_mid : refine;
  }
}

}  // namespace

bspline_grid_status evaluate_nurbs_surface_grid(const bspline_surface& s, float tolerance, int32_t start_v,
                                                int32_t start_u, const bspline_grid_limits& limits,
                                                bspline_point_grid& out) {
  direction du = start_direction(s.u_knots(), s.ord1, s.ua, s.ub, start_u);
  direction dv = start_direction(s.v_knots(), s.ord2, s.va, s.vb, start_v);
  working_grid g;
  std::vector<point3> line;
  const auto column = [&](std::size_t iu) {  // one u at all v values
    load_nurbs_object(s, std::span<const double>(&du.value[iu], 1), dv.value, line);
    for (const point3& p : line) g.widen(p);
    return line;
  };
  g.cols.resize(du.value.size());
  for (std::size_t iu = 0; iu < du.value.size(); ++iu) g.cols[iu] = column(iu);

  const double tol = tolerance;
  for (int32_t pass = 1;; ++pass) {
    double d2 = 0.0;
    for (std::size_t k = 0; k < 3; ++k) d2 += (g.high[k] - g.low[k]) * (g.high[k] - g.low[k]);
    const double threshold = d2 == 0.0 ? tol * tol : tol * tol * d2;

    // v: new rows over all u values.
    if (dv.active) {
      if (count_refine(dv) == 0) {
        dv.active = false;
      } else {
        const std::vector<std::size_t> fresh = split(dv);
        if (dv.value.size() > static_cast<std::size_t>(limits.grid_lines)) return bspline_grid_status::v_line_limit;
        std::vector<std::vector<point3>> cols(g.cols.size());
        std::vector<point3> row;
        for (std::size_t iu = 0; iu < g.cols.size(); ++iu) cols[iu].reserve(dv.value.size());
        // Old rows move, fresh rows are evaluated one whole row at a time.
        std::vector<std::vector<point3>> fresh_rows;
        for (const std::size_t iv : fresh) {
          load_nurbs_object(s, du.value, std::span<const double>(&dv.value[iv], 1), row);
          for (const point3& p : row) g.widen(p);
          fresh_rows.push_back(row);
        }
        std::size_t next_fresh = 0, old = 0;
        for (std::size_t iv = 0; iv < dv.value.size(); ++iv) {
          const bool is_fresh = next_fresh < fresh.size() && fresh[next_fresh] == iv;
          for (std::size_t iu = 0; iu < g.cols.size(); ++iu) {
            cols[iu].push_back(is_fresh ? fresh_rows[next_fresh][iu] : g.cols[iu][old]);
          }
          if (is_fresh) ++next_fresh;
          else ++old;
        }
        g.cols.swap(cols);
        test_fresh(dv, fresh, pass, threshold, [&](std::size_t iv) {
          double worst = 0.0;
          for (const std::vector<point3>& c : g.cols) worst = std::max(worst, squared_deviation(c[iv], c[iv - 1], c[iv + 1]));
          return worst;
        });
      }
    }
    // u: new columns over all v values.
    if (du.active) {
      if (count_refine(du) == 0) {
        du.active = false;
      } else {
        const std::vector<std::size_t> fresh = split(du);
        if (du.value.size() > static_cast<std::size_t>(limits.grid_lines)) return bspline_grid_status::u_line_limit;
        std::vector<std::vector<point3>> cols;
        cols.reserve(du.value.size());
        std::size_t next_fresh = 0, old = 0;
        for (std::size_t iu = 0; iu < du.value.size(); ++iu) {
          if (next_fresh < fresh.size() && fresh[next_fresh] == iu) {
            cols.push_back(column(iu));
            ++next_fresh;
          } else {
            cols.push_back(std::move(g.cols[old++]));
          }
        }
        g.cols.swap(cols);
        test_fresh(du, fresh, pass, threshold, [&](std::size_t iu) {
          double worst = 0.0;
          for (std::size_t iv = 0; iv < dv.value.size(); ++iv) {
            worst = std::max(worst, squared_deviation(g.cols[iu][iv], g.cols[iu - 1][iv], g.cols[iu + 1][iv]));
          }
          return worst;
        });
      }
    }
    const std::size_t fu = count_refine(du), fv = count_refine(dv);
    if (fu == 0 && fv == 0) break;
    if (static_cast<int64_t>(dv.value.size() + 2 * fv) * static_cast<int64_t>(du.value.size() + 2 * fu) >=
        limits.grid_points) {
      return bspline_grid_status::point_limit;
    }
  }

  // Pack the nodes; tested midpoints leave.
  const auto node = [](int8_t st) { return st == kept || st == failed_mid || st == refine; };
  out.u.clear(), out.v.clear(), out.points.clear();
  for (std::size_t iv = 0; iv < dv.value.size(); ++iv) {
    if (node(dv.state[iv])) out.v.push_back(dv.value[iv]);
  }
  for (std::size_t iu = 0; iu < du.value.size(); ++iu) {
    if (!node(du.state[iu])) continue;
    out.u.push_back(du.value[iu]);
    for (std::size_t iv = 0; iv < dv.value.size(); ++iv) {
      if (node(dv.state[iv])) out.points.push_back(g.cols[iu][iv]);
    }
  }
  return bspline_grid_status::done;
}

bool evaluate_nurbs_surface_grid_growing(const bspline_surface& s, float tolerance, int32_t start_count,
                                         bspline_grid_limits& limits, int64_t max_points, bspline_point_grid& grid) {
  for (;;) {
    switch (evaluate_nurbs_surface_grid(s, tolerance, start_count, start_count, limits, grid)) {
      case bspline_grid_status::done:
        return true;
      case bspline_grid_status::point_limit:
        if (limits.grid_points >= max_points) return false;
        limits.grid_points *= 2;
        break;
      case bspline_grid_status::u_line_limit:
      case bspline_grid_status::v_line_limit:
        if (int64_t{limits.grid_lines} * limits.grid_lines >= max_points) return false;
        limits.grid_lines *= 2;
        break;
    }
  }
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
