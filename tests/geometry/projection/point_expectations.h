// The point checks the projection tests share: components within a
// tolerance, the same bits, and the words of reals.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include "geometry/projection/analytic_kernels.h"

namespace hf::geometry::testing {

inline constexpr point3 z_axis{0, 0, 1};

inline void expect_near(const point3& got, const point3& want, float tol = 1e-5f) {
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], tol) << "component " << c;
}

inline bool same_bits(const point3& a, const point3& b) { return std::memcmp(a.data(), b.data(), sizeof a) == 0; }

inline int32_t word(float v) { return std::bit_cast<int32_t>(v); }

}  // namespace hf::geometry::testing
