// The geometry of block interfaces: the orientation of a slave face against
// its master's corners, the inverse transformation, and the normal offset
// with the orpt settings.
#include <gtest/gtest.h>

#include "part/interfaces/interface_orientation.h"
#include "part/interfaces/normal_offset.h"
#include "../smoothing/node_grid_fixture.h"

namespace hf::part {
namespace {

using testing::node_grid;

// A k face of 3 x 3 nodes over (0..2, 0..2, 0).
node_grid k_face() {
    // One layer in k makes this a flat face whose normal lies along z, and its node coordinates
    // are small whole numbers that floats hold exactly.
    node_grid g(3, 3, 1);
    g.place([](int32_t i, int32_t j, int32_t) { return std::array<float, 3>{float(i - 1), float(j - 1), 0.0F}; });
    return g;
}

// For each row of the table the master corners are the slave corners picked in that row's order,
// so exactly that row should match. A row starting with 2 puts master corner 1 at (2, 0, 0). Table
// entries count from 1, hence the subtraction.
TEST(InterfaceOrientation, EachCornerOrderIsFoundAsItsRow) {
    node_grid g = k_face();
    const coordinate_frame cartesian{};
    // The slave corners by the table: (0,0) (2,0) (2,2) (0,2).
    const std::array<point3, 4> slave{{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}};
    for (int o = 1; o <= 8; ++o) {
        SCOPED_TRACE(o);
        std::array<float, 12> master{};
        for (std::size_t c = 0; c < 4; ++c) {
            const point3& p = slave[static_cast<std::size_t>(face_orientation_table[static_cast<std::size_t>(o - 1)][c] - 1)];
            master[3 * c] = p[0];
            master[3 * c + 1] = p[1];
            master[3 * c + 2] = p[2];
        }
        const orientation_result r = transform_part_point(master, {1, 1, 1, 3, 3, 1}, 2, cartesian, g.arrays(), {});
        EXPECT_EQ(r.orientation, o);
        // Exact equality holds because the matching corners are the same floats, with no rounding
        // between them. The next best row must stay above zero, or the choice would be ambiguous.
        EXPECT_EQ(r.best, 0.0F);
        EXPECT_GT(r.second, 0.0F);
    }
}

// All corners of the one-node region fall on (1, 1, 0) and all master corners on (5, 0, 0), so no
// row can win and the tie stays with orientation 1. Called with 2 for a face, the second sum
// equals the best; called with 1 for an edge, the second keeps the unset value.
TEST(InterfaceOrientation, SingleNodesAndUnsetCorners) {
    node_grid g = k_face();
    const coordinate_frame cartesian{};
    const std::array<float, 12> master{5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0, 0};
    // A single node: every sum is the same.
    const orientation_result face = transform_part_point(master, {2, 2, 1, 2, 2, 1}, 2, cartesian, g.arrays(), {});
    EXPECT_EQ(face.orientation, 1);
    EXPECT_FLOAT_EQ(face.best, face.second);
    const orientation_result edge = transform_part_point(master, {2, 2, 1, 2, 2, 1}, 1, cartesian, g.arrays(), {});
    EXPECT_EQ(edge.orientation, 1);
    EXPECT_EQ(edge.second, unset_real);
    // Corners at the unset value choose no row: the orientation is 1.
    for (int32_t& w : g.x) w = std::bit_cast<int32_t>(unset_real);
    const orientation_result none = transform_part_point(master, {1, 1, 1, 3, 3, 1}, 2, cartesian, g.arrays(), {});
    EXPECT_EQ(none.orientation, 1);
}

TEST(InterfaceOrientation, GlobalPointsReturnThroughTheInverse) {
    interface_transform t;
    // The determinant is 2, so the inverse exists.
    t.m = {0, -1, 0, 1, 0, 0, 0, 0, 2};  // a quarter turn and a stretch
    t.t = {1, 2, 3};
    std::array<float, 9> inverse{};
    ASSERT_TRUE(invert_matrix(t.m, inverse));
    const point3 p{0.5F, -1.5F, 2.0F};
    const point3 back = global_to_part_point({}, inverse, t.t, p, t.apply(p));
    for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(back[c], p[c], 1e-6F);
    // The second row of the next matrix is twice the first, so it is singular. The sevens show
    // that a failed inversion leaves the output as it was.
    std::array<float, 9> untouched{7, 7, 7, 7, 7, 7, 7, 7, 7};
    EXPECT_FALSE(invert_matrix({1, 2, 3, 2, 4, 6, 0, 0, 1}, untouched));
    EXPECT_EQ(untouched[0], 7.0F);
}

TEST(NormalOffset, FollowsTheOrientationPoint) {
    struct offset_case {
        const char* name;
        // The first number selects the rule and the other three give the point.
        std::array<float, 4> orientation;
        float z;
    };
    const offset_case cases[] = {
        {"no orientation point", {0, 0, 0, 0}, 1.0F},
        {"towards a point below", {1, 0, 0, -5}, -1.0F},
        {"flip", {2, 0, 0, 0}, -1.0F},
        {"away from a point below", {-1, 0, 0, -5}, 1.0F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        node_grid g = k_face();
        // The views write straight into the grid's words, so the moved nodes are read back from g.
        // Without an orientation point the offset of 1 goes towards +z; a point at z = -5 turns it
        // to -z when the first number is 1, but not when it is -1.
        offset_face_along_normal({real_words(g.x), real_words(g.y), real_words(g.z), 3, 3, 1}, {1, 1, 1, 3, 3, 1},
                                 1.0F, c.orientation, 1);
        for (int32_t j = 1; j <= 3; ++j)
            for (int32_t i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(g.fz(i, j, 1), c.z);
        // The move is purely along the normal, so x stays.
        EXPECT_FLOAT_EQ(g.fx(2, 2, 1), 1.0F);
    }
    // Quadratic step: the nodes between the corner lattice stay.
    node_grid q = k_face();
    // With a step of 2 only the nodes at 1 and 3 in each direction are moved, so node (2, 1) keeps
    // z = 0 while (1, 1) rises to 1.
    offset_face_along_normal({real_words(q.x), real_words(q.y), real_words(q.z), 3, 3, 1}, {1, 1, 1, 3, 3, 1}, 1.0F,
                             {0, 0, 0, 0}, 2);
    EXPECT_FLOAT_EQ(q.fz(1, 1, 1), 1.0F);
    EXPECT_FLOAT_EQ(q.fz(2, 1, 1), 0.0F);
}

}  // namespace
}  // namespace hf::part
