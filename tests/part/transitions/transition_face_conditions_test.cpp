// Face conditions on transition faces: list-16 records matched against the
// link records of unit 88, read back from units 8 and 18.
#include "part/transitions/transition_face_conditions.h"

#include <gtest/gtest.h>

#include <bit>

#include "../completion/element_output_fixture.h"
#include "expr/node_expression.h"
#include "part/elements/face_condition_records.h"
#include "part/region_commands/coordinate_expression_commands.h"
#include "part/transitions/transition_records.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::as_real;
using run::real_bits;

// Runs the face-condition pass on hand-made transition faces and checks the shell and boundary
// records it writes. The helpers put link and node records on the scratch units and append
// conditions and formulas to the region lists; run_pass then hands over the record counts, so a
// test has to add everything before that call. Boxes and keys both hold the low i, j, k followed
// by the high i, j, k, and comparing the two decides which faces and nodes a condition reaches.
// The tests go from plain matching through nodal pressures, flipping and formulas to the nodes of
// a slide interface.
class TransitionFaceConditions : public testing_support::element_output_test {
protected:
    void SetUp() override {
        make_part(5, 5, 5);
        ASSERT_EQ(rc->io.units.open_scratch(18, run::unit_form::unformatted, run::unit_access::direct, 40),
                  run::io_ok);
        for (int32_t u : {88, 89}) {
            ASSERT_EQ(rc->io.units.open_scratch(u, run::unit_form::unformatted, run::unit_access::sequential),
                      run::io_ok);
        }
        // One word for each node of the 5 x 5 x 5 part, holding the bits of a float and indexed by
        // node_position, not by node number. A node that a test leaves at zero adds nothing to a
        // face's mean.
        pressures.assign(125, real_bits(0.0F));
    }
    // A list-16 record: the box (full indices here), the kind, fields 7-12 and 14.
    void add_condition(const region_bound_block& box, int32_t kind, std::array<int32_t, 6> values,
                       float orientation = 0.0F) {
        lists.command_sequence_counter += 1;
        auto& fs = space.current_region;
        std::fill(fs.begin(), fs.end(), 0);
        std::copy(box.begin(), box.end(), fs.begin());
        // Field n sits at fs[n - 1], so the six values fill fields 7 to 12, the kind goes to field
        // 13 and the orientation, as float bits, to field 14.
        std::copy(values.begin(), values.end(), fs.begin() + 6);
        fs[12] = kind;
        fs[13] = real_bits(orientation);
        ASSERT_EQ(append_region_record({rc->ws, lists, space}, region_list::face_conditions,
                                       face_condition_record_fields),
                  region_list_status::ok);
    }
    // The fixed 3 is the hexahedron face, found again in word 16 of the shell record. A failed
    // ASSERT leaves the helper at once, so links counts just the records that were written.
    void add_link(const transition_key& key, std::array<int32_t, 4> nodes, int32_t element) {
        transition_link_record l{key, nodes, {}, element, 3};
        ASSERT_EQ(write_transition_record(rc->io, l), 0);
        ++links;
    }
    void add_node(const transition_key& key, int32_t number, std::array<float, 3> xyz = {},
                  std::array<float, 3> index = {}) {
        ASSERT_EQ(write_transition_record(rc->io, transition_node_record{key, number, xyz, index}), 0);
        ++new_nodes;
    }
    // A list-18 record over the box (full indices) with its postfix program.
    void add_formula(const region_bound_block& box, int32_t target,
                     std::vector<std::pair<expr::node_code, float>> p) {
        // The program goes on the end of the shared array and the old length becomes its offset in
        // field 9, so the offsets of earlier programs stay valid.
        const int64_t old = rc->ws.get_ws_array_length(run::ws_slot::expression_programs);
        const auto n = static_cast<int32_t>(p.size());
        ASSERT_TRUE(rc->ws.resize_ws_array(run::ws_slot::expression_programs, old + 2 * n));
        // The span has to be taken after the resize: the new words begin at the old length, where
        // a span of the shorter array would already end.
        std::span<int32_t> w = rc->ws.array(run::ws_slot::expression_programs).subspan(static_cast<std::size_t>(old));
        for (std::size_t e = 0; e < p.size(); ++e) {
            // All codes come first, then all values: a program of three entries takes six words,
            // with the value of entry e at p.size() + e. A code that needs no number still keeps
            // its value slot.
            w[e] = static_cast<int32_t>(p[e].first);
            w[p.size() + e] = real_bits(p[e].second);
        }
        lists.command_sequence_counter += 1;
        auto& fs = space.current_region;
        // Conditions and formulas share this block. Without the clear, the kind and orientation of
        // an earlier condition would still stand in it.
        std::fill(fs.begin(), fs.end(), 0);
        std::copy(box.begin(), box.end(), fs.begin());
        fs[6] = target;
        fs[7] = n;
        fs[8] = static_cast<int32_t>(old);
        ASSERT_EQ(append_region_record({rc->ws, lists, space}, region_list::coordinate_expressions,
                                       coordinate_expression_record_fields),
                  region_list_status::ok);
    }
    bool run_pass(bool pramp) {
        const transition_condition_pass pass{.rc = *rc,
                                             .lists = {rc->ws, lists, space},
                                             .nodes = nodes,
                                             .nodal_pressures = pressures,
                                             .pramp_used = pramp,
                                             .slide_interface_offset = 10,
                                             .handedness = 1.0F,
                                             .coordinate_kind = part_coordinate_kind::cartesian,
                                             .expressions = &expressions};
        return apply_face_conditions_to_transition_faces(pass, links, new_nodes);
    }
    std::vector<int32_t> pressures;
    int32_t links = 0, new_nodes = 0;
    expr::expression_state expressions;
};

TEST_F(TransitionFaceConditions, FlatPressureRegionMatchesFacesOnItsPlane) {
    // The region covers i 1 to 3 and j 1 to 3 at k = 3. The first key equals it, the second shares
    // just the point (3, 3, 3) with it, and the third reaches from k = 2 to 3, so one record comes
    // out of three links.
    add_link({1, 1, 3, 3, 3, 3}, {1, 2, 3, 4}, 7);  // on k = 3 inside the region
    add_link({3, 3, 3, 5, 5, 3}, {5, 6, 7, 8}, 8);  // only touches the region's corner
    add_link({1, 1, 2, 3, 3, 3}, {1, 2, 3, 4}, 9);  // not on the plane
    add_condition({1, 1, 3, 3, 3, 3}, -1, {4, real_bits(2.5F), 0, 0, 0, 0});
    ASSERT_TRUE(run_pass(true));
    const auto w = shell_records();
    ASSERT_EQ(w.size(), 1U);
    // Words 0 to 3 are the corner nodes, 4 the kind, 5 and 6 the condition's first two values, 7
    // to 10 the corner pressures, 15 and 16 the element and its face.
    EXPECT_EQ((std::array<int32_t, 5>{w[0][0], w[0][1], w[0][2], w[0][3], w[0][4]}),
              (std::array<int32_t, 5>{1, 2, 3, 4, -1}));
    EXPECT_EQ(w[0][5], 4);
    EXPECT_EQ(as_real(w[0][6]), 2.5F);
    for (std::size_t n = 7; n < 11; ++n) EXPECT_EQ(as_real(w[0][n]), -3.16e18F);  // a magnitude: no nodal pressures
    EXPECT_EQ(w[0][15], 7);
    EXPECT_EQ(w[0][16], 3);
}

TEST_F(TransitionFaceConditions, NodalPressuresByNodeNumberAndFlip) {
    // Two corners at part nodes with pramp values, two at new transition nodes.
    const int32_t a = number(1, 1, 3), b = number(2, 1, 3);
    pressures[nodes.node_position(1, 1, 3)] = real_bits(4.0F);
    pressures[nodes.node_position(2, 1, 3)] = real_bits(8.0F);
    add_node({1, 1, 3, 3, 3, 3}, 900);
    // 900 has a node record but no formula, and 901 has no record at all. Both count as 0 and
    // still share in the divisor of four.
    add_link({1, 1, 3, 3, 3, 3}, {a, b, 900, 901}, 7);
    // With pramp on, zeros in the first two values make the pass use nodal pressures. The
    // orientation of 2 is what reverses the corners; the tests that leave it at 0 keep the link's
    // order.
    add_condition({1, 1, 3, 3, 3, 3}, -1, {0, real_bits(0.0F), 0, 0, 0, 0}, 2.0F);
    ASSERT_TRUE(run_pass(true));
    const auto w = shell_records();
    ASSERT_EQ(w.size(), 1U);
    EXPECT_EQ(as_real(w[0][6]), 3.0F);  // (4 + 8 + 0 + 0) / 4
    // Flip: corners 2 and 4 exchange with their pressures.
    EXPECT_EQ((std::array<int32_t, 4>{w[0][0], w[0][1], w[0][2], w[0][3]}), (std::array<int32_t, 4>{a, 901, 900, b}));
    EXPECT_EQ(as_real(w[0][7]), 4.0F);
    EXPECT_EQ(as_real(w[0][8]), 0.0F);
    EXPECT_EQ(as_real(w[0][10]), 8.0F);
}

TEST_F(TransitionFaceConditions, NodalPressuresFromPrampAtTransitionNodes) {
    using code = expr::node_code;
    // Two corners at part nodes, 900 inside the pramp regions, 901 outside them.
    const int32_t a = number(1, 1, 3), b = number(2, 1, 3);
    pressures[nodes.node_position(1, 1, 3)] = real_bits(4.0F);
    pressures[nodes.node_position(2, 1, 3)] = real_bits(8.0F);
    // The index triple decides whether a formula's box holds the node, and xyz feeds the program.
    // 900 at i = 1.5 is inside i 1 to 2, while 901 at i = 4.5 is beyond it and gets 0.
    add_node({1, 1, 3, 3, 3, 3}, 900, {0.5F, 1.0F, 2.0F}, {1.5F, 2.0F, 3.0F});
    add_node({3, 3, 3, 5, 5, 3}, 901, {2.0F, 2.0F, 2.0F}, {4.5F, 4.0F, 3.0F});
    add_link({1, 1, 3, 3, 3, 3}, {a, b, 900, 901}, 7);
    add_formula({1, 1, 1, 5, 5, 5}, 1, {{code::constant, 77.0F}});  // an x= record: not a pressure
    // If this constant were used, node 900 would get 100 and the mean would be (4 + 8 + 100 + 0) /
    // 4 = 28.
    add_formula({1, 1, 3, 2, 3, 3}, 7, {{code::constant, 100.0F}});
    // A later record replaces the earlier: 10 x + i at the fractional index 1.5.
    add_formula({1, 1, 3, 2, 3, 3}, 7,
                {{code::x, 0.0F}, {code::constant, 10.0F}, {code::multiply, 0.0F}, {code::i, 0.0F}, {code::add, 0.0F}});
    add_condition({1, 1, 3, 3, 3, 3}, -1, {0, real_bits(0.0F), 0, 0, 0, 0});
    add_link({1, 1, 3, 3, 3, 3}, {900, 901, a, b}, 8);  // the same nodes again: evaluated once
    ASSERT_TRUE(run_pass(true));
    const auto w = shell_records();
    ASSERT_EQ(w.size(), 2U);
    // For node 900 the postfix program gives 0.5 * 10 = 5, then 5 + 1.5 = 6.5.
    EXPECT_EQ(as_real(w[0][6]), 4.625F);  // (4 + 8 + 6.5 + 0) / 4
    EXPECT_EQ((std::array<float, 4>{as_real(w[0][7]), as_real(w[0][8]), as_real(w[0][9]), as_real(w[0][10])}),
              (std::array<float, 4>{4.0F, 8.0F, 6.5F, 0.0F}));
    EXPECT_EQ((std::array<float, 4>{as_real(w[1][7]), as_real(w[1][8]), as_real(w[1][9]), as_real(w[1][10])}),
              (std::array<float, 4>{6.5F, 0.0F, 4.0F, 8.0F}));
}

// Renumbering the part node at (2, 1, 3) leaves its pressure in place, as pressures are stored by
// position. Corner 90,000,000 must therefore give 8, while 89,999,999, which no node carries, must
// give 0 and not the value of its neighbour.
TEST_F(TransitionFaceConditions, NodalPressuresOfWidelySpreadNodeNumbers) {
    // One number far beyond the others: the numbers are looked up sorted.
    status_at(2, 1, 3) = 90'000'000;
    const int32_t a = number(1, 1, 3);
    pressures[nodes.node_position(1, 1, 3)] = real_bits(4.0F);
    pressures[nodes.node_position(2, 1, 3)] = real_bits(8.0F);
    add_node({1, 1, 3, 3, 3, 3}, 900);
    add_link({1, 1, 3, 3, 3, 3}, {a, 90'000'000, 900, 89'999'999}, 7);
    add_condition({1, 1, 3, 3, 3, 3}, -1, {0, real_bits(0.0F), 0, 0, 0, 0});
    ASSERT_TRUE(run_pass(true));
    const auto w = shell_records();
    ASSERT_EQ(w.size(), 1U);
    EXPECT_EQ(as_real(w[0][6]), 3.0F);
    EXPECT_EQ(as_real(w[0][7]), 4.0F);
    EXPECT_EQ(as_real(w[0][8]), 8.0F);
    EXPECT_EQ(as_real(w[0][10]), 0.0F);  // not a node of the part
}

TEST_F(TransitionFaceConditions, SlaveSideRecordsItsTransitionNodes) {
    add_link({1, 1, 3, 3, 3, 3}, {1, 2, 3, 4}, 7);
    add_node({1, 1, 3, 3, 3, 3}, 900);
    add_node({1, 1, 1, 3, 3, 3}, 901);  // the block key: not inside the face region
    // The third value, 5, is added to the slide interface offset of 10 and gives the 15 in the
    // boundary record. The fourth is 0 for the slave side and 1 for the master side.
    add_condition({1, 1, 3, 3, 3, 3}, -2, {real_bits(1.0F), real_bits(2.0F), 5, 0, real_bits(3.0F), real_bits(4.0F)});
    add_condition({1, 1, 3, 3, 3, 3}, -2, {0, 0, 6, 1, 0, 0});  // master side: faces only
    ASSERT_TRUE(run_pass(false));
    // Both conditions match the one link, so the same face is written twice.
    EXPECT_EQ(shell_records().size(), 2U);
    const auto b = records_of(rc->scratch.boundary_records);
    ASSERT_EQ(b.size(), 1U);
    // The reals change places on the way: the condition's fifth and sixth values come first, then
    // its second, then its first.
    EXPECT_EQ(b[0], (run::boundary_record{900, 15, real_bits(3.0F), real_bits(4.0F), real_bits(2.0F), real_bits(1.0F), 41, 0, 0, 0}));
}

}  // namespace
}  // namespace hf::part
