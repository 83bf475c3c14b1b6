// Part history table: the records of regions, progressions and commands
// without a domain, the restore of a progression, the descriptions of the
// region lists, and the exact lines of the history listing.
#include "part/index_space/part_history.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::part {
namespace {

using run::testing_support::captured_output;

// Checks the numbered command history of a part, from the words an entry leaves in the
// part_history slot to the text of the listing. The fixture gives each test a newly allocated work
// space, reset region lists and a one-word history slot. A command is played in two steps:
// record_history_entry raises the shared command counter and may add a history record, then
// append_region_record stamps that counter into a list record. The listing joins the two by this
// number, so the steps must keep that order. The description tests pass plain arrays to
// history_description and need no stored records.
class PartHistory : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ws.allocate(200'000));
        // List number 0 resets the whole store. The counter returns to 0, so the first entry a
        // test records becomes number 1.
        rewind_region_list(lists, 0);
        // The slot starts with one word that belongs to no record, which is why table() skips a
        // word and the first record begins at index 1.
        ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::part_history, 1));
    }
    // The context refers to the fixture's own members, so a temporary one per call is enough and
    // the tests can read the effects in ws, lists and space afterwards.
    region_list_context ctx() { return {ws, lists, space}; }
    void set_region(std::array<int32_t, 6> bounds) {
        for (std::size_t w = 0; w < 6; ++w) space.current_region[w] = bounds[w];
    }
    // A command with a region: its history record, then one record in list n.
    void region_command(int n, int nf, std::array<int32_t, 6> bounds, std::vector<std::pair<int, int32_t>> fields = {}) {
        set_region(bounds);
        // Kind 1 takes its bounds from current_region, so they must be set before. This call also
        // raises the counter that the append stores; with the two swapped, the list record would
        // carry the previous command's number.
        ASSERT_EQ(record_history_entry(ctx(), 1), history_status::ok);
        // Field numbers start at 1 and the bounds fill 1 to 6, so {7, 1} sets index 6. Fields not
        // named here keep what an earlier command left in them.
        for (const auto& [f, v] : fields) space.current_region[static_cast<std::size_t>(f - 1)] = v;
        ASSERT_EQ(append_region_record(ctx(), n, nf), region_list_status::ok);
    }
    std::vector<int32_t> table() {
        const auto slot = ws.array(run::ws_slot::part_history);
        return {slot.begin() + 1, slot.end()};
    }
    std::string listing() {
        captured_output out;
        list_part_history(ctx(), io);
        return out.text();
    }

    run::work_space ws;
    region_list_store lists;
    part_index_space space;
    run::command_io io;
};

constexpr std::string_view title = " H I S T O R Y   T A B L E\n (for HIGHLIGHTED REGION)\n \n";

TEST_F(PartHistory, RecordsRegionsProgressionsAndGaps) {
    set_region({1, 2, 3, 4, 5, 6});
    ASSERT_EQ(record_history_entry(ctx(), 1), history_status::ok);
    const std::array<int32_t, 2> i{1, 2};
    const std::array<int32_t, 3> j{1, -2, 3};
    const std::array<int32_t, 1> k{-4};
    ASSERT_EQ(record_history_entry(ctx(), 2, {{i, j, k}}), history_status::ok);
    ASSERT_EQ(record_history_entry(ctx(), -1), history_status::ok);  // only the counter
    ASSERT_EQ(record_history_entry(ctx(), 0), history_status::ok);
    EXPECT_EQ(lists.command_sequence_counter, 4);
    // A record is its length, command number and kind, then its data, and the length counts
    // itself. The region needs 3 + 6 = 9 words. The progression adds three counts and its entries,
    // 3 + 3 + (2 + 3 + 1) = 12. An entry without a domain stops at 3 words. Number 3 is absent
    // because -1 stored nothing.
    EXPECT_EQ(table(), (std::vector<int32_t>{9, 1, 1, 1, 2, 3, 4, 5, 6,  //
                                             12, 2, 2, 2, 3, 1, 1, 2, 1, -2, 3, -4,  //
                                             3, 4, 0}));
}

TEST_F(PartHistory, RefusesOverlongProgressionAndKeepsTheCounter) {
    std::vector<int32_t> long_list(max_progression_entries + 1, 1);
    // One entry too many in the i list is enough for a refusal, even with j and k empty. The
    // refused command uses up no number and the slot keeps its single starting word.
    EXPECT_EQ(record_history_entry(ctx(), 2, {{long_list, {}, {}}}), history_status::bad_progression);
    EXPECT_EQ(lists.command_sequence_counter, 0);
    EXPECT_EQ(ws.get_ws_array_length(run::ws_slot::part_history), 1);
}

TEST_F(PartHistory, RestoresTheFirstProgressionAtOrAfterANumber) {
    set_region({1, 1, 1, 2, 2, 2});
    ASSERT_EQ(record_history_entry(ctx(), 1), history_status::ok);
    const std::array<int32_t, 2> i{1, 3};
    const std::array<int32_t, 1> j{-2};
    const std::array<int32_t, 2> k{2, 4};
    ASSERT_EQ(record_history_entry(ctx(), 2, {{i, j, k}}), history_status::ok);

    std::array<std::array<int32_t, max_progression_entries>, 3> out{};
    std::array<int32_t, 3> counts{};
    // The walk passes record 1, whose number is below 2, and splits the next record by its counts
    // 2, 1 and 2 over the three buffers. The sign of an entry such as -2 is kept.
    EXPECT_EQ(restore_index_progression(ws, 2, {out[0], out[1], out[2]}, counts), history_status::ok);
    EXPECT_EQ(counts, (std::array<int32_t, 3>{2, 1, 2}));
    EXPECT_EQ(out[0][1], 3);
    EXPECT_EQ(out[1][0], -2);
    EXPECT_EQ(out[2][1], 4);
    // The region record is not a progression; past the last record nothing is restored.
    EXPECT_EQ(restore_index_progression(ws, 1, {out[0], out[1], out[2]}, counts), history_status::not_progression);
    EXPECT_EQ(restore_index_progression(ws, 3, {out[0], out[1], out[2]}, counts), history_status::not_found);
    std::array<int32_t, 1> small{};
    // The stored i list has two entries, so a one-word buffer is refused although j and k would
    // fit.
    EXPECT_EQ(restore_index_progression(ws, 2, {small, out[1], out[2]}, counts), history_status::no_room);
    // A record length that leaves the table ends the walk.
    ws.array(run::ws_slot::part_history)[1] = 500;
    // Index 1 is the length word of the first record. The table has 1 + 9 + 11 = 21 words, so a
    // length of 500 leads past its end, and record 2 is not reached although its own words are
    // intact.
    EXPECT_EQ(restore_index_progression(ws, 2, {out[0], out[1], out[2]}, counts), history_status::not_found);
}

TEST_F(PartHistory, DescriptionsByListAndSelector) {
    struct description_case {
        int list;
        std::vector<std::pair<int, int32_t>> fields;  // field number, value
        std::string text;
    };
    // Record words are int32_t, so a real field is held as its bit pattern. A plain conversion
    // would turn 0.5 into 0.
    const auto real = [](float x) { return std::bit_cast<int32_t>(x); };
    // Leading and trailing blanks are part of the expected text. The field that selects the
    // wording depends on the list: 12 for list 9, 13 for list 16. In list 32 field 8 picks the
    // form: 1 prints the curve from field 7, here 12, while 4 prints the surface from field 9 and
    // the edge from field 10.
    const std::vector<description_case> cases = {
        {3, {{7, 1}, {8, 0}, {9, 1}, {10, 0}, {11, 0}, {12, 1}}, " boundary dx 1 dy 0 dz 1 rx 0 ry 0 rz 1"},
        {4, {}, " delete "},
        {5, {{7, 4}}, " move regions "},
        {5, {{7, 9}}, ""},  // a code the table does not name
        {7, {{7, 1}}, " material "},
        {7, {{7, 5}}, " volumetric heat "},
        {9, {{12, 202}}, " sperical velocity "},
        {10, {{7, 3}}, " transfinite interpolation "},
        {15, {{7, real(1.0f)}, {8, real(0.0f)}, {9, real(1.0f)}, {10, real(0.0f)}},
         " orient shell face toward " + run::format_real_field_b(0.0f) + " " + run::format_real_field_b(1.0f) + " " +
             run::format_real_field_b(0.0f) + " "},
        {15, {{7, real(0.5f)}}, " shell face orientation not set "},
        {16, {{13, -12}}, " non-reflecting "},
        {17, {{7, 3}}, " beams in k-direction "},
        {18, {{7, 4}}, " expression for the t1 temporary variable "},
        {32, {{7, 12}, {8, 1}}, " distribute edges along curve    12"},
        {32, {{8, 4}, {9, 3}, {10, 2}}, " distribute edge along surface      3, edge      2"},
        {27, {}, " supblk - grid decomposition "},
        {45, {}, " unknown "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from zeros for each case makes unnamed fields read 0 instead of values from the
        // case before.
        std::array<int32_t, 31> fields{};
        for (const auto& [f, v] : c.fields) fields[static_cast<std::size_t>(f - 1)] = v;
        EXPECT_EQ(history_description(c.list, fields), c.text);
    }
    // A record too short for its selector gives no description.
    std::array<int32_t, 6> short_record{};
    // List 9 selects by field 12, but six words hold no more than the bounds.
    EXPECT_EQ(history_description(9, short_record), "");
}

TEST_F(PartHistory, NamedRegionDescriptions) {
    struct name_case {
        std::string packed;
        std::string text;
    };
    const std::vector<name_case> cases = {
        {"inflow                          ", " region named \"inflow\""},
        {"\x1bI\x02pipe", " INLET named \"pipe\" (right)"},
        {"\x1bWside", " WALL named \"side\""},
        {"\x1bZside", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::array<int32_t, 14> fields{};
        // The name fills fields 7 to 14, the eight words right behind the bounds.
        run::pack_text_into_words(c.packed, static_cast<int>(c.packed.size()), std::span(fields).subspan(6, 8), 8);
        EXPECT_EQ(history_description(38, fields), c.text);
    }
}

TEST_F(PartHistory, ListingWithoutCommandsHasOnlyTheTitle) {
    ASSERT_EQ(record_history_entry(ctx(), -1), history_status::ok);  // the sub-block rebuild
    EXPECT_EQ(listing(), title);
}

TEST_F(PartHistory, ListingShowsStatusNumberDescriptionAndDomain) {
    ASSERT_EQ(record_history_entry(ctx(), -1), history_status::ok);  // 1: sub-blocks
    region_command(4, 7, {1, 1, 1, 2, 2, 2});                        // 2: de
    region_command(7, 11, {1, 1, 1, 3, 3, 3}, {{7, 1}});             // 3: mt
    // 4: ssf, its records in lists 19 and 8: listed once, by list 8.
    set_region({1, 1, 2, 3, 3, 2});
    ASSERT_EQ(record_history_entry(ctx(), 1), history_status::ok);
    ASSERT_EQ(append_region_record(ctx(), 19, 29), region_list_status::ok);
    ASSERT_EQ(append_region_record(ctx(), 8, 29), region_list_status::ok);
    // 5: dei by progression, two records in list 4.
    const std::array<int32_t, 2> i{1, 2};
    const std::array<int32_t, 1> j{-3};
    const std::array<int32_t, 2> k{1, 2};
    ASSERT_EQ(record_history_entry(ctx(), 2, {{i, j, k}}), history_status::ok);
    // An append does not raise the counter, so both records carry number 5 and the command still
    // gets one entry in the listing.
    ASSERT_EQ(append_region_record(ctx(), 4, 7), region_list_status::ok);
    ASSERT_EQ(append_region_record(ctx(), 4, 7), region_list_status::ok);
    // 6 and 8: commands without a domain; 7: a record without a history entry.
    ASSERT_EQ(record_history_entry(ctx(), 0), history_status::ok);
    ASSERT_EQ(append_region_record(ctx(), 11, 7), region_list_status::ok);
    // This raises the counter to 7 without storing a history record. Command 7 is still listed,
    // with a blank domain line, because history record 8 follows it; number 9 has no later record.
    ASSERT_EQ(record_history_entry(ctx(), -1), history_status::ok);
    ASSERT_EQ(append_region_record(ctx(), 28, 7), region_list_status::ok);
    ASSERT_EQ(record_history_entry(ctx(), 0), history_status::ok);
    ASSERT_EQ(append_region_record(ctx(), 11, 7), region_list_status::ok);
    // 9: recorded after the last history record: passed over.
    ASSERT_EQ(record_history_entry(ctx(), -1), history_status::ok);
    ASSERT_EQ(append_region_record(ctx(), 29, 7), region_list_status::ok);
    // mt deactivated; a display pass has applied up to command 2.
    lists.region_skip_threshold = 2;
    // The sequence number sits right after the 11 fields, and head() counts words from 1. The list
    // 4 record took 7 + 2 = 9 words, so this head is 10 and the index is 10 + 11 - 1 = 20.
    ws.array(run::ws_slot::region_store)[static_cast<std::size_t>(lists.head(7) + 11 - 1)] = std::bit_cast<int32_t>(-3.0f);

    // Number 2 is not above the threshold 2 and reads inactive. The negative number reads
    // deactivated and is printed without its sign. The others are active.
    EXPECT_EQ(listing(), std::string(title) +
                             "inactive      2 delete\n"
                             "region 1 1 1 2 2 2\n"
                             "deactivated   3 material\n"
                             "region 1 1 1 3 3 3\n"
                             "active        4 surface projection\n"
                             "region 1 1 2 3 3 2\n"
                             "active        5 delete\n"
                             "progression 1 2; -3; 1 2;\n"
                             "active        6 linear interpolation\n"
                             "no domain\n"
                             "active        7 nodal print block\n"
                             " \n"
                             "active        8 linear interpolation\n"
                             "no domain\n");
}

TEST_F(PartHistory, ListingLeavesOutCommandsOutsideTheHighlight) {
    ASSERT_EQ(record_history_entry(ctx(), -1), history_status::ok);
    region_command(4, 7, {1, 1, 1, 2, 2, 2});
    region_command(6, 14, {3, 3, 3, 4, 4, 4});
    std::vector<std::array<int32_t, 6>> asked;
    history_listing_hooks hooks;
    std::vector<int> modes;
    hooks.save_restore_display_block = [&](int mode) { modes.push_back(mode); };
    // The hook decides whether a command is listed: 0 drops it, 1 keeps it. Two entries of each
    // span are read here, which holds for regions; a progression with a single index in a
    // direction would be too short.
    hooks.mark_progression_indices = [&](std::span<const int32_t> ii, std::span<const int32_t> jj,
                                         std::span<const int32_t> kk) {
        asked.push_back({ii[0], ii[1], jj[0], jj[1], kk[0], kk[1]});
        return ii[0] == 3 ? 1 : 0;
    };
    captured_output out;
    list_part_history(ctx(), io, hooks);
    EXPECT_EQ(out.text(), std::string(title) + "active        3 load\nregion 3 3 3 4 4 4\n");
    // Bounds stored as both corners reach the hook as pairs per direction, so 1 1 1 2 2 2 arrives
    // as 1 2, 1 2, 1 2. Both commands are asked about, including the one left out.
    EXPECT_EQ(asked, (std::vector<std::array<int32_t, 6>>{{1, 2, 1, 2, 1, 2}, {3, 4, 3, 4, 3, 4}}));
    // The display block hook is called with 1 and later with -1, once each for the whole listing
    // and not per command.
    EXPECT_EQ(modes, (std::vector<int>{1, -1}));
}

}  // namespace
}  // namespace hf::part
