// Surface candidate table: duplicates, composites merged with their members,
// the bounded table and member lists that leave their arrays.
#include "part/surface_candidates/surface_candidate_table.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "geometry/surfaces/surface_records.h"

namespace hf::part {
namespace {

using run::testing_support::captured_output;

// Surfaces 1 to 3 are planes, 4 a composite of 1 and 2, 5 a composite of 2
// and 1, 6 a composite of 1, 2 and 3; their member lists lie in slot 78.
class SurfaceCandidates : public ::testing::Test {
protected:
    // The slots are sized for six surfaces before anything is written, because the define helpers
    // index straight into them. The seven member words hold three lists end to end: words 1 and 2,
    // words 3 and 4, then words 5 to 7.
    void SetUp() override {
        ASSERT_TRUE(ws.allocate(10'000));
        ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::surface_parameters, 6 * geometry::surface_parameter_words));
        ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::surface_table, 6 * geometry::surface_header_words));
        ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::composite_surface_members, 7));
        for (int32_t s = 1; s <= 3; ++s) define_plain(s, static_cast<float>(s));
        const int32_t members[] = {1, 2, 2, 1, 1, 2, 3};
        for (int w = 0; w < 7; ++w) ws.array(run::ws_slot::composite_surface_members)[static_cast<std::size_t>(w)] = members[w];
        // The second argument is the one-based word where the member list starts, the third its
        // length; composite 6 starts at word 5 and so reads 1, 2, 3.
        define_composite(4, 1, 2);
        define_composite(5, 3, 2);
        define_composite(6, 5, 3);
    }
    // Both s and p count from 1. The slot stores 32-bit integers, so the real is kept as its bit
    // pattern and not converted to a whole number.
    void set_parameter(int32_t s, int p, float v) {
        ws.array(run::ws_slot::surface_parameters)[static_cast<std::size_t>(geometry::surface_parameter_words * (s - 1) + p - 1)] =
            std::bit_cast<int32_t>(v);
    }
    // Surfaces with different offsets differ in every parameter word: word 1 is 1.25 for surface 1
    // and 2.25 for surface 2. Multiples of 0.25 are exact in binary, so equal surfaces have equal
    // bits.
    void define_plain(int32_t s, float offset) {
        ws.array(run::ws_slot::surface_table)[static_cast<std::size_t>(geometry::surface_header_words * (s - 1))] = 1;
        for (int p = 1; p <= geometry::surface_parameter_words; ++p) set_parameter(s, p, offset + 0.25f * static_cast<float>(p));
    }
    // Only parameters 4 and 5 carry information here: composite 6 stores 4 (the words before its
    // list) and 3 (its length).
    void define_composite(int32_t s, float first, float count) {
        ws.array(run::ws_slot::surface_table)[static_cast<std::size_t>(geometry::surface_header_words * (s - 1))] =
            composite_surface_type;
        for (int p = 1; p <= geometry::surface_parameter_words; ++p) set_parameter(s, p, 0.0f);
        set_parameter(s, 4, first - 1.0f);  // the slot words before the members
        set_parameter(s, 5, count);
    }
    // The description a region list 8 record carries for surface s.
    surface_description description(int32_t s) {
        // Word 0 takes the type from the surface table and the words after it the raw parameter
        // bits, so comparing two descriptions compares bits, not rounded values.
        surface_description d{};
        d[0] = ws.array(run::ws_slot::surface_table)[static_cast<std::size_t>(geometry::surface_header_words * (s - 1))];
        for (int p = 1; p <= geometry::surface_parameter_words; ++p) {
            d[static_cast<std::size_t>(p)] =
                ws.array(run::ws_slot::surface_parameters)[static_cast<std::size_t>(geometry::surface_parameter_words * (s - 1) + p - 1)];
        }
        return d;
    }
    // The description is built afresh from the slots on each call, so a test can change a
    // parameter and add the same surface number again with the new content.
    candidate_result add(int32_t s) {
        const surface_description d = description(s);
        return add_surface_candidate(table, ws, io, d);
    }

    run::work_space ws;
    run::command_io io;
    surface_candidate_table table;
};

TEST_F(SurfaceCandidates, RepeatedSurfaceCountsOnce) {
    EXPECT_EQ(add(1), candidate_result::added);
    EXPECT_EQ(add(2), candidate_result::added);
    // A repeat is recognised against any kept entry, not just the latest: surface 1 is found again
    // although surface 2 was added after it.
    EXPECT_EQ(add(1), candidate_result::merged);
    EXPECT_EQ(add(2), candidate_result::merged);
    ASSERT_EQ(table.count, 2);
    EXPECT_EQ(table.entry(1), description(1));
    EXPECT_EQ(table.entry(2), description(2));
}

// Each row adds the surfaces in turn; the kept entries are compared.
struct merge_case {
    const char* name;
    std::vector<int32_t> added;
    std::vector<int32_t> kept;
};

// For {4, 2}, composite 4 lists 1 and 2, so adding plane 2 overwrites entry 1 and the count stays
// 1. In {4, 3}, plane 3 is not in that list and becomes a second entry.
TEST_F(SurfaceCandidates, CompositesMergeWithTheirMembers) {
    const merge_case cases[] = {
        {"member replaces its composite", {4, 2}, {2}},
        {"member stays before its composite", {1, 4}, {1}},
        {"equal member lists keep the first", {4, 5}, {4}},
        {"the shorter list replaces the longer", {6, 4}, {4}},
        {"the longer list is merged into the shorter", {4, 6}, {4}},
        {"a surface outside the composite is new", {4, 3}, {4, 3}},
        {"composite after an unrelated surface is new", {3, 4}, {3, 4}},
    };
    for (const merge_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's table, so entries left from one case would merge with the
        // surfaces of the next.
        table.clear();
        for (int32_t s : c.added) (void)add(s);
        ASSERT_EQ(table.count, static_cast<int32_t>(c.kept.size()));
        for (std::size_t e = 0; e < c.kept.size(); ++e) {
            EXPECT_EQ(table.entry(static_cast<int>(e + 1)), description(c.kept[e]));
        }
    }
}

TEST_F(SurfaceCandidates, NinthSurfaceIsLeftOutWithOneWarning) {
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::surface_parameters, 12 * geometry::surface_parameter_words));
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::surface_table, 12 * geometry::surface_header_words));
    // This also overwrites composites 4 to 6 with planes, so no two of the ten surfaces can merge
    // with each other.
    for (int32_t s = 1; s <= 10; ++s) define_plain(s, 10.0f * static_cast<float>(s));
    for (int32_t s = 1; s <= 8; ++s) ASSERT_EQ(add(s), candidate_result::added);
    captured_output out;
    EXPECT_EQ(add(9), candidate_result::refused);
    EXPECT_EQ(add(10), candidate_result::refused);
    // A full table still recognises a surface it holds, so only new surfaces are refused.
    EXPECT_EQ(add(3), candidate_result::merged);
    const std::string text = out.text();
    const std::string warning = " warning - more than 8 surfaces meet here, the others are left out";
    ASSERT_NE(text.find(warning), std::string::npos);
    // Equal first and last positions mean the text occurs once, although two surfaces were
    // refused.
    EXPECT_EQ(text.find(warning), text.rfind(warning));
    EXPECT_EQ(table.count, 8);
    for (int32_t s = 1; s <= 8; ++s) EXPECT_EQ(table.entry(s), description(s));
    // Entry numbers outside 1 to count are answered with 0; with eight entries kept, 9 is just
    // past the end.
    EXPECT_EQ(merge_surface_candidate(table, ws, 9), 0);
    EXPECT_EQ(merge_surface_candidate(table, ws, -1), 0);
}

TEST_F(SurfaceCandidates, MembersOutsideTheTablesMatchNothing) {
    // Composite 4 now lists 3 members from word 6: words 6, 7 and the missing 8.
    set_parameter(4, 4, 5.0f);
    set_parameter(4, 5, 3.0f);
    EXPECT_EQ(add(4), candidate_result::added);
    EXPECT_EQ(add(2), candidate_result::merged);  // word 6 holds 2
    table.clear();
    // Index 6 is word 7, the last of the slot; parameter 4 set to 6 then makes the list start at
    // exactly that word.
    ws.array(run::ws_slot::composite_surface_members)[6] = 99;  // a surface beyond slots 12 and 13
    set_parameter(4, 4, 6.0f);
    set_parameter(4, 5, 1.0f);
    EXPECT_EQ(add(4), candidate_result::added);
    // Member 99 has no description to compare with, so plane 1 is not taken for a member and gets
    // its own entry.
    EXPECT_EQ(add(1), candidate_result::added);
    set_parameter(4, 4, -5.0f);  // no word of slot 78: an empty list
    table.clear();
    EXPECT_EQ(add(4), candidate_result::added);
    EXPECT_EQ(add(1), candidate_result::added);
}

}  // namespace
}  // namespace hf::part
