// npb and sc node records read back from unit 18.
#include "part/records/node_records.h"

#include <gtest/gtest.h>

#include <vector>

#include "../completion/element_output_fixture.h"
#include "part/region_commands/node_record_commands.h"

namespace hf::part {
namespace {

// Regions are appended to the output node or smoothing list, one writer turns the list into
// boundary records on unit 18, and the test reads them back in the order written. make must run
// first because it opens the unit. Setting a node's status word after that decides whether the
// writer sees it as numbered.
class NodeRecords : public testing_support::element_output_test {
protected:
    void make(int32_t ni, int32_t nj, int32_t nk) {
        make_part(ni, nj, nk);
        ASSERT_EQ(rc->io.units.open_scratch(18, run::unit_form::unformatted, run::unit_access::direct, 40),
                  run::io_ok);
    }
    void add(region_list l, int nf, const region_bound_block& box, int32_t direction = 0) {
        lists.command_sequence_counter += 1;
        auto& fs = space.current_region;
        std::fill(fs.begin(), fs.end(), 0);
        std::copy(box.begin(), box.end(), fs.begin());
        // Word 7 is the direction of the smoothing lines, 1 for i and 2 for j; output node records
        // leave it at 0.
        fs[6] = direction;
        ASSERT_EQ(append_region_record({rc->ws, lists, space}, l, nf), region_list_status::ok);
    }
    std::vector<run::boundary_record> written() { return records_of(rc->scratch.boundary_records); }
};

TEST_F(NodeRecords, NpbWritesEveryRegionItsNodesAgain) {
    make(2, 2, 2);
    add(region_list::output_nodes, output_node_record_fields, {1, 1, 1, 2, 1, 1});
    // Node (2, 1, 1) lies in both regions and is written twice. The first region loses (1, 1, 1),
    // which has no number, so the total is 1 + 2 = 3.
    add(region_list::output_nodes, output_node_record_fields, {2, 1, 1, 2, 2, 1});
    status_at(1, 1, 1) = 0;
    ASSERT_TRUE(write_npb_records(*rc, {rc->ws, lists, space}, nodes));
    const auto w = written();
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0], (run::boundary_record{number(2, 1, 1), 0, 0, 0, 0, 0, 11, 0, 0, 0}));
    EXPECT_EQ(w[1][0], number(2, 1, 1));
    EXPECT_EQ(w[2][0], number(2, 2, 1));
}

TEST_F(NodeRecords, SmoothingTiesInteriorNodesOfLinesWithNumberedEnds) {
    make(4, 2, 1);
    add(region_list::smoothing_constraints, smoothing_constraint_record_fields, {1, 1, 1, 4, 2, 1}, 1);
    // Along j the lines have only two nodes, both of them ends, so this record writes nothing.
    add(region_list::smoothing_constraints, smoothing_constraint_record_fields, {1, 1, 1, 4, 2, 1}, 2);  // no interior
    // A tie names both end nodes, so one end without a number drops the whole line; only nodes 2
    // and 3 of the line j = 1 remain.
    status_at(4, 2, 1) = 100'000'000;  // the line j = 2 has an unnumbered end
    ASSERT_TRUE(write_smoothing_constraint_records(*rc, {rc->ws, lists, space}, nodes));
    const auto w = written();
    ASSERT_EQ(w.size(), 2u);
    for (int32_t t = 2; t <= 3; ++t) {
        // Word 1 is the tied node, words 2 and 3 the two ends of its line, and word 7 the kind 45.
        EXPECT_EQ(w[static_cast<std::size_t>(t - 2)],
                  (run::boundary_record{number(t, 1, 1), number(1, 1, 1), number(4, 1, 1), 0, 0, 0, 45, 0, 0, 0}));
    }
}

}  // namespace
}  // namespace hf::part
