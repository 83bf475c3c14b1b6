// The face-region pass on small block parts: which nodes around a face
// region it reopens (the blocks on both sides, the faces and lines standing
// on it, the lines that end inside it), which it leaves, and the records it
// passes over.
#include <gtest/gtest.h>

#include <memory>

#include "../completion/part_end_fixture.h"
#include "part/completion/later_subsystem_passes.h"
#include "part/node_arrays/attribute_bits.h"

namespace hf::part {
namespace {

// A block part read from `text` (after "block"), every node at status
// `code`, and the pass context of its end.
struct face_pass_part {
    testing::block_part_run part;
    part_node_arrays nodes;
    std::unique_ptr<end_of_part_pass_context> ctx;

    explicit face_pass_part(std::string_view text, int32_t code = node_status::relaxed) : part(text) {
        EXPECT_TRUE(part.read_part()) << part.transcript();
        mark_partition_attributes(part.lists(), part.st().sizes.attribute_sections, 0);
        const auto& full = part.st().sizes.full_index_counts;
        nodes = node_arrays_of(part.rc().ws, full[0], full[1], full[2]);
        for (int32_t& c : nodes.status) c = code;
        ctx = std::make_unique<end_of_part_pass_context>(
            end_of_part_pass_context{part.rc(), part.st(), nodes, {}, {}, {}, {}, {}, 1.0f});
    }
    int32_t& status(int32_t i, int32_t j, int32_t k) { return nodes.status[nodes.node_position(i, j, k)]; }
};

struct node_code {
    std::array<int32_t, 3> at;
    int32_t code;
};

TEST(FaceRegionPass, ReopensTheCellsAroundAFaceAndNothingOnIt) {
    face_pass_part p(" 1 3 5; 1 3 5; 1 3 5; 0 1 2; 0 1 2; 0 1 2;\nrelax 1 1 2 3 3 2 10 0 1\nendpart\n");
    p.status(4, 4, 2) = node_status::fixed;
    p.status(2, 4, 4) = node_status::given_corner;
    EXPECT_EQ(process_face_regions(*p.ctx), 1);
    const node_code expected[] = {
        {{2, 2, 2}, -1},  {{4, 2, 4}, -1},  // inside the blocks below and above
        {{3, 2, 2}, -1},  {{2, 3, 4}, -1},  // inside face cells standing on inner grid lines
        {{3, 3, 2}, -1},  {{3, 3, 4}, -1},  // on the lines standing on the inner corner
        {{4, 4, 2}, -5},  {{2, 4, 4}, -1},  // fixed and already reopened nodes stay
        {{1, 2, 2}, -11}, {{5, 2, 2}, -11},  // face cells on the face's border lines
        {{2, 2, 3}, -11}, {{3, 3, 3}, -11},  // the face's own nodes
        {{2, 2, 1}, -11},                    // beyond the blocks
    };
    for (const node_code& n : expected) {
        SCOPED_TRACE(::testing::Message() << n.at[0] << " " << n.at[1] << " " << n.at[2]);
        EXPECT_EQ(p.status(n.at[0], n.at[1], n.at[2]), n.code);
    }
}

TEST(FaceRegionPass, AFaceOnThePartsBoundaryReopensItsInnerSideOnly) {
    face_pass_part p(" 1 3 5; 1 3 5; 1 3 5; 0 1 2; 0 1 2; 0 1 2;\ntf 1 1 3 3 3 3\nendpart\n");
    EXPECT_EQ(process_face_regions(*p.ctx), 1);
    EXPECT_EQ(p.status(2, 2, 4), -1);
    EXPECT_EQ(p.status(2, 2, 2), -11);
}

TEST(FaceRegionPass, ALineEndingInsideTheFaceIsReopenedButItsEnds) {
    face_pass_part p(" 1 3 5; 1 3 5; 1 3 5 7; 0 1 2; 0 1 2; 0 1 2 3;\nrelax 1 1 3 3 3 3 10 0 1\n"
                     "lin 2 2 1 2 2 3\nendpart\n");
    p.status(3, 3, 6) = node_status::on_curve;  // not recomputable
    EXPECT_EQ(process_face_regions(*p.ctx), 1);
    EXPECT_EQ(p.status(3, 3, 2), -1);  // two cells away: reached through the line only
    EXPECT_EQ(p.status(3, 3, 3), -1);
    EXPECT_EQ(p.status(3, 3, 1), -11);
    EXPECT_EQ(p.status(3, 3, 5), -11);
    EXPECT_EQ(p.status(3, 3, 6), node_status::on_curve);
}

TEST(FaceRegionPass, RecordsPassedOver) {
    struct skip_case {
        const char* name;
        const char* text;
        int32_t threshold;
        int32_t result;
    };
    const skip_case cases[] = {
        {"tf over a deleted cell", " 1 3 5; 1 3 5; 1 3 5; 0 1 2; 0 1 2; 0 1 2;\nde 1 1 1 2 2 2\ntf 1 1 1 3 3 1\nendpart\n",
         0, 0},
        {"relax over a deleted cell", " 1 3 5; 1 3 5; 1 3 5; 0 1 2; 0 1 2; 0 1 2;\nde 1 1 1 2 2 2\n"
         "relax 1 1 1 3 3 1 10 0 1\nendpart\n", 0, 1},
        {"a tf block", " 1 3 5; 1 3 5; 1 3 5; 0 1 2; 0 1 2; 0 1 2;\ntf 1 1 1 3 3 3\nendpart\n", 0, 0},
        {"a re-run of the part", " 1 3 5; 1 3 5; 1 3 5; 0 1 2; 0 1 2; 0 1 2;\nrelax 1 1 2 3 3 2 10 0 1\nendpart\n",
         1, 0},
    };
    for (const skip_case& c : cases) {
        SCOPED_TRACE(c.name);
        face_pass_part p(c.text);
        p.part.st().lists.region_skip_threshold = c.threshold;
        EXPECT_EQ(process_face_regions(*p.ctx), c.result);
        EXPECT_EQ(p.status(2, 2, 2), -11);  // in the deleted sub-block, or not reached
        if (c.result == 1) {
          EXPECT_EQ(p.status(4, 2, 2), -1);
        }
    }
}

}  // namespace
}  // namespace hf::part
