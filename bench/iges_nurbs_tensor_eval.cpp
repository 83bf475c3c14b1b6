// The floor of the nurbsd bench: a plain tensor-product evaluation of
// B-spline surfaces at given grid parameters, one point at a time (knot span
// search, the p + 1 basis values of each direction, the sum over the
// (p + 1)^2 control points), timed by the thread CPU clock. Standalone: built
// by bench/iges_nurbs_bench.sh.
//
//   iges_nurbs_tensor_eval NETS GRIDS REPEATS
//
// NETS: per surface "nu nv pu pv", the nu + pu + 1 and nv + pv + 1 knots,
// then nu * nv control points x y z (first index fastest). GRIDS: per surface
// "a b", a values of the first parameter, b of the second, then the a * b
// grid points (second parameter fastest, as the grid record holds them) that
// nurbsd stored. Prints the points
// evaluated, the median ns a point over the repeats, and the largest distance
// to the stored points.
#include <time.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

struct net {
  int nu = 0, nv = 0, pu = 0, pv = 0;
  std::vector<double> ku, kv, x, y, z;
};

struct grid {
  std::vector<double> u, v;
  std::vector<double> points;  // x, y, z a point
};

double thread_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The span s with k[s] <= t < k[s + 1], clamped to [p, n - 1].
int find_span(const std::vector<double>& k, int n, int p, double t) {
  if (t >= k[static_cast<std::size_t>(n)]) return n - 1;
  int lo = p, hi = n;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (t < k[static_cast<std::size_t>(mid)]) hi = mid;
    else lo = mid;
  }
  return lo;
}

// The p + 1 non-zero basis values at t in span s (Cox-de Boor triangle).
void basis(const std::vector<double>& k, int s, int p, double t, std::array<double, 8>& b) {
  std::array<double, 8> left{}, right{};
  b[0] = 1.0;
  for (int j = 1; j <= p; ++j) {
    left[static_cast<std::size_t>(j)] = t - k[static_cast<std::size_t>(s + 1 - j)];
    right[static_cast<std::size_t>(j)] = k[static_cast<std::size_t>(s + j)] - t;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      const double d = right[static_cast<std::size_t>(r + 1)] + left[static_cast<std::size_t>(j - r)];
      const double q = d != 0.0 ? b[static_cast<std::size_t>(r)] / d : 0.0;
      b[static_cast<std::size_t>(r)] = saved + right[static_cast<std::size_t>(r + 1)] * q;
      saved = left[static_cast<std::size_t>(j - r)] * q;
    }
    b[static_cast<std::size_t>(j)] = saved;
  }
}

std::array<double, 3> evaluate(const net& s, double u, double v) {
  const int su = find_span(s.ku, s.nu, s.pu, u), sv = find_span(s.kv, s.nv, s.pv, v);
  std::array<double, 8> bu{}, bv{};
  basis(s.ku, su, s.pu, u, bu);
  basis(s.kv, sv, s.pv, v, bv);
  std::array<double, 3> p{};
  for (int j = 0; j <= s.pv; ++j) {
    const std::size_t row = static_cast<std::size_t>(sv - s.pv + j) * static_cast<std::size_t>(s.nu);
    for (int i = 0; i <= s.pu; ++i) {
      const std::size_t c = row + static_cast<std::size_t>(su - s.pu + i);
      const double w = bu[static_cast<std::size_t>(i)] * bv[static_cast<std::size_t>(j)];
      p[0] += w * s.x[c], p[1] += w * s.y[c], p[2] += w * s.z[c];
    }
  }
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s NETS GRIDS REPEATS\n", argv[0]);
    return 2;
  }
  std::ifstream nets_in(argv[1]), grids_in(argv[2]);
  const int repeats = std::max(1, std::atoi(argv[3]));
  std::vector<net> nets;
  for (net s; nets_in >> s.nu >> s.nv >> s.pu >> s.pv; s = net{}) {
    if (s.pu > 7 || s.pv > 7) return 2;
    s.ku.resize(static_cast<std::size_t>(s.nu + s.pu + 1));
    s.kv.resize(static_cast<std::size_t>(s.nv + s.pv + 1));
    for (double& k : s.ku) nets_in >> k;
    for (double& k : s.kv) nets_in >> k;
    const std::size_t n = static_cast<std::size_t>(s.nu) * static_cast<std::size_t>(s.nv);
    s.x.resize(n), s.y.resize(n), s.z.resize(n);
    for (std::size_t c = 0; c < n; ++c) nets_in >> s.x[c] >> s.y[c] >> s.z[c];
    nets.push_back(std::move(s));
  }
  std::vector<grid> grids;
  for (std::size_t a = 0, b = 0; grids_in >> a >> b;) {
    grid g;
    g.u.resize(a), g.v.resize(b), g.points.resize(3 * a * b);
    for (double& t : g.u) grids_in >> t;
    for (double& t : g.v) grids_in >> t;
    for (double& c : g.points) grids_in >> c;
    grids.push_back(std::move(g));
  }
  if (grids.size() != nets.size() || nets.empty()) {
    std::fprintf(stderr, "%zu nets, %zu grids\n", nets.size(), grids.size());
    return 1;
  }
  std::size_t points = 0;
  for (const grid& g : grids) points += g.u.size() * g.v.size();
  std::vector<double> times;
  double deviation = 0.0, sink = 0.0;
  for (int r = 0; r < repeats; ++r) {
    const double start = thread_seconds();
    for (std::size_t s = 0; s < nets.size(); ++s) {
      const grid& g = grids[s];
      for (std::size_t i = 0; i < g.u.size(); ++i) {
        for (std::size_t j = 0; j < g.v.size(); ++j) {
          const std::array<double, 3> p = evaluate(nets[s], g.u[i], g.v[j]);
          sink += p[0] + p[1] + p[2];
          if (r == 0) {
            const std::size_t k = 3 * (i * g.v.size() + j);
            deviation = std::max(deviation, std::hypot(p[0] - g.points[k], p[1] - g.points[k + 1],
                                                       p[2] - g.points[k + 2]));
          }
        }
      }
    }
    times.push_back(thread_seconds() - start);
  }
  std::sort(times.begin(), times.end());
  const double median = times[times.size() / 2];
  std::printf("points %zu ns_per_point %.2f deviation %.3g check %.6g\n", points, 1e9 * median / static_cast<double>(points),
              deviation, sink);
  return 0;
}
