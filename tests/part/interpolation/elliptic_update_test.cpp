// Elliptic node update: affine and stretched stencils against their closed
// forms, and the neighbour mean of a stencil without metric.
#include "part/interpolation/elliptic_update.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

namespace hf::part {
namespace {

using stencil = std::array<float, elliptic_stencil_size>;

// Index offsets (di, dj, dk) of the 18 stencil positions.
constexpr std::array<std::array<int, 3>, elliptic_stencil_size> offsets{{
    {0, -1, -1}, {1, 0, -1}, {0, 1, -1}, {-1, 0, -1}, {0, 0, -1}, {-1, -1, 0},
    {0, -1, 0}, {1, -1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0},
    {-1, 0, 0}, {0, -1, 1}, {1, 0, 1}, {0, 1, 1}, {-1, 0, 1}, {0, 0, 1},
}};

struct stencil_xyz {
    stencil x{}, y{}, z{};
};

// The stencil of a grid whose node at index offset (a, b, c) lies at f.
stencil_xyz gather(const std::function<std::array<double, 3>(int, int, int)>& f) {
    stencil_xyz s;
    for (std::size_t n = 0; n < offsets.size(); ++n) {
        const auto p = f(offsets[n][0], offsets[n][1], offsets[n][2]);
        s.x[n] = static_cast<float>(p[0]);
        s.y[n] = static_cast<float>(p[1]);
        s.z[n] = static_cast<float>(p[2]);
    }
    return s;
}

struct update {
    elliptic_update_status status;
    float x, y, z;
};

update run(const stencil_xyz& s) {
    update u{};
    u.status = elliptic_node_position(s.x, s.y, s.z, u.x, u.y, u.z);
    return u;
}

// Any affine image of a uniform grid balances at the node's own position.
TEST(EllipticUpdate, AffineGridsKeepTheNode) {
    struct affine_case {
        const char* name;
        std::array<double, 3> origin;
        std::array<std::array<double, 3>, 3> columns;  // images of i, j, k steps
    };
    const affine_case cases[] = {
        {"uniform", {1.0, 2.0, 3.0}, {{{0.5, 0, 0}, {0, 0.5, 0}, {0, 0, 0.5}}}},
        {"stretched", {-4.0, 0.25, 10.0}, {{{2.0, 0, 0}, {0, 0.1, 0}, {0, 0, 0.75}}}},
        {"sheared", {0.0, 0.0, 0.0}, {{{1.0, 0.3, 0.1}, {-0.2, 0.8, 0.25}, {0.15, -0.1, 1.2}}}},
    };
    for (const affine_case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto f = [&](int a, int b, int d) {
            std::array<double, 3> p = c.origin;
            for (int e = 0; e < 3; ++e) {
                const auto ue = static_cast<std::size_t>(e);
                p[ue] += a * c.columns[0][ue] + b * c.columns[1][ue] + d * c.columns[2][ue];
            }
            return p;
        };
        const update u = run(gather(f));
        EXPECT_EQ(u.status, elliptic_update_status::solved);
        EXPECT_NEAR(u.x, c.origin[0], 2e-6);
        EXPECT_NEAR(u.y, c.origin[1], 2e-6);
        EXPECT_NEAR(u.z, c.origin[2], 2e-6);
    }
}

// Unequal spacing a and b to the i neighbours: with r1 = (a + b)/2 along x,
// G11 = (hy hz)^2, G22 = (hz r1)^2, G33 = (r1 hy)^2, the node moves to
// x0 + G11 (a - b) / (2 (G11 + G22 + G33)).
TEST(EllipticUpdate, UnequalNeighboursMoveTheNodeByTheMetric) {
    const double a = 1.5, b = 0.5, hy = 0.8, hz = 1.25;
    const auto f = [&](int i, int j, int k) {
        const double x = i > 0 ? a * i : b * i;
        return std::array<double, 3>{x, hy * j, hz * k};
    };
    const double r1 = 0.5 * (a + b);
    const double g11 = std::pow(hy * hz, 2), g22 = std::pow(hz * r1, 2), g33 = std::pow(r1 * hy, 2);
    const update u = run(gather(f));
    EXPECT_EQ(u.status, elliptic_update_status::solved);
    EXPECT_NEAR(u.x, g11 * (a - b) / (2 * (g11 + g22 + g33)), 1e-6);
    EXPECT_NEAR(u.y, 0.0, 1e-6);
    EXPECT_NEAR(u.z, 0.0, 1e-6);
}

TEST(EllipticUpdate, StencilWithoutMetricFallsBackToTheMean) {
    // All neighbours at one point: den and num both 0.
    const update same = run(gather([](int, int, int) { return std::array<double, 3>{2.5, -1.0, 4.0}; }));
    EXPECT_EQ(same.status, elliptic_update_status::neighbour_mean);
    EXPECT_EQ(same.x, 2.5F);
    EXPECT_EQ(same.y, -1.0F);
    EXPECT_EQ(same.z, 4.0F);

    // All neighbours on one line: parallel tangents, no division.
    const stencil_xyz line = gather([](int i, int j, int k) {
        const double t = i + 2 * j + 3 * k;
        return std::array<double, 3>{t, 2 * t, -t};
    });
    float sum = 0.0F;
    for (const float v : line.x) sum += v;
    const update u = run(line);
    EXPECT_EQ(u.status, elliptic_update_status::neighbour_mean);
    EXPECT_EQ(u.x, sum / 18.0F);
    EXPECT_TRUE(std::isfinite(u.y) && std::isfinite(u.z));
}

}  // namespace
}  // namespace hf::part
