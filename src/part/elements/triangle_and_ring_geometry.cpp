// The outward normal of a triangle and the link search of a ring.
#include "part/elements/triangle_and_ring_geometry.h"

#include <algorithm>
#include <cmath>

namespace hf::part {

std::array<float, 3> outward_triangle_normal(const std::array<float, 3>& a, const std::array<float, 3>& p,
                                             const std::array<float, 3>& b) {
    const std::array<float, 3> u{b[0] - p[0], b[1] - p[1], b[2] - p[2]};
    const std::array<float, 3> v{a[0] - p[0], a[1] - p[1], a[2] - p[2]};
    std::array<float, 3> n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Written as a negated comparison so that a NaN length also returns the zero vector, before
    // the division below.
    if (!(length > 0.0F)) return {0.0F, 0.0F, 0.0F};
    for (float& c : n) c /= length;
    float minus = 0.0F, plus = 0.0F;
    for (std::size_t c = 0; c < 3; ++c) {
        minus += (p[c] - n[c]) * (p[c] - n[c]);
        plus += (p[c] + n[c]) * (p[c] + n[c]);
    }
    // The two squared distances differ by 4 (p . n), so this tests its sign. For p = (0, 0, -2)
    // and n = (0, 0, 1), minus is 9 and plus is 1, and n becomes (0, 0, -1).
    if (minus > plus) {
        for (float& c : n) c = -c;
    }
    return n;
}

int32_t find_ring_predecessor(int32_t e, std::span<const int32_t> links) {
    const auto size = static_cast<int64_t>(links.size());
    if (e < 1 || e > size) return 0;
    // The search runs upwards without wrapping round. With links 2, 3, 1 and e = 1 it starts at
    // entry 2, which holds 3, and stops at entry 3, which holds 1.
    for (int64_t j = std::max<int64_t>(links[static_cast<std::size_t>(e - 1)], 1); j <= size; ++j) {
        if (links[static_cast<std::size_t>(j - 1)] == e) return static_cast<int32_t>(j);
    }
    return 0;
}

}  // namespace hf::part
