// Region lists: appends, rewinds and walks over several lists, the record
// words and links in slot 14, the skip rules, growth of the slot moving the
// arrays behind it, and refusals of bad list numbers, field counts and links.
#include "part/index_space/region_lists.h"

#include <gtest/gtest.h>

#include <bit>
#include <string_view>
#include <vector>

namespace hf::part {
namespace {

class RegionLists : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ws.allocate(200'000));
        rewind_region_list(lists, 0);
        lists.command_sequence_counter = 1;  // a record numbered 0 is never above the threshold
    }
    region_list_context ctx() { return {ws, lists, space}; }

    // Fills current_region fields 1..nf with base + field number and appends.
    void append(int n, int nf, int32_t base) {
        for (int f = 1; f <= nf; ++f) space.current_region[static_cast<std::size_t>(f - 1)] = base + f;
        ASSERT_EQ(append_region_record(ctx(), n, nf), region_list_status::ok);
    }
    // Walks list n from its head: field 1 and the sequence number of each record fetched.
    std::vector<std::pair<int32_t, int32_t>> walk(int n) {
        std::vector<std::pair<int32_t, int32_t>> seen;
        rewind_region_list(lists, n);
        for (int guard = 0; guard < 10'000; ++guard) {
            int32_t end_flag = 0;
            int32_t sequence = 0;
            EXPECT_EQ(next_region_with_sequence(ctx(), n, sequence, end_flag), region_list_status::ok);
            if (end_flag == 1) break;
            seen.emplace_back(space.current_region[0], sequence);
        }
        return seen;
    }
    float store_real(int32_t word) { return std::bit_cast<float>(ws.array(run::ws_slot::region_store)[static_cast<std::size_t>(word - 1)]); }

    run::work_space ws;
    region_list_store lists;
    part_index_space space;
};

using record_list = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(RegionLists, EmptyListEndsAtOnce) {
    rewind_region_list(lists, 9);
    int32_t end_flag = 0;
    EXPECT_EQ(next_region(ctx(), 9, end_flag), region_list_status::ok);
    EXPECT_EQ(end_flag, 1);
}

TEST_F(RegionLists, InterleavedAppendsKeepEachListInOrder) {
    lists.command_sequence_counter = 1;
    append(7, 11, 100);
    append(3, 15, 300);
    lists.command_sequence_counter = 2;
    append(7, 11, 200);
    append(7, 11, 250);  // a second record of the same command
    lists.command_sequence_counter = 3;
    append(3, 15, 400);
    EXPECT_EQ(walk(7), (record_list{{101, 1}, {201, 2}, {251, 2}}));
    EXPECT_EQ(walk(3), (record_list{{301, 1}, {401, 3}}));
    // Record words: fields, sequence real, link real; the first list-7 record links to the second.
    EXPECT_EQ(lists.head(7), 1);
    EXPECT_EQ(lists.record_length(7), 12);
    EXPECT_EQ(store_real(12), 1.0f);
    EXPECT_EQ(store_real(13), static_cast<float>(1 + 13 + 17));  // after the list-3 record
    EXPECT_EQ(lists.region_store_next_free, 1 + 13 + 17 + 13 + 13 + 17);
    // The append wrote the sequence into current_region field nf + 1.
    EXPECT_EQ(std::bit_cast<float>(space.current_region[15]), 3.0f);
}

TEST_F(RegionLists, FetchLeavesFieldsAboveTheRecord) {
    append(4, 7, 0);
    space.current_region[9] = 4242;
    EXPECT_EQ(walk(4).size(), 1U);
    EXPECT_EQ(space.current_region[9], 4242);
    EXPECT_EQ(space.current_region[6], 7);
}

TEST_F(RegionLists, SkipRulesByListAndThreshold) {
    struct skip_case {
        int list;
        int nf;
        int32_t sequence;
        bool fetched;
    };
    constexpr skip_case cases[] = {
        {9, 16, 5, false}, {9, 16, 6, true},                    // not above the threshold 5
        {4, 7, 3, true},   {4, 7, -3, false},                   // active deletions always
        {2, 8, -3, true},  {14, 7, -9, true}, {14, 7, 2, true}, // sub-blocks and measures whole
        {10, 11, -8, false},                                    // deactivated
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "list " << c.list << " sequence " << c.sequence);
        rewind_region_list(lists, 0);
        lists.region_skip_threshold = 5;
        space.current_region[0] = 77;
        ASSERT_EQ(append_region_record_with_sequence(ctx(), c.list, c.sequence, c.nf), region_list_status::ok);
        const auto seen = walk(c.list);
        ASSERT_EQ(seen.size(), c.fetched ? 1U : 0U);
        if (c.fetched) {
            EXPECT_EQ(seen[0].second, c.sequence);
        }
    }
}

TEST_F(RegionLists, EmptyingAListKeepsTheStoreWords) {
    append(7, 11, 100);
    append(7, 11, 200);
    const int32_t next_free = lists.region_store_next_free;
    rewind_region_list(lists, -7);
    EXPECT_TRUE(walk(7).empty());
    append(7, 11, 300);
    EXPECT_EQ(lists.head(7), next_free);
    EXPECT_EQ(walk(7), (record_list{{301, 1}}));
    // The reset empties everything and restarts the counter and the free word.
    lists.command_sequence_counter = 12;
    rewind_region_list(lists, 0);
    EXPECT_EQ(lists.command_sequence_counter, 0);
    EXPECT_EQ(lists.region_store_next_free, 1);
    EXPECT_TRUE(walk(7).empty());
}

TEST_F(RegionLists, AppendAfterAPartialWalkFindsTheLastRecord) {
    append(11, 7, 100);
    append(11, 7, 200);
    append(11, 7, 300);
    rewind_region_list(lists, 11);
    int32_t end_flag = 0;
    ASSERT_EQ(next_region(ctx(), 11, end_flag), region_list_status::ok);
    append(11, 7, 400);
    EXPECT_EQ(walk(11), (record_list{{101, 1}, {201, 1}, {301, 1}, {401, 1}}));
}

TEST_F(RegionLists, GrowthMovesLaterArraysAndKeepsRecords) {
    // Slot 14 exactly one word short of next_free + nf + 2: the append grows it first.
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::region_store, 1 + 7 + 1));
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::merge_face_table, 4));
    ws.array(run::ws_slot::merge_face_table)[3] = 987;
    const int32_t offset_later = ws.get_ws_array_offset(run::ws_slot::merge_face_table);
    append(4, 7, 0);
    EXPECT_EQ(ws.get_ws_array_length(run::ws_slot::region_store), 1 + 7 + 1 + region_store_growth_words);
    // Many more records, over several growths of the slot.
    for (int32_t r = 1; r <= 400; ++r) {
        lists.command_sequence_counter = r;
        append(r % 2 == 0 ? 9 : 12, r % 2 == 0 ? 16 : 10, 1000 * r);
    }
    EXPECT_GT(ws.get_ws_array_offset(run::ws_slot::merge_face_table), offset_later);
    EXPECT_EQ(ws.array(run::ws_slot::merge_face_table)[3], 987);
    const auto nine = walk(9);
    const auto twelve = walk(12);
    ASSERT_EQ(nine.size(), 200U);
    ASSERT_EQ(twelve.size(), 200U);
    EXPECT_EQ(nine[199], (std::pair<int32_t, int32_t>{400'001, 400}));
    EXPECT_EQ(twelve[0], (std::pair<int32_t, int32_t>{1001, 1}));
    EXPECT_EQ(walk(4).size(), 1U);
}

TEST_F(RegionLists, RefusesBadNumbersAndCounts) {
    int32_t end_flag = 0;
    EXPECT_EQ(append_region_record(ctx(), 0, 7), region_list_status::bad_list_number);
    EXPECT_EQ(append_region_record(ctx(), 51, 7), region_list_status::bad_list_number);
    EXPECT_EQ(append_region_record(ctx(), 3, 0), region_list_status::bad_field_count);
    EXPECT_EQ(append_region_record(ctx(), 3, 32), region_list_status::bad_field_count);
    EXPECT_EQ(append_region_record_with_sequence(ctx(), 3, 1, 31), region_list_status::bad_field_count);
    EXPECT_EQ(next_region(ctx(), 51, end_flag), region_list_status::bad_list_number);
    EXPECT_EQ(end_flag, 1);
    EXPECT_EQ(append_region_record(ctx(), 3, 31), region_list_status::ok);  // the largest record fits
    // Rewinds outside the ranges do nothing.
    const region_list_store before = lists;
    rewind_region_list(lists, 51);
    rewind_region_list(lists, -51);
    EXPECT_EQ(lists.region_list_heads, before.region_list_heads);
    EXPECT_EQ(lists.region_list_cursors, before.region_list_cursors);
    EXPECT_FALSE(region_list_status_message(region_list_status::broken_link).empty());
}

TEST(RegionListMessages, EveryStatusHasItsText) {
    const struct {
        region_list_status status;
        std::string_view text;
    } cases[] = {
        {region_list_status::ok, ""},
        {region_list_status::bad_list_number, " error - region list number outside 1 to 50"},
        {region_list_status::bad_field_count, " error - region record field count outside the region record"},
        {region_list_status::store_exhausted, " error - no room in the work space for region records"},
        {region_list_status::store_too_long, " error - too many region records in the part"},
        {region_list_status::broken_link, " error - region list link outside the region store"},
        {static_cast<region_list_status>(9), " error - region list failure"},  // no such status
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        EXPECT_EQ(region_list_status_message(c.status), c.text);
    }
}

TEST_F(RegionLists, BrokenLinksEndTheWalk) {
    append(7, 11, 100);
    append(7, 11, 200);
    struct link_case {
        float link;
    };
    // Backwards (a cycle), beyond the store, not a whole number.
    constexpr link_case cases[] = {{1.0f}, {1.0e6f}, {14.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        ws.array(run::ws_slot::region_store)[12] = std::bit_cast<int32_t>(c.link);
        rewind_region_list(lists, 7);
        int32_t end_flag = 0;
        region_list_status status = region_list_status::ok;
        for (int fetch = 0; fetch < 3 && status == region_list_status::ok && end_flag == 0; ++fetch) {
            status = next_region(ctx(), 7, end_flag);
        }
        EXPECT_EQ(status, region_list_status::broken_link);
        EXPECT_EQ(end_flag, 1);
        EXPECT_EQ(lists.cursor(7), 0);
        EXPECT_EQ(append_region_record(ctx(), 7, 11), region_list_status::broken_link);
    }
    // A cursor left outside the store is refused too.
    lists.cursor(7) = 5000;
    int32_t end_flag = 0;
    EXPECT_EQ(next_region(ctx(), 7, end_flag), region_list_status::broken_link);
}

}  // namespace
}  // namespace hf::part
