// Element records (vhg, epb, mdep, csf and the transition epb and mdep
// records) read back from unit 18 word by word.
#include "part/records/element_records.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "../completion/element_output_fixture.h"
#include "part/transitions/transition_records.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::real_bits;

using record = run::boundary_record;

// Tests call make first, since it builds the part and opens the units, then fill the region lists
// with add and the keys with key, run a writer and compare written() with the expected words.
class ElementRecords : public testing_support::element_output_test {
protected:
    // The record length 40 on unit 18 holds the ten 32-bit words of a boundary record. A failed
    // ASSERT leaves just this helper, and the test body runs on.
    void make(int32_t ni, int32_t nj, int32_t nk) {
        make_part(ni, nj, nk);
        ASSERT_EQ(rc->io.units.open_scratch(18, run::unit_form::unformatted, run::unit_access::direct, 40),
                  run::io_ok);
        ASSERT_EQ(rc->io.units.open_scratch(87, run::unit_form::unformatted, run::unit_access::sequential),
                  run::io_ok);
    }
    // A record of list l (full = reduced indices here) with fields 7 on.
    void add(region_list l, int nf, const region_bound_block& box, std::vector<int32_t> values = {}) {
        lists.command_sequence_counter += 1;
        auto& fs = space.current_region;
        // Clears words left by an earlier add, so that a record with a box alone has zeros behind
        // it.
        std::fill(fs.begin(), fs.end(), 0);
        std::copy(box.begin(), box.end(), fs.begin());
        std::copy(values.begin(), values.end(), fs.begin() + 6);
        ASSERT_EQ(append_region_record({rc->ws, lists, space}, l, nf), region_list_status::ok);
    }
    void key(const transition_key& k, int32_t entity, int32_t material) {
        ASSERT_EQ(write_transition_record(rc->io, transition_key_record{k, entity, material}), 0);
        // Reached only after a successful write, since ASSERT_EQ returns on failure; the total
        // tells the transition writers how many keys to read.
        ++keys;
    }
    region_list_context ctx() { return {rc->ws, lists, space}; }
    std::vector<record> written() { return records_of(rc->scratch.boundary_records); }
    int32_t& at(std::vector<int32_t>& e, int32_t i, int32_t j, int32_t k) { return e[nodes.node_position(i, j, k)]; }
    int32_t keys = 0;
};

// Three nodes each way give 2 x 2 x 2 = 8 cells, numbered 11 to 18 from the base 10. The third
// record is the first to pass both the type and the box check, so its 2 and 1.5 fill words two and
// three.
TEST_F(ElementRecords, VhgTakesTheFirstContainingRecordAndNumbersFromTheBase) {
    make(3, 3, 3);
    add(region_list::properties, 11, {1, 1, 1, 3, 3, 3}, {1, 5});                   // a material record
    add(region_list::properties, 11, {1, 1, 1, 3, 3, 2}, {4, 7, 0, real_bits(9.0F)});        // does not contain the box
    add(region_list::properties, 11, {1, 1, 1, 3, 3, 3}, {4, 2, 0, real_bits(1.5F)});
    add(region_list::properties, 11, {1, 1, 1, 3, 3, 3}, {4, 3, 0, real_bits(4.0F)});        // later: not used
    ASSERT_TRUE(write_vhg_records(*rc, ctx(), {1, 1, 1, 3, 3, 3}, 1, 10, 3));
    const auto w = written();
    ASSERT_EQ(w.size(), 8U);
    EXPECT_EQ(w[0], (record{11, 2, real_bits(1.5F), 0, 0, 0, 21, 0, 11, 0}));
    EXPECT_EQ(w[7][0], 18);
    EXPECT_EQ(rc->counts.boundary_record_count, 8);
}

// The 2 x 2 cells of the plane k = 2 are numbered 1 to 4 from the base 0; the last has 4 in word
// one and -4 in word nine.
TEST_F(ElementRecords, VhgOnAShellBoxNegatesWordNine) {
    make(3, 3, 3);
    add(region_list::properties, 11, {1, 1, 2, 3, 3, 2}, {4, 2, 0, real_bits(1.5F)});
    ASSERT_TRUE(write_vhg_records(*rc, ctx(), {1, 1, 2, 3, 3, 2}, 1, 0, 2));
    const auto w = written();
    ASSERT_EQ(w.size(), 4U);  // two by two over i and j
    EXPECT_EQ(w[3], (record{4, 2, real_bits(1.5F), 0, 0, 0, 21, 0, -4, 0}));
}

// Unlike the vhg pass, which uses its first match, this one writes for each containing region: one
// live element times two matching regions gives two equal records.
TEST_F(ElementRecords, EpbWritesEachContainingRecordAndSkipsEmptyCells) {
    make(3, 2, 2);
    at(a, 1, 1, 1) = 4;
    at(a, 2, 1, 1) = 0;  // no element there
    add(region_list::output_elements, epb_record_fields, {1, 1, 1, 3, 2, 2});
    add(region_list::output_elements, epb_record_fields, {1, 1, 1, 2, 2, 2});  // does not contain the box
    add(region_list::output_elements, epb_record_fields, {1, 1, 1, 3, 2, 2});
    ASSERT_TRUE(write_epb_records(*rc, ctx(), a, nodes, {1, 1, 1, 3, 2, 2}, 6, 0));
    const auto w = written();
    ASSERT_EQ(w.size(), 2U);
    EXPECT_EQ(w[0], (record{4, 6, 0, 0, 0, 0, 14, 0, 0, 0}));
    EXPECT_EQ(w[1], w[0]);
}

// Both k bounds are 2, so a loop that stops before the upper bound would visit nothing. Shell
// numbers are stored negative and written positive, -7 as 7, with 13 in word seven where bricks
// have 14.
TEST_F(ElementRecords, EpbOnAShellBoxVisitsTheFlatIndex) {
    make(3, 3, 2);
    at(c, 1, 1, 2) = -7;
    at(c, 2, 2, 2) = -8;
    add(region_list::output_elements, epb_record_fields, {1, 1, 2, 3, 3, 2});
    ASSERT_TRUE(write_epb_records(*rc, ctx(), c, nodes, {1, 1, 2, 3, 3, 2}, 2, 3));
    const auto w = written();
    ASSERT_EQ(w.size(), 2U);
    EXPECT_EQ(w[0], (record{7, 2, 0, 0, 0, 0, 13, 0, 0, 0}));
    EXPECT_EQ(w[1][0], 8);
}

// Fields seven to ten of the region record reach words three to six unchanged, and the argument 9
// becomes word two.
TEST_F(ElementRecords, MdepCarriesMomentumAndTime) {
    make(2, 2, 3);
    at(a, 1, 1, 1) = 1;
    at(a, 1, 1, 2) = 2;
    add(region_list::momentum_deposits, mdep_record_fields, {1, 1, 1, 2, 2, 3},
        {real_bits(1.0F), real_bits(-2.0F), real_bits(3.0F), real_bits(0.25F)});
    ASSERT_TRUE(write_mdep_records(*rc, ctx(), a, nodes, {1, 1, 1, 2, 2, 3}, 9));
    const auto w = written();
    ASSERT_EQ(w.size(), 2U);
    EXPECT_EQ(w[0], (record{1, 9, real_bits(1.0F), real_bits(-2.0F), real_bits(3.0F), real_bits(0.25F), 42, 0, 0, 0}));
    EXPECT_EQ(w[1][0], 2);
}

// Shell -5 also lies within the volume region, yet it is written once, by the face region, because
// volumes match solids alone. Shell -6 is inside the volume too, but its plane k = 2 is not the
// face's.
TEST_F(ElementRecords, TransitionEpbMatchesVolumesAndFacesInTheirPlane) {
    make(5, 5, 5);
    key({1, 1, 1, 3, 3, 2}, 11, 4);    // a solid
    key({1, 1, 3, 3, 3, 3}, -5, 2);    // a shell in the plane k = 3
    key({1, 1, 2, 3, 3, 2}, -6, 2);    // a shell in the neighbouring plane
    key({4, 4, 4, 5, 5, 5}, 12, 4);    // a solid outside the volume region
    add(region_list::output_elements, epb_record_fields, {1, 1, 1, 3, 3, 3});  // volume
    add(region_list::output_elements, epb_record_fields, {1, 1, 3, 5, 5, 3});  // face k = 3
    add(region_list::output_elements, epb_record_fields, {1, 1, 1, 1, 1, 5});  // a line: nothing
    ASSERT_TRUE(write_transition_epb_records(*rc, ctx(), keys));
    const auto w = written();
    ASSERT_EQ(w.size(), 2U);
    EXPECT_EQ(w[0], (record{11, 4, 0, 0, 0, 0, 14, 0, 0, 0}));
    EXPECT_EQ(w[1], (record{5, 2, 0, 0, 0, 0, 13, 0, 0, 0}));
}

// A key must lie wholly inside the region; the second reaches i = 5 against a bound of 3.
TEST_F(ElementRecords, TransitionMdepTakesSolidsInsideTheRegion) {
    make(5, 5, 5);
    key({1, 1, 1, 3, 3, 2}, 11, 4);
    key({1, 1, 1, 5, 5, 2}, 12, 4);  // reaches beyond the region
    key({1, 1, 1, 3, 3, 1}, -3, 4);  // a shell
    add(region_list::momentum_deposits, mdep_record_fields, {1, 1, 1, 3, 3, 3},
        {real_bits(1.0F), 0, 0, real_bits(2.0F)});
    ASSERT_TRUE(write_transition_mdep_records(*rc, ctx(), keys));
    const auto w = written();
    ASSERT_EQ(w.size(), 1U);
    EXPECT_EQ(w[0], (record{11, 4, real_bits(1.0F), 0, 0, real_bits(2.0F), 42, 0, 0, 0}));
    EXPECT_TRUE(write_transition_mdep_records(*rc, ctx(), 0));  // no keys: nothing read
    EXPECT_EQ(written().size(), 1U);
}

// Nine nodes on the face i = 2 less the unnumbered one give 8 records of kind 39. The side flag 1
// then picks shells 21 and 22 behind the face and leaves out 11 before it.
TEST_F(ElementRecords, CrossSectionNodesAndTheShellsOnItsSide) {
    make(3, 3, 3);
    ASSERT_TRUE(rc->ws.resize_ws_array(run::ws_slot::cross_sections, 2 * 2));
    // Shell sub-blocks flat in j: one after the face i = 2, one before it.
    add(region_list::sub_blocks, 8, {2, 2, 1, 3, 2, 3});
    add(region_list::sub_blocks, 8, {1, 2, 1, 2, 2, 3});
    at(b, 2, 2, 1) = -21;
    at(b, 2, 2, 2) = -22;
    at(b, 1, 2, 1) = -11;
    status_at(2, 1, 1) = 100'000'000;  // unnumbered: no record
    add(region_list::cross_sections, cross_section_record_fields, {2, 1, 1, 2, 3, 3}, {2, 1});
    add(region_list::cross_sections, cross_section_record_fields, {1, 1, 1, 1, 3, 3}, {1, 0});  // before plane 1
    add(region_list::cross_sections, cross_section_record_fields, {1, 1, 1, 3, 1, 1}, {1, 1});  // a line
    ASSERT_TRUE(write_cross_section_records(*rc, ctx(), nodes, a, b, c));
    const auto w = written();
    ASSERT_EQ(w.size(), 8U + 2U + 9U);
    EXPECT_EQ(w[0], (record{number(2, 2, 1), 2, 0, 0, 0, 0, 39, 0, 0, 0}));
    EXPECT_EQ(w[8], (record{21, 2, 0, 0, 0, 0, 40, 0, 0, 0}));
    EXPECT_EQ(w[9][0], 22);
    for (std::size_t n = 10; n < w.size(); ++n) EXPECT_EQ(w[n][6], 39);  // face i = 1: its nodes only
    // Two counts per section, nodes then shells, stored by section number and not command order:
    // section 1 has 9 and 0 though its command came second.
    const std::span<const int32_t> counts = rc->ws.array(run::ws_slot::cross_sections);
    EXPECT_EQ((std::array<int32_t, 4>{counts[0], counts[1], counts[2], counts[3]}),
              (std::array<int32_t, 4>{9, 0, 8, 2}));
}

}  // namespace
}  // namespace hf::part
