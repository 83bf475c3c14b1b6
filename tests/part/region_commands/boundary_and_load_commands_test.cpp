// Constraint and nodal load commands: the records of b, lb, bi, the list-9
// loads and ll, and the refusals that store nothing.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "part/region_commands/boundary_constraint_commands.h"
#include "part/region_commands/nodal_load_commands.h"
#include "region_command_fixture.h"
#include "run/run_context.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using testing_support::fields;

using run::real_bits;

using run::testing_support::captured_output;
using testing_support::bounds;

// Feeds typed command lines to the constraint and nodal load parsers, then reads the stored
// region-list records back and compares their words. Both fixtures build on the shared
// region-command fixture, so a test types its lines first, calls one parser per line and then
// walks the list. Field numbers in fields(r, a, b) start at 1 and include both ends: fields(r, 7,
// 14) gives the eight words that follow the six region indices. Real values are compared as bit
// patterns, because a record is a row of 32-bit integers.
class BoundaryCommand : public testing_support::region_command_test {
protected:
    std::vector<testing_support::stored_record> stored() {
        return records(region_list::boundary_conditions, boundary_record_fields);
    }
};

TEST_F(BoundaryCommand, StoresFlagsFrameAndSystem) {
    type({"1 1 1 2 2 2 ;", "1 1 1 3 3 1 dx 1 dz 1 dx 0 ;", "1 1 1 2 2 2 5 dz 1 ;"});
    EXPECT_EQ(parse_b_command(ctx(), io, "b       "), 0);
    EXPECT_EQ(parse_b_command(ctx(), io, "b       "), 0);
    EXPECT_EQ(parse_b_command(ctx(), io, "lb      "), 0);
    const auto s = stored();
    ASSERT_EQ(s.size(), 3u);
    // An empty option list leaves 3 in the six flags, and an option replaces just its own flag. In
    // the second record dx 1 dz 1 dx 0 therefore gives 0, 3, 1, with dy still 3.
    EXPECT_EQ(fields(s[0], 7, 14), (std::vector<int32_t>{3, 3, 3, 3, 3, 3, 1, 0}));
    EXPECT_EQ(fields(s[1], 7, 14), (std::vector<int32_t>{0, 3, 1, 3, 3, 3, 1, 0}));  // the last dx counts
    // lb differs from b in the last two words: 2 instead of 1, then the 5 typed ahead of the
    // options.
    EXPECT_EQ(fields(s[2], 7, 14), (std::vector<int32_t>{3, 3, 1, 3, 3, 3, 2, 5}));
    EXPECT_EQ(history_count(), 3);
}

TEST_F(BoundaryCommand, ProgressionStoresOneRecordPerRegionWithOneSequence) {
    type({"-1 -3 -5;", "1 2;", "1 2;", "dy 1 ;"});  // the faces i = 1, 3 and 5
    EXPECT_EQ(parse_b_command(ctx(), io, "bi      "), 0);
    const auto s = stored();
    ASSERT_EQ(s.size(), 3u);
    for (const auto& r : s) {
        EXPECT_EQ(fields(r, 7, 14), fields(s[0], 7, 14));
        // The three records come from one command, so they share its sequence number as well as
        // its flags.
        EXPECT_EQ(r.sequence, s[0].sequence);
    }
    EXPECT_EQ(fields(s[0], 7, 8), (std::vector<int32_t>{3, 1}));
}

TEST_F(BoundaryCommand, BadOptionsStoreNothing) {
    struct bad_case {
        std::string line;
        std::string_view message;
    };
    const bad_case cases[] = {
        {"1 1 1 2 2 2 dx 2 ;", " error - illegal displacement of rotation flag"},
        {"1 1 1 2 2 2 dw 1 ;", " error - illegal boundary constraint option"},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.line);
        type({c.line});
        captured_output out;
        EXPECT_NE(parse_b_command(ctx(), io, "b       "), 0);
        EXPECT_NE(out.text().find(c.message), std::string::npos);
        // Both lines give a valid block and fail in the option list, so this shows that a bad
        // option leaves no record for a region already read.
        EXPECT_TRUE(stored().empty());
    }
}

class NodalLoadCommand : public testing_support::region_command_test {
protected:
    void SetUp() override {
        region_command_test::SetUp();
        rc.io.hooks = io.hooks;
    }
    int32_t parse(std::string_view keyword) {
        // The hooks are copied again on each call, so a change made to io.hooks after SetUp still
        // reaches the parser, which works through rc.io.
        rc.io.hooks = io.hooks;
        nodal_load_command_context c{rc, {ws, lists, space}, curves, plane_names};
        return parse_nodal_load_command(c, keyword);
    }
    int32_t parse_ll() {
        rc.io.hooks = io.hooks;
        nodal_load_command_context c{rc, {ws, lists, space}, curves, plane_names};
        return parse_ll_command(c);
    }
    std::vector<testing_support::stored_record> stored() {
        return records(region_list::nodal_loads, nodal_load_record_fields);
    }
    run::run_context rc;
    // Three curves, none of them empty: 1 to 3 count as defined, and curve 5 draws the warning
    // tested below.
    material_command_services curves{.load_curve_count = [] { return 3; },
                                     .load_curve_is_empty = [](int32_t) { return false; },
                                     .volume_definition_count = {}};
    std::function<std::string(int32_t)> plane_names = [](int32_t n) {
        return n == 2 ? std::string("stonewal") : std::string("        ");
    };
};

TEST_F(NodalLoadCommand, StoresCodesAndValuesByKeyword) {
    type({"1 1 1 1 1 1 0 10.0 0 0 1", "1 1 1 1 2 2 0 1.0 1 2 3", "1 1 1 1 2 2 1 1.0 1 2 3",
          "1 1 1 2 2 2 0 2.0 y", "1 1 1 2 2 2 flux 3.5", "1 1 1 1 1 1 2"});
    // Keywords pair with the typed lines by position, so a new keyword needs its line at the same
    // place and a higher record count below.
    for (std::string_view k : {"fc", "fcc", "fvs", "mom", "hfl", "sw"}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(parse(k), 0);
    }
    const auto s = stored();
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(fields(s[0], 7, 12), (std::vector<int32_t>{0, real_bits(10.0f), 0, 0, real_bits(1.0f), 0}));
    // The fields member counts from 0, so fields[11] is the word that fields() calls field 12.
    EXPECT_EQ(s[1].fields[11], 100);
    EXPECT_EQ(s[2].fields[11], 202);
    // The axis letter y is stored as the vector 0, 1, 0 in fields 9 to 11.
    EXPECT_EQ(fields(s[3], 9, 12), (std::vector<int32_t>{0, real_bits(1.0f), 0, 25}));
    EXPECT_EQ(fields(s[4], 7, 8), (std::vector<int32_t>{4, real_bits(3.5f)}));
    EXPECT_EQ(fields(s[5], 7, 12), (std::vector<int32_t>{2, 0, 0, 0, 0, 5}));
}

// Both commands get the same line with curve 5, beyond the three that exist. The warning is no
// refusal: fd still returns 0.
TEST_F(NodalLoadCommand, UndefinedCurveWarnsOnlyWhereTheFormatReadsCurves) {
    type({"1 1 1 1 1 1 5 1.0 1 0 0", "1 1 1 1 1 1 5 1.0 1 0 0"});
    {
        captured_output out;
        EXPECT_EQ(parse("fc"), 0);  // field 7 is a set number here
        EXPECT_EQ(out.text().find("warning"), std::string::npos);
    }
    captured_output out;
    EXPECT_EQ(parse("fd"), 0);
    EXPECT_NE(out.text().find(" warning - load curve        5 not defined (see LCD, FLCD)"), std::string::npos);
}

TEST_F(NodalLoadCommand, RefusalsStoreNothing) {
    struct bad_case {
        std::string_view keyword;
        std::string line;
        std::string_view message;
    };
    // The block that fc refuses here is accepted from mom and hfl in the test above, so the
    // admitted region depends on the keyword. In the hfl message the option is padded to eight
    // characters, hence the run of blanks after warm.
    const bad_case cases[] = {
        {"fc", "1 1 1 2 2 2 0 10.0 0 0 1", " error - illegal region selected for prescribed loads"},
        {"fd", "1 1 1 2 2 2 -1 1.0 1 0 0", " error - load curve/set id number must be non-negative"},
        {"sw", "1 1 1 1 1 1 21", " error - stone wall plane number must not exceed  20"},
        {"sw", "1 1 1 2 2 2", " error - illegal region selected for stone wall"},
        {"mom", "1 1 1 1 1 1 0 1.0 w", " error - illegal direction of rotation"},
        {"hfl", "1 1 1 1 1 1 warm", " error - warm     is an illegal hfl option"},
        {"fn", "1 1 1 2 2 2", " error - illegal region selected for failure nodes"},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.line);
        type({c.line});
        captured_output out;
        EXPECT_NE(parse(c.keyword), 0);
        EXPECT_NE(out.text().find(c.message), std::string::npos);
        EXPECT_TRUE(stored().empty());
    }
}

TEST_F(NodalLoadCommand, LineLoadNeedsAnEdge) {
    // The first region spans j and k and is a face; the second spans i alone and is an edge.
    type({"1 1 1 1 2 2 0 0 0 8 1 2", "1 1 1 2 1 1 3 0 0 8 1 2"});
    {
        captured_output out;
        EXPECT_NE(parse_ll(), 0);
        EXPECT_NE(out.text().find(" error - load interpolation must be along an edge"), std::string::npos);
    }
    EXPECT_EQ(parse_ll(), 0);
    const auto s = records(region_list::edge_loads, edge_load_record_fields);
    // One record for two commands: the refused face left nothing behind.
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(fields(s[0], 7, 13),
              (std::vector<int32_t>{3, 0, 0, real_bits(8.0f), real_bits(1.0f), real_bits(2.0f), 0}));
}

}  // namespace
}  // namespace hf::part
