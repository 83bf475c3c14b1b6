// The section kernel of an edge on one surface: an edge on a sphere whose
// end normals are close ends on the great circle through its end nodes,
// spaced by its ratio; a closed edge is left to the direct kernel.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "block_pass_fixture.h"
#include "part/projection/edge_surface_kernels.h"

namespace hf::part {
namespace {

using geometry::point3;

surface_candidate_table sphere_table(float radius) {
    surface_candidate_table table;
    surface_description& d = table.entry(1);
    d.fill(0);
    d[0] = static_cast<int32_t>(geometry::surface_type::sphere);
    d[4] = std::bit_cast<int32_t>(radius);
    table.count = 1;
    return table;
}

float length(const point3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
point3 minus(const point3& a, const point3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

TEST(SectionKernel, EdgeOnASphereFollowsTheGreatCircleWithItsRatio) {
    testing::block_pass_part p("1 6 ; 1 2 ; 1 2 ; 0 1 ; 0 1 ; 0 1 ;\nendpart\n");
    const point3 a{2, 0, 0};
    point3 b{0.95f, 0.2f, 0.24f};
    const float lb = length(b);
    for (float& v : b) v *= 2.0f / lb;
    // The interior nodes start on the chord, off the sphere.
    for (int32_t i = 1; i <= 6; ++i) {
        const float t = static_cast<float>(i - 1) / 5.0f;
        const std::size_t n = p.nodes.node_position(i, 1, 1);
        p.nodes.x.set(n, a[0] + t * (b[0] - a[0]));
        p.nodes.y.set(n, a[1] + t * (b[1] - a[1]));
        p.nodes.z.set(n, a[2] + t * (b[2] - a[2]));
    }
    projection_pass pass(*p.ctx);
    ASSERT_TRUE(place_edge_on_surface_section(pass, {1, 1, 1, 6, 1, 1}, sphere_table(2.0f), 1.1f));
    const point3 normal{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const float ln = length(normal);
    float previous = 0.0f;
    for (int32_t i = 2; i <= 6; ++i) {
        SCOPED_TRACE(i);
        const point3 q = p.at(i, 1, 1);
        if (i < 6) {
            EXPECT_NEAR(length(q), 2.0f, 1e-4f);
            EXPECT_NEAR((q[0] * normal[0] + q[1] * normal[1] + q[2] * normal[2]) / ln, 0.0f, 1e-4f);
            EXPECT_EQ(p.nodes.status[p.nodes.node_position(i, 1, 1)], node_status::on_surface);
        }
        const float l = length(minus(q, p.at(i - 1, 1, 1)));
        if (previous > 0.0f) {
            EXPECT_NEAR(l / previous, 1.1f, 1e-3f);
        }
        previous = l;
    }
    EXPECT_EQ(p.at(1, 1, 1), a);  // the end nodes are restored
}

TEST(SectionKernel, ClosedEdgeIsLeftToTheDirectKernel) {
    testing::block_pass_part p("1 4 ; 1 2 ; 1 2 ; 0 1 ; 0 1 ; 0 1 ;\nendpart\n");
    const std::size_t last = p.nodes.node_position(4, 1, 1);
    p.nodes.x.set(last, 0.0f);
    projection_pass pass(*p.ctx);
    EXPECT_FALSE(place_edge_on_surface_section(pass, {1, 1, 1, 4, 1, 1}, sphere_table(2.0f), 1.0f));
    EXPECT_EQ(p.at(4, 1, 1), (point3{0, 0, 0}));
}

}  // namespace
}  // namespace hf::part
