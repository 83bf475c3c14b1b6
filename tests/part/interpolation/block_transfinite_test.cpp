// Transfinite filling of sub-block faces and interiors: a curved face edge
// carried whole into a face as wide as it and scaled down where the face
// narrows, the near-corner rule of a face, a bulged face carried into the
// interior in proportion to the cross-sections for each direction, and the
// single interior node of a sub-block two elements wide.
#include "part/interpolation/block_transfinite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "block_fixture.h"

namespace hf::part {
namespace {

using testing::block_part;
using testing::expect_near;
using testing::point;

// The bulge of a curved edge or face: 0 at the ends, 1 in the middle.
constexpr float edge_bulge[6] = {0.0F, 0.0F, 0.6F, 1.0F, 0.6F, 0.0F};  // at index 1..5

struct face_case {
    const char* name;
    float far_height;  // height of the face at i = 6; 4 at i = 1
};

constexpr face_case face_cases[] = {
    {"as wide as the curved edge: the plain Coons patch", 4.0F},
    {"narrowing to 1.5: the bulge scaled by height / 4", 1.5F},
};

TEST(BlockTransfinite, CurvedFaceEdgeIsScaledWhereTheFaceNarrows) {
    for (const face_case& c : face_cases) {
        SCOPED_TRACE(c.name);
        // The face k = 1 of i 1..6 and j 1..5: straight uniform edges at
        // j = 1 (y = 0), j = 5 (y = H(i), H linear from 4 to far_height) and
        // i = 6 (x = 5); the edge at i = 1 bulges toward -x.
        block_part part({{{1, 6}, {1, 5}, {1}}});
        part.add_sub_block({1, 1, 1, 2, 2, 1});
        const auto height = [&](int32_t i) { return 4.0F + (c.far_height - 4.0F) * float(i - 1) / 5.0F; };
        for (int32_t j = 1; j <= 5; ++j) {
            for (int32_t i = 1; i <= 6; ++i) {
                if (i != 1 && i != 6 && j != 1 && j != 5) continue;
                const float beta_up = float(j - 1) / 4.0F;
                point p{float(i - 1), beta_up * height(i), 0.0F};
                if (i == 1) p[0] = -edge_bulge[j];
                part.nodes->set(i, j, 1, p);
                part.nodes->code(i, j, 1) = node_status::fixed;
            }
        }
        part.run(block_pass::faces);
        for (int32_t i = 2; i <= 5; ++i) {
            const float alpha = float(6 - i) / 5.0F;
            // The edge at i = 1 enters scaled by its cross chord over its own chord.
            const float f = std::min(1.0F, height(i) / 4.0F);
            for (int32_t j = 2; j <= 4; ++j) {
                SCOPED_TRACE(::testing::Message() << "node " << i << " " << j);
                const float e1y = float(j - 1);
                const float e2y = float(j - 1) / 4.0F * c.far_height;
                const point want{-alpha * f * edge_bulge[j] + (1.0F - alpha) * 5.0F,
                                 alpha * e1y + (1.0F - alpha) * e2y, 0.0F};
                expect_near(part.nodes->get(i, j, 1), want, 2e-6F);
                EXPECT_EQ(part.nodes->code(i, j, 1), node_status::interpolated);
            }
        }
        if (c.far_height < 4.0F) {
            // At i = 5 the face is half as wide as the edge: half the bulge.
            EXPECT_NEAR(part.nodes->get(5, 3, 1)[0], 0.2F * -0.5F + 0.8F * 5.0F, 2e-6F);
        }
    }
}

struct near_corner_case {
    const char* name;
    int32_t codes[4];  // near-corner nodes (2, 2), (4, 2), (2, 4), (4, 4)
    bool placed;
};

constexpr near_corner_case near_corner_cases[] = {
    {"all projected: left alone", {-10, -10, -10, -10}, false},
    {"all interpolated: left alone", {-4, -4, -4, -4}, false},
    {"one unplaced: placed anew", {-10, -10, 0, -10}, true},
    {"one above -4: placed anew", {-4, -4, -4, -3}, true},
};

TEST(BlockTransfinite, NearCornerNodesDecideWhetherAFaceIsPlacedAnew) {
    for (const near_corner_case& c : near_corner_cases) {
        SCOPED_TRACE(c.name);
        block_part part({{{1, 5}, {1, 5}, {1}}});
        part.add_sub_block({1, 1, 1, 2, 2, 1});
        for (int32_t j = 1; j <= 5; ++j) {
            for (int32_t i = 1; i <= 5; ++i) {
                if (i != 1 && i != 5 && j != 1 && j != 5) continue;
                part.nodes->set(i, j, 1, {float(i), float(j), 1.0F});
                part.nodes->code(i, j, 1) = node_status::fixed;
            }
        }
        const int32_t at[4][2] = {{2, 2}, {4, 2}, {2, 4}, {4, 4}};
        for (int n = 0; n < 4; ++n) part.nodes->code(at[n][0], at[n][1], 1) = c.codes[n];
        part.run(block_pass::faces);
        for (int32_t j = 2; j <= 4; ++j) {
            for (int32_t i = 2; i <= 4; ++i) {
                SCOPED_TRACE(::testing::Message() << "node " << i << " " << j);
                if (c.placed) {
                    EXPECT_EQ(part.nodes->code(i, j, 1), node_status::interpolated);
                    expect_near(part.nodes->get(i, j, 1), {float(i), float(j), 1.0F}, 2e-6F);
                } else {
                    EXPECT_EQ(part.nodes->get(i, j, 1), testing::unplaced_point);
                }
            }
        }
    }
}

// A part of 5 x 5 x 5 nodes shaped as a frustum along direction c: the
// coordinate along c is the index - 1 (0 to 4), the cross section a square
// of side 4 at the lower end and 4 * shrink at the upper, centred on the
// axis; the face at the lower end of c bulges toward -c by bulge(p, q).
struct frustum {
    int c = 0;
    float shrink = 1.0F;

    float side(int32_t along) const { return 4.0F - 4.0F * (1.0F - shrink) * float(along - 1) / 4.0F; }
    static float bulge(int32_t p, int32_t q) {
        return (1.0F - float(std::abs(p - 3)) / 2.0F) * (1.0F - float(std::abs(q - 3)) / 2.0F);
    }
    // The exact map (the trilinear map of its corners), without the bulge.
    point at(int32_t i, int32_t j, int32_t k) const {
        const int32_t n[3] = {i, j, k};
        const int32_t along = n[c];
        point p{};
        for (int d = 0; d < 3; ++d) {
            p[static_cast<std::size_t>(d)] =
                d == c ? float(along - 1) : float(n[d] - 3) / 4.0F * side(along);
        }
        return p;
    }
};

struct interior_case {
    int c;
    float shrink;
};

constexpr interior_case interior_cases[] = {{0, 1.0F}, {1, 1.0F}, {2, 1.0F}, {0, 0.5F}, {1, 0.5F}, {2, 0.5F}};

TEST(BlockTransfinite, BulgedFaceReachesTheInteriorInProportionToTheSections) {
    for (const interior_case& ic : interior_cases) {
        SCOPED_TRACE(::testing::Message() << "direction " << ic.c << ", far side " << 4.0F * ic.shrink);
        const frustum shape{ic.c, ic.shrink};
        block_part part({{{1, 5}, {1, 5}, {1, 5}}});
        part.build_sub_blocks();
        for (int32_t k = 1; k <= 5; ++k) {
            for (int32_t j = 1; j <= 5; ++j) {
                for (int32_t i = 1; i <= 5; ++i) {
                    const int32_t n[3] = {i, j, k};
                    bool boundary = false;
                    for (const int32_t v : n) boundary = boundary || v == 1 || v == 5;
                    if (!boundary) continue;
                    point p = shape.at(i, j, k);
                    if (n[ic.c] == 1) {
                        const int a = ic.c == 0 ? 1 : 0;
                        const int b = ic.c == 2 ? 1 : 2;
                        p[static_cast<std::size_t>(ic.c)] -= frustum::bulge(n[a], n[b]);
                    }
                    part.nodes->set(i, j, k, p);
                    part.nodes->code(i, j, k) = node_status::fixed;
                }
            }
        }
        part.run(block_pass::interiors);
        const int a = ic.c == 0 ? 1 : 0;
        const int b = ic.c == 2 ? 1 : 2;
        for (int32_t k = 2; k <= 4; ++k) {
            for (int32_t j = 2; j <= 4; ++j) {
                for (int32_t i = 2; i <= 4; ++i) {
                    SCOPED_TRACE(::testing::Message() << "node " << i << " " << j << " " << k);
                    const int32_t n[3] = {i, j, k};
                    const float weight = float(5 - n[ic.c]) / 4.0F;
                    // Section over face: (side / 4)^2, at most 1.
                    const float h = std::min(1.0F, (shape.side(n[ic.c]) / 4.0F) * (shape.side(n[ic.c]) / 4.0F));
                    point want = shape.at(i, j, k);
                    want[static_cast<std::size_t>(ic.c)] -= weight * h * frustum::bulge(n[a], n[b]);
                    expect_near(part.nodes->get(i, j, k), want, 1e-5F);
                    EXPECT_EQ(part.nodes->code(i, j, k), node_status::interpolated);
                }
            }
        }
    }
}

struct single_node_case {
    const char* name;
    std::array<std::vector<int32_t>, 3> maps;
    int32_t step;
    std::array<int32_t, 3> inside;  // the one interior node; 0 for none
};

TEST(BlockTransfinite, SubBlockTwoElementsWideHasOneInteriorNode) {
    const single_node_case cases[] = {
        {"linear, 3 x 3 x 3", {{{1, 3}, {1, 3}, {1, 3}}}, 1, {2, 2, 2}},
        {"quadratic, 5 x 5 x 5", {{{1, 5}, {1, 5}, {1, 5}}}, 2, {3, 3, 3}},
        {"quadratic, one element wide", {{{1, 3}, {1, 3}, {1, 3}}}, 2, {0, 0, 0}},
    };
    for (const single_node_case& c : cases) {
        SCOPED_TRACE(c.name);
        block_part part(c.maps);
        part.build_sub_blocks();
        const part_node_arrays& n = part.nodes->nodes;
        for (int32_t k = 1; k <= n.nk; ++k) {
            for (int32_t j = 1; j <= n.nj; ++j) {
                for (int32_t i = 1; i <= n.ni; ++i) {
                    if (i == 1 || j == 1 || k == 1 || i == n.ni || j == n.nj || k == n.nk) {
                        part.nodes->set(i, j, k, {float(i), float(j), float(k)});
                        part.nodes->code(i, j, k) = node_status::fixed;
                    }
                }
            }
        }
        part.run(block_pass::interiors, c.step);
        for (int32_t k = 2; k < n.nk; ++k) {
            for (int32_t j = 2; j < n.nj; ++j) {
                for (int32_t i = 2; i < n.ni; ++i) {
                    if (std::array<int32_t, 3>{i, j, k} == c.inside) {
                        expect_near(part.nodes->get(i, j, k), {float(i), float(j), float(k)}, 1e-6F);
                    } else {
                        EXPECT_TRUE(part.is_unplaced(i, j, k)) << i << " " << j << " " << k;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace hf::part
