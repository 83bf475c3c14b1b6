// Replication stack: the order and number of the copies over active levels and
// repeat lists, the transformations handed to the point buffer for each copy,
// the coordinate kinds, the handedness and the refusal of a stack too deep.
#include "part/replication/replication_stack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "replication_fixture.h"

namespace hf::part {
namespace {

// generate_copies drives two nested odometers, the outer over the active levels and the inner over
// the repeat lists, and notes one copy_seen for each combination. For a copy, the combined stack
// is first handed to the run context and then applied to a probe point, so both routes can be
// checked. The calls depend on their order: reset once, advance the levels, start the repeat
// entries, advance them, then apply. Tests define levels and tables through the session, activate
// them with push_levels and compare the list of copies.
struct copy_seen {
    std::vector<int32_t> counters;  // C of every stack entry
    int32_t material_offset = 0;
    float handedness = 0.0f;
    std::array<float, 3> placed{};  // where the copy puts the probe point
    // Read from the run context after the hand-over, so it shows what the point buffer would get.
    int32_t global_records = 0;
};

// The loop of the part start, recording every copy it would generate.
std::vector<copy_seen> generate_copies(replication_session& s, const active_level_stack& active,
                                       const part_repeat_lists& repeats, std::array<float, 3> probe = {1, 2, 3}) {
    std::vector<copy_seen> copies;
    replication_stack stack;
    run::run_context& rc = *s.rc;
    s.run("", [&] {
        // A refusal here, or in the first start of the repeat entries, comes before any copy is
        // noted, so a stack too deep shows up as an empty list.
        if (!reset_level_odometer(rc, active, stack)) return;
        for (;;) {
            const odometer_status a = advance_level_odometer(rc.ws, stack);
            // The status last still comes with a valid combination, while exhausted comes with
            // none. Hence a is kept and looked at again once the inner loop is through.
            if (a == odometer_status::exhausted) return;
            // The repeat entries start afresh for each choice of levels, otherwise the second
            // choice would find the inner odometer already used up.
            if (!start_repeat_entries(rc, repeats, stack)) return;
            for (;;) {
                const odometer_status b = advance_repeat_odometer(rc, repeats, stack);
                if (b == odometer_status::exhausted) {
                    if (a == odometer_status::last) return;
                    break;
                }
                apply_copy_transformation(rc, stack);
                copy_seen c;
                for (int k = 0; k < stack.stack_entry_count; ++k)
                    c.counters.push_back(stack.entries[static_cast<std::size_t>(k)].counter);
                c.material_offset = copy_material_offset(stack);
                c.handedness = stack.handedness_factor;
                // The transformations work in place, so each copy begins with the untouched probe.
                c.placed = probe;
                std::span<float> x(&c.placed[0], 1), y(&c.placed[1], 1), z(&c.placed[2], 1);
                apply_level_transformations(stack, rc.constants.degrees_to_radians, x, y, z);
                c.global_records = rc.global_transforms.count;
                copies.push_back(c);
                // The test for last follows the recording, because the final combination is a copy
                // too; leaving earlier would lose it.
                if (b == odometer_status::last) {
                    if (a == odometer_status::last) return;
                    break;
                }
            }
        }
    });
    return copies;
}

// Coordinates reach about 200 here, where neighbouring floats lie some 1.5e-5 apart, so the
// tolerance is wider than for single records.
void expect_point_within_2e5(const std::array<float, 3>& got, const std::array<float, 3>& want) {
    for (std::size_t j = 0; j < 3; ++j) EXPECT_NEAR(got[j], want[j], 2e-5f) << "coordinate " << j;
}

active_level_stack push_levels(replication_session& s, std::string_view script) {
    active_level_stack active;
    s.run(script, [&] {
        // The condition does the work. The loop ends with the first activation that fails, at the
        // latest when the script is used up, so a refused number also hides the numbers after it.
        while (activate_level(*s.rc, active) == level_status::done) {
        }
    });
    return active;
}

TEST(ReplicationStack, NoLevelsGiveOneUnmovedCopy) {
    replication_session s;
    ASSERT_TRUE(s.allocated);
    const std::vector<copy_seen> copies = generate_copies(s, {}, {});
    // With nothing to step through, the odometers must still yield one combination, or a part
    // without replication would not be generated at all.
    ASSERT_EQ(copies.size(), 1u);
    expect_point_within_2e5(copies[0].placed, {1, 2, 3});
    EXPECT_EQ(copies[0].global_records, 0);
    EXPECT_EQ(copies[0].handedness, 1.0f);
}

TEST(ReplicationStack, CoordinateKindConvertsTheOneCopy) {
    replication_session s;
    ASSERT_TRUE(s.allocated);
    part_repeat_lists cylinder;
    cylinder.coordinate_kind = 2;
    // The probe is read as radius 2, angle 90 degrees and height 5, which gives x = 2 cos 90 = 0,
    // y = 2 sin 90 = 2 and z = 5.
    std::vector<copy_seen> copies = generate_copies(s, {}, cylinder, {2, 90, 5});
    ASSERT_EQ(copies.size(), 1u);
    expect_point_within_2e5(copies[0].placed, {0, 2, 5});
    ASSERT_EQ(s.rc->global_transforms.count, 1);
    EXPECT_EQ(s.rc->global_transforms.records[0][0], 2.0f);

    part_repeat_lists sphere;
    sphere.coordinate_kind = 3;
    // Here the point lies 2 from the origin, turned by 90 degrees, and the third value of 0 keeps
    // it in the plane z = 0.
    copies = generate_copies(s, {}, sphere, {2, 90, 0});
    ASSERT_EQ(copies.size(), 1u);
    expect_point_within_2e5(copies[0].placed, {0, 2, 0});
}

TEST(ReplicationStack, TwoLevelsStepTheLastFastest) {
    replication_session s;
    ASSERT_TRUE(s.allocated);
    ASSERT_EQ(s.lev("1 levct 2 mx 10 ; mx 20 ; ;"), level_status::done);
    ASSERT_EQ(s.lev("2 levct 3 rz 90 ; rz 180 ; rz 270 ; ;"), level_status::done);
    const active_level_stack active = push_levels(s, "1 2");
    ASSERT_EQ(active.count, 2);
    // For the first copy rz 90 takes (1, 0, 0) to (0, 1, 0) and mx 10 then gives (10, 1, 0).
    // Translating first would give (0, 11, 0).
    const std::vector<copy_seen> copies = generate_copies(s, active, {}, {1, 0, 0});
    ASSERT_EQ(copies.size(), 6u);
    const std::vector<std::vector<int32_t>> order = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}};
    // The first activated level acts last: rotate, then translate.
    const std::array<std::array<float, 3>, 6> placed = {
        {{10, 1, 0}, {9, 0, 0}, {10, -1, 0}, {20, 1, 0}, {19, 0, 0}, {20, -1, 0}}};
    for (std::size_t i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(copies[i].counters, order[i]);
        expect_point_within_2e5(copies[i].placed, placed[i]);
        EXPECT_EQ(copies[i].global_records, 2);
        EXPECT_EQ(copies[i].material_offset, 0);
    }
}

TEST(ReplicationStack, PointBufferGetsTheStackOfTheCopy) {
    replication_session s;
    ASSERT_TRUE(s.allocated);
    ASSERT_EQ(s.lev("1 levct 2 mx 10 ; my 5 ; ;"), level_status::done);
    const active_level_stack active = push_levels(s, "1");
    replication_stack stack;
    part_repeat_lists cylinder;
    cylinder.coordinate_kind = 2;
    s.run("", [&] {
        ASSERT_TRUE(reset_level_odometer(*s.rc, active, stack));
        // The level has two records, so the first step reports more and the second last. The copy
        // examined is therefore the one with my 5.
        ASSERT_EQ(advance_level_odometer(s.rc->ws, stack), odometer_status::more);
        ASSERT_EQ(advance_level_odometer(s.rc->ws, stack), odometer_status::last);
        ASSERT_TRUE(start_repeat_entries(*s.rc, cylinder, stack));
        ASSERT_EQ(advance_repeat_odometer(*s.rc, cylinder, stack), odometer_status::last);
        apply_copy_transformation(*s.rc, stack);
    });
    const run::global_transformation_stack& g = s.rc->global_transforms;
    ASSERT_EQ(g.count, 2);
    // The level record, its matrix by rows equal to R by columns, then the cylinder.
    const run::global_transformation_record level = {1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 0, 0, 0, 0, 0};
    EXPECT_EQ(g.records[0], level);
    EXPECT_EQ(g.records[1][0], 2.0f);
    // A step beyond last yields no combination, only exhausted.
    EXPECT_EQ(advance_level_odometer(s.rc->ws, stack), odometer_status::exhausted);
}

TEST(ReplicationStack, GlobalAndLocalRepeatsWithMaterialSteps) {
    replication_session s;
    ASSERT_TRUE(s.allocated);
    s.set_global_translation(1, 100, 0, 0);
    s.set_global_translation(2, 200, 0, 0);
    for (int k = 1; k <= 3; ++k) s.set_local_translation(k, 0, static_cast<float>(k), 0);
    const std::vector<int32_t> grep = {1, 2};
    const std::vector<int32_t> lrep = {1, 2, 3};
    // The numbers after the lists are the material step per global choice, the step per local
    // choice and the coordinate kind.
    part_repeat_lists repeats{grep, lrep, 10, 1, 0};
    const std::vector<copy_seen> copies = generate_copies(s, {}, repeats, {0, 0, 0});
    ASSERT_EQ(copies.size(), 6u);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE(i);
        const auto g = static_cast<int32_t>(i / 3) + 1;
        const auto l = static_cast<int32_t>(i % 3) + 1;
        EXPECT_EQ(copies[i].counters, (std::vector<int32_t>{g, l}));
        // For i = 4 both g and l are 2: the offset is 1 x 10 + 1 = 11 and the origin lands at
        // (200, 2, 0). The local list steps fastest.
        EXPECT_EQ(copies[i].material_offset, (g - 1) * 10 + (l - 1));
        expect_point_within_2e5(copies[i].placed, {100.0f * static_cast<float>(g), static_cast<float>(l), 0});
    }

    // A 0 in the global list gives a copy unmoved for that choice; a number
    // beyond the table places nothing.
    const std::vector<int32_t> with_zero = {0, 1, 7};
    // The 7 still takes its turn, so three numbers give three copies, unlike grep in a level
    // definition, which drops a number not defined.
    const std::vector<copy_seen> more = generate_copies(s, {}, {with_zero, {}, 0, 0, 0}, {0, 0, 0});
    ASSERT_EQ(more.size(), 3u);
    expect_point_within_2e5(more[0].placed, {0, 0, 0});
    expect_point_within_2e5(more[1].placed, {100, 0, 0});
    expect_point_within_2e5(more[2].placed, {0, 0, 0});
}

TEST(ReplicationStack, LevelsStepSlowerThanRepeats) {
    replication_session s;
    ASSERT_TRUE(s.allocated);
    s.set_global_translation(1, 0, 0, 1);
    ASSERT_EQ(s.lev("1 grep 0 1 ; ;"), level_status::done);
    const active_level_stack active = push_levels(s, "1");
    const std::vector<int32_t> grep = {0, 1};
    const std::vector<copy_seen> copies = generate_copies(s, active, {grep, {}, 0, 0, 0}, {0, 0, 0});
    ASSERT_EQ(copies.size(), 4u);
    const std::vector<std::vector<int32_t>> order = {{1, 1}, {1, 2}, {2, 1}, {2, 2}};
    // The level and the repeat list each add 0 or 1 to z. The second and third copies both land at
    // z = 1, so only the counters tell their order.
    const std::array<float, 4> z = {0, 1, 1, 2};
    for (std::size_t i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(copies[i].counters, order[i]);
        expect_point_within_2e5(copies[i].placed, {0, 0, z[i]});
    }
}

TEST(ReplicationStack, HandednessOfReflectionsAndRotations) {
    struct handedness_case {
        std::string_view definition;
        float handedness;
    };
    // The factor follows the sign of the determinant, not of single matrix entries: rz 180 has two
    // entries of -1 on its diagonal and still counts as 1, while xsca -1 has one and gives -1.
    const handedness_case cases[] = {
        {"1 levct 1 rz 180 ; ;", 1.0f},
        {"1 levct 1 rz 90 ; ;", 1.0f},
        {"1 levct 1 rxy ; ;", -1.0f},
        {"1 levct 1 xsca -1 ; ;", -1.0f},
        {"1 cyli ;", 1.0f},
    };
    for (const handedness_case& c : cases) {
        SCOPED_TRACE(c.definition);
        replication_session s;
        ASSERT_TRUE(s.allocated);
        ASSERT_EQ(s.lev(c.definition), level_status::done);
        const std::vector<copy_seen> copies = generate_copies(s, push_levels(s, "1"), {});
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0].handedness, c.handedness);
    }
}

TEST(ReplicationStack, RefusedProductAppliesNothing) {
    replication_session s;
    ASSERT_TRUE(s.allocated);
    ASSERT_EQ(s.lev("1 cyli ;"), level_status::done);
    // The product of two coordinate kinds is refused, but level 2 keeps a record for it and can be
    // activated.
    s.lev("2 prod 1 1 ;");
    const std::vector<copy_seen> copies = generate_copies(s, push_levels(s, "2"), {});
    ASSERT_EQ(copies.size(), 1u);
    expect_point_within_2e5(copies[0].placed, {1, 2, 3});
    // The entry keeps its place in the stack though it moves nothing, so the count follows the
    // depth of the stack.
    ASSERT_EQ(s.rc->global_transforms.count, 1);
    EXPECT_EQ(s.rc->global_transforms.records[0][0], 0.0f);  // handed over as none
}

TEST(ReplicationStack, StackDeeperThanTwentyIsRefused) {
    replication_session s;
    ASSERT_TRUE(s.allocated);
    ASSERT_EQ(s.lev("1 levct 1 mx 1 ; ;"), level_status::done);
    std::string pushes;
    for (int i = 0; i < 21; ++i) pushes += "1 ";
    // The limit of 50 active levels and the limit of 20 stack entries are separate; 21 levels pass
    // the first and fail the second when copies are generated.
    active_level_stack active = push_levels(s, pushes);
    ASSERT_EQ(active.count, 21);  // activation refuses only a 51st level
    s.output.clear();
    EXPECT_TRUE(generate_copies(s, active, {}).empty());
    EXPECT_EQ(s.output.substr(0, s.output.find('\n')),
              " error - more than 20 transformations in the replication stack");

    // Nineteen levels and two repeat lists: one entry too many.
    active.count = 19;
    const std::vector<int32_t> list = {0};
    s.output.clear();
    // Each list that isn't empty takes one entry, so 19 + 2 = 21 is refused although the levels
    // alone would fit.
    EXPECT_TRUE(generate_copies(s, active, {list, list, 0, 0, 0}).empty());
    EXPECT_EQ(s.output.substr(0, s.output.find('\n')),
              " error - more than 20 transformations in the replication stack");

    // Twenty exactly fit.
    s.output.clear();
    // With one list the depth is 19 + 1 = 20. The levels have one record each and the list one
    // number, so a single copy results.
    EXPECT_EQ(generate_copies(s, active, {list, {}, 0, 0, 0}).size(), 1u);
    EXPECT_EQ(s.output, "");
    EXPECT_EQ(s.rc->global_transforms.count, 20);
}

}  // namespace
}  // namespace hf::part
