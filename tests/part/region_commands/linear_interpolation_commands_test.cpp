// Linear interpolation and uniform spacing commands: the records of lin,
// lini, hyr and cpl in lists 11 and 12, their history entries, refusals and
// the direction prompt of cpl.
#include "part/region_commands/linear_interpolation_commands.h"

#include <gtest/gtest.h>

#include <bit>

#include "../../run/input/command_text_fixture.h"
#include "region_command_fixture.h"

namespace hf::part {
namespace {

using run::testing_support::captured_output;
using testing_support::bounds;
using LinearInterpolation = testing_support::region_command_test;
using UniformSpacing = testing_support::region_command_test;

using bounds_list = std::vector<std::vector<int32_t>>;

// Types command text into the fixture, runs parse_lin_command or parse_cpl_command on it and reads
// the region lists back to see what was stored. This helper cuts each record down to its index
// bounds, so one comparison covers the number, order and extent of the records, while the sequence
// numbers and remaining fields are checked apart. Refusals are checked by status and message, and
// by lists or counts that have not grown.
bounds_list all_bounds(const std::vector<testing_support::stored_record>& stored) {
    bounds_list out;
    for (const auto& r : stored) out.push_back(testing_support::bounds(r));
    return out;
}

TEST_F(LinearInterpolation, LinRefusesOnlyANode) {
    // The third text gives its corners backwards: 4 3 2 to 1 1 1 is stored as 1 1 1 to 4 3 2, so
    // each direction is put in ascending order before storing.
    const char* accepted[] = {"1 1 1 4 1 1", "1 1 1 4 3 1", "4 3 2 1 1 1"};
    for (const char* typed : accepted) {
        SCOPED_TRACE(typed);
        type({typed});
        EXPECT_EQ(parse_lin_command(ctx(), io, "lin     ", 0), 0);
    }
    type({"2 2 2 2 2 2"});
    captured_output out;
    EXPECT_EQ(parse_lin_command(ctx(), io, "lin     ", 0), 1);
    EXPECT_NE(out.text().find(" error - interpolation cannot be done on a node"), std::string::npos);
    // Read after the refusal, so three records and a last sequence of 3 also show that the node
    // took neither a record nor a number.
    const auto stored = records(region_list::linear_interpolation, linear_interpolation_record_fields);
    EXPECT_EQ(all_bounds(stored), (bounds_list{{1, 1, 1, 4, 1, 1}, {1, 1, 1, 4, 3, 1}, {1, 1, 1, 4, 3, 2}}));
    EXPECT_EQ(stored[2].sequence, 3);
    EXPECT_EQ(history_count(), 3);
}

TEST_F(LinearInterpolation, LiniStoresEachRegionAndRefusesPoints) {
    // In this form each line lists one direction. A 0 separates intervals and a negative number is
    // a single index, so i gives 1 to 2 and 5 to 6, j gives 1 to 3 and k stays at 1. That makes
    // two regions, yet the one command leaves one history entry.
    type({"1 2 0 5 6;", "1 3;", "-1;"});
    EXPECT_EQ(parse_lin_command(ctx(), io, "lini    ", 1), 0);
    const auto stored = records(region_list::linear_interpolation, linear_interpolation_record_fields);
    EXPECT_EQ(all_bounds(stored), (bounds_list{{1, 1, 1, 2, 3, 1}, {5, 1, 1, 6, 3, 1}}));
    EXPECT_EQ(history_count(), 1);

    type({"-1;", "-2;", "-3;"});
    captured_output out;
    EXPECT_EQ(parse_lin_command(ctx(), io, "lini    ", 1), 1);
    EXPECT_NE(out.text().find(" error - interpolation cannot be done on a node"), std::string::npos);
    EXPECT_EQ(records(region_list::linear_interpolation, linear_interpolation_record_fields).size(), 2u);
}

TEST_F(LinearInterpolation, HyrOverBlockStoresEdgesFacesAndBlock) {
    type({"1 2 3 4 5 6"});
    EXPECT_EQ(parse_lin_command(ctx(), io, "hyr     ", 0), 0);
    const auto edges = records(region_list::node_spacing, node_spacing_record_fields);
    // The order is part of the expectation, because the directions below are matched to the edges
    // by position.
    EXPECT_EQ(all_bounds(edges), (bounds_list{
                                     {1, 2, 3, 1, 2, 6}, {1, 5, 3, 1, 5, 6},  // k-edges at imin
                                     {1, 2, 3, 1, 5, 3}, {1, 2, 6, 1, 5, 6},  // j-edges at imin
                                     {4, 2, 3, 4, 2, 6}, {4, 5, 3, 4, 5, 6},  // the same at imax
                                     {4, 2, 3, 4, 5, 3}, {4, 2, 6, 4, 5, 6},
                                     {1, 2, 3, 4, 2, 3}, {1, 2, 6, 4, 2, 6},  // i-edges
                                     {1, 5, 3, 4, 5, 3}, {1, 5, 6, 4, 5, 6},
                                 }));
    // 1, 2 and 3 stand for i, j and k, the direction in which the edge runs: the first edge goes
    // from k = 3 to 6 and so has 3.
    const int32_t directions[] = {3, 3, 2, 2, 3, 3, 2, 2, 1, 1, 1, 1};
    for (std::size_t e = 0; e < edges.size(); ++e) {
        SCOPED_TRACE(e);
        // Record fields are integer words, so the float is compared by its bit pattern.
        EXPECT_EQ(edges[e].fields[6], std::bit_cast<int32_t>(1.0f));
        EXPECT_EQ(edges[e].fields[7], directions[e]);
        EXPECT_EQ(edges[e].fields[8], 1);
        EXPECT_EQ(edges[e].sequence, static_cast<int32_t>(e + 1));
    }
    const auto faces = records(region_list::linear_interpolation, linear_interpolation_record_fields);
    EXPECT_EQ(all_bounds(faces), (bounds_list{{1, 2, 3, 1, 5, 6},
                                              {4, 2, 3, 4, 5, 6},
                                              {1, 2, 3, 4, 2, 6},
                                              {1, 5, 3, 4, 5, 6},
                                              {1, 2, 3, 4, 5, 3},
                                              {1, 2, 6, 4, 5, 6},
                                              {1, 2, 3, 4, 5, 6}}));
    // Twelve edges take 1 to 12, six faces 13 to 18, and the block comes last with 19. Each record
    // is a history entry of its own here.
    EXPECT_EQ(faces.back().sequence, 19);
    EXPECT_EQ(history_count(), 19);
}

TEST_F(LinearInterpolation, HyrOverFaceEdgeAndPoint) {
    type({"2 3 1 2 7 4"});  // the face i = 2
    EXPECT_EQ(parse_lin_command(ctx(), io, "hyr     ", 0), 0);
    const auto edges = records(region_list::node_spacing, node_spacing_record_fields);
    EXPECT_EQ(all_bounds(edges),
              (bounds_list{{2, 3, 1, 2, 3, 4}, {2, 7, 1, 2, 7, 4}, {2, 3, 1, 2, 7, 1}, {2, 3, 4, 2, 7, 4}}));
    EXPECT_EQ(edges[0].fields[7], 3);
    EXPECT_EQ(edges[2].fields[7], 2);
    EXPECT_EQ(all_bounds(records(region_list::linear_interpolation, linear_interpolation_record_fields)),
              (bounds_list{{2, 3, 1, 2, 7, 4}}));
    EXPECT_EQ(history_count(), 5);

    type({"1 1 1 5 1 1"});  // an edge: nothing, silently
    {
        captured_output out;
        EXPECT_EQ(parse_lin_command(ctx(), io, "hyr     ", 0), 0);
        EXPECT_EQ(out.text().find(" error"), std::string::npos);
    }
    type({"3 3 3 3 3 3"});
    captured_output out;
    EXPECT_EQ(parse_lin_command(ctx(), io, "hyr     ", 0), 1);
    EXPECT_NE(out.text().find(" error - illegal selection for the hyper region interpolation"), std::string::npos);
    EXPECT_EQ(history_count(), 5);
    EXPECT_EQ(records(region_list::node_spacing, node_spacing_record_fields).size(), 4u);
}

TEST_F(UniformSpacing, EdgeIsStoredWithoutPrompt) {
    // The second line must still be queued afterwards, since an edge leaves just one direction for
    // the spacing to follow.
    type({"1 2 2 4 2 2", "nextword"});
    EXPECT_EQ(parse_cpl_command(ctx(), io), 0);
    const auto stored = records(region_list::node_spacing, node_spacing_record_fields);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(bounds(stored[0]), (std::vector<int32_t>{1, 2, 2, 4, 2, 2}));
    EXPECT_EQ(stored[0].fields[6], std::bit_cast<int32_t>(1.0f));
    EXPECT_EQ(stored[0].fields[7], 1);
    EXPECT_EQ(stored[0].fields[8], 1);
    EXPECT_EQ(typed.size(), 1u);  // the direction was not asked for
}

TEST_F(UniformSpacing, FaceStoresOneLinePerOtherIndex) {
    // The letter and the number name the same direction, so both runs must store the same records.
    const char* words[] = {"j", "2"};
    for (const char* word : words) {
        SCOPED_TRACE(word);
        reset_part();
        type({"1 2 1 3 4 1", word});
        captured_output out;
        EXPECT_EQ(parse_cpl_command(ctx(), io), 0);
        EXPECT_TRUE(typed.empty());  // the direction was read
        const auto stored = records(region_list::node_spacing, node_spacing_record_fields);
        // On the face k = 1 the lines follow j from 2 to 4, one at each i from 1 to 3. They share
        // sequence 1 and one history entry, unlike the records of hyr.
        EXPECT_EQ(all_bounds(stored), (bounds_list{{1, 2, 1, 1, 4, 1}, {2, 2, 1, 2, 4, 1}, {3, 2, 1, 3, 4, 1}}));
        for (const auto& r : stored) {
            EXPECT_EQ(r.fields[7], 2);
            EXPECT_EQ(r.sequence, 1);
        }
        EXPECT_EQ(history_count(), 1);
    }
}

TEST_F(UniformSpacing, UnknownDirectionIsRefused) {
    // The region itself is acceptable, so the refusal comes from the direction alone, and a
    // counter still at 0 shows that no sequence number was taken.
    type({"1 2 1 3 4 1", "q"});
    captured_output out;
    EXPECT_EQ(parse_cpl_command(ctx(), io), 1);
    EXPECT_NE(out.text().find(" error - direction must be i, j or k"), std::string::npos);
    EXPECT_TRUE(records(region_list::node_spacing, node_spacing_record_fields).empty());
    EXPECT_EQ(lists.command_sequence_counter, 0);
}

}  // namespace
}  // namespace hf::part
