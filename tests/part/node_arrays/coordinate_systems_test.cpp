// Coordinate systems: point and array conversions with their angle ranges
// and round trips, the grid-line conversions and their angle continuity
// across a cylinder's seam and a sphere's pole, the node coordinate fetch
// and the axes from three points.
#include "part/node_arrays/coordinate_systems.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace hf::part {
namespace {

// At magnitude 5 neighbouring floats are about 4.8e-7 apart, so this allows some forty steps. Near
// 270 they are 3.05e-5 apart, more than this tolerance, so checks on angles use wider ones.
constexpr float tight = 2e-5F;

struct xyz {
    float a, b, c;
};

struct cylinder_case {
    const char* name;
    xyz in, out;  // (x, y) -> (r, theta)
};
constexpr cylinder_case cylinder_cases[] = {
    {"+x", {1, 0, 0}, {1, 0, 0}},        {"+y", {0, 1, 0}, {1, 90, 0}},
    {"-x", {-2, 0, 0}, {2, 180, 0}},     {"-y is 270", {0, -1, 0}, {1, 270, 0}},
    {"origin", {0, 0, 0}, {0, 0, 0}},    {"fourth quadrant", {1, -1, 0}, {std::sqrt(2.0F), -45, 0}},
    {"just past -90", {-1e-3F, -1, 0}, {1, 269.94271F, 0}},
};

TEST(CoordinateSystems, CartesianToCylindricalGivesThetaInItsRange) {
    for (const cylinder_case& c : cylinder_cases) {
        SCOPED_TRACE(c.name);
        float x = c.in.a, y = c.in.b;
        cartesian_to_cylindrical(x, y);
        EXPECT_NEAR(x, c.out.a, tight);
        EXPECT_NEAR(y, c.out.b, 1e-3F);
        EXPECT_GT(y, -90.0F);
        EXPECT_LE(y, 270.0F);
    }
}

struct sphere_case {
    const char* name;
    xyz in, out;  // (x, y, z) -> (rho, theta, phi), phi the elevation
};
// On the z axis theta has no defined value and is given as 0. In the last case theta follows the
// cylindrical range, 270 for -y, and phi is atan(-1 / 1) = -45.
constexpr sphere_case sphere_cases[] = {
    {"above the origin", {0, 0, 2}, {2, 0, 90}},
    {"below the origin", {0, 0, -2}, {2, 0, -90}},
    {"origin", {0, 0, 0}, {0, 0, 0}},
    {"equator", {1, 1, 0}, {std::sqrt(2.0F), 45, 0}},
    {"-y below", {0, -1, -1}, {std::sqrt(2.0F), 270, -45}},
};

TEST(CoordinateSystems, CartesianToSphericalMeasuresPhiFromTheEquator) {
    for (const sphere_case& c : sphere_cases) {
        SCOPED_TRACE(c.name);
        float x = c.in.a, y = c.in.b, z = c.in.c;
        cartesian_to_spherical(x, y, z);
        EXPECT_NEAR(x, c.out.a, tight);
        EXPECT_NEAR(y, c.out.b, 1e-4F);
        EXPECT_NEAR(z, c.out.c, 1e-4F);
    }
}

constexpr xyz round_trip_points[] = {
    {1, 2, 3}, {-3, 0.5F, -2}, {0, 0, 4}, {0.25F, -0.75F, 0}, {-1, -1, 1}, {5, 0, -5},
};

TEST(CoordinateSystems, EveryPairOfConversionsRoundTrips) {
    for (const xyz& p : round_trip_points) {
        SCOPED_TRACE(::testing::Message() << p.a << ' ' << p.b << ' ' << p.c);
        std::vector<float> x{p.a}, y{p.b}, z{p.c};
        // Cartesian -> spherical -> Cartesian keeps the point (phi is not turned into 90 - phi).
        ASSERT_EQ(cartesian_to_spherical_array(x, y, z, 1), coordinate_status::ok);
        ASSERT_EQ(spherical_to_cartesian_array(x, y, z, 1), coordinate_status::ok);
        EXPECT_NEAR(x[0], p.a, tight);
        EXPECT_NEAR(y[0], p.b, tight);
        EXPECT_NEAR(z[0], p.c, tight);
        // Cartesian -> cylindrical -> spherical -> cylindrical -> Cartesian.
        ASSERT_EQ(cartesian_to_cylindrical_array(x, y, 1), coordinate_status::ok);
        const float r = x[0], t = y[0];
        ASSERT_EQ(cylindrical_to_spherical_array(x, y, z, 1), coordinate_status::ok);
        // Copies, so that the check through Cartesian leaves x, y and z spherical for the
        // conversion that follows.
        float a = x[0], b = y[0], c = z[0];
        spherical_to_cartesian(a, b, c);  // the spherical point is the same point
        EXPECT_NEAR(a, p.a, tight);
        EXPECT_NEAR(b, p.b, tight);
        EXPECT_NEAR(c, p.c, tight);
        ASSERT_EQ(spherical_to_cylindrical_array(x, y, z, 1), coordinate_status::ok);
        EXPECT_NEAR(x[0], r, tight);
        // Theta is the same angle in both systems, so it has to pass through unchanged to the last
        // bit; r and z are recomputed and need a tolerance.
        EXPECT_EQ(y[0], t);
        EXPECT_NEAR(z[0], p.c, tight);
        ASSERT_EQ(cylindrical_to_cartesian_array(x, y, 1), coordinate_status::ok);
        EXPECT_NEAR(x[0], p.a, tight);
        EXPECT_NEAR(y[0], p.b, tight);
    }
}

TEST(CoordinateSystems, SphericalPastThePoleKeepsItsPointInCylindrical) {
    // (1, 0, 120): past the north pole, at x < 0.
    std::vector<float> a{1}, b{0}, c{120};
    // r is 1 * cos 120 = -0.5 at theta 0, or the same point with r = 0.5 at theta 180. The check
    // goes back through Cartesian so that either form passes.
    ASSERT_EQ(spherical_to_cylindrical_array(a, b, c, 1), coordinate_status::ok);
    float r = a[0], t = b[0];
    cylindrical_to_cartesian(r, t);
    EXPECT_NEAR(r, -0.5F, tight);
    EXPECT_NEAR(c[0], std::sqrt(3.0F) / 2, tight);
}

TEST(CoordinateSystems, ArrayFormsRefuseCountsBeyondTheirArrays) {
    std::vector<float> x{1, 2}, y{3};
    // y has one element, so a count of 2 is refused before anything is converted: r of (1, 3)
    // would have put 3.162 into x[0].
    EXPECT_EQ(cartesian_to_cylindrical_array(x, y, 2), coordinate_status::count_too_large);
    EXPECT_EQ(x[0], 1.0F);
    EXPECT_EQ(cartesian_to_cylindrical_array(x, y, 0), coordinate_status::ok);
    EXPECT_EQ(x[0], 1.0F);
}

// A part's node arrays of ni x nj x nk nodes, held in plain vectors.
class NodeLine : public ::testing::Test {
protected:
    void make(int32_t ni, int32_t nj, int32_t nk) {
        const auto n = static_cast<std::size_t>(ni * nj * nk);
        xs.assign(n, 0), ys.assign(n, 0), zs.assign(n, 0), st.assign(n, node_status::plain);
        // The views are taken after the vectors are filled, because assign may move their storage.
        // Tests then write to st directly and count on nodes.status seeing it.
        nodes.x = real_words(xs);
        nodes.y = real_words(ys);
        nodes.z = real_words(zs);
        nodes.status = st;
        nodes.ni = ni, nodes.nj = nj, nodes.nk = nk;
    }
    // p counts from 0, while grid lines and the fetch count from 1: in a 3 x 1 x 1 part, i = 3 is
    // p = 2.
    void put(std::size_t p, float a, float b, float c) {
        nodes.x.set(p, a);
        nodes.y.set(p, b);
        nodes.z.set(p, c);
    }
    xyz at(std::size_t p) const { return {nodes.x[p], nodes.y[p], nodes.z[p]}; }
    // Turns node p about the z axis by the angle, in Cartesian coordinates.
    void rotate(std::size_t p, double degrees) {
        // Old x and y are both read first, since the new y needs the x that the next line
        // overwrites.
        const double t = degrees * radians_per_degree, x = nodes.x[p], y = nodes.y[p];
        nodes.x.set(p, static_cast<float>(x * std::cos(t) - y * std::sin(t)));
        nodes.y.set(p, static_cast<float>(x * std::sin(t) + y * std::cos(t)));
    }

    std::vector<int32_t> xs, ys, zs, st;
    part_node_arrays nodes;
};

TEST_F(NodeLine, CylindricalLineKeepsTheTurnOfEachAngle) {
    make(5, 1, 1);
    const grid_line line{1, 1, 1, 1, 0, 0, 5};
    put(0, 2, 350, 1);   // moved across the seam below
    put(1, 2, 725, 2);   // two turns up
    // With x = y = 0 the angle cannot be found from the Cartesian point; 33 survives through the
    // store.
    put(2, 0, 33, 3);    // on the axis: keeps its angle
    put(3, 2, -170, 4);
    put(4, 2, 10, 5);
    st[4] = -13;  // dead: neither converted nor restored
    std::vector<float> store(5, -1);
    ASSERT_EQ(cylindrical_line_to_cartesian(nodes, line, store), coordinate_status::ok);
    EXPECT_EQ(store, (std::vector<float>{350, 725, 33, -170, 0}));
    EXPECT_NEAR(at(0).a, 2 * std::cos(350 * radians_per_degree), tight);
    EXPECT_EQ(at(0).c, 1.0F);
    EXPECT_EQ(at(4).b, 10.0F);
    rotate(0, 15);  // 350 + 15: atan2 gives 5, the turn of 350 makes it 365
    rotate(3, -20);
    ASSERT_EQ(cartesian_line_to_cylindrical(nodes, line, store, 0.0F), coordinate_status::ok);
    EXPECT_NEAR(at(0).a, 2, tight);
    EXPECT_NEAR(at(0).b, 365, 1e-3F);
    EXPECT_NEAR(at(1).b, 725, 1e-3F);
    EXPECT_EQ(at(2).a, 0.0F);
    EXPECT_EQ(at(2).b, 33.0F);
    // atan2 gives 170 here; of the angles 360 apart, -190 is the one nearest the stored -170.
    EXPECT_NEAR(at(3).b, -190, 1e-3F);
    EXPECT_EQ(at(4).a, 2.0F);
    EXPECT_EQ(at(4).b, 10.0F);
}

TEST_F(NodeLine, CylindricalSmallRadiusKeepsStoredAngleUnderZeroTolerance) {
    make(1, 1, 1);
    // Already Cartesian. The radius 1e-4 is under the tolerance 1e-3 passed below, so the node
    // goes onto the axis and takes the stored 123 instead of the 0 that atan2 would give.
    put(0, 1e-4F, 0, 0);
    const grid_line line{1, 1, 1, 0, 0, 0, 1};
    std::vector<float> store{123};
    ASSERT_EQ(cartesian_line_to_cylindrical(nodes, line, store, 1e-3F), coordinate_status::ok);
    EXPECT_EQ(at(0).a, 0.0F);
    EXPECT_EQ(at(0).b, 123.0F);
}

struct spherical_line_case {
    const char* name;
    xyz before;
    double turn;  // rotation about z applied in Cartesian coordinates
    xyz after;
};
// Each result must lie on the branch of the stored triple, not in the ranges of a fresh
// conversion. Fresh values would be phi 5 for 725, (1, 210, -20) for (-1, 30, 20) and (1, 180, 80)
// for (1, 0, 100).
constexpr spherical_line_case spherical_line_cases[] = {
    {"unchanged", {2, 30, 40}, 0, {2, 30, 40}},
    {"theta past 360", {1, 355, -20}, 10, {1, 365, -20}},
    {"two turns of phi", {1, 10, 725}, 0, {1, 10, 725}},
    {"stored negative rho", {-1, 30, 20}, 0, {-1, 30, 20}},
    {"past the pole", {1, 0, 100}, 0, {1, 0, 100}},
    {"pole with theta beyond 90", {3, 200, 80}, 0, {3, 200, 80}},
};

TEST_F(NodeLine, SphericalLineRoundTripKeepsAnglesOnTheirTurn) {
    for (const spherical_line_case& c : spherical_line_cases) {
        SCOPED_TRACE(c.name);
        make(1, 1, 1);
        put(0, c.before.a, c.before.b, c.before.c);
        const grid_line line{1, 1, 1, 0, 0, 0, 1};
        // The spherical conversion keeps rho, theta and phi for each node, three words, where the
        // cylindrical one keeps just theta.
        std::vector<float> store(3);
        ASSERT_EQ(spherical_line_to_cartesian(nodes, line, store), coordinate_status::ok);
        EXPECT_EQ(store, (std::vector<float>{c.before.a, c.before.b, c.before.c}));
        rotate(0, c.turn);
        ASSERT_EQ(cartesian_line_to_spherical(nodes, line, store), coordinate_status::ok);
        EXPECT_NEAR(at(0).a, c.after.a, tight);
        EXPECT_NEAR(at(0).b, c.after.b, 1e-3F);
        EXPECT_NEAR(at(0).c, c.after.c, 1e-3F);
    }
}

TEST_F(NodeLine, SphericalNodeMovedOverThePoleStaysContinuous) {
    make(1, 1, 1);
    put(0, 1, 0, 85);
    const grid_line line{1, 1, 1, 0, 0, 0, 1};
    std::vector<float> store(3);
    ASSERT_EQ(spherical_line_to_cartesian(nodes, line, store), coordinate_status::ok);
    // Over the pole to elevation 85 on the far side (x < 0): theta stays
    // near 0 and phi goes on past 90.
    float a = 1, b = 180, c = 85;
    spherical_to_cartesian(a, b, c);
    // The node moves while the store still holds (1, 0, 85). A fresh conversion would give theta
    // 180 and phi 85; the same point as (1, 0, 95) is 10 degrees from the stored phi and leaves
    // theta in place.
    put(0, a, b, c);
    ASSERT_EQ(cartesian_line_to_spherical(nodes, line, store), coordinate_status::ok);
    EXPECT_NEAR(at(0).a, 1, tight);
    EXPECT_NEAR(at(0).b, 0, 1e-3F);
    EXPECT_NEAR(at(0).c, 95, 1e-3F);
}

TEST_F(NodeLine, DeadSphericalNodesAreLeftAlone) {
    make(2, 1, 1);
    put(0, 1, 20, 30);
    put(1, 1, 20, 30);
    st[1] = -19;
    const grid_line line{1, 1, 1, 1, 0, 0, 2};
    std::vector<float> store(6, -1);
    ASSERT_EQ(spherical_line_to_cartesian(nodes, line, store), coordinate_status::ok);
    EXPECT_EQ(store[3], 0.0F);
    EXPECT_EQ(store[5], 0.0F);
    st[0] = -113;  // deleted since: not restored
    ASSERT_EQ(cartesian_line_to_spherical(nodes, line, store), coordinate_status::ok);
    // y of the first node still holds its Cartesian value, cos 30 * sin 20 = 0.296; the second was
    // not converted, so its 20 is the original angle.
    EXPECT_NE(at(0).b, 20.0F);
    EXPECT_EQ(at(1).b, 20.0F);
}

struct refusal_case {
    const char* name;
    grid_line line;
    // Store size in words for the cylindrical call; the spherical call gets three times as many.
    std::size_t store;
    coordinate_status expected;
};
// The last node is start + (count - 1) * step, and both ends must be inside: 2 + 2 * 1 = 4 passes
// ni = 3, 2 + 2 * -1 = 0 falls below 1, and 3 + 2 * -1 = 1 fits.
constexpr refusal_case refusal_cases[] = {
    {"ends past ni", {2, 1, 1, 1, 0, 0, 3}, 3, coordinate_status::line_outside_arrays},
    {"starts at 0", {0, 1, 1, 1, 0, 0, 2}, 3, coordinate_status::line_outside_arrays},
    {"backwards below 1", {2, 2, 1, -1, -1, 0, 3}, 3, coordinate_status::line_outside_arrays},
    {"k beyond nk", {1, 1, 2, 0, 0, 0, 1}, 3, coordinate_status::line_outside_arrays},
    {"store too small", {1, 1, 1, 1, 1, 0, 3}, 2, coordinate_status::store_too_small},
    {"diagonal fits", {3, 3, 1, -1, -1, 0, 3}, 3, coordinate_status::ok},
};

TEST_F(NodeLine, LinesLeavingTheArraysAreRefusedUntouched) {
    for (const refusal_case& c : refusal_cases) {
        SCOPED_TRACE(c.name);
        make(3, 3, 1);
        for (std::size_t p = 0; p < 9; ++p) put(p, 1, 45, 0);
        std::vector<float> store(c.store, -1);
        EXPECT_EQ(cylindrical_line_to_cartesian(nodes, c.line, store), c.expected);
        std::vector<float> wide(3 * c.store, -1);
        EXPECT_EQ(spherical_line_to_cartesian(nodes, c.line, wide), c.expected);
        // The first refused line starts on a valid node, so its untouched store shows that the
        // whole line is checked before its first node is handled.
        if (c.expected != coordinate_status::ok) {
            EXPECT_EQ(at(0).b, 45.0F);
            EXPECT_EQ(store[0], -1.0F);
        }
    }
}

TEST_F(NodeLine, KindChoosesTheConversion) {
    make(1, 1, 1);
    put(0, 2, 90, 7);
    const grid_line line{1, 1, 1, 0, 0, 0, 1};
    std::vector<float> store(3);
    EXPECT_EQ(line_store_words_per_node(part_coordinate_kind::cartesian), 0);
    // Cartesian nodes need no store, so an empty one is accepted, and the node keeps (2, 90, 7)
    // for the cylindrical call that follows.
    ASSERT_EQ(line_to_cartesian(part_coordinate_kind::cartesian, nodes, line, {}), coordinate_status::ok);
    EXPECT_EQ(at(0).b, 90.0F);
    ASSERT_EQ(line_to_cartesian(part_coordinate_kind::cylindrical, nodes, line, store), coordinate_status::ok);
    EXPECT_NEAR(at(0).b, 2, tight);
    EXPECT_EQ(at(0).c, 7.0F);
    ASSERT_EQ(line_from_cartesian(part_coordinate_kind::cylindrical, nodes, line, store, 0.0F),
              coordinate_status::ok);
    EXPECT_NEAR(at(0).b, 90, 1e-4F);
}

TEST_F(NodeLine, FetchReadsALiveNodeInThePartPhaseOnly) {
    make(3, 1, 1);
    put(2, 4, 5, 6);
    part_index_space space;
    space.reduced_index_counts = {3, 1, 1};
    space.reduced_index_maps[0][0] = 1;
    space.reduced_index_maps[0][1] = 0;   // a break
    space.reduced_index_maps[0][2] = -3;  // a signed entry
    space.reduced_index_maps[1][0] = 1;
    space.reduced_index_maps[2][0] = -1;
    int32_t status = -1;
    // Reduced index 3 maps to -3, whose magnitude gives full index 3, so the node at p = 2 is
    // read; component 3 is its z.
    EXPECT_EQ(fetch_node_coordinates(nodes, space, 2, 3, 3, 1, 1, status), 6.0F);
    EXPECT_EQ(status, 0);
    struct miss {
        const char* name;
        int32_t phase, c, i;
    };
    for (const miss& m : {miss{"control phase", 1, 1, 3}, miss{"component 4", 2, 4, 3}, miss{"component 0", 2, 0, 3},
                          miss{"break", 2, 1, 2}, miss{"beyond the count", 2, 1, 4}}) {
        SCOPED_TRACE(m.name);
        // Set to 0 so that a call that left it alone would fail. The returned 0.0 is also a valid
        // coordinate, so status is what tells a miss.
        status = 0;
        EXPECT_EQ(fetch_node_coordinates(nodes, space, m.phase, m.c, m.i, 1, 1, status), 0.0F);
        EXPECT_EQ(status, 1);
    }
    st[2] = -15;
    EXPECT_EQ(fetch_node_coordinates(nodes, space, 2, 1, 3, 1, 1, status), 0.0F);
    EXPECT_EQ(status, 1);
}

TEST(CoordinateSystems, LocalAxesFromThreePoints) {
    run::vector3 a1{9, 9, 9}, a2{9, 9, 9}, a3{9, 9, 9};
    EXPECT_EQ(local_axes_from_points({1, 1, 1}, {1, 1, 1}, {2, 3, 4}, a1, a2, a3),
              local_axes_status::coincident_points);
    EXPECT_EQ(local_axes_from_points({0, 0, 0}, {1, 2, 3}, {0.1F, 0.2F, 0.3F}, a1, a2, a3),
              local_axes_status::collinear_points);
    EXPECT_EQ(a1[0], 9.0F);
    // a1 is (2, 0, 0) scaled to length 1. From the first to the third point is (4, 3, 0); without
    // its part along a1 that is (0, 3, 0), which gives a2, and a3 = a1 x a2.
    ASSERT_EQ(local_axes_from_points({1, 1, 0}, {3, 1, 0}, {5, 4, 0}, a1, a2, a3), local_axes_status::done);
    EXPECT_EQ(a1, (run::vector3{1, 0, 0}));
    EXPECT_EQ(a2, (run::vector3{0, 1, 0}));
    EXPECT_EQ(a3, (run::vector3{0, 0, 1}));
}

}  // namespace
}  // namespace hf::part
