// Nodal constraint codes: b and bi records packed per node by OR, the box
// query and the permuted transition table; lb records change nothing.
#include "part/records/nodal_constraint_codes.h"

#include <gtest/gtest.h>

#include <vector>

#include "../completion/element_output_fixture.h"
#include "part/region_commands/boundary_constraint_commands.h"

namespace hf::part {
namespace {

// Each test builds a 3 x 3 x 3 part, puts constraint records into the boundary condition list
// through add, and lets the code under test turn the whole list into packed integers. A node's
// word is the OR of the codes of the global records whose boxes hold it, so expected values are
// plain sums of powers of eight. codes starts from 27 zero words; the tests that call the
// functions directly supply their own array to see what is left alone or overwritten.
class NodalConstraintCodes : public testing_support::element_output_test {
protected:
    void SetUp() override { make_part(3, 3, 3); }
    void add(const region_bound_block& box, constraint_flags flags, constraint_frame frame = constraint_frame::global) {
        lists.command_sequence_counter += 1;
        auto& f = space.current_region;
        // The region words are shared by successive calls, so they are cleared first; otherwise
        // words of the previous record would be appended again.
        std::fill(f.begin(), f.end(), 0);
        std::copy(box.begin(), box.end(), f.begin());
        std::copy(flags.begin(), flags.end(), f.begin() + 6);
        f[12] = static_cast<int32_t>(frame);
        f[13] = 4;
        ASSERT_EQ(append_region_record({rc->ws, lists, space}, region_list::boundary_conditions, boundary_record_fields),
                  region_list_status::ok);
    }
    std::vector<int32_t> codes() {
        std::vector<int32_t> c(27, 0);
        set_nodal_constraint_codes({rc->ws, lists, space}, c, 3, 3, 3);
        return c;
    }
    // The code of flag n (from 0) is 8 to the power n, three bits apart, so the codes of different
    // flags can be added or ORed without touching each other.
    static constexpr int32_t x = 1, y = 8, z = 64;
};

TEST_F(NodalConstraintCodes, RecordsCombineByOrWhateverTheirOrder) {
    // A flag of 3 means not given and adds no bits, just as a 0 does. This record gives x alone to
    // i = 1 and 2, the next one y alone to i = 2 and 3, so only i = 2 gets 1 + 8 = 9.
    add({1, 1, 1, 2, 3, 3}, {1, 3, 3, 3, 3, 3});
    add({2, 1, 1, 3, 3, 3}, {0, 1, 3, 3, 3, 3});
    add({1, 1, 1, 3, 3, 3}, {3, 3, 3, 3, 3, 3});                            // nothing given
    add({1, 1, 1, 3, 3, 3}, {1, 1, 1, 1, 1, 1}, constraint_frame::local);  // lb: no code
    const std::vector<int32_t> c = codes();
    for (int32_t k = 1; k <= 3; ++k) {
        for (int32_t j = 1; j <= 3; ++j) {
            EXPECT_EQ(c[nodes.node_position(1, j, k)], x);
            EXPECT_EQ(c[nodes.node_position(2, j, k)], x + y);  // a later dx 0 releases nothing
            EXPECT_EQ(c[nodes.node_position(3, j, k)], y);
        }
    }
}

TEST_F(NodalConstraintCodes, NoGlobalRecordLeavesTheCodes) {
    add({1, 1, 1, 3, 3, 3}, {1, 1, 1, 0, 0, 0}, constraint_frame::local);
    // The words start at 5 rather than 0, so that clearing the array would show as a failure.
    std::vector<int32_t> c(27, 5);
    set_nodal_constraint_codes({rc->ws, lists, space}, c, 3, 3, 3);
    EXPECT_EQ(c, std::vector<int32_t>(27, 5));
}

TEST_F(NodalConstraintCodes, AFullyFixedNodeAndTheDisplacementCode) {
    add({1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1});
    add({3, 3, 3, 3, 3, 3}, {1, 1, 1, 3, 3, 3});
    const std::vector<int32_t> c = codes();
    EXPECT_EQ(c[nodes.node_position(1, 1, 1)], 1 + 8 + 64 + 512 + 4096 + 32768);
    // 73 = 1 + 8 + 64: the three displacement flags, with nothing from the three flags of 3.
    EXPECT_EQ(c[nodes.node_position(3, 3, 3)], 73);
}

TEST_F(NodalConstraintCodes, TransitionTableHoldsOnlyWholeContainedEntries) {
    add({1, 1, 1, 1, 3, 3}, {0, 0, 1, 3, 3, 3});  // the face i = 1
    std::array<int32_t, 27> out{};
    fill_transition_constraint_table({rc->ws, lists, space}, 1, 1, {1, 1, 1, 3, 3, 3}, out);
    // Subscripts count from 1 and the first one runs fastest: at(3, 1, 1) is out[2] and at(2, 3,
    // 1) is out[7].
    const auto at = [&](int a, int b, int c) { return out[static_cast<std::size_t>((a - 1) + 3 * (b - 1) + 9 * (c - 1))]; };
    for (int b = 1; b <= 3; ++b) {
        for (int c = 1; c <= 3; ++c) {
            SCOPED_TRACE(::testing::Message() << b << " " << c);
            EXPECT_EQ(at(1, b, c), z);
            EXPECT_EQ(at(2, b, c), 0);  // the box reaches beyond i = 1
            EXPECT_EQ(at(3, b, c), 0);
        }
    }
    // Order 3 puts j first; direction -1 mirrors it: T(1,1,1) lands at out(3,1,1).
    add({1, 1, 1, 1, 1, 1}, {1, 3, 3, 3, 3, 3});
    fill_transition_constraint_table({rc->ws, lists, space}, 3, -1, {1, 1, 1, 3, 3, 3}, out);
    // The face record added earlier is still in the list and also holds node (1, 1, 1), so its z
    // joins the new x: 1 + 64 = 65.
    EXPECT_EQ(at(3, 1, 1), x + z);
    EXPECT_EQ(constraint_code_of_box({rc->ws, lists, space}, {1, 1, 1, 1, 1, 1}), x + z);
    // This box reaches i = 2, and no record contains it whole; covering a part of it gives no
    // code.
    EXPECT_EQ(constraint_code_of_box({rc->ws, lists, space}, {1, 1, 1, 2, 1, 1}), 0);
}

}  // namespace
}  // namespace hf::part
