// Mesh sequence modification: the moved full indices of the live and the
// signed maps, and the refusals that leave the part as it was.
#include "part/partitions/mesh_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "../region_commands/region_command_fixture.h"
#include "run/input/keyword_reader.h"

namespace hf::part {
namespace {

using run::testing_support::captured_output;

class MeshSequence : public testing_support::region_command_test {
protected:
    // Fills both maps from one signed list so that they agree except in sign; a 0 entry is a break
    // between blocks. Both are cleared first, so no entry of a longer earlier map survives behind
    // the new count.
    void set_map(std::size_t d, std::vector<int32_t> signed_entries) {
        space.reduced_index_maps[d] = {};
        space.signed_index_maps[d] = {};
        for (std::size_t m = 0; m < signed_entries.size(); ++m) {
            space.signed_index_maps[d][m] = signed_entries[m];
            space.reduced_index_maps[d][m] = std::abs(signed_entries[m]);
        }
        space.reduced_index_counts[d] = static_cast<int32_t>(signed_entries.size());
    }
    std::vector<int32_t> map(std::size_t d, bool signed_map = false) const {
        const index_map& m = signed_map ? space.signed_index_maps[d] : space.reduced_index_maps[d];
        return {m.begin(), m.begin() + space.reduced_index_counts[d]};
    }
    // The result is the number of the changed direction, 1 for i and 2 for j, or 0 after a
    // refusal. It does not count changed intervals: "i -2 3" changes two and still gives 1.
    int32_t mseq(const std::string& typed, int32_t order = 1) {
        type({typed});
        return parse_mseq_command(space, io, order, {9, 2, 2}, 0);
    }
};

TEST_F(MeshSequence, ChangesMoveTheLaterFullIndices) {
    struct mseq_case {
        const char* typed;
        int32_t order;
        std::vector<int32_t> map, signed_map;
    };
    // One number is typed per interval, scaled by the element order, and the changes add up along
    // the map. From 1 5 9, "-2 3" gives 5 - 2 = 3 and 9 - 2 + 3 = 10; with order 2, "2 0" moves by
    // 4. A negative entry moves in magnitude and keeps its sign.
    const mseq_case cases[] = {
        {"i 2 0", 1, {1, 7, 11}, {1, 7, -11}},
        {"i 2 0", 2, {1, 9, 13}, {1, 9, -13}},
        {"i -2 3", 1, {1, 3, 10}, {1, 3, -10}},
    };
    for (const mseq_case& c : cases) {
        SCOPED_TRACE(c.typed);
        set_map(0, {1, 5, -9});
        EXPECT_EQ(mseq(c.typed, c.order), 1);
        EXPECT_EQ(map(0), c.map);
        EXPECT_EQ(map(0, true), c.signed_map);
    }
    // Across a break: the null entry stays, the block after it moves.
    set_map(1, {1, 3, 0, 5, 7});
    // The two intervals touching the null entry take a number as well, here 0: 3 + 1 = 4, 5 + 1 =
    // 6 and 7 + 1 + 2 = 10.
    EXPECT_EQ(mseq("j 1 0 0 2"), 2);
    EXPECT_EQ(map(1), (std::vector<int32_t>{1, 4, 0, 6, 10}));
}

TEST_F(MeshSequence, RefusalsLeaveThePart) {
    struct refusal_case {
        const char* typed;
        const char* message;
    };
    // A change may not use up its interval: 5 - 4 would fall on index 1, and 9 - 5 = 4 would fall
    // below 5. In the j case the first change is valid alone, yet the whole command is refused.
    const refusal_case cases[] = {
        {"i -4 0", " warning - modification in i in region   1 not allowed"},
        {"i 0 -5", " warning - modification in i in region   2 not allowed"},
        {"j 1 1 0 0", " warning - modification in j in region   2 not allowed"},  // the null interval
        {"k 1", " error - no regions in the k to modify"},
        {"q 1", " error - q        invalid direction"},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.typed);
        set_map(0, {1, 5, 9});
        set_map(1, {1, 3, 0, 5, 7});
        // A single entry has no interval, which is what the k case needs.
        set_map(2, {-1});
        captured_output out;
        EXPECT_EQ(mseq(c.typed), 0);
        EXPECT_NE(out.text().find(c.message), std::string::npos) << out.text();
        EXPECT_EQ(map(0), (std::vector<int32_t>{1, 5, 9}));
        EXPECT_EQ(map(1), (std::vector<int32_t>{1, 3, 0, 5, 7}));
        // The answers left on the line are dropped, not read as commands.
        std::string next;
        EXPECT_EQ(run::read_keyword(io, " block>", next), 0);
        EXPECT_EQ(next.substr(0, 3), "end");
    }
}

}  // namespace
}  // namespace hf::part
