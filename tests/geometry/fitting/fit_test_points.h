// Point sets for the fit tests: slot 128 of a small work space filled with
// flagged points (every point a surface point; flag bits 1, 2, 4, 8 the
// boundaries 1-4), and the 21 x 21 patch of the unit sphere over
// |x|, |y| <= 0.5 whose boundaries 1-4 are y = -0.5, x = 0.5, y = 0.5, x = -0.5.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/fitting/fit_context.h"
#include "geometry/fitting/pick_buffer.h"
#include "geometry/fitting/point_set_record.h"
#include "run/work_space/work_space.h"
#include "flagged_point_set.h"

namespace hf::geometry::fit_test {

// Corner flags: corner 1 = 9 (boundaries 4 and 1), 2 = 3, 3 = 6, 4 = 12.
inline int sphere_patch_flag(int i, int j, int n) {
  int flag = 0;
  if (j == 0) flag |= 1;
  if (i == n - 1) flag |= 2;
  if (j == n - 1) flag |= 4;
  if (i == 0) flag |= 8;
  return flag;
}

inline std::vector<flagged_point> sphere_patch(int n = 21) {
  std::vector<flagged_point> p;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const double x = -0.5 + static_cast<double>(i) / (n - 1), y = -0.5 + static_cast<double>(j) / (n - 1);
      p.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(std::sqrt(1 - x * x - y * y)),
                   sphere_patch_flag(i, j, n)});
    }
  return p;
}

// A fixed shuffle, so that the chains reach the fit input unordered.
inline void shuffle_points(std::vector<flagged_point>& p) {
  uint32_t s = 12345;
  for (size_t i = p.size(); i > 1; --i) {
    s = s * 1664525u + 1013904223u;
    std::swap(p[i - 1], p[(s >> 8) % i]);
  }
}

class FitPointsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ws_.allocate(words_)); }

  void load(const std::vector<flagged_point>& points) { ASSERT_TRUE(load_flagged_points(ws_, points)); }

  point_set_record set() { return point_set_record{ws_.array(run::ws_slot::point_sets)}; }

  int64_t words_ = 2'000'000;
  run::work_space ws_;
  pick_buffer picks_;
  int32_t grid_capacity_ = 0;
  int beeps_ = 0;
  fit_context fc_{ws_, picks_, 0.0f, grid_capacity_, [this] { ++beeps_; }, nullptr};
};

}  // namespace hf::geometry::fit_test
