// The formula passes of the end of a part: coordinate and nodal value
// expressions applied in place, tepro and nodal motion records read back from
// unit 18 word by word.
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <vector>

#include "../completion/element_output_fixture.h"
#include "expr/node_expression.h"
#include "part/records/coordinate_expressions.h"
#include "part/records/expression_motion_records.h"
#include "part/region_commands/cfd_region_commands.h"
#include "part/region_commands/coordinate_expression_commands.h"
#include "part/transitions/transition_records.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::as_real;
using run::real_bits;

using code = expr::node_code;

// A postfix program: each entry a code, with a constant for code::constant.
struct entry {
    code c;
    float value = 0.0f;
};

// There are two ways in: run_expressions edits the nodes and the fixture's arrays in place, while
// pass() supplies the writers whose output lands on unit 18. Formulas must be in the program array
// before a region record can name them by length and offset.
class ExpressionRecords : public testing_support::element_output_test {
protected:
    void make(int32_t ni, int32_t nj, int32_t nk) {
        make_part(ni, nj, nk);
        ASSERT_EQ(rc->io.units.open_scratch(18, run::unit_form::unformatted, run::unit_access::direct, 40),
                  run::io_ok);
        ASSERT_EQ(rc->io.units.open_scratch(89, run::unit_form::unformatted, run::unit_access::sequential),
                  run::io_ok);
        // Gives pramp the length of the element array, with zeros, so tests can index both by the
        // same position.
        pramp.assign(a.size(), 0);
    }
    // Appends the program to the expression array: its length and offset.
    std::array<int32_t, 2> program(std::vector<entry> p) {
        const int64_t old = rc->ws.get_ws_array_length(run::ws_slot::expression_programs);
        const auto n = static_cast<int32_t>(p.size());
        EXPECT_TRUE(rc->ws.resize_ws_array(run::ws_slot::expression_programs, old + 2 * n));
        // The span is taken after the resize, when the 2n new words exist. A program of three
        // entries uses six words, three codes and then three constants in the same order; the
        // offset returned is the old length, counted from 0.
        std::span<int32_t> w = rc->ws.array(run::ws_slot::expression_programs).subspan(static_cast<std::size_t>(old));
        for (std::size_t e = 0; e < p.size(); ++e) {
            w[e] = static_cast<int32_t>(p[e].c);
            w[p.size() + e] = real_bits(p[e].value);
        }
        return {n, static_cast<int32_t>(old)};
    }
    void add(region_list l, int nf, const region_bound_block& box, std::vector<int32_t> rest) {
        lists.command_sequence_counter += 1;
        auto& fs = space.current_region;
        std::fill(fs.begin(), fs.end(), 0);
        std::copy(box.begin(), box.end(), fs.begin());
        std::copy(rest.begin(), rest.end(), fs.begin() + 6);
        ASSERT_EQ(append_region_record({rc->ws, lists, space}, l, nf), region_list_status::ok);
    }
    void add_expression(const region_bound_block& box, int32_t target, std::vector<entry> p) {
        const auto [n, at] = program(std::move(p));
        add(region_list::coordinate_expressions, coordinate_expression_record_fields, box, {target, n, at});
    }
    void add_motion(const region_bound_block& box, int32_t kind, std::array<float, 4> values) {
        // The leading 7 comes back as word two of the output; with four length and offset pairs
        // and the kind, ten fields follow the box.
        std::vector<int32_t> rest{7};
        for (const float v : values) {
            const auto [n, at] = program({{code::constant, v}});
            rest.push_back(n);
            rest.push_back(at);
        }
        rest.push_back(kind);
        add(region_list::nodal_motions, nodal_motion_record_fields, box, rest);
    }
    void run_expressions(bool pramp_given) {
        evaluate_coordinate_expressions({.rc = *rc,
                                         .lists = {rc->ws, lists, space},
                                         .expressions = *expressions,
                                         .nodes = nodes,
                                         .t1 = a,
                                         .t2 = b,
                                         .t3 = c,
                                         .pramp = pramp,
                                         .pramp_given = pramp_given});
    }
    expression_record_pass pass(part_coordinate_kind kind = part_coordinate_kind::cartesian, int32_t transitions = 0) {
        return {.rc = *rc,
                .lists = {rc->ws, lists, space},
                .expressions = *expressions,
                .nodes = nodes,
                .coordinate_kind = kind,
                .transition_node_count = transitions};
    }
    float x_at(int32_t i, int32_t j, int32_t k) { return nodes.x[nodes.node_position(i, j, k)]; }
    // Formulas are evaluated at nodes without a number, and make leaves the nodes numbered, so the
    // expression tests need this to have anything to edit.
    void unnumber_all() {
        for (int32_t& s : nodes.status) s = -1;
    }
    std::vector<run::boundary_record> written() { return records_of(rc->scratch.boundary_records); }

    std::unique_ptr<expr::expression_state> expressions = std::make_unique<expr::expression_state>();
    std::vector<int32_t> pramp;
};

// At node (1, 1, 1) x runs 1, 2, 3 through the two additions, and the third formula then stores 10
// x 3 = 30 in t1. Node (2, 2, 1) lies in the same box but has the number 5, so its x stays 2.
TEST_F(ExpressionRecords, LaterExpressionsSeeEarlierOnes) {
    make(2, 2, 2);
    unnumber_all();
    a[0] = real_bits(9.0f);  // a t1 word left from before is cleared
    pramp[0] = real_bits(4.0f);
    const std::vector<entry> x_plus_one{{code::x}, {code::constant, 1.0f}, {code::add}};
    add_expression({1, 1, 1, 2, 2, 1}, 1, x_plus_one);
    add_expression({1, 1, 1, 2, 2, 1}, 1, x_plus_one);
    add_expression({1, 1, 1, 1, 1, 1}, 4, {{code::x}, {code::constant, 10.0f}, {code::multiply}});
    // Covers the layer k = 2, so the check that x at (1, 1, 2) is still 1 also shows that an
    // unknown target writes nothing to x.
    add_expression({1, 1, 1, 2, 2, 2}, 8, {{code::constant, 99.0f}});  // no such target
    status_at(2, 2, 1) = 5;                                           // already numbered: not evaluated
    run_expressions(false);
    EXPECT_EQ(x_at(1, 1, 1), 3.0f);
    EXPECT_EQ(x_at(2, 1, 1), 4.0f);
    EXPECT_EQ(x_at(2, 2, 1), 2.0f);
    EXPECT_EQ(x_at(1, 1, 2), 1.0f);  // outside the box
    EXPECT_EQ(as_real(a[0]), 30.0f);       // t1 reads the edited x
    EXPECT_EQ(a[1], 0);
    EXPECT_EQ(as_real(pramp[0]), 4.0f);  // no pramp command: the pressures stay
    // The coordinate checks stand before this call, since the expressions edit x in place and
    // would run again on the changed values.
    run_expressions(true);
    EXPECT_EQ(pramp[0], 0);
}

// One node with status -15 rules out the whole box: node (1, 1, 1) is unnumbered and could take
// the 7, yet its y stays 1.
TEST_F(ExpressionRecords, DeadRegionIsSkipped) {
    make(2, 1, 1);
    unnumber_all();
    status_at(2, 1, 1) = -15;
    add_expression({1, 1, 1, 2, 1, 1}, 2, {{code::constant, 7.0f}});
    run_expressions(false);
    EXPECT_EQ(nodes.y[0], 1.0f);
}

// Of the two nodes on the line k = 3 only (2, 1, 3) has a number. The first formula yields its x,
// 1.5, the second 2 x 3 = 6, and they fill words three and four behind the field 4.
TEST_F(ExpressionRecords, TeproEvaluatesBothFormulasAtEveryNumberedNode) {
    make(2, 1, 3);
    nodes.x.set(nodes.node_position(2, 1, 3), 1.5f);
    const auto [n1, at1] = program({{code::x}});
    const auto [n2, at2] = program({{code::constant, 2.0f}, {code::k}, {code::multiply}});
    status_at(1, 1, 3) = 100'000'000;
    add(region_list::temperature_profiles, temperature_profile_record_fields, {1, 1, 3, 2, 1, 3}, {4, n1, at1, n2, at2});
    ASSERT_TRUE(write_tepro_records(pass()));
    const auto w = written();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0], (run::boundary_record{number(2, 1, 3), 4, real_bits(1.5f), real_bits(6.0f), 0, 0, 48, 0, 0, 0}));
}

// Unnumbering the part's own nodes leaves the two transition records as possible sources. Node 77
// takes x = 2 from its own record, and both formulas share one program through the same length and
// offset.
TEST_F(ExpressionRecords, TeproTakesTransitionNodesOnItsRegion) {
    make(3, 3, 1);
    unnumber_all();
    // A key flat at j = 1 matches the face j = 1; one spanning j 1..3 does not.
    ASSERT_EQ(write_transition_record(rc->io, transition_node_record{{1, 1, 1, 3, 1, 1}, 77, {2.0f, 0, 0}, {}}), 0);
    ASSERT_EQ(write_transition_record(rc->io, transition_node_record{{1, 1, 1, 3, 3, 1}, 78, {2.0f, 0, 0}, {}}), 0);
    const auto [n1, at1] = program({{code::x}});
    add(region_list::temperature_profiles, temperature_profile_record_fields, {1, 1, 1, 3, 1, 1}, {0, n1, at1, n1, at1});
    ASSERT_TRUE(write_tepro_records(pass(part_coordinate_kind::cartesian, 2)));
    const auto w = written();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0][0], 77);
    EXPECT_EQ(as_real(w[0][2]), 2.0f);
}

// The first of the four values is the factor in word six; the other three are the vector. Kinds
// 120 and 102 work in cylindrical terms and drop 100 in the output, giving 20 and 2. In the second
// case the node at radius 1 turns to 90 degrees, (0, 1, 0), and less its start (1, 0, 0) that is
// (-1, 1, 0).
TEST_F(ExpressionRecords, MotionVectorsInTheCommandsSystem) {
    struct motion_case {
        const char* name;
        int32_t kind;
        std::array<float, 4> values;
        std::array<float, 3> node;
        std::array<float, 3> vector;
        int32_t record_kind;
    };
    const motion_case cases[] = {
        {"fvv", 2, {1, 0, 0, 5}, {1, 0, 0}, {0, 0, 5}, 2},
        {"vaccc raises the angle by 90", 120, {1, 0, 90, 0}, {1, 0, 0}, {-1, 1, 0}, 20},
        {"fvvc at the origin", 102, {1, 0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 2},
    };
    for (const motion_case& m : cases) {
        SCOPED_TRACE(m.name);
        make(1, 1, 1);
        nodes.x.set(0, m.node[0]);
        nodes.y.set(0, m.node[1]);
        nodes.z.set(0, m.node[2]);
        add_motion({1, 1, 1, 1, 1, 1}, m.kind, m.values);
        int32_t count = 0;
        ASSERT_TRUE(write_nodal_motion_records(pass(), count));
        const auto w = written();
        ASSERT_EQ(w.size(), 1u);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(w[0][0], number(1, 1, 1));
        EXPECT_EQ(w[0][1], 7);
        for (std::size_t d = 0; d < 3; ++d) EXPECT_NEAR(as_real(w[0][2 + d]), m.vector[d], 1e-6f);
        EXPECT_EQ(as_real(w[0][5]), 1.0f);
        EXPECT_EQ(w[0][6], m.record_kind);
        // A residue of the conversions is exactly 0.
        if (m.kind == 120) {
            // Compared as bits, so a tiny remainder or a negative zero fails here though the
            // tolerance above would let it pass.
            EXPECT_EQ(w[0][4], 0);
        }
    }
}

}  // namespace
}  // namespace hf::part
