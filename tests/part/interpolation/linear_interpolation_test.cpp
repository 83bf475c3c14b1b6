// Lin kernel: line spacing (uniform, geometric both ways, equal coordinates
// kept), the face Coons form with its flattening where the face narrows, in
// every orientation, the block Boolean sum, the quadratic step and its
// mid-edge reset, thin and mismatched regions, and the two-dimensional twin.
#include "part/interpolation/linear_interpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "interpolation_fixture.h"

namespace hf::part {
namespace {

using testing::point;
using testing::test_nodes;

// Weight vectors and ratio arrays for a part of up to 9 nodes a direction.
struct kernel_inputs {
    std::vector<float> wi = std::vector<float>(9), wj = std::vector<float>(9), wk = std::vector<float>(9);
    std::vector<float> ri = std::vector<float>(8), rj = std::vector<float>(8), rk = std::vector<float>(8);
    lin_weight_vectors weights() { return {wi, wj, wk}; }
    edge_ratio_arrays ratios() { return {ri, rj, rk, 2, 2, 2}; }
};

// Reduced indices 1 and 2 of every direction at full indices 1 and n.
part_index_space two_index_space(int32_t n) {
    part_index_space space;
    for (std::size_t d = 0; d < 3; ++d) {
        space.reduced_index_maps[d][0] = 1;
        space.reduced_index_maps[d][1] = n;
        space.reduced_index_counts[d] = 2;
    }
    return space;
}

void expect_point(const point& got, const point& want, float tol) {
    for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], tol) << "component " << c;
}

struct line_case {
    const char* name;
    float ratio;     // stored for the line's first reduced interval
    double growth;   // expected ratio of successive intervals from the minimum end; 1 uniform
};

constexpr line_case line_cases[] = {
    {"uniform when nothing is stored", 0.0F, 1.0},
    {"uniform for a negative ratio", -1.0F, 1.0},
    {"uniform within 2.5e-6 of 1", 1.000002F, 1.0},
    {"grows by 1.2 from the minimum end", 1.2F, 1.2},
    {"shrinks by 0.8 from the minimum end", 0.8F, 0.8},
};

TEST(LinKernel, LinesFollowTheirEdgeRatio) {
    for (const line_case& c : line_cases) {
        for (int d = 0; d < 3; ++d) {
            SCOPED_TRACE(std::string(c.name) + ", direction " + std::to_string(d));
            const int32_t n[3] = {d == 0 ? 5 : 1, d == 1 ? 5 : 1, d == 2 ? 5 : 1};
            test_nodes t(n[0], n[1], n[2]);
            const auto node = [&](int32_t m) {
                return std::array<int32_t, 3>{d == 0 ? m : 1, d == 1 ? m : 1, d == 2 ? m : 1};
            };
            // The line runs from (0.1, 0, 0.3) to (0.1, 10, 0.3): x and z equal at both ends.
            t.set(node(1)[0], node(1)[1], node(1)[2], {0.1F, 0.0F, 0.3F});
            t.set(node(5)[0], node(5)[1], node(5)[2], {0.1F, 10.0F, 0.3F});
            kernel_inputs in;
            in.ri[0] = in.rj[0] = in.rk[0] = c.ratio;
            const part_index_space space = two_index_space(5);
            region_bound_block b{1, 1, 1, n[0], n[1], n[2]};
            lin_interpolate_region({space, {1, 0}}, t.nodes, b, 1, in.weights(), in.ratios());

            double total = 0.0;
            double len = 1.0;
            std::vector<double> expected{0.0};
            for (int m = 0; m < 4; ++m, len *= c.growth) expected.push_back(total += len);
            for (int32_t m = 2; m <= 4; ++m) {
                const point p = t.get(node(m)[0], node(m)[1], node(m)[2]);
                EXPECT_EQ(p[0], 0.1F);
                EXPECT_EQ(p[2], 0.3F);
                EXPECT_NEAR(p[1], 10.0 * expected[static_cast<std::size_t>(m - 1)] / total, 1e-5);
                EXPECT_EQ(t.code(node(m)[0], node(m)[1], node(m)[2]), node_status::interpolated);
            }
        }
    }
}

TEST(LinKernel, UniformLineIsExact) {
    test_nodes t(5, 1, 1);
    t.set(1, 1, 1, {0.0F, 2.0F, -4.0F});
    t.set(5, 1, 1, {10.0F, 2.0F, 4.0F});
    kernel_inputs in;
    const part_index_space space = two_index_space(5);
    lin_interpolate_region({space, {1, 0}}, t.nodes, {1, 1, 1, 5, 1, 1}, 1, in.weights(), in.ratios());
    EXPECT_EQ(t.get(2, 1), (point{2.5F, 2.0F, -2.0F}));
    EXPECT_EQ(t.get(3, 1), (point{5.0F, 2.0F, 0.0F}));
    EXPECT_EQ(t.get(4, 1), (point{7.5F, 2.0F, 2.0F}));
}

struct untouched_case {
    const char* name;
    region_bound_block bounds;
    int32_t dimension;
};

constexpr untouched_case untouched_cases[] = {
    {"line one element long", {2, 1, 1, 3, 1, 1}, 1},
    {"face one element thick in j", {1, 1, 1, 5, 2, 1}, 2},
    {"block one element thick in k", {1, 1, 1, 5, 5, 2}, 3},
    {"face asked as a line", {1, 1, 1, 5, 5, 1}, 1},
    {"block asked as a face", {1, 1, 1, 5, 5, 5}, 2},
    {"a point", {3, 3, 3, 3, 3, 3}, 0},
    {"bounds outside the part", {1, 1, 1, 6, 5, 1}, 2},
    {"bounds on a break", {0, 1, 1, 5, 5, 1}, 2},
};

TEST(LinKernel, ThinMismatchedAndOutsideRegionsChangeNothing) {
    for (const untouched_case& c : untouched_cases) {
        SCOPED_TRACE(c.name);
        test_nodes t(5, 5, 5);
        t.fill([](int32_t i, int32_t j, int32_t k) { return point{float(i * i), float(j + k), float(k * j)}; });
        const std::vector<int32_t> before = t.snapshot();
        kernel_inputs in;
        const part_index_space space = two_index_space(5);
        lin_interpolate_region({space, {1, 1}}, t.nodes, c.bounds, c.dimension, in.weights(), in.ratios());
        EXPECT_EQ(t.snapshot(), before);
    }
}

TEST(LinKernel, PlaneQuadrilateralWithEvenEdgesIsBilinear) {
    const point c00{0, 0, 1}, c10{4, 0, 1}, c01{1, 4, 1}, c11{3, 4, 1};
    const auto bilinear = [&](double s, double r) {
        point p{};
        for (std::size_t c = 0; c < 3; ++c) {
            p[c] = static_cast<float>((1 - s) * (1 - r) * c00[c] + s * (1 - r) * c10[c] + (1 - s) * r * c01[c] +
                                      s * r * c11[c]);
        }
        return p;
    };
    test_nodes t(5, 5, 1);
    for (int32_t i = 1; i <= 5; ++i) {
        for (int32_t j = 1; j <= 5; ++j) {
            if (i == 1 || i == 5 || j == 1 || j == 5) t.set(i, j, 1, bilinear((i - 1) / 4.0, (j - 1) / 4.0));
        }
    }
    kernel_inputs in;
    const part_index_space space = two_index_space(5);
    lin_interpolate_region({space, {1, 0}}, t.nodes, {1, 1, 1, 5, 5, 1}, 2, in.weights(), in.ratios());
    for (int32_t i = 2; i <= 4; ++i) {
        for (int32_t j = 2; j <= 4; ++j) {
            SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
            expect_point(t.get(i, j, 1), bilinear((i - 1) / 4.0, (j - 1) / 4.0), 5e-6F);
            EXPECT_EQ(t.code(i, j, 1), node_status::interpolated);
        }
    }
    // The weights: 1 at the minimum, 0 at the maximum, linear between.
    EXPECT_EQ(in.wi[0], 1.0F);
    EXPECT_EQ(in.wi[1], 0.75F);
    EXPECT_EQ(in.wi[3], 0.25F);
    EXPECT_EQ(in.wi[4], 0.0F);
    EXPECT_EQ(in.wk[0], 1.0F);
}

// A 5 x 5 face at z = 1 whose four edges all bulge outwards with unevenly
// spaced nodes; every chord across the face is longer than the edge chords,
// so no edge is pulled and each interior node is the plain Coons sum
//   (1-u) e_a1 + u e_a0 - v ((1-u) p10 + u p00 - e_b0) - (1-v) ((1-u) p11 + u p01 - e_b1)
// with u = (5 - i) / 4 and v = (5 - j) / 4. Worked by hand:
//   (3,3): (1.75, 2) - 0.5 (0.5, 1) - 0.5 (0, -1.5)          = (1.5, 2.25)
//   (2,2): (0.5, 0.875) - 0.75 (0.5, 1) - 0.25 (0, -1)       = (0.125, 0.375)
//   (4,3): (3.375, 2) - 0.5 (0, 0.5) - 0.5 (0, -0.5)         = (3.375, 2)
//   (2,4): (0.375, 3.125) - 0.25 (0.5, 1) - 0.75 (0, -1)     = (0.25, 3.625)
TEST(LinKernel, FaceWithFourCurvedGradedEdgesIsTheCoonsSum) {
    const point b_min[5] = {{0, 0, 1}, {0.5F, -1, 1}, {1.5F, -1, 1}, {3, -0.5F, 1}, {4, 0, 1}};  // j = 1, by i
    const point b_max[5] = {{0, 4, 1}, {1, 5, 1}, {2, 5.5F, 1}, {3, 4.5F, 1}, {4, 4, 1}};        // j = 5
    const point a_min[5] = {{0, 0, 1}, {-1, 1, 1}, {-1.5F, 2, 1}, {-1, 3, 1}, {0, 4, 1}};        // i = 1, by j
    const point a_max[5] = {{4, 0, 1}, {5, 0.5F, 1}, {5, 2, 1}, {4.5F, 3.5F, 1}, {4, 4, 1}};     // i = 5
    test_nodes t(5, 5, 1);
    for (int32_t n = 1; n <= 5; ++n) {
        t.set(n, 1, 1, b_min[n - 1]);
        t.set(n, 5, 1, b_max[n - 1]);
        t.set(1, n, 1, a_min[n - 1]);
        t.set(5, n, 1, a_max[n - 1]);
    }
    kernel_inputs in;
    const part_index_space space = two_index_space(5);
    lin_interpolate_region({space, {1, 0}}, t.nodes, {1, 1, 1, 5, 5, 1}, 2, in.weights(), in.ratios());
    struct node_case {
        int32_t i, j;
        point want;
    };
    const node_case cases[] = {
        {3, 3, {1.5F, 2.25F, 1}}, {2, 2, {0.125F, 0.375F, 1}}, {4, 3, {3.375F, 2, 1}}, {2, 4, {0.25F, 3.625F, 1}}};
    for (const node_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.i) + "," + std::to_string(c.j));
        expect_point(t.get(c.i, c.j, 1), c.want, 1e-6F);
        EXPECT_EQ(t.code(c.i, c.j, 1), node_status::interpolated);
    }
}

// A 3 x 3 face, in-plane coordinates (p, q): the edge a = amin bulges out
// and is longer than the chord across the face's middle station, so its
// bulge enters scaled by 4 / sqrt(17); the other edges are straight.
//   b = bmin: (0,0) (2,0) (4,0)     b = bmax: (1,4) (2,4) (3,4)
//   a = amin: (0,0) (-0.5,2) (1,4)  a = amax: (4,0) (3.5,2) (3,4)
struct face_orientation_case {
    const char* name;
    int a, b, c;  // varying directions a, b and the constant one
};

constexpr face_orientation_case face_orientations[] = {
    {"constant k", 0, 1, 2},
    {"constant i", 1, 2, 0},
    {"constant j", 0, 2, 1},
};

TEST(LinKernel, NarrowingFaceScalesTheEdgeBulgeInEveryOrientation) {
    const float edge_p[3][3] = {{0.0F, -0.5F, 1.0F}, {2.0F, 0.0F, 2.0F}, {4.0F, 3.5F, 3.0F}};  // [a][b]
    const float edge_q[3][3] = {{0.0F, 2.0F, 4.0F}, {0.0F, 0.0F, 4.0F}, {0.0F, 2.0F, 4.0F}};
    for (const face_orientation_case& o : face_orientations) {
        SCOPED_TRACE(o.name);
        test_nodes t(3, 3, 3);
        const auto index = [&](int32_t a, int32_t b) {
            std::array<int32_t, 3> n{2, 2, 2};
            n[static_cast<std::size_t>(o.a)] = a;
            n[static_cast<std::size_t>(o.b)] = b;
            return n;
        };
        for (int32_t a = 1; a <= 3; ++a) {
            for (int32_t b = 1; b <= 3; ++b) {
                if (a == 2 && b == 2) continue;
                point p{};
                p[static_cast<std::size_t>(o.a)] = edge_p[a - 1][b - 1];
                p[static_cast<std::size_t>(o.b)] = edge_q[a - 1][b - 1];
                p[static_cast<std::size_t>(o.c)] = 5.0F;
                const auto n = index(a, b);
                t.set(n[0], n[1], n[2], p);
            }
        }
        region_bound_block bounds{1, 1, 1, 3, 3, 3};
        bounds[static_cast<std::size_t>(o.c)] = bounds[static_cast<std::size_t>(o.c + 3)] = 2;
        kernel_inputs in;
        const part_index_space space = two_index_space(3);
        lin_interpolate_region({space, {1, 0}}, t.nodes, bounds, 2, in.weights(), in.ratios());
        point want{};
        want[static_cast<std::size_t>(o.a)] = static_cast<float>(2.0 - 2.0 / std::sqrt(17.0));
        want[static_cast<std::size_t>(o.b)] = 2.0F;
        want[static_cast<std::size_t>(o.c)] = 5.0F;
        expect_point(t.get(2, 2, 2), want, 1e-6F);
    }
}

// Bulges on the interiors of three faces of a box: z + 1 on the top, z + 2
// on the bottom, x - 1 on the face i = 1. Each enters the interior by the
// weight of its face.
TEST(LinKernel, BlockCarriesFaceBulgesByTheirWeights) {
    test_nodes t(5, 5, 5);
    t.fill([](int32_t i, int32_t j, int32_t k) {
        const bool ij_inside = i > 1 && i < 5 && j > 1 && j < 5;
        const bool jk_inside = j > 1 && j < 5 && k > 1 && k < 5;
        float x = float(i - 1);
        float z = float(3 * (k - 1));
        if (k == 5 && ij_inside) z += 1.0F;
        if (k == 1 && ij_inside) z += 2.0F;
        if (i == 1 && jk_inside) x -= 1.0F;
        return point{x, float(2 * (j - 1)), z};
    });
    kernel_inputs in;
    const part_index_space space = two_index_space(5);
    lin_interpolate_region({space, {1, 0}}, t.nodes, {1, 1, 1, 5, 5, 5}, 3, in.weights(), in.ratios());
    for (int32_t k = 2; k <= 4; ++k) {
        for (int32_t j = 2; j <= 4; ++j) {
            for (int32_t i = 2; i <= 4; ++i) {
                SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j) + "," + std::to_string(k));
                const float u = (5 - i) / 4.0F;
                const float w = (5 - k) / 4.0F;
                const point want{float(i - 1) - u, float(2 * (j - 1)), float(3 * (k - 1)) + (1.0F - w) + 2.0F * w};
                EXPECT_EQ(t.get(i, j, k), want);
                EXPECT_EQ(t.code(i, j, k), node_status::interpolated);
            }
        }
    }
}

// A frustum: the square k = 1 of side 8 shrinking to side 4 at k = 5, its
// faces the transfinite forms of their straight edges. The flattening acts
// (every station is smaller than the bottom face) but changes nothing.
TEST(LinKernel, BlockOfTransfiniteFacesIsTrilinear) {
    const auto frustum = [](int32_t i, int32_t j, int32_t k) {
        const double half = 4.0 - (k - 1) * 0.5;
        return point{static_cast<float>(-half + 2.0 * half * (i - 1) / 4.0),
                     static_cast<float>(-half + 2.0 * half * (j - 1) / 4.0), static_cast<float>(k - 1)};
    };
    test_nodes t(5, 5, 5);
    t.fill([&](int32_t i, int32_t j, int32_t k) {
        const bool face = i == 1 || i == 5 || j == 1 || j == 5 || k == 1 || k == 5;
        return face ? frustum(i, j, k) : point{99.0F, 99.0F, 99.0F};
    });
    kernel_inputs in;
    const part_index_space space = two_index_space(5);
    lin_interpolate_region({space, {1, 0}}, t.nodes, {1, 1, 1, 5, 5, 5}, 3, in.weights(), in.ratios());
    for (int32_t k = 2; k <= 4; ++k) {
        for (int32_t j = 2; j <= 4; ++j) {
            for (int32_t i = 2; i <= 4; ++i) {
                SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j) + "," + std::to_string(k));
                expect_point(t.get(i, j, k), frustum(i, j, k), 5e-6F);
            }
        }
    }
}

TEST(LinKernel, QuadraticFaceMovesCornerNodesAndResetsMidEdgeNodes) {
    for (const int32_t threshold : {0, 4}) {
        SCOPED_TRACE("threshold " + std::to_string(threshold));
        test_nodes t(9, 9, 1);
        t.fill([](int32_t i, int32_t j, int32_t) {
            const bool edge = i == 1 || i == 9 || j == 1 || j == 9;
            return edge ? point{float(i - 1), float(j - 1), 0.0F} : point{-1.0F, -1.0F, -1.0F};
        });
        for (int32_t j = 2; j <= 8; ++j) {
            for (int32_t i = 2; i <= 8; ++i) t.code(i, j) = node_status::mid_side;
        }
        t.code(4, 5) = node_status::fixed;
        t.code(6, 3) = node_status::dead_last;
        kernel_inputs in;
        const part_index_space space = two_index_space(9);
        lin_interpolate_region({space, {2, threshold}}, t.nodes, {1, 1, 1, 9, 9, 1}, 2, in.weights(), in.ratios());
        for (int32_t j = 2; j <= 8; ++j) {
            for (int32_t i = 2; i <= 8; ++i) {
                SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
                const bool corner = i % 2 == 1 && j % 2 == 1;
                const bool mid_edge = (i % 2) + (j % 2) + 1 == 2;
                if (corner) {
                    EXPECT_EQ(t.get(i, j), (point{float(i - 1), float(j - 1), 0.0F}));
                    EXPECT_EQ(t.code(i, j), node_status::interpolated);
                    continue;
                }
                EXPECT_EQ(t.get(i, j), (point{-1.0F, -1.0F, -1.0F}));
                int32_t want = node_status::mid_side;
                if (i == 4 && j == 5) want = node_status::fixed;
                if (i == 6 && j == 3) want = node_status::dead_last;
                if (threshold != 0 && mid_edge && want == node_status::mid_side) want = 0;
                EXPECT_EQ(t.code(i, j), want);
            }
        }
    }
}

TEST(LinKernel, TwoDimensionalLineAndFace) {
    test_nodes t(5, 5, 1, true);
    t.fill([](int32_t i, int32_t j, int32_t) {
        const bool edge = i == 1 || i == 5 || j == 1 || j == 5;
        return edge ? point{float(2 * (i - 1)), float(j - 1), 0.0F} : point{};
    });
    t.set(3, 5, 1, {3.0F, 4.0F, 0.0F});  // a bent top edge: its shift enters the middle by half
    kernel_inputs in;
    const part_index_space space = two_index_space(5);
    lin_interpolate_region_2d({space, {1, 0}}, t.nodes, {1, 1, 1, 5, 5, 1}, 2, in.weights(), in.ratios());
    EXPECT_EQ(t.get(3, 3), (point{3.5F, 2.0F, 0.0F}));
    EXPECT_EQ(t.get(3, 4), (point{3.25F, 3.0F, 0.0F}));

    // A line along j at i = 2 with the stored j ratio 2: intervals 1, 2, 4, 8 of 15.
    in.rj[0] = in.rj[1] = 2.0F;  // the reduced node at or after (2, 1)
    t.set(2, 1, 1, {1.0F, 0.0F, 0.0F});
    t.set(2, 5, 1, {1.0F, 15.0F, 0.0F});
    lin_interpolate_region_2d({space, {1, 0}}, t.nodes, {2, 1, 1, 2, 5, 1}, 1, in.weights(), in.ratios());
    EXPECT_NEAR(t.get(2, 2)[1], 1.0F, 1e-5F);
    EXPECT_NEAR(t.get(2, 3)[1], 3.0F, 1e-5F);
    EXPECT_NEAR(t.get(2, 4)[1], 7.0F, 1e-5F);
    EXPECT_EQ(t.get(2, 3)[0], 1.0F);
}

}  // namespace
}  // namespace hf::part
