// Edge spacing ratio tables: the rebuild from the ratio records of list 12,
// which lines go into which table, overwrites, ignored records, and the
// two-dimensional twin.
#include "part/completion/edge_ratio_tables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../interpolation/interpolation_fixture.h"
#include "part/region_commands/linear_interpolation_commands.h"

namespace hf::part {
namespace {

using testing::real_bits;
using testing::test_regions;

// Put into each table entry before a rebuild. No test uses it as a ratio, so an entry that was not
// cleared shows up.
constexpr float stale = 9.0F;

// One record of list 12: a line, its ratio, its direction and its kind.
struct ratio_record {
    // Reduced indices of the two ends, in the order i1 j1 k1 i2 j2 k2.
    region_bound_block line;
    float ratio;
    int32_t direction;
    // Kind 1 is a spacing ratio. Kinds 2 and 3 are absolute spacings, which the rebuild passes
    // over.
    int32_t kind;
};

// An entry expected after the rebuild: table d (0 i, 1 j, 2 k) at (ri, rj, rk).
struct ratio_entry {
    // The table number counts from 0 while the reduced indices count from 1.
    int d;
    int32_t ri, rj, rk;
    float value;
};

struct rebuild_case {
    std::string name;
    std::vector<ratio_record> records;
    std::vector<ratio_entry> set;  // every other entry must be 0
};

class EdgeRatioTables : public ::testing::Test {
 protected:
    // Reduced counts 6 x 4 x 2 (3 tables of 48 entries), or 6 x 4 for a plate.
    void build(bool planar) {
        // A new set of regions for each build, so the records of one case cannot reach the next.
        regions_ = std::make_unique<test_regions>();
        test_regions& regions = *regions_;
        regions.set_map(0, {1, 2, 3, 4, 5, 6});
        regions.set_map(1, {1, 2, 3, 4});
        regions.set_map(2, planar ? std::vector<int32_t>{-1} : std::vector<int32_t>{1, 2});
        const int sections = planar ? 2 : 3;
        // Entries per table: 6 x 4 x 2 = 48 for a solid and 6 x 4 = 24 for a plate, so the slot
        // holds 144 or 48 words.
        const int32_t r = 6 * 4 * (planar ? 1 : 2);
        ASSERT_TRUE(regions.ws.resize_ws_array(run::ws_slot::edge_ratios, sections * r));
        for (int32_t& w : regions.ws.array(run::ws_slot::edge_ratios)) w = real_bits(stale);
        // Taken only after the slot has its size, since the tables lie in that slot.
        tables = edge_spacing_ratios_of(regions.ws, regions.space, sections);
    }
    // Appends the six indices of the line, then the ratio as bits, the direction and the kind. The
    // direction is thus field 8, the one a case below contradicts on purpose.
    void add(const ratio_record& r) {
        regions_->append(region_list::node_spacing, r.line, node_spacing_record_fields,
                         {real_bits(r.ratio), r.direction, r.kind});
    }
    // Every entry of every table is the expected one.
    void expect_tables(const std::vector<ratio_entry>& set, int sections) {
        // Goes through all entries and not just the expected ones, so a ratio stored in a wrong
        // table or one node too far is caught.
        for (int d = 0; d < sections; ++d) {
            for (int32_t rk = 1; rk <= tables.nrk; ++rk) {
                for (int32_t rj = 1; rj <= tables.nrj; ++rj) {
                    for (int32_t ri = 1; ri <= tables.nri; ++ri) {
                        float expected = 0.0F;
                        for (const ratio_entry& e : set) {
                            if (e.d == d && e.ri == ri && e.rj == rj && e.rk == rk) expected = e.value;
                        }
                        // Starts at a value that is never expected, so a read that reports success
                        // without storing anything fails the comparison.
                        float value = -1.0F;
                        ASSERT_TRUE(tables.read(d, ri, rj, rk, value));
                        EXPECT_EQ(value, expected) << "table " << d << " at " << ri << "," << rj << "," << rk;
                    }
                }
            }
        }
    }

    region_list_context ctx() { return regions_->ctx(); }

    std::unique_ptr<test_regions> regions_;
    edge_spacing_ratio_tables tables;
};

TEST_F(EdgeRatioTables, RebuildsTheTablesFromTheRatioRecords) {
    const std::vector<rebuild_case> cases = {
        {"no records: every stale entry cleared", {}, {}},
        {"a line along i fills its segments, not its last node",
         {{{2, 3, 1, 5, 3, 1}, 1.2F, 1, 1}},
         {{0, 2, 3, 1, 1.2F}, {0, 3, 3, 1, 1.2F}, {0, 4, 3, 1, 1.2F}}},
        {"lines along j and along k go to their own tables",
         {{{6, 1, 2, 6, 3, 2}, 0.5F, 2, 1}, {{4, 4, 1, 4, 4, 2}, 2.0F, 3, 1}},
         {{1, 6, 1, 2, 0.5F}, {1, 6, 2, 2, 0.5F}, {2, 4, 4, 1, 2.0F}}},
        {"the later record on a segment wins",
         {{{1, 1, 1, 3, 1, 1}, 1.5F, 1, 1}, {{2, 1, 1, 4, 1, 1}, 0.8F, 1, 1}},
         {{0, 1, 1, 1, 1.5F}, {0, 2, 1, 1, 0.8F}, {0, 3, 1, 1, 0.8F}}},
        {"a single node stores nothing", {{{3, 2, 1, 3, 2, 1}, 1.7F, 1, 1}}, {}},
        {"absolute spacing records are ignored",
         {{{1, 2, 1, 6, 2, 1}, 0.3F, 1, 2}, {{1, 3, 1, 6, 3, 1}, 0.3F, 1, 3}},
         {}},
        {"the first direction with extent decides, whatever field 8 says",
         {{{1, 1, 1, 2, 1, 2}, 1.1F, 3, 1}},
         {{0, 1, 1, 1, 1.1F}}},
    };
    for (const rebuild_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the records are added, because it replaces the regions they are
        // appended to.
        build(false);
        for (const ratio_record& r : c.records) add(r);
        ASSERT_EQ(load_edge_spacing_ratios(ctx(), tables), region_list_status::ok);
        expect_tables(c.set, 3);
    }
}

TEST_F(EdgeRatioTables, RecordsAtOrBelowTheSkipThresholdAreNotLoaded) {
    build(false);
    add({{1, 1, 1, 2, 1, 1}, 1.3F, 1, 1});  // sequence 1
    // Moves the counter on, so the next record gets a sequence number above the threshold set
    // below.
    regions_->lists.command_sequence_counter = 5;
    add({{1, 2, 1, 2, 2, 1}, 1.4F, 1, 1});
    // The first record has sequence 1, equal to the threshold, and is left out; entry (1, 1, 1)
    // must therefore be 0.
    regions_->lists.region_skip_threshold = 1;
    ASSERT_EQ(load_edge_spacing_ratios(ctx(), tables), region_list_status::ok);
    expect_tables({{0, 1, 2, 1, 1.4F}}, 3);
}

// Two tables of 24 entries. The i line from 2 to 4 fills entries 2 and 3 of the first table, and
// the j line from 2 to 4 does the same in the second at i = 5.
TEST_F(EdgeRatioTables, PlateFormFillsTheIAndJTables) {
    build(true);
    add({{2, 1, 1, 4, 1, 1}, 1.2F, 1, 1});
    add({{5, 2, 1, 5, 4, 1}, 0.9F, 2, 1});
    add({{3, 3, 1, 3, 3, 1}, 2.5F, 1, 1});  // a single node: the j line is empty
    ASSERT_EQ(load_edge_spacing_ratios_2d(ctx(), tables), region_list_status::ok);
    expect_tables({{0, 2, 1, 1, 1.2F}, {0, 3, 1, 1, 1.2F}, {1, 5, 2, 1, 0.9F}, {1, 5, 3, 1, 0.9F}}, 2);
}

}  // namespace
}  // namespace hf::part
