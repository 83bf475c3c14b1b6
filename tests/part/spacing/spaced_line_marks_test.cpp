// Marking of spaced lines: which records stamp their interior vertex nodes,
// which nodes take the stamp, and which lines are skipped whole.
#include "part/spacing/spaced_line_marks.h"

#include <gtest/gtest.h>

#include "spaced_part_fixture.h"

namespace hf::part {
namespace {

class SpacedLineMarks : public testing_support::spaced_part_test {
protected:
    void SetUp() override { make_part({1, 3, 5}, {1, 2}, {1, 2}, {0, 1, 2, 3, 4}, {0, 1}, {0, 1}); }
    void mark(int32_t order = 1) {
        attribute_reader attributes(ws, space, table);
        ASSERT_EQ(mark_spaced_edge_lines(ctx(), attributes, order, nodes().status, ni, nj, nk),
                  region_list_status::ok);
    }
};

TEST_F(SpacedLineMarks, StampsPlainInteriorVertexNodes) {
    add_res({1, 1, 1, 3, 1, 1}, 2.0F);  // two reduced intervals
    add_res({1, 2, 1, 2, 2, 1}, 2.0F);  // one: not stamped
    add_nds({1, 1, 2, 2, 1, 2}, 1);     // one, but list 22: stamped
    add_nds({1, 2, 2, 1, 2, 2}, 1);     // a point: nothing
    add_drs({1, 1, 1, 3, 1, 1}, 2.0F, 2.0F);
    mark();
    const struct {
        int32_t I, J, K, code;
    } expected[] = {
        {2, 1, 1, node_status::ratio_stamp},  {3, 1, 1, node_status::given_corner},
        {4, 1, 1, node_status::ratio_stamp},  {1, 1, 1, node_status::given_corner},
        {2, 2, 1, node_status::plain},        {2, 1, 2, node_status::spacing_stamp},
        {1, 2, 2, node_status::given_corner}, {4, 2, 2, node_status::plain},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(std::to_string(e.I) + " " + std::to_string(e.J) + " " + std::to_string(e.K));
        EXPECT_EQ(status(e.I, e.J, e.K), e.code);
    }
}

TEST_F(SpacedLineMarks, SkipsLinesWithADeadEndOrADeletedEdge) {
    status(5, 2, 2) = -13;
    add_drs({1, 2, 2, 3, 2, 2}, 2.0F, 2.0F);
    // Delete the second sub-block: its i-edges touch no live sub-block.
    add_record(4, {2, 1, 1, 3, 2, 2}, {0}, 7);
    mark_partition_attributes(ctx(), table, 0);
    add_drs({1, 1, 1, 3, 1, 1}, 2.0F, 2.0F);
    add_nds({1, 2, 1, 2, 2, 1}, 1);  // within the first sub-block: still stamped
    mark();
    EXPECT_EQ(status(2, 2, 2), node_status::plain);
    EXPECT_EQ(status(2, 1, 1), node_status::plain);
    EXPECT_EQ(status(2, 2, 1), node_status::spacing_stamp);
}

TEST_F(SpacedLineMarks, QuadraticLineStampsItsVertexNodesOnly) {
    make_part({1, 5}, {1, 3}, {1, 3}, {0, 1, 2, 3, 4}, {0, 1, 2}, {0, 1, 2});
    add_nds({1, 1, 1, 2, 1, 1}, 1);
    mark(2);
    EXPECT_EQ(status(3, 1, 1), node_status::spacing_stamp);
    EXPECT_EQ(status(2, 1, 1), node_status::plain);
    EXPECT_EQ(status(4, 1, 1), node_status::plain);
}

TEST_F(SpacedLineMarks, TwoDimensionalPart) {
    make_part({1, 3, 5}, {1, 3}, {-1}, {0, 1, 2, 3, 4}, {0, 1, 2}, {0});
    add_res({1, 2, 7, 3, 2, 9}, 2.0F);  // the k fields are not read
    attribute_reader attributes(ws, space, table);
    ASSERT_EQ(mark_spaced_edge_lines_2d(ctx(), attributes, 1, nodes().status, ni, nj), region_list_status::ok);
    EXPECT_EQ(status(2, 3, 1), node_status::ratio_stamp);
    EXPECT_EQ(status(4, 3, 1), node_status::ratio_stamp);
    EXPECT_EQ(status(2, 1, 1), node_status::plain);
}

}  // namespace
}  // namespace hf::part
