// Two-dimensional block interpolation: the bilinear map of straight-edged
// sub-blocks, the chord pull of the boundary where the sub-block is narrower
// than its edges, geometric edges, the near-end status rule and dead
// vertices.
#include "part/interpolation/block_interpolation_2d.h"

#include <gtest/gtest.h>

#include "block_fixture.h"

namespace hf::part {
namespace {

using testing::block_part;
using testing::point;

// x and y only: the passes of a plate never touch z.
void expect_plate_near(const point& got, const point& want, float tol) {
    EXPECT_NEAR(got[0], want[0], tol) << "x";
    EXPECT_NEAR(got[1], want[1], tol) << "y";
}

// The flat sub-block records of a plate: one per cell of the reduced i, j
// grid, k from 1 to 1.
void add_plate_sub_blocks(block_part& part, int32_t ri, int32_t rj) {
    for (int32_t a = 1; a < ri; ++a) {
        for (int32_t b = 1; b < rj; ++b) part.add_sub_block({a, b, 1, a + 1, b + 1, 1});
    }
}

void run_plate_block(block_part& part, plate_block_pass mode) {
    interpolate_block_mesh_2d(part.ctx(), part.nodes->nodes, mode, part.weights(), part.ratios());
}

// A skewed_plate_vertex quadrilateral position for the vertices (z unused).
point skewed_plate_vertex(int32_t i, int32_t j, int32_t) {
    const auto fi = float(i), fj = float(j);
    return {fi + 0.3F * fj + 0.02F * fi * fj, 0.8F * fj - 0.1F * fi, 0.0F};
}

TEST(BlockInterpolation2d, StraightEdgedSubBlocksGetTheBilinearMapOfTheirCorners) {
    block_part part({{{1, 4, 6}, {1, 5}, {1}}});
    add_plate_sub_blocks(part, 3, 2);
    part.give_vertices(skewed_plate_vertex);
    run_plate_block(part, plate_block_pass::edges);
    EXPECT_TRUE(part.is_unplaced(2, 2, 1));
    EXPECT_EQ(part.nodes->code(2, 1, 1), node_status::interpolated);
    run_plate_block(part, plate_block_pass::interiors);
    for (int32_t j = 1; j <= 5; ++j) {
        for (int32_t i = 1; i <= 6; ++i) {
            const int32_t lo = i <= 4 ? 1 : 4, hi = i <= 4 ? 4 : 6;
            const double s = double(i - lo) / double(hi - lo), t = double(j - 1) / 4.0;
            point want{};
            for (std::size_t c = 0; c < 2; ++c) {
                want[c] = static_cast<float>((1 - s) * (1 - t) * skewed_plate_vertex(lo, 1, 1)[c] + s * (1 - t) * skewed_plate_vertex(hi, 1, 1)[c] +
                                             (1 - s) * t * skewed_plate_vertex(lo, 5, 1)[c] + s * t * skewed_plate_vertex(hi, 5, 1)[c]);
            }
            SCOPED_TRACE(::testing::Message() << "node " << i << " " << j);
            expect_plate_near(part.nodes->get(i, j, 1), want, 2e-5F);
        }
    }
    // Mode 0 comes to the same words, and a second call changes nothing.
    block_part at_once({{{1, 4, 6}, {1, 5}, {1}}});
    add_plate_sub_blocks(at_once, 3, 2);
    at_once.give_vertices(skewed_plate_vertex);
    run_plate_block(at_once, plate_block_pass::all);
    EXPECT_EQ(at_once.nodes->snapshot(), part.nodes->snapshot());
    run_plate_block(at_once, plate_block_pass::all);
    EXPECT_EQ(at_once.nodes->snapshot(), part.nodes->snapshot());
}

// Quadratic elements: the edges and the interior place every other node and
// leave the mid-side nodes to the later pass.
TEST(BlockInterpolation2d, QuadraticElementsPlaceOnlyTheCornerNodes) {
    block_part part({{{1, 7}, {1, 5}, {1}}});
    add_plate_sub_blocks(part, 2, 2);
    part.give_vertices(skewed_plate_vertex);
    interpolate_block_mesh_2d(part.ctx(2), part.nodes->nodes, plate_block_pass::all, part.weights(), part.ratios());
    for (int32_t j = 1; j <= 5; ++j) {
        for (int32_t i = 1; i <= 7; ++i) {
            SCOPED_TRACE(::testing::Message() << "node " << i << " " << j);
            const bool vertex = (i == 1 || i == 7) && (j == 1 || j == 5);
            if (vertex) continue;
            if (i % 2 == 0 || j % 2 == 0) {
                EXPECT_TRUE(part.is_unplaced(i, j, 1));
                continue;
            }
            const double s = double(i - 1) / 6.0, t = double(j - 1) / 4.0;
            point want{};
            for (std::size_t c = 0; c < 2; ++c) {
                want[c] = static_cast<float>((1 - s) * (1 - t) * skewed_plate_vertex(1, 1, 1)[c] +
                                             s * (1 - t) * skewed_plate_vertex(7, 1, 1)[c] +
                                             (1 - s) * t * skewed_plate_vertex(1, 5, 1)[c] +
                                             s * t * skewed_plate_vertex(7, 5, 1)[c]);
            }
            expect_plate_near(part.nodes->get(i, j, 1), want, 2e-5F);
            EXPECT_EQ(part.nodes->code(i, j, 1), node_status::interpolated);
        }
    }
}

// A 4 x 2 sub-block with its bottom edge bowed down to (2, -1) and its right
// edge pulled in to (3, 1) by earlier passes: the row through the interior
// node is 3 long, shorter than the bottom edge, so the bottom boundary point
// moves a quarter of the way to the bottom chord.
TEST(BlockInterpolation2d, NarrowSectionsPullTheBoundaryTowardItsChord) {
    block_part part({{{1, 3}, {1, 3}, {1}}});
    add_plate_sub_blocks(part, 2, 2);
    part.give_vertices([](int32_t i, int32_t j, int32_t) { return point{2.0F * float(i - 1), float(j - 1), 0.0F}; });
    part.nodes->set(2, 1, 1, {2.0F, -1.0F, 0.0F});
    part.nodes->code(2, 1, 1) = node_status::interpolated;
    part.nodes->set(3, 2, 1, {3.0F, 1.0F, 0.0F});
    part.nodes->code(3, 2, 1) = node_status::interpolated;
    run_plate_block(part, plate_block_pass::all);
    expect_plate_near(part.nodes->get(2, 1, 1), {2.0F, -1.0F, 0.0F}, 0.0F);  // placed edges are kept
    expect_plate_near(part.nodes->get(1, 2, 1), {0.0F, 1.0F, 0.0F}, 1e-6F);
    expect_plate_near(part.nodes->get(2, 2, 1), {1.5F, 0.625F, 0.0F}, 1e-6F);
    EXPECT_EQ(part.nodes->code(2, 2, 1), node_status::interpolated);
}

TEST(BlockInterpolation2d, EdgesFollowTheirRatioAndDeadVerticesStopThem) {
    block_part part({{{1, 4}, {1, 3}, {1}}});
    add_plate_sub_blocks(part, 2, 2);
    part.give_vertices([](int32_t i, int32_t j, int32_t) { return point{float(i - 1), float(j - 1), 0.0F}; });
    part.set_ratio(0, 1, 1, 1, 2.0F);   // bottom edge: intervals 1, 2, 4 of 7
    part.set_ratio(0, 1, 2, 1, 0.5F);   // top edge: 4, 2, 1, walked from the upper end
    part.nodes->code(1, 3, 1) = -14;    // top-left vertex without its y
    run_plate_block(part, plate_block_pass::edges);
    EXPECT_NEAR(part.nodes->get(2, 1, 1)[0], 3.0F / 7.0F, 1e-6F);
    EXPECT_NEAR(part.nodes->get(3, 1, 1)[0], 9.0F / 7.0F, 1e-6F);
    EXPECT_TRUE(part.is_unplaced(2, 3, 1));  // the top edge and left edge touch the dead vertex
    EXPECT_TRUE(part.is_unplaced(1, 2, 1));
    EXPECT_EQ(part.nodes->code(4, 2, 1), node_status::interpolated);
    run_plate_block(part, plate_block_pass::interiors);
    EXPECT_TRUE(part.is_unplaced(2, 2, 1));  // nor is the face live

    part.nodes->code(1, 3, 1) = node_status::given_corner;
    run_plate_block(part, plate_block_pass::edges);
    EXPECT_NEAR(part.nodes->get(3, 3, 1)[0], 3.0F - 1.0F / 7.0F * 3.0F, 1e-6F);
    EXPECT_NEAR(part.nodes->get(2, 3, 1)[0], 3.0F - 3.0F / 7.0F * 3.0F, 1e-6F);
}

}  // namespace
}  // namespace hf::part
