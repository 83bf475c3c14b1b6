// The sorted-list ordering of edge chains against the direct search over
// every unplaced point: the same choices on random chains, ties and
// non-finite points included, for both ways the kernels swap.
#include "part/projection/nearest_chain_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace hf::part {
namespace {

using geometry::point3;

// The ordering the kernels did before: every candidate from m tried in
// turn. near: swaps only within 3 positions, none for at == m.
void direct(std::vector<point3>& c, int32_t first, int32_t last, int32_t o, bool near) {
  for (int32_t m = first; m < last; m += o) {
    float best = 3.16e18f;
    int32_t at = m;
    for (int32_t q = m; q <= last; q += o) {
      const point3& a = c[static_cast<std::size_t>(q)];
      const point3& b = c[static_cast<std::size_t>(m - o)];
      const point3 d{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
      const float d2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
      if (d2 < best) best = d2, at = q;
    }
    if (!near || (at != m && at - m <= 3)) std::swap(c[static_cast<std::size_t>(m)], c[static_cast<std::size_t>(at)]);
  }
}

void sorted(std::vector<point3>& c, int32_t first, int32_t last, int32_t o, bool near) {
  order_nearest_first(c, first, last, o, [&](int32_t m, int32_t at) {
    if (near && (at == m || at - m > 3)) return false;
    std::swap(c[static_cast<std::size_t>(m)], c[static_cast<std::size_t>(at)]);
    return true;
  });
}

TEST(NearestChainOrder, ChoosesAsTheDirectSearch) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_int_distribution<int> grid(-3, 3);
  for (int trial = 0; trial < 400; ++trial) {
    const int32_t o = 1 + trial % 2, n = 3 + trial % 60;
    const bool near = trial % 3 == 0;
    std::vector<point3> c(static_cast<std::size_t>(n) + 1);
    for (int32_t m = 1; m <= n; ++m) {
      point3& p = c[static_cast<std::size_t>(m)];
      if (trial % 4 == 1) {
        // Points on a lattice: many equal distances.
        p = {float(grid(random)), float(grid(random)), 0.5f * float(grid(random))};
      } else {
        // A wavy edge with its points shuffled a little along it.
        const float t = float(m) + 2.5f * unit(random);
        p = {t, std::sin(t) + 0.1f * unit(random), 0.01f * unit(random)};
      }
    }
    if (trial % 50 == 7) c[static_cast<std::size_t>(1 + o)][1] = std::numeric_limits<float>::quiet_NaN();
    const int32_t first = 1 + o, last = n - o;
    std::vector<point3> a = c, b = c;
    direct(a, first, last, o, near);
    sorted(b, first, last, o, near);
    for (int32_t m = 1; m <= n; ++m) {
      for (std::size_t k = 0; k < 3; ++k) {
        const float x = a[static_cast<std::size_t>(m)][k], y = b[static_cast<std::size_t>(m)][k];
        ASSERT_TRUE(x == y || (std::isnan(x) && std::isnan(y))) << "trial " << trial << " position " << m;
      }
    }
  }
}

}  // namespace
}  // namespace hf::part
