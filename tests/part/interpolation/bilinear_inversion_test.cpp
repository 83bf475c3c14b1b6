// Bilinear inversion: round trips through the forward map on convex and
// skewed quadrilaterals, the unit square, corners, the nearest boundary
// point outside (against an independent projection), a zero first edge,
// and the degenerate answers, which are reported as such.
#include "part/interpolation/bilinear_inversion.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace hf::part {
namespace {

struct quad {
    std::array<double, 4> x, y;
};

struct inversion {
    bilinear_inversion_status status;
    double s, t, xb, yb;
};

inversion invert(const quad& q, double x, double y) {
    inversion r{};
    r.status = invert_bilinear_map(x, y, q.x[0], q.y[0], q.x[1], q.y[1], q.x[2], q.y[2], q.x[3], q.y[3], r.s, r.t,
                                   r.xb, r.yb);
    return r;
}

std::array<double, 2> forward(const quad& q, double s, double t) {
    const std::array<double, 4> w{(1 - s) * (1 - t), s * (1 - t), s * t, (1 - s) * t};
    return {w[0] * q.x[0] + w[1] * q.x[1] + w[2] * q.x[2] + w[3] * q.x[3],
            w[0] * q.y[0] + w[1] * q.y[1] + w[2] * q.y[2] + w[3] * q.y[3]};
}

constexpr quad unit_square{{0, 1, 1, 0}, {0, 0, 1, 1}};
constexpr quad skewed{{0.2, 3.1, 2.6, -0.4}, {-0.3, 0.4, 2.9, 1.7}};
constexpr quad trapezoid{{0, 4, 3, 1}, {0, 0, 2, 2}};
// P1 = P2: a triangle; inverted from the second corner.
constexpr quad collapsed_first_edge{{1, 1, 3, 0}, {1, 1, 4, 3}};

TEST(BilinearInversion, RecoversLocalCoordinatesOfInsidePoints) {
    struct round_trip {
        const char* name;
        quad q;
        double s, t;
    };
    const round_trip cases[] = {
        {"unit square", unit_square, 0.25, 0.7},
        {"unit square corner P3", unit_square, 1.0, 1.0},
        {"unit square edge", unit_square, 0.0, 0.4},
        {"skewed", skewed, 0.31, 0.62},
        {"skewed near P2", skewed, 0.97, 0.02},
        {"trapezoid", trapezoid, 0.5, 0.5},
        {"trapezoid", trapezoid, 0.1, 0.9},
        {"zero first edge", collapsed_first_edge, 0.4, 0.6},
        {"zero first edge", collapsed_first_edge, 0.8, 0.3},
    };
    for (const round_trip& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " s=" + std::to_string(c.s) + " t=" + std::to_string(c.t));
        const auto p = forward(c.q, c.s, c.t);
        const inversion r = invert(c.q, p[0], p[1]);
        EXPECT_EQ(r.status, bilinear_inversion_status::inside);
        EXPECT_NEAR(r.s, c.s, 1e-12);
        EXPECT_NEAR(r.t, c.t, 1e-12);
        EXPECT_NEAR(r.xb, p[0], 1e-12);
        EXPECT_NEAR(r.yb, p[1], 1e-12);
    }
}

TEST(BilinearInversion, UnitSquareIsExactFromTheFirstCorner) {
    const inversion r = invert(unit_square, 0.375, 0.8125);
    EXPECT_EQ(r.status, bilinear_inversion_status::inside);
    EXPECT_EQ(r.s, 0.375);
    EXPECT_EQ(r.t, 0.8125);
    EXPECT_EQ(r.xb, 0.375);
    EXPECT_EQ(r.yb, 0.8125);
}

// The nearest point of the boundary, computed edge by edge in the test.
TEST(BilinearInversion, OutsidePointsGoToTheNearestBoundaryPoint) {
    struct outside_case {
        const char* name;
        quad q;
        double x, y;
        double s, t;  // expected, from the independent projection below
    };
    const outside_case cases[] = {
        {"right of unit square", unit_square, 2.0, 0.5, 1.0, 0.5},
        {"below unit square", unit_square, 0.3, -2.0, 0.3, 0.0},
        {"left of unit square", unit_square, -1.0, 0.75, 0.0, 0.75},
        {"above unit square", unit_square, 0.2, 1.5, 0.2, 1.0},
        // Above the trapezoid's top edge P3P4 from (3, 2) to (1, 2): t = 1,
        // s = 1 - lambda with lambda = (3 - 2.5) / 2.
        {"above trapezoid", trapezoid, 2.5, 3.0, 0.75, 1.0},
    };
    for (const outside_case& c : cases) {
        SCOPED_TRACE(c.name);
        const inversion r = invert(c.q, c.x, c.y);
        EXPECT_EQ(r.status, bilinear_inversion_status::on_boundary);
        EXPECT_NEAR(r.s, c.s, 1e-12);
        EXPECT_NEAR(r.t, c.t, 1e-12);
        const auto foot = forward(c.q, c.s, c.t);
        EXPECT_NEAR(r.xb, foot[0], 1e-12);
        EXPECT_NEAR(r.yb, foot[1], 1e-12);
    }
}

// A slanted edge: the foot point against the projection onto that edge.
TEST(BilinearInversion, OutsideSkewedQuadProjectsOntoItsEdge) {
    // Beyond edge 2 (P2 to P3) of the skewed quadrilateral.
    const double ax = skewed.x[1], ay = skewed.y[1], bx = skewed.x[2], by = skewed.y[2];
    const double mx = 0.5 * (ax + bx), my = 0.5 * (ay + by);
    const double nx = by - ay, ny = -(bx - ax);  // outward normal of edge 2
    const double x = mx + 0.3 * nx, y = my + 0.3 * ny;
    const inversion r = invert(skewed, x, y);
    EXPECT_EQ(r.status, bilinear_inversion_status::on_boundary);
    EXPECT_NEAR(r.s, 1.0, 1e-12);
    EXPECT_NEAR(r.t, 0.5, 1e-12);
    EXPECT_NEAR(r.xb, mx, 1e-12);
    EXPECT_NEAR(r.yb, my, 1e-12);
}

TEST(BilinearInversion, CoincidentCornersAreReportedDegenerate) {
    const quad point_quad{{2.5, 2.5, 2.5, 2.5}, {-1.5, -1.5, -1.5, -1.5}};
    const inversion at = invert(point_quad, 2.5, -1.5);
    EXPECT_EQ(at.status, bilinear_inversion_status::degenerate);
    EXPECT_EQ(at.s, 0.0);
    EXPECT_EQ(at.t, 0.0);
    EXPECT_EQ(at.xb, 2.5);
    EXPECT_EQ(at.yb, -1.5);

    const inversion away = invert(point_quad, 3.0, -1.5);
    EXPECT_EQ(away.status, bilinear_inversion_status::degenerate);
    EXPECT_EQ(away.s, 1.0e10);
    EXPECT_EQ(away.t, 1.0e10);
    EXPECT_EQ(away.xb, 4 * 2.5 * 1.0e10 + 100000.0);
    EXPECT_EQ(away.yb, 4 * 1.5 * 1.0e10 + 100000.0);
}

// Collinear corners with a target a sixth of the box width beyond it: the
// measure g = 1/6 lies strictly inside 0..1, so s and t alone would pass a
// caller's inside test; the status says they are no local coordinates.
TEST(BilinearInversion, CollinearCornersAreReportedNotInverted) {
    const quad diagonal{{0, 1, 2, 3}, {0, 1, 2, 3}};
    const inversion r = invert(diagonal, 3.5, 1.5);
    EXPECT_EQ(r.status, bilinear_inversion_status::degenerate);
    EXPECT_DOUBLE_EQ(r.s, 0.5 / 3.0);
    EXPECT_DOUBLE_EQ(r.t, 0.5 / 3.0);
    EXPECT_EQ(r.xb, 1.5);
    EXPECT_EQ(r.yb, 1.5);

    const inversion far = invert(diagonal, 10.0, 1.5);  // g = 7/3 > 2: far point
    EXPECT_EQ(far.status, bilinear_inversion_status::degenerate);
    EXPECT_DOUBLE_EQ(far.xb, 6.0 * (7.0 / 3.0) + 100000.0);
}

}  // namespace
}  // namespace hf::part
