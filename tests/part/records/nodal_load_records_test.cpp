// Nodal load records: list-9 loads, te temperatures, lb local constraints and
// ll edge loads read back from unit 18 word by word.
#include "part/records/nodal_load_records.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "../completion/element_output_fixture.h"
#include "part/elements/face_condition_records.h"
#include "part/region_commands/boundary_constraint_commands.h"
#include "part/region_commands/nodal_load_commands.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::as_real;
using run::real_bits;

// Each test builds a small part, appends records to one or more region lists, runs one of the four
// writers on a pass, and compares the ten-word boundary records read back from unit 18. The order
// of calls matters: make opens the scratch unit that the writers fill, the add helpers must come
// before the writer, and written comes last. Reals travel as bit patterns inside integer words, so
// comparisons are exact down to the last bit.
class NodalLoadRecords : public testing_support::element_output_test {
protected:
    void make(int32_t ni, int32_t nj, int32_t nk) {
        make_part(ni, nj, nk);
        // A record length of 40 bytes is ten four-byte words, the size of one boundary record.
        ASSERT_EQ(rc->io.units.open_scratch(18, run::unit_form::unformatted, run::unit_access::direct, 40),
                  run::io_ok);
    }
    // Appends a record of list l: the box, then fields 7 on.
    void add(region_list l, int nf, const region_bound_block& box, std::vector<int32_t> rest) {
        // The counter goes up for each record, so every record counts as a command of its own.
        lists.command_sequence_counter += 1;
        auto& fs = space.current_region;
        std::fill(fs.begin(), fs.end(), 0);
        std::copy(box.begin(), box.end(), fs.begin());
        // The first value of rest lands in field 7, right behind the six box words; fields not
        // given stay zero from the fill above.
        std::copy(rest.begin(), rest.end(), fs.begin() + 6);
        ASSERT_EQ(append_region_record({rc->ws, lists, space}, l, nf), region_list_status::ok);
    }
    void add_load(const region_bound_block& box, int32_t curve, float amplitude, std::array<float, 3> d, int32_t code) {
        // Field 7 is the curve, 8 the amplitude, 9 to 11 the components and 12 the code. The
        // written record has another order: node, curve, components, amplitude, code, then three
        // further words.
        add(region_list::nodal_loads, nodal_load_record_fields, box, {curve, real_bits(amplitude), real_bits(d[0]), real_bits(d[1]), real_bits(d[2]), code});
    }
    // The pass is built anew from the fixture's present state at each call; the coordinate kind is
    // the one thing the tests vary.
    nodal_record_pass pass(part_coordinate_kind kind = part_coordinate_kind::cartesian) {
        return {.rc = *rc, .lists = {rc->ws, lists, space}, .nodes = nodes, .coordinate_kind = kind};
    }
    std::vector<run::boundary_record> written() { return records_of(rc->scratch.boundary_records); }
};

TEST_F(NodalLoadRecords, ForceOnAFaceWalksIOutermostKInnermost) {
    make(3, 3, 3);
    add_load({2, 1, 1, 2, 3, 3}, 0, 10.0f, {0, 0, 1}, 0);
    add_load({1, 1, 1, 1, 1, 1}, 0, 5.0f, {0, 0, 0}, static_cast<int32_t>(nodal_load_code::temperature));
    ASSERT_TRUE(write_nodal_load_records(pass()));
    const auto w = written();
    ASSERT_EQ(w.size(), 9u);  // te is not among them
    std::size_t q = 0;
    for (int32_t j = 1; j <= 3; ++j) {
        // q moves with the inner loop, so k runs fastest: w[1] is node (2, 1, 2) and w[3] is node
        // (2, 2, 1).
        for (int32_t k = 1; k <= 3; ++k, ++q) {
            SCOPED_TRACE(q);
            EXPECT_EQ(w[q], (run::boundary_record{number(2, j, k), 0, 0, 0, real_bits(1.0f), real_bits(10.0f), 0, 0, 0, 0}));
        }
    }
    EXPECT_EQ(rc->counts.boundary_record_count, 9);
}

// Codes without components (fn, spdp master and slave, hfl) keep field 7,
// the amplitude and fields 13 to 15 as given, and no conversion touches them.
TEST_F(NodalLoadRecords, FailureSpringAndHeatFlowKeepTheirFields) {
    struct code_case {
        nodal_load_code code;
        int32_t field7;
        std::array<int32_t, 3> fields13to15;
    };
    // The spring cases carry nonzero values in fields 7 and 13 to 15, so a word that is dropped or
    // moved would show.
    const code_case cases[] = {
        {nodal_load_code::failure, 0, {0, 0, 0}},
        {nodal_load_code::spring_master, 4, {2, 0, real_bits(0.25f)}},
        {nodal_load_code::spring_slave, 4, {3, 0, real_bits(-0.5f)}},
        {nodal_load_code::heat_flow, 2, {0, 0, 0}},
    };
    make(4, 1, 1);
    // One node per case, in the order of the table, so record i - 1 belongs to case i - 1.
    for (int32_t i = 1; i <= 4; ++i) {
        const code_case& c = cases[i - 1];
        add(region_list::nodal_loads, nodal_load_record_fields, {i, 1, 1, i, 1, 1},
            {c.field7, real_bits(1.5f), real_bits(1.0f), 0, 0, static_cast<int32_t>(c.code), c.fields13to15[0], c.fields13to15[1],
             c.fields13to15[2]});
    }
    // The part is cylindrical on purpose: a conversion applied to these codes would change the 1.0
    // given in field 9, which must arrive as it is in word 3.
    ASSERT_TRUE(write_nodal_load_records(pass(part_coordinate_kind::cylindrical)));
    const auto w = written();
    ASSERT_EQ(w.size(), 4u);
    for (int32_t i = 1; i <= 4; ++i) {
        const code_case& c = cases[i - 1];
        SCOPED_TRACE(static_cast<int32_t>(c.code));
        EXPECT_EQ(w[static_cast<std::size_t>(i - 1)],
                  (run::boundary_record{number(i, 1, 1), c.field7, real_bits(1.0f), 0, 0, real_bits(1.5f), static_cast<int32_t>(c.code),
                                        c.fields13to15[0], c.fields13to15[1], c.fields13to15[2]}));
    }
}

TEST_F(NodalLoadRecords, UnnumberedNodesGetNoRecord) {
    make(3, 1, 1);
    status_at(1, 1, 1) = 0;
    status_at(2, 1, 1) = unassigned_node_number;
    // The box covers all three nodes, but the first two have no usable number, one by a zero and
    // one by the unassigned value, so only node 3 yields a record. Its curve 2 arrives in word 2.
    add_load({1, 1, 1, 3, 1, 1}, 2, 1.0f, {1, 0, 0}, static_cast<int32_t>(nodal_load_code::displacement));
    ASSERT_TRUE(write_nodal_load_records(pass()));
    const auto w = written();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0][0], number(3, 1, 1));
    EXPECT_EQ(w[0][1], 2);
}

TEST_F(NodalLoadRecords, CylindricalForceIsTheChordToTheTurnedNode) {
    make(2, 1, 1);  // nodes at r = 1, 2 and theta = 1 degree
    // The second component is a turn of 10 degrees about the axis, taking theta from 1 to 11
    // degrees at constant radius.
    add_load({1, 1, 1, 2, 1, 1}, 0, 1.0f, {0, 10, 0}, 100);
    ASSERT_TRUE(write_nodal_load_records(pass(part_coordinate_kind::cylindrical)));
    const auto w = written();
    ASSERT_EQ(w.size(), 2u);
    for (std::size_t n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        const float rad = static_cast<float>(n + 1);
        // At radius 1 the chord is about cos 11 - cos 1 = -0.018 in x and sin 11 - sin 1 = 0.173
        // in y; at radius 2 both double. The expected values go through the same conversion
        // function in single precision, which is why exact equality can be asked for.
        float x0 = rad, t0 = 1.0f, x1 = rad, t1 = 11.0f;
        cylindrical_to_cartesian(x0, t0);
        cylindrical_to_cartesian(x1, t1);
        EXPECT_EQ(as_real(w[n][2]), x1 - x0);
        EXPECT_EQ(as_real(w[n][3]), t1 - t0);
        EXPECT_EQ(w[n][4], 0);
        EXPECT_EQ(w[n][6], 0);  // the reduced code
        EXPECT_EQ(std::vector<int32_t>(w[n].begin() + 7, w[n].end()), (std::vector<int32_t>{0, 0, 0}));
    }
}

TEST_F(NodalLoadRecords, TemperaturesOfTheLastRecordAndNoneForZero) {
    make(2, 2, 1);
    const int32_t te = static_cast<int32_t>(nodal_load_code::temperature);
    // The first record gives 100 to all four nodes, the second replaces it by 0 at i = 1, and the
    // third by 50 at (2, 2, 1). A final value of 0 writes nothing, which leaves (2, 1, 1) with 100
    // and (2, 2, 1) with 50.
    add_load({1, 1, 1, 2, 2, 1}, 0, 100.0f, {}, te);
    add_load({1, 1, 1, 1, 2, 1}, 0, 0.0f, {}, te);
    add_load({2, 2, 1, 2, 2, 1}, 0, 50.0f, {}, te);
    ASSERT_TRUE(write_temperature_records(pass()));
    const auto w = written();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0], (run::boundary_record{number(2, 1, 1), 0, 0, 0, 0, real_bits(100.0f), 30, 0, 0, 0}));
    EXPECT_EQ(w[1], (run::boundary_record{number(2, 2, 1), 0, 0, 0, 0, real_bits(50.0f), 30, 0, 0, 0}));
}

TEST_F(NodalLoadRecords, LocalConstraintWritesGivenFlagsAroundTheKind) {
    make(3, 3, 1);
    // Only the third flag is given; each 3 comes out as 0. Field 14, here 2, becomes word 2 of the
    // record.
    add(region_list::boundary_conditions, boundary_record_fields, {1, 1, 1, 3, 3, 1},
        {3, 3, 1, 3, 3, 3, static_cast<int32_t>(constraint_frame::local), 2});
    // A global record over the same box must add nothing, so the count stays at one record for
    // each of the nine nodes.
    add(region_list::boundary_conditions, boundary_record_fields, {1, 1, 1, 3, 3, 1},
        {1, 1, 1, 3, 3, 3, static_cast<int32_t>(constraint_frame::global), 0});
    ASSERT_TRUE(write_local_constraint_records(pass()));
    const auto w = written();
    ASSERT_EQ(w.size(), 9u);
    // Words 3 to 5 hold the displacement flags and 8 to 10 the rotation flags, on either side of
    // kind 26 in word 7.
    EXPECT_EQ(w[0], (run::boundary_record{number(1, 1, 1), 2, 0, 0, 1, 0, 26, 0, 0, 0}));
}

TEST_F(NodalLoadRecords, EdgeLoadByTributaryLengthWithRisingMultipliers) {
    make(5, 2, 1);
    // The 8.0 is the total force in z, and the last two values are the multipliers at the two ends
    // of the edge.
    add(region_list::edge_loads, edge_load_record_fields, {1, 1, 1, 5, 1, 1}, {3, 0, 0, real_bits(8.0f), real_bits(1.0f), real_bits(2.0f)});
    ASSERT_TRUE(write_line_load_records(pass()));
    const auto w = written();
    ASSERT_EQ(w.size(), 5u);
    // Four equal segments share the force of 8. An end node owns half a segment, 8 x 0.5 / 4 = 1,
    // and an inner node two halves, 8 x 1 / 4 = 2; the five shares add up to 8 again.
    const float force[] = {1, 2, 2, 2, 1};
    // The multiplier grows with the length along the edge: the second node is a quarter of the
    // way, so it gets 1 + 0.25 x (2 - 1) = 1.25.
    const float multiplier[] = {1, 1.25f, 1.5f, 1.75f, 2};
    for (std::size_t q = 0; q < 5; ++q) {
        SCOPED_TRACE(q);
        EXPECT_EQ(w[q], (run::boundary_record{number(static_cast<int32_t>(q) + 1, 1, 1), 3, 0, 0, real_bits(force[q]),
                                              real_bits(multiplier[q]), 0, 0, 0, 0}));
    }
}

TEST_F(NodalLoadRecords, EdgeWithAnUnnumberedNodeIsSkippedWithItsWarning) {
    struct edge_case {
        int32_t number;
        std::string_view warning;
    };
    const edge_case cases[] = {
        {0, " warning - edge   1   1   1   3   1   1 does not exist"},  // a word 0 is no node either
        {-3, " warning - edge   1   1   1   3   1   1 does not exist"},
        {unassigned_node_number, " warning - transition edge   1   1   1   3   1   1 not supported yet"},
    };
    for (const edge_case& c : cases) {
        SCOPED_TRACE(c.number);
        // The part is rebuilt for each case, so neither records nor changed node numbers carry
        // over; three records are expected each time.
        make(3, 2, 1);
        // Only the middle node of the edge j = 1 is changed. One bad node drops that whole edge,
        // while the edge j = 2 keeps all its nodes.
        status_at(2, 1, 1) = c.number;
        add(region_list::edge_loads, edge_load_record_fields, {1, 1, 1, 3, 1, 1}, {0, real_bits(1.0f), 0, 0, real_bits(1.0f), real_bits(1.0f)});
        add(region_list::edge_loads, edge_load_record_fields, {1, 2, 1, 3, 2, 1}, {0, real_bits(1.0f), 0, 0, real_bits(1.0f), real_bits(1.0f)});
        run::testing_support::captured_output out;
        ASSERT_TRUE(write_line_load_records(pass()));
        EXPECT_NE(out.text().find(std::string(c.warning) + "\n         - forces not distributed along this edge"),
                  std::string::npos);
        const auto w = written();
        ASSERT_EQ(w.size(), 3u);  // the next edge is still loaded
        EXPECT_EQ(w[0][0], number(1, 2, 1));
    }
}

TEST_F(NodalLoadRecords, EdgeOfZeroLengthIsSkipped) {
    make(3, 1, 1);
    // All three nodes move to the same x, and the edge varies in i alone, so its length is zero
    // and there is nothing to share the force over.
    for (int32_t i = 1; i <= 3; ++i) nodes.x.set(nodes.node_position(i, 1, 1), 1.0f);
    add(region_list::edge_loads, edge_load_record_fields, {1, 1, 1, 3, 1, 1}, {0, real_bits(1.0f), 0, 0, real_bits(1.0f), real_bits(1.0f)});
    run::testing_support::captured_output out;
    ASSERT_TRUE(write_line_load_records(pass()));
    EXPECT_NE(out.text().find(" warning - edge   1   1   1   3   1   1 has zero arc length"), std::string::npos);
    EXPECT_TRUE(written().empty());
}

}  // namespace
}  // namespace hf::part
