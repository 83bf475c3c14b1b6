// The rule of the tolerance merge written out plainly, to check the merge
// against: every earlier class tried for each node, distances in double.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "tolerance_model_fixture.h"

namespace hf::merge::testing_support {

// The rule of the merge with every earlier class tried, for a model with
// global, part and part-pair tolerances and no nodes kept apart.
inline std::vector<int32_t> reference_merge(const std::vector<point3>& p, const std::vector<int32_t>& part_of,
                                            int32_t parts, float global, const std::vector<float>& part_tolerance,
                                            const std::vector<std::array<float, 3>>& pairs) {
  std::vector<int32_t> group(static_cast<std::size_t>(parts + 1), 0);
  int32_t g = 0;
  for (const auto& e : pairs) {
    for (int32_t q : {static_cast<int32_t>(e[0]), static_cast<int32_t>(e[1])}) {
      if (group[static_cast<std::size_t>(q)] == 0) group[static_cast<std::size_t>(q)] = ++g;
    }
  }
  for (int32_t q = 1; q <= parts; ++q) {
    if (part_tolerance[static_cast<std::size_t>(q)] != 0 && group[static_cast<std::size_t>(q)] == 0) {
      group[static_cast<std::size_t>(q)] = ++g;
    }
  }
  // Squares and distances in double, as a model of any size needs.
  auto sq = [](float t) { return t < 0 ? -1.0 : static_cast<double>(t) * t; };
  std::vector<std::vector<double>> e(static_cast<std::size_t>(g + 1),
                                     std::vector<double>(static_cast<std::size_t>(g + 1), sq(global)));
  for (int32_t q = 1; q <= parts; ++q) {
    const float t = part_tolerance[static_cast<std::size_t>(q)];
    const auto gq = static_cast<std::size_t>(group[static_cast<std::size_t>(q)]);
    if (t != 0) e[gq][gq] = sq(t);
  }
  for (const auto& pr : pairs) {
    const auto ga = static_cast<std::size_t>(group[static_cast<std::size_t>(pr[0])]);
    const auto gb = static_cast<std::size_t>(group[static_cast<std::size_t>(pr[1])]);
    e[gb][ga] = sq(pr[2]);
    e[ga][gb] = -1.0;
  }
  std::vector<int32_t> number(p.size(), 0), rep;
  for (std::size_t n = 0; n < p.size(); ++n) {
    const auto gp = static_cast<std::size_t>(group[static_cast<std::size_t>(part_of[n])]);
    double best = std::numeric_limits<double>::infinity();
    std::size_t won = 0;
    for (std::size_t k = 0; k < rep.size(); ++k) {
      const auto r = static_cast<std::size_t>(rep[k]);
      const auto gq = static_cast<std::size_t>(group[static_cast<std::size_t>(part_of[r])]);
      const double dx = static_cast<double>(p[r][0]) - p[n][0];
      const double dy = static_cast<double>(p[r][1]) - p[n][1];
      const double dz = static_cast<double>(p[r][2]) - p[n][2];
      const double d2 = dx * dx + dy * dy + dz * dz;
      if ((d2 < e[gq][gp] || d2 < e[gp][gq]) && d2 < best) {
        best = d2;
        won = k + 1;
      }
    }
    if (won == 0) {
      rep.push_back(static_cast<int32_t>(n));
      number[n] = static_cast<int32_t>(rep.size());
      continue;
    }
    number[n] = static_cast<int32_t>(won);
    const auto gq = static_cast<std::size_t>(group[static_cast<std::size_t>(part_of[static_cast<std::size_t>(rep[won - 1])])]);
    if (!(best < e[gp][gq])) rep[won - 1] = static_cast<int32_t>(n);
  }
  return number;
}

}  // namespace hf::merge::testing_support
