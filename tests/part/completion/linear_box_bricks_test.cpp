// Linear bricks of a solid box: the records, numbers and counters of the
// stretched, threaded box loop against one write_solid_element call per
// element position, for one, three and seven workers; and the boxes it declines.
#include "part/completion/linear_box_bricks.h"

#include <gtest/gtest.h>

#include <vector>

#include "element_output_fixture.h"
#include "part/completion/numbering_rules.h"

namespace hf::part {
namespace {

// A part of 34 x 31 x 37 nodes: large enough for several stretches on one
// thread and several chunks on three.
constexpr int32_t part_ni = 34, part_nj = 31, part_nk = 37;

struct box_case {
    const char* name;
    region_bound_block box;
    orientation_case orientation;
    transition_face_flags transitions;
    int32_t mbv;
    bool first_corner_unnumbered;
};

// What a box loop leaves behind.
struct box_result {
    std::vector<run::element_record> records;
    std::vector<int32_t> element_numbers;
    int32_t brick_count = 0, face_count = 0, start_flag = 0;
    bool ok = false;
};

class LinearBoxBricks : public testing_support::element_output_test {
protected:
    // A fresh part whose numbers have holes: scattered nodes without a
    // number (0 or negative), and the box's first corner when asked.
    void set_up(const box_case& c) {
        make_part(part_ni, part_nj, part_nk);
        for (std::size_t p = 0; p < nodes.status.size(); ++p) {
            if (p % 997 == 5) nodes.status[p] = 0;
            if (p % 1451 == 17) nodes.status[p] = -14;
        }
        if (c.first_corner_unnumbered) status_at(c.box[0], c.box[1], c.box[2]) = 0;
        mtv_flag = c.mbv;
        state.orientation = c.orientation;
        fill_element_corner_offsets(c.box, c.orientation, 1, state.offsets);
        state.block_start_flag = 1;
        rc->counts.brick_count = 7;  // bricks of earlier boxes
    }
    box_result result(bool ok) {
        return {brick_records(), a, rc->counts.brick_count, rc->counts.face_count, state.block_start_flag, ok};
    }
    // The element loop of a box, one position at a time.
    box_result one_by_one(const box_case& c, int32_t material) {
        set_up(c);
        element_output_context ctx = context();
        const std::array<int32_t, 3> end = element_bounds_end(c.box, 1);
        const auto flags_at = [&](std::size_t d, int32_t v, int32_t& lo, int32_t& hi) {
            lo = hi = c.mbv;
            if (v == c.box[d]) {
                if (c.transitions[d] == 1) return false;
                lo = 1;
            }
            if (v >= end[d]) {
                if (c.transitions[d + 3] == 1) return false;
                hi = 1;
            }
            return true;
        };
        element_face_words f;
        for (int32_t k = c.box[2]; k <= end[2]; ++k) {
            if (!flags_at(2, k, f.kmin, f.kmax)) continue;
            for (int32_t j = c.box[1]; j <= end[1]; ++j) {
                if (!flags_at(1, j, f.jmin, f.jmax)) continue;
                for (int32_t i = c.box[0]; i <= end[0]; ++i) {
                    if (!flags_at(0, i, f.imin, f.imax)) continue;
                    if (write_solid_element(ctx, state, i, j, k, f, material) == element_write_result::write_failed)
                        return result(false);
                }
            }
        }
        return result(true);
    }
    box_result stretched(const box_case& c, int32_t material, int32_t threads) {
        set_up(c);
        element_output_context ctx = context();
        EXPECT_TRUE(can_write_linear_box_bricks(ctx, state, c.box));
        return result(write_linear_box_bricks(ctx, state, c.box, c.transitions, material, threads));
    }
};

TEST_F(LinearBoxBricks, RecordsNumbersAndCountsMatchTheElementByElementLoop) {
    const box_case cases[] = {
        {"whole part", {1, 1, 1, part_ni, part_nj, part_nk}, orientation_case::ij, {}, 0, false},
        {"inner box, kj, three transition faces, mtv flag", {3, 2, 4, 30, 29, 33}, orientation_case::kj,
         {1, 0, 0, 0, 1, 1}, 1, false},
        {"ik, first corner unnumbered", {2, 5, 1, part_ni, 27, 36}, orientation_case::ik, {0, 1, 1, 1, 0, 0}, 0,
         true},
        {"jk, one layer thick in k", {4, 3, 9, 31, 30, 10}, orientation_case::jk, {0, 0, 0, 0, 0, 0}, 1, true},
        {"ki, every face a transition", {1, 1, 1, 20, 20, 20}, orientation_case::ki, {1, 1, 1, 1, 1, 1}, 0, false},
    };
    for (const box_case& c : cases) {
        SCOPED_TRACE(c.name);
        const box_result expected = one_by_one(c, 4);
        ASSERT_TRUE(expected.ok);
        ASSERT_GT(expected.records.size(), 100u);
        for (const int32_t threads : {1, 3, 7}) {
            SCOPED_TRACE(threads);
            const box_result got = stretched(c, 4, threads);
            ASSERT_TRUE(got.ok);
            EXPECT_EQ(got.records, expected.records);
            EXPECT_EQ(got.element_numbers, expected.element_numbers);
            EXPECT_EQ(got.brick_count, expected.brick_count);
            EXPECT_EQ(got.face_count, expected.face_count);
            EXPECT_EQ(got.start_flag, expected.start_flag);
        }
    }
}

TEST_F(LinearBoxBricks, TheBoxLoopTakesTheStretchedFormOnlyWhereItHolds) {
    const region_bound_block box{1, 1, 1, 4, 4, 4};
    make_part(4, 4, 4);
    fill_element_corner_offsets(box, orientation_case::ij, 1, state.offsets);
    EXPECT_TRUE(can_write_linear_box_bricks(context(), state, box));

    mtv_flag = 1;
    services.remap_material_by_volume = [](const element_corner_points&, int32_t, int32_t, int32_t, int32_t,
                                           int32_t&) {};
    EXPECT_FALSE(can_write_linear_box_bricks(context(), state, box)) << "volume re-mapping";
    mtv_flag = 0;
    EXPECT_TRUE(can_write_linear_box_bricks(context(), state, box)) << "re-mapping without mtv";

    element_writer_state reaching = state;
    reaching.offsets.di[6] = 2;
    EXPECT_FALSE(can_write_linear_box_bricks(context(), reaching, box)) << "corner beyond the part";

    // The box loop still writes such a box, dropping the elements that reach out.
    element_output_context ctx = context();
    ASSERT_TRUE(write_box_solid_elements(ctx, reaching, box, {}, 2, 1));
    EXPECT_EQ(rc->counts.brick_count, 18);

    make_part(3, 3, 3, 2);
    EXPECT_FALSE(can_write_linear_box_bricks(context(), state, {1, 1, 1, 3, 3, 3})) << "quadratic";
}

}  // namespace
}  // namespace hf::part
