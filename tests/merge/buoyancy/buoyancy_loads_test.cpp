// Buoyancy loads: the words the buoy command stores in its two slots, its
// options, its refusals, and the load-curve check.
#include "merge/buoyancy/buoyancy_loads.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "../commands/merge_command_fixture.h"

namespace hf::merge::buoyancy_loads_test {
namespace {

using run::testing_support::captured_output;
using testing_support::merge_command_run;
using testing_support::text_input;

// The run set-up's slots: no records, and a material chain of one 0 word.
// Load curves 1..5: curve 2 defined (first word 7), curve 4 not.
void set_up_slots(merge_command_run& run) {
    // The chain is a series of lists, each a count followed by its materials, and a count of 0
    // ends it. A slot holding just that 0 is an empty chain, and a new list is written over the 0.
    run::work_space& ws = run.rc().ws;
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::buoyancy_material_lists, 1));
    ws.array(run::ws_slot::buoyancy_material_lists)[0] = 0;
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::load_curves, 10));
    // A curve has two words, so curve n starts at 2(n - 1): index 2 is curve 2, and curve 4 would
    // start at index 6.
    ws.array(run::ws_slot::load_curves)[2] = 7;
    // Curve numbers above 5 are out of range, which the tests use with curve 6.
    run.ctx().phase.load_services.load_curve_count = [] { return 5; };
}

// Returns a copy of the whole slot, which may be longer than the chain, so the callers compare
// only the leading words. The copy also stays usable when a later command resizes the slot.
std::vector<int32_t> material_chain(merge_command_run& run) {
    const std::span<const int32_t> a = run.rc().ws.array(run::ws_slot::buoyancy_material_lists);
    return {a.begin(), a.end()};
}

// Records count from 1. The slot holds integers, but each word carries the bits of a float, so it
// is reinterpreted and not converted.
std::vector<float> record_words(merge_command_run& run, int r) {
    const std::span<const int32_t> a = run.rc().ws.array(run::ws_slot::buoyancy_records);
    std::vector<float> words;
    for (int w = 0; w < buoyancy_record_words; ++w) {
        words.push_back(std::bit_cast<float>(a[static_cast<std::size_t>(buoyancy_record_words * (r - 1) + w)]));
    }
    return words;
}

// The keyword has to be read first, because the command handler starts with the text behind it.
// Refused commands are also reported as taken, so the result does not tell whether anything was
// stored.
void run_buoy(merge_command_run& run) {
    EXPECT_TRUE(run::keyword_is(run.next_keyword(), "buoy"));
    EXPECT_EQ(define_buoyancy_load(run.ctx()), merge_command_result::taken);
}

TEST(BuoyancyLoads, CommandsAppendTheirListsAndRecords) {
    merge_command_run run("buoy 1 2 ; bform 1 ;\nbuoy 3 ; ;\n");
    set_up_slots(run);
    run_buoy(run);
    std::vector<float> first(buoyancy_record_words, 0.0f);
    // Word 1 holds the bform value. Word 0 stays 0 because the first list starts at offset 0 of
    // the chain.
    first[1] = 1.0f;
    EXPECT_EQ(record_words(run, 1), first);
    std::vector<int32_t> chain = material_chain(run);
    ASSERT_GE(chain.size(), 4u);
    EXPECT_EQ(std::vector<int32_t>(chain.begin(), chain.begin() + 4), (std::vector<int32_t>{2, 1, 2, 0}));

    run_buoy(run);
    EXPECT_EQ(run.rc().ws.get_ws_array_length(run::ws_slot::buoyancy_records), 2 * buoyancy_record_words);
    std::vector<float> second(buoyancy_record_words, 0.0f);
    second[0] = 3.0f;  // the offset of its count word
    EXPECT_EQ(record_words(run, 2), second);
    // The first list fills offsets 0 to 2, so the second puts its count over the old end at offset
    // 3, adds material 3 and writes a new 0 at offset 5.
    chain = material_chain(run);
    ASSERT_GE(chain.size(), 6u);
    EXPECT_EQ(std::vector<int32_t>(chain.begin(), chain.begin() + 6), (std::vector<int32_t>{2, 1, 2, 1, 3, 0}));
}

TEST(BuoyancyLoads, OptionsFillTheirWords) {
    // Nodes 1..3 carry merged numbers 1, 2, 2: merged node 2 is node 2.
    merge_command_run run(
        "buoy 4 ; styp 1 1 2 3 4 5 6 lcid 2 mgth 2.5 rhomg 0.5 snid 2 7 8 9 broach 2 zz ;\n"
        "buoy 4 ; styp 2 2 1 snid 5 2 rhofg 1.25 ;\n");
    set_up_slots(run);
    run.rc().counts.node_count = 3;
    // Five words for each of the 3 nodes, stored column by column. The merged numbers form the
    // fourth column, which starts at 3 * 3 = 9.
    ASSERT_TRUE(run.rc().ws.resize_ws_array(run::ws_slot::global_nodes, 15));
    const std::span<int32_t> nodes = run.rc().ws.array(run::ws_slot::global_nodes);
    nodes[9] = 1;
    nodes[10] = 2;
    nodes[11] = 2;
    captured_output out;
    run_buoy(run);
    run_buoy(run);
    // The unknown word zz changes nothing in the record and prints no message.
    EXPECT_EQ(out.text(), "");
    // Surface type 1 fills words 3 to 8 with its six numbers. snid starts at word 13 with its own
    // kind, here 2, followed by three values.
    const std::vector<float> first{0, 0, 1, 1, 2, 3, 4, 5, 6, 2, 0, 2.5f, 0.5f, 2, 7, 8, 9, 2, 0, 0};
    EXPECT_EQ(record_words(run, 1), first);
    // Surface type 2 takes two nodes and leaves words 5 to 8 at 0, and snid kind 5 takes a single
    // node. Word 0 is 2 because the first list, a count and one material, fills offsets 0 and 1.
    const std::vector<float> second{2, 0, 2, 2, 1, 0, 0, 0, 0, 0, 1.25f, 0, 0, 5, 2, 0, 0, 0, 0, 0};
    EXPECT_EQ(record_words(run, 2), second);
}

TEST(BuoyancyLoads, RefusalsStoreNothing) {
    struct row {
        const char* command;
        const char* message;
    };
    const row rows[] = {
        {"buoy ; ;", " error - requires at least one material"},
        {"buoy 1 ; styp 3 ;", " error - invalid fluid surface identification method"},
        {"buoy 1 ; lcid -1 ;", " error - load curve number must be non-negative"},
        {"buoy 1 ; snid 4 12 ;", " error - node       12 does not exist"},
        {"buoy 1 ; styp 2 0 1 ;", " error - node        0 does not exist"},
    };
    // Each row gets a run of its own, so nothing stored by one command can hide in the next check.
    for (const row& r : rows) {
        SCOPED_TRACE(r.command);
        merge_command_run run(std::string(r.command) + "\n", text_input::typed);
        set_up_slots(run);
        captured_output out;
        run_buoy(run);
        EXPECT_NE(out.text().find(r.message), std::string::npos) << out.text();
        // Record and list have to be refused together, since a record points into the chain by
        // offset.
        EXPECT_EQ(run.rc().ws.get_ws_array_length(run::ws_slot::buoyancy_records), 0);
        EXPECT_EQ(material_chain(run), std::vector<int32_t>{0});
    }
}

TEST(BuoyancyLoads, MissingLoadCurvesWarnAndAreStored) {
    // A negative rhofg or rhomg names a load curve by its absolute value. Curve 4 is undefined and
    // curve 6 is out of range, so both warn, while curve 2 exists and stays silent. All three
    // values are stored as typed.
    merge_command_run run("buoy 1 ; rhofg -4 lcid 6 rhomg -2 ;\n");
    set_up_slots(run);
    captured_output out;
    run_buoy(run);
    EXPECT_EQ(out.text(), " warning - load curve      4 does not exist\n warning - load curve      6 does not exist\n");
    const std::vector<float> words = record_words(run, 1);
    EXPECT_EQ(words[10], -4.0f);
    EXPECT_EQ(words[9], 6.0f);
    EXPECT_EQ(words[12], -2.0f);
}

TEST(BuoyancyLoads, CheckLoadCurveResults) {
    merge_command_run run("");
    set_up_slots(run);
    const nodal_load_services& services = run.ctx().phase.load_services;
    // The checks run in order: a number below 1 gives -1, one above the count of 5 gives -2, and
    // an undefined curve gives -3. Otherwise the result is the curve's first word, here 7.
    const std::pair<int32_t, int32_t> cases[] = {{0, -1}, {-3, -1}, {6, -2}, {4, -3}, {2, 7}};
    for (auto [n, result] : cases) {
        SCOPED_TRACE(n);
        EXPECT_EQ(check_load_curve(run.rc().ws, services, n), result);
    }
}

TEST(BuoyancyLoads, BrokenChainIsNotWrittenThrough) {
    merge_command_run run("");
    set_up_slots(run);
    // The next count would be sought at offset 0 + 5 + 1 = 6, but the slot has one word. The store
    // has to notice this, return false and add no record.
    run.rc().ws.array(run::ws_slot::buoyancy_material_lists)[0] = 5;  // a count past the slot
    const int32_t materials[] = {1};
    EXPECT_FALSE(store_buoyancy_load(run.rc().ws, buoyancy_record{}, materials));
    EXPECT_EQ(run.rc().ws.get_ws_array_length(run::ws_slot::buoyancy_records), 0);
}

}  // namespace
}  // namespace hf::merge::buoyancy_loads_test
