// Node spacing commands: one record a line in lists 12 and 22, the ratios res
// writes into the edge-ratio arrays, and the refusals of every value.
#include "part/region_commands/node_spacing_commands.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "part/region_commands/linear_interpolation_commands.h"
#include "region_command_fixture.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::real_bits;

using run::testing_support::captured_output;
using testing_support::bounds;

using bounds_list = std::vector<std::vector<int32_t>>;

// Keeps the records in list order, so a comparison with these bounds also checks the order in
// which a command stored its lines.
bounds_list all_bounds(const std::vector<testing_support::stored_record>& stored) {
    bounds_list out;
    for (const auto& r : stored) out.push_back(bounds(r));
    return out;
}

// The 10 x 10 x 10 part of the fixture with its three edge-ratio sections.
class NodeSpacing : public testing_support::region_command_test {
protected:
    // Words in the section of one direction: one for each node of the 10 x 10 x 10 index space.
    static constexpr int64_t section = 1000;
    // The base class goes first because it allocates the work space from which the edge-ratio
    // array is taken. The tests count on that array starting at zero.
    void SetUp() override {
        region_command_test::SetUp();
        ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::edge_ratios, 3 * section));
    }
    // Takes 1-based indices, with d = 0, 1 or 2 for the i, j or k section. Within a section i runs
    // fastest, then j, then k, so ratio(2, 3, 2, 3) reads word 2000 + 2 + 10 * (1 + 10 * 2) =
    // 2212. The word holds the bit pattern of a float.
    float ratio(int d, int32_t i, int32_t j, int32_t k) {
        const int64_t w = d * section + (i - 1) + 10 * ((j - 1) + 10 * (k - 1));
        return std::bit_cast<float>(ws.array(run::ws_slot::edge_ratios)[static_cast<std::size_t>(w)]);
    }
    // Looks at all three sections, so an exact count also catches a ratio written for the wrong
    // direction or past the end of a line.
    int nonzero_ratios() {
        int n = 0;
        for (const int32_t w : ws.array(run::ws_slot::edge_ratios)) n += w != 0 ? 1 : 0;
        return n;
    }
};

TEST_F(NodeSpacing, ResStoresLinesAndWritesEdgeRatios) {
    // The region spans i = 1 to 4 and j = 2 to 3 at k = 1. With direction i it falls into two
    // lines, one for each j.
    type({"1 2 1 4 3 1 i 1.2"});
    EXPECT_EQ(parse_res_command(ctx(), io), 0);
    const auto stored = records(region_list::node_spacing, node_spacing_record_fields);
    EXPECT_EQ(all_bounds(stored), (bounds_list{{1, 2, 1, 4, 2, 1}, {1, 3, 1, 4, 3, 1}}));
    // The index into fields is zero-based, so fields[6] is field 7, the ratio as float bits. Field
    // 8 holds the direction, 1 to 3 for i to k, and field 9 tells the commands apart: 1 for res, 2
    // for as, 3 for das. Both lines carry the sequence number of the one command.
    for (const auto& r : stored) {
        EXPECT_EQ(r.fields[6], real_bits(1.2f));
        EXPECT_EQ(r.fields[7], 1);
        EXPECT_EQ(r.fields[8], 1);
        EXPECT_EQ(r.sequence, 1);
    }
    EXPECT_EQ(history_count(), 1);
    // A ratio is kept at the lower node of its edge. Four nodes make three edges, so i = 1 to 3 on
    // two lines gives the six words counted below.
    for (int32_t j = 2; j <= 3; ++j) {
        for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(ratio(0, i, j, 1), 1.2f) << i << ' ' << j;
    }
    EXPECT_EQ(nonzero_ratios(), 6);  // nothing at i = 4, nothing in j or k
}

TEST_F(NodeSpacing, LinesRunAlongTheChosenDirection) {
    // Two values of i and two of j give four lines along k. They are stored with j changing faster
    // than i.
    type({"2 1 1 3 2 4 k 2.0"});
    EXPECT_EQ(parse_res_command(ctx(), io), 0);
    EXPECT_EQ(all_bounds(records(region_list::node_spacing, node_spacing_record_fields)),
              (bounds_list{{2, 1, 1, 2, 1, 4}, {2, 2, 1, 2, 2, 4}, {3, 1, 1, 3, 1, 4}, {3, 2, 1, 3, 2, 4}}));
    EXPECT_EQ(ratio(2, 3, 2, 3), 2.0f);
    // Node k = 4 ends the line and has no edge above it, so its word stays zero.
    EXPECT_EQ(ratio(2, 3, 2, 4), 0.0f);
    // Four lines of three edges each.
    EXPECT_EQ(nonzero_ratios(), 12);
}

TEST_F(NodeSpacing, AbsoluteSpacingStoresSignedSizes) {
    // Each parse call below takes one of these lines. The direction may be a letter or a digit:
    // the second line has 2 for j and the third has 1 for i.
    type({"1 1 1 1 5 1 j 1 0.5", "1 1 1 1 5 1 2 0 0.25", "1 1 1 6 1 1 1 0.1 0.3"});
    EXPECT_EQ(parse_as_command(ctx(), io, "as      "), 0);
    EXPECT_EQ(parse_as_command(ctx(), io, "as      "), 0);
    EXPECT_EQ(parse_as_command(ctx(), io, "das     "), 0);
    const auto stored = records(region_list::node_spacing, node_spacing_record_fields);
    ASSERT_EQ(stored.size(), 3u);
    // The sign carries the option typed before the size: option 1 stores 0.5 as -0.5, while option
    // 0 in the next record leaves 0.25 positive.
    EXPECT_EQ(stored[0].fields[6], real_bits(-0.5f));
    EXPECT_EQ(stored[1].fields[6], real_bits(0.25f));
    EXPECT_EQ(stored[0].fields[7], 2);
    EXPECT_EQ(stored[0].fields[8], 2);
    EXPECT_EQ(stored[2].fields[6], real_bits(0.1f));
    // das takes two sizes and no option. The first goes to field 7 and the second to field 10.
    EXPECT_EQ(stored[2].fields[9], real_bits(0.3f));
    EXPECT_EQ(stored[2].fields[7], 1);
    EXPECT_EQ(stored[2].fields[8], 3);
    // Unlike res, as and das leave the edge-ratio arrays alone and only store records.
    EXPECT_EQ(nonzero_ratios(), 0);
}

TEST_F(NodeSpacing, SpacingFunctionsWriteList22) {
    // The first region has k = 1 and 2, so direction i gives two lines. The second is already a
    // single line along k.
    type({"1 1 1 3 1 2 i 1.5 0.5", "1 1 1 1 1 4 k 7"});
    EXPECT_EQ(parse_spacing_function_command(ctx(), io, "drs     "), 0);
    EXPECT_EQ(parse_spacing_function_command(ctx(), io, "nds     "), 0);
    const auto stored = records(region_list::spacing_functions, spacing_function_record_fields);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(all_bounds(stored), (bounds_list{{1, 1, 1, 3, 1, 1}, {1, 1, 2, 3, 1, 2}, {1, 1, 1, 1, 1, 4}}));
    // Fields 7 to 11: two ratios, the kind (1 for drs, 2 for nds), the density function number and
    // the direction. A command leaves at zero what it does not read, so drs has number 0 and nds
    // has ratios 0.
    const std::vector<int32_t> drs_values{real_bits(1.5f), real_bits(0.5f), 1, 0, 1};
    const std::vector<int32_t> nds_values{0, 0, 2, 7, 3};
    EXPECT_EQ(std::vector<int32_t>(stored[1].fields.begin() + 6, stored[1].fields.begin() + 11), drs_values);
    EXPECT_EQ(std::vector<int32_t>(stored[2].fields.begin() + 6, stored[2].fields.begin() + 11), nds_values);
    // One history entry for each command, although drs stored two records.
    EXPECT_EQ(history_count(), 2);
}

struct refusal_case {
    const char* keyword;
    const char* typed;
    const char* message;
};

TEST_F(NodeSpacing, RefusalsStoreNothing) {
    // Zero is refused as well as negative values, and the second of two values is checked too: das
    // has a valid 0.5 before its 0, and drs a valid 1 before its -2. The option 1e9 must get the
    // ordinary option message although it is far out of range.
    const refusal_case cases[] = {
        {"res", "2 2 2 2 2 2", " error - cannot interpolate 1 element"},
        {"as", "2 2 2 2 2 2", " error - cannot interpolate 1 elemet"},
        {"das", "2 2 2 2 2 2", " error - cannot interpolate 1 elemet"},
        {"drs", "2 2 2 2 2 2", " error - cannot interpolate 1 node"},
        {"nds", "2 2 2 2 2 2", " error - cannot interpolate 1 node"},
        {"res", "1 1 1 4 1 1 q", " error - illegal index direction"},
        {"res", "1 1 1 4 1 1 i 0", " error - illegal ratio, must be greater than 0.0"},
        {"as", "1 1 1 4 1 1 i 2", " error - illegal option for absolute spacing"},
        {"as", "1 1 1 4 1 1 i 1e9", " error - illegal option for absolute spacing"},
        {"as", "1 1 1 4 1 1 i 0 -1", " error - illegal gap, must be greater than 0.0"},
        {"das", "1 1 1 4 1 1 i 0.5 0", " error - illegal gap, must be greater than 0.0"},
        {"drs", "1 1 1 4 1 1 i 1 -2", " error - illegal ratio, must be greater than 0.0"},
        {"nds", "1 1 1 4 1 1 i 0", " error - nodal density function number must be positive"},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + c.typed);
        // Replaces the whole queue, so nothing left over from one refused command can reach the
        // next.
        type({c.typed});
        captured_output out;
        const std::string kw = c.keyword;
        // The keywords go in without the trailing blanks used in the other tests, and the same
        // commands must recognise them.
        const int32_t status = kw == "res"                 ? parse_res_command(ctx(), io)
                               : kw == "as" || kw == "das" ? parse_as_command(ctx(), io, kw)
                                                           : parse_spacing_function_command(ctx(), io, kw);
        EXPECT_EQ(status, 1);
        EXPECT_NE(out.text().find(c.message), std::string::npos) << out.text();
    }
    // The part is not reset between cases, so one check after the loop covers them all: a record,
    // a sequence number or a ratio left by an earlier case would still be there.
    EXPECT_TRUE(records(region_list::node_spacing, node_spacing_record_fields).empty());
    EXPECT_TRUE(records(region_list::spacing_functions, spacing_function_record_fields).empty());
    EXPECT_EQ(lists.command_sequence_counter, 0);
    EXPECT_EQ(nonzero_ratios(), 0);
}

TEST_F(NodeSpacing, ResWithoutEdgeRatioArraysStillStores) {
    // With no words in the array there is nowhere to write the ratios. The command must skip that
    // step and still store its record with status 0.
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::edge_ratios, 0));
    type({"1 1 1 4 1 1 i 1.1"});
    EXPECT_EQ(parse_res_command(ctx(), io), 0);
    EXPECT_EQ(records(region_list::node_spacing, node_spacing_record_fields).size(), 1u);
}

}  // namespace
}  // namespace hf::part
