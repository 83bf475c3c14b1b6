/*
 * Checks the angle, in degrees, of the axis from a pointer position towards the selected nodes,
 * and the sums it is worked out from. Most tests build a one-row grid, pass it with a region, a
 * corner-code callback and a projection callback, and compare the result flag and angle. Others
 * call the summing step directly, because a wrongly included node shows up more plainly in the
 * sums than in an angle. Result 1 means the sums or angle were formed, and 0 means a node in the
 * region had no usable coordinates.
 */
#include "ui/pick_services/selection_principal_angle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using hf::ui::screen_position;
using hf::ui::selection_region;

// A row of nodes along i (nj = nk = 1), identity index maps unless changed.
struct selection_row {
    std::vector<float> x, y, z;
    std::vector<int32_t> status;
    std::vector<int32_t> map_i, map_j{1}, map_k{1};
    bool cylindrical = false;

    // The fields are parallel arrays, one entry per point, and a test may then change single
    // entries to set up its case.
    explicit selection_row(const std::vector<std::array<float, 2>>& points) {
        for (const auto& p : points) {
            x.push_back(p[0]);
            y.push_back(p[1]);
            z.push_back(0.0f);
            status.push_back(0);
            // The size is read before the push, so the entries run 1, 2, 3 and so on: full indices
            // count from 1.
            map_i.push_back(static_cast<int32_t>(map_i.size()) + 1);
        }
    }
    hf::ui::selection_nodes nodes() const {
        return {x, y, z, status, cylindrical, {map_i, map_j, map_k}, static_cast<int32_t>(x.size()), 1};
    }
    // Lower i, j, k come first, then upper i, j, k, both ends included. The upper i follows the
    // number of points, not the length of map_i.
    selection_region all() const { return {1, 1, 1, static_cast<int32_t>(x.size()), 1, 1}; }
};

// A nonzero code at every index, so no node is left out.
const auto selection_every_corner = [](int32_t, int32_t, int32_t) { return 1; };
// Drops z and keeps x and y, so expected angles can be read straight off the model points.
const auto selection_plain_projection = [](float x, float y, float) { return screen_position{x, y}; };

// The starting values match no expected outcome, so an output that was never written makes the
// test fail.
struct selection_angle {
    int32_t result = -1;
    float angle = -999;
};

// The angle of the whole row seen from (px, py).
template <class CornerCode = decltype(selection_every_corner), class Project = decltype(selection_plain_projection)>
selection_angle angle_of(const selection_row& row, float px, float py,
                         const CornerCode& corner = selection_every_corner,
                         const Project& project = selection_plain_projection) {
    const selection_region r[] = {row.all()};
    selection_angle a;
    a.result = hf::ui::selection_principal_angle(row.nodes(), r, corner, project, px, py, a.angle);
    return a;
}

struct selection_angle_case {
    const char* name;
    std::vector<std::array<float, 2>> points;
    float px, py;
    float angle;
};

TEST(SelectionPrincipalAngle, PointsAlongTheAxisTowardsTheNodes) {
    const float c = std::cos(std::numbers::pi_v<float> / 6), s = std::sin(std::numbers::pi_v<float> / 6);
    // In the "pointer inside" case the offsets add up to (2, 2), which picks 45 over the opposite
    // direction, -135. A lone node under the pointer has zero offset, yet still gives result 1
    // with angle 0.
    const selection_angle_case cases[] = {
        {"right of the pointer", {{1, 0}, {2, 0}, {3, 0}}, 0, 0, 0},
        {"left of the pointer", {{-1, 0}, {-2, 0}, {-3, 0}}, 0, 0, 180},
        {"below the pointer", {{0.5f, -1}, {0.5f, -2}}, 0.5f, 0, -90},
        {"skewed at 30 degrees", {{0.2f + c, 0.1f + s}, {0.2f + 2 * c, 0.1f + 2 * s}}, 0.2f, 0.1f, 30},
        {"pointer inside, more nodes to the right", {{-1, -1}, {1, 1}, {2, 2}}, 0, 0, 45},
        {"single node at the pointer: no direction", {{0.3f, 0.4f}}, 0.3f, 0.4f, 0},
    };
    for (const selection_angle_case& t : cases) {
        SCOPED_TRACE(t.name);
        const selection_angle a = angle_of(selection_row(t.points), t.px, t.py);
        EXPECT_EQ(a.result, 1);
        // The comparison does not wrap round a full turn, so nodes straight to the left must give
        // 180, not -180.
        EXPECT_NEAR(a.angle, t.angle, 1e-3f);
    }
}

TEST(SelectionPrincipalAngle, UsesTheProjectionAndCylindricalCoordinates) {
    // Along 45 degrees in the model; the screen stretches x by 2.
    const auto stretch = [](float x, float y, float) { return screen_position{2 * x, y}; };
    // The points land on the screen at (2, 1), (4, 2) and (6, 3), so the angle is about 26.57
    // degrees rather than 45.
    const selection_angle a = angle_of(selection_row({{1, 1}, {2, 2}, {3, 3}}), 0, 0, selection_every_corner, stretch);
    ASSERT_EQ(a.result, 1);
    EXPECT_NEAR(a.angle, std::atan2(1.0f, 2.0f) * 180 / std::numbers::pi_v<float>, 1e-3f);

    // Radius and angle: r = 1, 2 at theta = pi/2 lie straight above the origin.
    selection_row cyl({{1, std::numbers::pi_v<float> / 2}, {2, std::numbers::pi_v<float> / 2}});
    cyl.cylindrical = true;
    const selection_angle b = angle_of(cyl, 0, 0);
    ASSERT_EQ(b.result, 1);
    EXPECT_NEAR(b.angle, 90, 1e-3f);
}

TEST(SelectionPrincipalAngle, NodeWithoutCoordinatesFailsWhateverTheOthers) {
    // Both ends of the failing range and one value inside it; the loop further down takes the
    // neighbours just outside.
    for (const int32_t mark : {-19, -15, -13}) {
        SCOPED_TRACE(mark);
        selection_row row({{1, 0}, {2, 0}, {3, 0}});
        row.status[2] = mark;
        const selection_angle a = angle_of(row, 0, 0);
        EXPECT_EQ(a.result, 0);
        // A failure sets the angle to 0 instead of leaving the caller's -999.
        EXPECT_EQ(a.angle, 0.0f);
    }
    // -20 and -12 are ordinary status words.
    for (const int32_t mark : {-20, -12}) {
        selection_row row({{1, 0}, {2, 0}});
        row.status[0] = mark;
        EXPECT_EQ(angle_of(row, 0, 0).result, 1);
    }
    // A region reaching past the node arrays has no coordinates either.
    selection_row row({{1, 0}, {2, 0}});
    // A third index that maps to node 7 while only two nodes exist. The region is written by hand
    // because all() would stop at 2.
    row.map_i.push_back(7);
    const selection_region r[] = {{1, 1, 1, 3, 1, 1}};
    float angle = 5;
    EXPECT_EQ(hf::ui::selection_principal_angle(row.nodes(), r, selection_every_corner, selection_plain_projection,
                                                0, 0, angle),
              0);
}

TEST(SelectionPrincipalAngle, SkipsIndicesWithoutNodesAndCornersOfCodeZero) {
    // The nodes at the left would turn the axis round; each is left out once
    // by a zero full index and once by a zero corner code.
    selection_row row({{-5, 0}, {1, 0}, {2, 0}, {-6, 0}});
    const selection_region r[] = {row.all()};
    hf::ui::selection_moments sums;

    // Works on a copy, so the second half still starts from the identity map.
    selection_row unmapped = row;
    unmapped.map_i[0] = 0;
    unmapped.map_i[3] = 0;
    ASSERT_EQ(hf::ui::sum_selection_moments(unmapped.nodes(), r, selection_every_corner, selection_plain_projection,
                                            0, 0, sums),
              1);
    // Only offsets 1 and 2 remain: 1 + 2 = 3, and the squares 1 + 4 = 5. With the left nodes
    // included, sum_x would be -8.
    EXPECT_FLOAT_EQ(sums.sum_x, 3);
    EXPECT_FLOAT_EQ(sums.moments[0], 5);

    // Code 7 must give the same sums as code 1 would: the code only admits a node and does not
    // weight it.
    const auto inner_corners = [](int32_t i, int32_t, int32_t) { return i == 2 || i == 3 ? 7 : 0; };
    // The same sums object is passed again and must still read 3 and 5, so each call starts afresh
    // rather than adding to earlier totals.
    ASSERT_EQ(hf::ui::sum_selection_moments(row.nodes(), r, inner_corners, selection_plain_projection, 0, 0, sums), 1);
    EXPECT_FLOAT_EQ(sums.sum_x, 3);
    EXPECT_FLOAT_EQ(sums.moments[0], 5);
    // The two off-diagonal entries hold the same x times y sum.
    EXPECT_EQ(sums.moments[1], sums.moments[2]);
    const selection_angle a = angle_of(row, 0, 0, inner_corners);
    ASSERT_EQ(a.result, 1);
    EXPECT_NEAR(a.angle, 0, 1e-4f);

    // The status is tested before the corner code: a marked node fails even
    // where its corner code is 0.
    row.status[0] = -14;
    EXPECT_EQ(hf::ui::sum_selection_moments(row.nodes(), r, inner_corners, selection_plain_projection, 0, 0, sums), 0);
}

TEST(SelectionPrincipalAngle, SumsOverEveryRegionOfTheList) {
    // Two regions of a 3 x 2 x 1 part: the node numbers run I + (J - 1) NI.
    std::vector<float> x{0, 1, 2, 0, 1, 2}, y{0, 0, 0, 1, 1, 1}, z(6, 0.0f);
    std::vector<int32_t> status(6, 0), mi{1, 2, 3}, mj{1, 2}, mk{1};
    const hf::ui::selection_nodes nodes{x, y, z, status, false, {mi, mj, mk}, 3, 2};
    // The first region covers i = 2 to 3 at j = 1, nodes 2 and 3. The second is the single index
    // (3, 2), node 3 + (2 - 1) * 3 = 6.
    const selection_region r[] = {{2, 1, 1, 3, 1, 1}, {3, 2, 1, 3, 2, 1}};
    hf::ui::selection_moments sums;
    ASSERT_EQ(hf::ui::sum_selection_moments(nodes, r, selection_every_corner, selection_plain_projection, 1, 0, sums),
              1);
    // Nodes (1,0), (2,0), (2,1) relative to (1, 0): (0,0), (1,0), (1,1).
    EXPECT_FLOAT_EQ(sums.sum_x, 2);
    EXPECT_FLOAT_EQ(sums.sum_y, 1);
    // Entries 0, 1 and 3 are the sums of xx, xy and yy: 0 + 1 + 1 = 2, 0 + 0 + 1 = 1 and 0 + 0 + 1
    // = 1.
    EXPECT_FLOAT_EQ(sums.moments[0], 2);
    EXPECT_FLOAT_EQ(sums.moments[1], 1);
    EXPECT_FLOAT_EQ(sums.moments[3], 1);
}

}  // namespace
