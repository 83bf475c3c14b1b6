// The outward triangle normal (its turn away from the origin, the corner at
// the origin, a degenerate triangle) and the ring link search with its end.
#include "part/elements/triangle_and_ring_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace hf::part {
namespace {

struct normal_case {
    const char* name;
    std::array<float, 3> a, p, b, normal;
};
const normal_case normal_cases[] = {
    // (B - P) x (A - P) = -z; P at z = 5 turns it to +z.
    {"turned away from the origin", {1, 0, 5}, {0, 0, 5}, {0, 1, 5}, {0, 0, 1}},
    {"already away", {0, 1, 5}, {0, 0, 5}, {1, 0, 5}, {0, 0, 1}},
    // P at the origin: both distances are 1, the normal is not reversed.
    {"corner at the origin", {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, -1}},
    {"degenerate", {1, 1, 1}, {0, 0, 0}, {2, 2, 2}, {0, 0, 0}},
};

TEST(TriangleGeometry, OutwardNormalPointsAwayFromTheOrigin) {
    for (const normal_case& c : normal_cases) {
        SCOPED_TRACE(c.name);
        const std::array<float, 3> n = outward_triangle_normal(c.a, c.p, c.b);
        for (std::size_t k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(n[k], c.normal[k]) << k;
    }
}

TEST(RingLinks, PredecessorSearchStopsAtTheArraysEnd) {
    // The ring 1 -> 2 -> 3 -> 1, and an entry 4 that links nowhere.
    const std::vector<int32_t> links{2, 3, 1, 0};
    EXPECT_EQ(find_ring_predecessor(1, links), 3);  // from L(1) = 2 up: L(3) = 1
    EXPECT_EQ(find_ring_predecessor(3, links), 2);  // from L(3) = 1 up: L(2) = 3
    EXPECT_EQ(find_ring_predecessor(2, links), 0);  // its predecessor 1 lies below L(2) = 3
    EXPECT_EQ(find_ring_predecessor(4, links), 0);
    EXPECT_EQ(find_ring_predecessor(0, links), 0);
    EXPECT_EQ(find_ring_predecessor(5, links), 0);
}

}  // namespace
}  // namespace hf::part
