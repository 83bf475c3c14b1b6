// Node sets from part regions: the nodes each nset command gathers over the
// copies of a part, and the operators applied after the last copy.
#include "commands/definitions/node_set_regions.h"

#include <gtest/gtest.h>

#include <vector>

#include "../command_context_fixture.h"
#include "merge/node_sets/node_set_store.h"
#include "part/index_space/region_lists.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/region_commands/node_set_commands.h"

namespace hf::commands {
namespace {

using nodes = std::vector<int32_t>;

// A part of 4 x 3 x 1 nodes, numbered i fastest from `first` in each copy.
class NodeSetRegionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        st.space.reduced_index_counts = {4, 3, 1};
        for (std::size_t d = 0; d < 3; ++d) {
            for (int32_t m = 1; m <= 4; ++m) st.space.reduced_index_maps[d][static_cast<std::size_t>(m - 1)] = m;
        }
        st.sizes.full_index_counts = {4, 3, 1};
        part::rewind_region_list(st.lists, 0);
        ASSERT_TRUE(rc().ws.resize_ws_array(run::ws_slot::part_status, 12));
        rc().counts.node_count = 24;
    }
    run::run_context& rc() { return run.rc(); }
    // Numbers the copy's nodes first, first + 1, ...; the listed positions
    // (from 1) stay unnumbered.
    void number_copy(int32_t first, const nodes& unnumbered = {}) {
        std::span<int32_t> status = rc().ws.array(run::ws_slot::part_status);
        for (int32_t p = 0; p < 12; ++p) status[static_cast<std::size_t>(p)] = first + p;
        for (const int32_t p : unnumbered) status[static_cast<std::size_t>(p - 1)] = 100'000'000;
    }
    int32_t named_set(std::string_view name, const nodes& content = {}) {
        int32_t set = 0, first_cell = 0;
        EXPECT_TRUE(merge::find_or_add_node_set(rc().ws, name, set, first_cell));
        merge::rewind_node_set(rc().ws, set);
        for (const int32_t n : content) EXPECT_TRUE(merge::append_node_to_set(rc().ws, set, n));
        return set;
    }
    void add_record(int32_t sequence, std::array<int32_t, 6> box, int32_t set, part::node_set_operator op) {
        std::copy(box.begin(), box.end(), st.space.current_region.begin());
        st.space.current_region[6] = set;
        st.space.current_region[7] = set;
        st.space.current_region[8] = static_cast<int32_t>(op);
        st.lists.command_sequence_counter = sequence;
        ASSERT_EQ(part::append_region_record({rc().ws, st.lists, st.space}, part::region_list::node_sets,
                                             part::node_set_record_fields),
                  part::region_list_status::ok);
    }
    nodes content(int32_t set) { return merge::node_set_nodes(rc().ws, set); }

    command_text_run run{""};
    part::part_phase_state st;
};

using op = part::node_set_operator;

TEST_F(NodeSetRegionsTest, OperatorsApplyInCommandOrder) {
    struct row {
        const char* name;
        nodes before;
        op first, second;
        nodes after;
        nodes unnumbered;  // positions of the part's nodes left without a number
    };
    // First command: the row j = 1 (nodes 1-4); second: i 2-3, j 1-2 (2, 3, 6, 7).
    const row rows[] = {
        {"eq-minus", {9}, op::assignment, op::difference, {1, 4}, {}},
        {"and", {9, 4, 1}, op::set_union, op::intersection, {2, 3}, {}},
        // Unnumbered (deleted) nodes: both operators run with an empty set.
        {"deleted", {9, 1}, op::difference, op::intersection, {}, {1, 2, 3, 4, 6, 7}},
        {"union", {9, 3}, op::set_union, op::set_union, {9, 3, 1, 2, 4, 6, 7}, {}},
        {"plus", {2}, op::append, op::append, {2, 1, 2, 3, 4, 2, 3, 6, 7}, {}},
    };
    for (const row& c : rows) {
        SCOPED_TRACE(c.name);
        part::rewind_region_list(st.lists, 0);
        const int32_t s = named_set(c.name, c.before);
        add_record(1, {1, 1, 1, 4, 1, 1}, s, c.first);
        add_record(2, {2, 1, 1, 3, 2, 1}, s, c.second);
        number_copy(1, c.unnumbered);
        gather_node_set_regions(rc(), st, {});
        combine_node_sets(rc(), st);
        merge::clear_unnamed_node_sets(rc().ws);
        EXPECT_EQ(content(s), c.after);
    }
}

TEST_F(NodeSetRegionsTest, CopiesGatherIntoOneOperation) {
    const int32_t s = named_set("side", {5});
    add_record(1, {1, 2, 1, 4, 2, 1}, s, op::set_union);  // row j = 2
    number_copy(1);
    gather_node_set_regions(rc(), st, {});
    number_copy(13, {6});  // the second copy has node (2, 2) unnumbered
    gather_node_set_regions(rc(), st, {});
    combine_node_sets(rc(), st);
    EXPECT_EQ(content(s), (nodes{5, 6, 7, 8, 17, 19, 20}));
    merge::clear_unnamed_node_sets(rc().ws);
    EXPECT_EQ(content(merge::find_node_set(rc().ws, "       1")), nodes{});
}

TEST_F(NodeSetRegionsTest, ReversedBoundsOverlapsAndTransitionNodes) {
    const int32_t s = named_set("edge", {99});
    // One command of two records (a progression): the second overlaps the first.
    add_record(4, {4, 1, 1, 1, 1, 1}, s, op::assignment);
    add_record(4, {3, 1, 1, 3, 3, 1}, s, op::assignment);
    const transition_node_key keys[] = {
        {{3, 1, 1, 3, 1, 1}, 30},  // on the row j = 1 and the column i = 3: entered once
        {{1, 2, 1, 2, 2, 1}, 31},  // on neither
        {{3, 3, 1, 3, 3, 1}, 32},  // on the column i = 3 only
    };
    number_copy(1);
    gather_node_set_regions(rc(), st, keys);
    combine_node_sets(rc(), st);
    EXPECT_EQ(content(s), (nodes{4, 3, 2, 1, 30, 7, 11, 32}));
    EXPECT_EQ(temporary_node_set_name(12), "      12");
}

}  // namespace
}  // namespace hf::commands
