// Deletion commands: the kinds of region de and dei accept, their records in
// the deleted-region list, their history entries and their refusals.
#include "part/region_commands/region_deletion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "region_command_fixture.h"

namespace hf::part {
namespace {

using run::testing_support::captured_output;
using testing_support::bounds;
using DeleteRegion = testing_support::region_command_test;

struct de_case {
    const char* typed;
    int32_t status;
    std::vector<int32_t> stored;  // empty: nothing stored
};

TEST_F(DeleteRegion, StoresFacesAndBlocksOnly) {
    const de_case cases[] = {
        {"1 2 1 3 4 1", 0, {1, 2, 1, 3, 4, 1}},  // a face
        {"3 4 5 1 2 2", 0, {1, 2, 2, 3, 4, 5}},  // a block, ordered
        {"1 1 1 1 1 4", 2, {}},                  // an edge
        {"2 2 2 2 2 2", 2, {}},                  // a point
        {"1 1 1 11 1 1", 1, {}},                 // out of range: the reader's status
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        reset_part();
        type({c.typed});
        captured_output out;
        EXPECT_EQ(parse_de_command(ctx(), io, "de      "), c.status);
        const auto stored = records(region_list::deleted_regions, deletion_record_fields);
        const std::string text = out.text();
        if (c.stored.empty()) {
            EXPECT_TRUE(stored.empty());
            EXPECT_EQ(history_count(), 0);
            if (c.status == 2) {
                EXPECT_NE(text.find(" error - cannot delete selected region"), std::string::npos);
            }
            continue;
        }
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(bounds(stored[0]), c.stored);
        EXPECT_EQ(stored[0].sequence, 1);
        EXPECT_EQ(history_count(), 1);
        EXPECT_EQ(text.find(" error"), std::string::npos);
    }
}

TEST_F(DeleteRegion, ProgressionStoresEveryFaceUnderOneEntry) {
    type({"1 3;", "-2 -4;", "1 2;"});  // the faces j = 2 and j = 4
    EXPECT_EQ(parse_de_command(ctx(), io, "dei     "), 0);
    const auto stored = records(region_list::deleted_regions, deletion_record_fields);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(bounds(stored[0]), (std::vector<int32_t>{1, 2, 1, 3, 2, 2}));
    EXPECT_EQ(bounds(stored[1]), (std::vector<int32_t>{1, 4, 1, 3, 4, 2}));
    EXPECT_EQ(stored[0].sequence, stored[1].sequence);
    EXPECT_EQ(history_count(), 1);
}

TEST_F(DeleteRegion, ProgressionOfEdgesIsRefused) {
    type({"-2;", "-3;", "1 4;"});  // the k-edge at i = 2, j = 3
    captured_output out;
    EXPECT_EQ(parse_de_command(ctx(), io, "dei     "), 2);
    EXPECT_NE(out.text().find(" error - cannot delete selected region"), std::string::npos);
    EXPECT_TRUE(records(region_list::deleted_regions, deletion_record_fields).empty());
    EXPECT_EQ(lists.command_sequence_counter, 0);
}

// With no word of the work space left, the history entry cannot be made:
// the command is refused and nothing is stored.
TEST_F(DeleteRegion, FullWorkSpaceRefusesTheHistoryEntry) {
    const struct {
        const char* keyword;
        std::vector<std::string> typed;
        const char* message;
    } cases[] = {
        {"de      ", {"1 2 1 3 4 1"}, " error - part history could not be extended"},
        {"dei     ", {"1 3;", "-2 -4;", "1 2;"}, " error - no room for the part history"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        run::work_space full;
        testing_support::fill_work_space(full);
        region_list_store full_lists;
        rewind_region_list(full_lists, 0);
        type(c.typed);
        captured_output out;
        EXPECT_NE(parse_de_command({full, full_lists, space}, io, c.keyword), 0);
        EXPECT_NE(out.text().find(c.message), std::string::npos) << out.text();
        EXPECT_EQ(full.get_ws_array_length(run::ws_slot::part_history), 1);  // no entry
        EXPECT_EQ(full_lists.command_sequence_counter, 0);
    }
}

}  // namespace
}  // namespace hf::part
