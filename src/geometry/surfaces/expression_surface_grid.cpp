// Adaptive grid of an expression surface: lines are added on both sides of
// every line that bends away from its neighbours' chord, evaluated, tested,
// and dropped again when they were not needed. Arrays grow in place: the
// spreading routines move the old lines up from the end.
#include "geometry/surfaces/expression_surface_grid.h"

#include <algorithm>
#include <cmath>

#include "geometry/services/polyline_services.h"

namespace hf::geometry {
namespace {

// Line states.
constexpr int32_t line_fresh = 0;      // new slot: takes the mean of its neighbours
constexpr int32_t line_kept = 1;       // line of the grid
constexpr int32_t line_split_done = 2; // was to be split and has just been; kept
// A passed line stays in the arrays until the final packing, so it still gets points where the
// other direction adds lines and still counts in that direction's tests.
constexpr int32_t line_passed = 3;     // new line whose test passed: dropped at the end
constexpr int32_t line_waiting = 4;    // new line, evaluated, waiting for its test
constexpr int32_t line_to_split = 5;   // intervals on both sides to be halved next pass

// Spreads each of m runs of n_src values to n_dst values. Source and target may be the same array:
// the work goes from the last element down, and with n_dst at least n_src no value is overwritten
// before it has been moved. The mask must hold exactly n_src nonzero entries, or k no longer
// matches the lines. Values 7 8 9 with mask 1 0 5 0 1 become 7 0 8 0 9.
template <class T>
void spread_rows(std::span<const T> source, int32_t n_src, std::span<T> target, int32_t n_dst, int32_t m,
                 std::span<const int32_t> mask) {
  for (int32_t col = m - 1; col >= 0; --col) {
    int32_t k = n_src - 1;
    for (int32_t t = n_dst - 1; t >= 0; --t) {
      const std::size_t to = static_cast<std::size_t>(col) * static_cast<std::size_t>(n_dst) + static_cast<std::size_t>(t);
      if (mask[static_cast<std::size_t>(t)] != 0) {
        target[to] = source[static_cast<std::size_t>(col) * static_cast<std::size_t>(n_src) + static_cast<std::size_t>(k)];
        --k;
      } else {
        target[to] = T{};
      }
    }
  }
}

// The same spread for whole lines of m consecutive values, used when the slower index grows. The
// inner copy also runs downwards, because source and target blocks can overlap when the spread is
// done in place.
template <class T>
void spread_columns(std::span<const T> source, int32_t n_src, std::span<T> target, int32_t n_dst, int32_t m,
                    std::span<const int32_t> mask) {
  const std::size_t len = static_cast<std::size_t>(m);
  int32_t k = n_src - 1;
  for (int32_t t = n_dst - 1; t >= 0; --t) {
    const std::size_t to = static_cast<std::size_t>(t) * len;
    if (mask[static_cast<std::size_t>(t)] != 0) {
      const std::size_t from = static_cast<std::size_t>(k) * len;
      for (std::size_t e = len; e-- > 0;) target[to + e] = source[from + e];
      --k;
    } else {
      std::fill(target.begin() + static_cast<std::ptrdiff_t>(to), target.begin() + static_cast<std::ptrdiff_t>(to + len), T{});
    }
  }
}

// Rounds n up to an odd number of at least 3: 10 gives 11, 11 stays 11 and 1 gives 3. An odd count
// lets kept and split lines alternate with a kept line at both ends, and keeps the divisor n - 1
// of the parameter steps above zero.
int32_t odd_start_count(int32_t n) { return 2 * std::max(2, (n + 2) / 2) - 1; }

struct grid_work {
  explicit grid_work(const surface_point_function& f) : point(f) {}
  // Held by reference, so the function must outlive this object.
  const surface_point_function& point;
  int32_t nu = 0, nv = 0;
  std::vector<float> u, v, x, y, z;
  std::vector<int32_t> su, sv;
  // The box of every point evaluated so far. It only widens, and points of lines dropped later
  // still count in it.
  float low[3] = {3.16e18f, 3.16e18f, 3.16e18f};
  float high[3] = {-3.16e18f, -3.16e18f, -3.16e18f};

  // The v index runs fastest: a u line is nv consecutive points. New v lines therefore need the
  // row spread and new u lines the column spread, and nv must be updated before at() is used on
  // the widened arrays.
  std::size_t at(int32_t i, int32_t j) const { return static_cast<std::size_t>(i) * static_cast<std::size_t>(nv) + static_cast<std::size_t>(j); }
  void evaluate(int32_t i, int32_t j) {
    const std::size_t k = at(i, j);
    point(u[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(j)], x[k], y[k], z[k]);
    const float p[3] = {x[k], y[k], z[k]};
    for (int a = 0; a < 3; ++a) {
      low[a] = std::min(low[a], p[a]);
      high[a] = std::max(high[a], p[a]);
    }
  }
  // Diagonal of the box, which makes the tolerance relative to the size of the surface: extents 3,
  // 4 and 0 give 5, so a tolerance of 0.01 allows a deviation of 0.05. When all points coincide it
  // returns 1.
  float size() const {
    float s = 0.0f;
    for (int a = 0; a < 3; ++a) s += (high[a] - low[a]) * (high[a] - low[a]);
    return s > 0.0f ? std::sqrt(s) : 1.0f;
  }
  // Deviation of point (i, j) from the midpoint of the points (i1, j1), (i2, j2).
  float deviation(std::size_t k, std::size_t k1, std::size_t k2) const {
    const float dx = x[k] - 0.5f * (x[k1] + x[k2]), dy = y[k] - 0.5f * (y[k1] + y[k2]),
                dz = z[k] - 0.5f * (z[k1] + z[k2]);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }
};

// New state list: each line to split gets a fresh line before and after it.
std::vector<int32_t> split_states(const std::vector<int32_t>& states) {
  // The result serves both as the new state list and as the spread mask, which works because
  // line_fresh is 0 and the other states are not. States 1 5 1 become 1 0 5 0 1.
  std::vector<int32_t> out;
  out.reserve(states.size() * 2);
  for (std::size_t k = 0; k < states.size(); ++k) {
    const bool split = states[k] == line_to_split && k > 0 && k + 1 < states.size();
    if (split) out.push_back(line_fresh);
    out.push_back(states[k]);
    if (split) out.push_back(line_fresh);
  }
  return out;
}

int32_t count_to_split(const std::vector<int32_t>& states) {
  int32_t c = 0;
  // The end lines are left out here as in split_states, so that the count added to the old size
  // equals the length of the new list.
  for (std::size_t k = 1; k + 1 < states.size(); ++k) c += states[k] == line_to_split ? 2 : 0;
  return c;
}

// Updates the states and parameter values of one direction after a spread;
// returns the new lines.
void settle_states(std::vector<int32_t>& states, std::vector<float>& values) {
  for (std::size_t j = 0; j < states.size(); ++j) {
    int32_t& s = states[j];
    if (s == line_fresh) {
      // Lines to split are never adjacent, since each new line lies between two older ones. Both
      // neighbours of a fresh line therefore already have their values, and a fresh line is never
      // first or last: between 0 and 0.5 it gets 0.25.
      values[j] = 0.5f * (values[j - 1] + values[j + 1]);
      s = line_waiting;
    } else if (s == line_to_split) {
      s = line_split_done;
    } else if (s == line_split_done) {
      s = line_kept;
    }
  }
}

// One pass of the v direction: false when it found nothing to split.
bool refine_v(grid_work& g, float threshold) {
  const int32_t c = count_to_split(g.sv);
  if (c == 0) return false;
  const std::vector<int32_t> mask = split_states(g.sv);
  const int32_t nv_new = g.nv + c;
  const std::size_t plane = static_cast<std::size_t>(g.nu) * static_cast<std::size_t>(nv_new);
  for (std::vector<float>* p : {&g.z, &g.y, &g.x}) {
    // Growing first leaves the old values at the front in their old layout, and the spread then
    // moves them to their new places within the same array.
    p->resize(plane);
    expand_rows_by_mask(*p, g.nv, *p, nv_new, g.nu, mask);
  }
  g.v.resize(static_cast<std::size_t>(nv_new));
  expand_rows_by_mask(g.v, g.nv, g.v, nv_new, 1, mask);
  g.nv = nv_new;
  g.sv = mask;
  settle_states(g.sv, g.v);
  for (int32_t j = 0; j < g.nv; ++j) {
    if (g.sv[static_cast<std::size_t>(j)] != line_waiting) continue;
    for (int32_t i = 0; i < g.nu; ++i) g.evaluate(i, j);
  }
  for (int32_t j = 0; j < g.nv; ++j) {
    if (g.sv[static_cast<std::size_t>(j)] != line_waiting) continue;
    float d = 0.0f;
    // The worst point along the line decides, measured against the chord between the adjacent
    // lines, neither of which is new in this pass.
    for (int32_t i = 0; i < g.nu; ++i) d = std::max(d, g.deviation(g.at(i, j), g.at(i, j - 1), g.at(i, j + 1)));
    // A line that bends too much is kept and has the intervals on both sides of it halved in the
    // next pass, while a flat one ends the refinement there.
    g.sv[static_cast<std::size_t>(j)] = threshold >= d ? line_passed : line_to_split;
  }
  return true;
}

// Mirrors refine_v with the roles of the indices exchanged: whole u lines are moved, and each new
// one is tested against the lines i - 1 and i + 1.
bool refine_u(grid_work& g, float threshold) {
  const int32_t c = count_to_split(g.su);
  if (c == 0) return false;
  const std::vector<int32_t> mask = split_states(g.su);
  const int32_t nu_new = g.nu + c;
  const std::size_t plane = static_cast<std::size_t>(nu_new) * static_cast<std::size_t>(g.nv);
  for (std::vector<float>* p : {&g.z, &g.y, &g.x}) {
    p->resize(plane);
    expand_columns_by_mask(*p, g.nu, *p, nu_new, g.nv, mask);
  }
  g.u.resize(static_cast<std::size_t>(nu_new));
  expand_columns_by_mask(g.u, g.nu, g.u, nu_new, 1, mask);
  g.nu = nu_new;
  g.su = mask;
  settle_states(g.su, g.u);
  for (int32_t i = 0; i < g.nu; ++i) {
    if (g.su[static_cast<std::size_t>(i)] != line_waiting) continue;
    for (int32_t j = 0; j < g.nv; ++j) g.evaluate(i, j);
  }
  for (int32_t i = 0; i < g.nu; ++i) {
    if (g.su[static_cast<std::size_t>(i)] != line_waiting) continue;
    float d = 0.0f;
    for (int32_t j = 0; j < g.nv; ++j) d = std::max(d, g.deviation(g.at(i, j), g.at(i - 1, j), g.at(i + 1, j)));
    g.su[static_cast<std::size_t>(i)] = threshold >= d ? line_passed : line_to_split;
  }
  return true;
}

}  // namespace

void expand_rows_by_mask(std::span<const float> source, int32_t n_src, std::span<float> target, int32_t n_dst,
                         int32_t m, std::span<const int32_t> mask) {
  spread_rows(source, n_src, target, n_dst, m, mask);
}
void expand_rows_by_mask_dbl(std::span<const double> source, int32_t n_src, std::span<double> target, int32_t n_dst,
                             int32_t m, std::span<const int32_t> mask) {
  spread_rows(source, n_src, target, n_dst, m, mask);
}
void expand_columns_by_mask_dbl(std::span<const double> source, int32_t n_src, std::span<double> target,
                                int32_t n_dst, int32_t m, std::span<const int32_t> mask) {
  spread_columns(source, n_src, target, n_dst, m, mask);
}

expression_surface_grid evaluate_function_surface_grid(const surface_point_function& point, float u_min, float u_max,
                                                       float v_min, float v_max, float tolerance, int32_t nu,
                                                       int32_t nv) {
  grid_work g(point);
  g.nu = odd_start_count(nu);
  g.nv = odd_start_count(nv);
  g.u.resize(static_cast<std::size_t>(g.nu));
  g.v.resize(static_cast<std::size_t>(g.nv));
  for (int32_t i = 0; i < g.nu; ++i) {
    g.u[static_cast<std::size_t>(i)] = (u_max - u_min) * static_cast<float>(i) / static_cast<float>(g.nu - 1) + u_min;
  }
  for (int32_t j = 0; j < g.nv; ++j) {
    g.v[static_cast<std::size_t>(j)] = (v_max - v_min) * static_cast<float>(j) / static_cast<float>(g.nv - 1) + v_min;
  }
  const std::size_t plane = static_cast<std::size_t>(g.nu) * static_cast<std::size_t>(g.nv);
  g.x.assign(plane, 0.0f);
  g.y.assign(plane, 0.0f);
  g.z.assign(plane, 0.0f);
  for (int32_t j = 0; j < g.nv; ++j) {
    for (int32_t i = 0; i < g.nu; ++i) g.evaluate(i, j);
  }
  const auto alternate = [](int32_t n) {
    std::vector<int32_t> s(static_cast<std::size_t>(n));
    // The odd lines are marked for splitting without a test, so both directions get at least one
    // refinement pass. With 3 starting lines the first pass makes 5.
    for (int32_t k = 0; k < n; ++k) s[static_cast<std::size_t>(k)] = k % 2 == 0 ? line_kept : line_to_split;
    return s;
  };
  g.su = alternate(g.nu);
  g.sv = alternate(g.nv);
  bool v_active = true, u_active = true;
  for (;;) {
    // Taken once for both directions, so points added by the v pass affect the threshold only from
    // the next round on.
    const float threshold = tolerance * g.size();
    bool added = false;
    if (v_active) {
      // A direction that finds nothing to split stays off, because lines added in the other
      // direction do not change its states.
      v_active = refine_v(g, threshold);
      added = added || v_active;
    }
    if (u_active) {
      u_active = refine_u(g, threshold);
      added = added || u_active;
    }
    // The limit is checked after a full round, so the working grid can end above it. The product
    // is formed in 64 bits to avoid overflow.
    if (!added || int64_t{g.nu} * g.nv >= expression_grid_point_limit) break;
  }

  // Pack the lines that are kept.
  expression_surface_grid out;
  // Lines still marked for splitting failed their test and are needed even when the point limit
  // ended the loop before their intervals were halved. Only passed lines are dropped, so the
  // starting lines, both ends included, remain.
  const auto is_kept = [](int32_t s) { return s == line_kept || s == line_split_done || s == line_to_split; };
  std::vector<int32_t> keep_u, keep_v;
  for (int32_t i = 0; i < g.nu; ++i) {
    if (is_kept(g.su[static_cast<std::size_t>(i)])) keep_u.push_back(i);
  }
  for (int32_t j = 0; j < g.nv; ++j) {
    if (is_kept(g.sv[static_cast<std::size_t>(j)])) keep_v.push_back(j);
  }
  out.nu = static_cast<int32_t>(keep_u.size());
  out.nv = static_cast<int32_t>(keep_v.size());
  for (const int32_t i : keep_u) out.u.push_back(g.u[static_cast<std::size_t>(i)]);
  for (const int32_t j : keep_v) out.v.push_back(g.v[static_cast<std::size_t>(j)]);
  // Points are packed in the working order, with v running fastest, so point (i, j) of the result
  // is at i * out.nv + j.
  for (const int32_t i : keep_u) {
    for (const int32_t j : keep_v) {
      const std::size_t k = g.at(i, j);
      out.x.push_back(g.x[k]);
      out.y.push_back(g.y[k]);
      out.z.push_back(g.z[k]);
    }
  }
  return out;
}

}  // namespace hf::geometry
