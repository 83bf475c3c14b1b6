// Spacing iteration: straight and bent lines reach the element ratios and
// end thicknesses their spacing asks for; too short a line fails to zone.
#include "part/spacing/spacing_iteration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "part/spacing/spacing_laws.h"

namespace hf::part {
namespace {

class SpacingIteration : public ::testing::Test {
protected:
    // A line of points given as (x, y, z); one reduced interval end to end.
    void set_line(const std::vector<std::array<float, 3>>& points, bool flat = false) {
        n = static_cast<int32_t>(points.size());
        work.reserve(n, n);
        for (int32_t q = 0; q < n; ++q) {
            work.x().set(static_cast<std::size_t>(q), points[static_cast<std::size_t>(q)][0]);
            work.y().set(static_cast<std::size_t>(q), points[static_cast<std::size_t>(q)][1]);
            work.z().set(static_cast<std::size_t>(q), points[static_cast<std::size_t>(q)][2]);
        }
        // Positions count from 1 here, while the coordinate arrays count from 0: five points give
        // {1, 5}, so the three points between are free to slide.
        reduced = {1, n};
        line.point_count = n;
        line.reduced_positions = reduced;
        line.reduced_full_indices = reduced;
        line.two_dimensional = flat;
    }
    spacing_result run(const line_spacing& spacing, int32_t& direction,
                       spacing_limits limits = spacing_limits_for(1.0F)) {
        line_surface_projector none(region_list_context{ws, lists, space}, io, nullptr, 1.0F, 1);
        return spacing_iteration(work, line, spacing, direction, limits, none, {});
    }
    // Length of the element that ends at zero-based point q, so q runs from 1 to n - 1; 0 would
    // index before the first point. It includes z even for a flat line, which is harmless where z
    // is the same at both points.
    float chord(int32_t q) {
        const float dx = work.x()[static_cast<std::size_t>(q)] - work.x()[static_cast<std::size_t>(q - 1)];
        const float dy = work.y()[static_cast<std::size_t>(q)] - work.y()[static_cast<std::size_t>(q - 1)];
        const float dz = work.z()[static_cast<std::size_t>(q)] - work.z()[static_cast<std::size_t>(q - 1)];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    std::vector<float> xs() {
        std::vector<float> out;
        for (int32_t q = 0; q < n; ++q) out.push_back(work.x()[static_cast<std::size_t>(q)]);
        return out;
    }

    // The first four members serve to build the projector in run; no part is made in them.
    run::work_space ws;
    region_list_store lists;
    part_index_space space;
    run::command_io io;
    edge_line_work work;
    spacing_line line;
    std::vector<int32_t> reduced;
    int32_t n = 0;
};

// Elements 1, 2, 4 already have ratio 2 on a length of 7. The comparison is exact, so even a
// rounding-sized shift of a point would fail the test.
TEST_F(SpacingIteration, LineOnTargetDoesNotMove) {
    set_line({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {7, 0, 0}});
    line_spacing res;
    res.ratio = 2.0F;
    int32_t direction = 1;
    progression_position(work.targets, 1, n, res.ratio, direction);
    ASSERT_EQ(run(res, direction), spacing_result::done);
    EXPECT_EQ(xs(), (std::vector<float>{0, 1, 3, 7}));
}

TEST_F(SpacingIteration, RatioSpacingOnAStraightLine) {
    const struct {
        float ratio;
        std::vector<float> x;
    } cases[] = {{2.0F, {0, 1, 3, 7}}, {0.5F, {0, 4, 6, 7}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        set_line({{0, 0, 0}, {2, 0, 0}, {5, 0, 0}, {7, 0, 0}});
        line_spacing res;
        res.ratio = c.ratio;
        int32_t direction = 1;
        // Must come after set_line and before run. For ratio 0.5 it stores the positions of ratio
        // 2 and sets direction to -1, and the iteration needs both to end at elements 4, 2, 1
        // instead of 1, 2, 4.
        progression_position(work.targets, 1, n, res.ratio, direction);
        ASSERT_EQ(run(res, direction), spacing_result::done);
        const std::vector<float> got = xs();
        for (std::size_t q = 0; q < got.size(); ++q) EXPECT_NEAR(got[q], c.x[q], 1e-5F);
    }
}

TEST_F(SpacingIteration, FirstAndLastThickness) {
    // Solves 1 + r + r^2 + r^3 = 10, giving r of about 1.66. The same value serves both passes of
    // the loop, since a negative thickness mirrors the line.
    const float r = ratio_from_first_spacing(1.0F, 10.0F, 4);
    for (float thickness : {1.0F, -1.0F}) {
        SCOPED_TRACE(thickness);
        set_line({{0, 0, 0}, {2.5F, 0, 0}, {5, 0, 0}, {7.5F, 0, 0}, {10, 0, 0}});
        line_spacing as;
        as.law = spacing_law::first_or_last_thickness;
        as.thickness = thickness;
        int32_t direction = 1;
        ASSERT_EQ(run(as, direction), spacing_result::done);
        const std::array<float, 4> d{chord(1), chord(2), chord(3), chord(4)};
        if (thickness > 0) {
            EXPECT_NEAR(d[0], 1.0F, 1e-5F);
            EXPECT_NEAR(d[1] / d[0], r, 2e-3F);
            EXPECT_NEAR(d[3] / d[2], r, 2e-3F);
        } else {
            // The sign picks the end: -1 asks for a last element of length 1, so the elements
            // shrink towards it and the ratio is taken backwards, d[0] over d[1].
            EXPECT_NEAR(d[3], 1.0F, 1e-5F);
            EXPECT_NEAR(d[0] / d[1], r, 2e-3F);
        }
        EXPECT_NEAR(d[0] + d[1] + d[2] + d[3], 10.0F, 1e-4F);
    }
}

// Equality is already a failure. Two ends of 1.5 use up the whole length of 3 and leave nothing
// for the middle element, and a last thickness of 3 leaves nothing for the other two. The second
// run starts from the points the first one left, so the final check covers both.
TEST_F(SpacingIteration, ThicknessNotShorterThanTheLineFails) {
    set_line({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    line_spacing das;
    das.law = spacing_law::both_thicknesses;
    das.thickness = 1.5F;
    das.last_thickness = 1.5F;
    int32_t direction = 1;
    EXPECT_EQ(run(das, direction), spacing_result::zoning_failure);
    line_spacing as;
    as.law = spacing_law::first_or_last_thickness;
    as.thickness = -3.0F;
    EXPECT_EQ(run(as, direction), spacing_result::zoning_failure);
    EXPECT_EQ(xs(), (std::vector<float>{0, 1, 2, 3}));
}

TEST_F(SpacingIteration, BentLineGetsTheRatioAlongItsChords) {
    // Two legs at a right angle; the corner point is not kept.
    set_line({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {4, 2, 0}, {4, 4, 0}});
    line_spacing res;
    res.ratio = 1.5F;
    int32_t direction = 1;
    progression_position(work.targets, 1, n, res.ratio, direction);
    ASSERT_EQ(run(res, direction), spacing_result::done);
    // The third point ends up past the corner, so one chord cuts across it and the summed length
    // drops below the original 8. Neighbouring chords are therefore compared with each other, not
    // with fixed positions.
    for (int32_t q = 2; q <= 4; ++q) {
        SCOPED_TRACE(q);
        EXPECT_NEAR(chord(q) / chord(q - 1), 1.5F, 2e-3F);
    }
}

TEST_F(SpacingIteration, TwoDimensionalLineIgnoresZ) {
    set_line({{0, 0, 5}, {1, 1, 5}, {6, 6, 5}, {7, 7, 5}}, true);
    line_spacing drs;
    drs.law = spacing_law::double_ratio;
    drs.first_ratio = 2.0F;
    drs.second_ratio = 2.0F;
    int32_t direction = 1;
    // Four nodes with ratio 2 at both ends give targets 0, 1/4, 3/4, 1, while the starting chords
    // stand at 1 : 5 : 1.
    ASSERT_EQ(double_ratio_spacing(work.targets, n, 2.0F, 2.0F), double_ratio_status::done);
    ASSERT_EQ(run(drs, direction), spacing_result::done);
    // Elements c, 2c, c along the diagonal of length 7 sqrt 2.
    EXPECT_NEAR(chord(2) / chord(1), 2.0F, 1e-3F);
    EXPECT_NEAR(chord(3) / chord(2), 0.5F, 1e-3F);
    EXPECT_EQ(work.z()[1], 5.0F);
}

// Tolerances are divided by the accuracy: 0.001 / 0.2 = 0.005. The passes grow with it, 15 * 2 =
// 30, but do not shrink in proportion: 15 * 0.2 would be 3, and 5 is expected.
TEST(SpacingLimits, ScaleWithTheAccuracyLevel) {
    const struct {
        float accuracy;
        int32_t passes;
        float ratio, movement;
    } cases[] = {{1.0F, 15, 0.001F, 1e-4F}, {0.2F, 5, 0.005F, 5e-4F}, {2.0F, 30, 0.0005F, 5e-5F}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.accuracy);
        const spacing_limits l = spacing_limits_for(c.accuracy);
        EXPECT_EQ(l.max_passes, c.passes);
        EXPECT_FLOAT_EQ(l.ratio_tolerance, c.ratio);
        EXPECT_FLOAT_EQ(l.movement_tolerance, c.movement);
    }
}

}  // namespace
}  // namespace hf::part
