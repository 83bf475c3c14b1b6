// Transition node expressions: the walks over lattice and flat faces, the
// clipping of the records to the face, the index values and their messages,
// and the random arguments that are stored without seeding.
#include "expr/transition_expressions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr/expression_functions.h"
#include "expr/node_expression.h"
#include "expression_fixture.h"

namespace hf::expr {
namespace {

using testing_support::captured_output;
using testing_support::expression_run;

using program_320 = node_expression_program<max_node_program_items>;

// A formula compiled from its text, with the variables of the coordinate
// expressions.
struct formula {
    explicit formula(std::string_view text) : run(text) {
        run.next_line();
        int position = 0;
        status = compile_node_expression(run.io(), *run.st, coordinate_formula_variables, program, position);
    }
    node_program_view view() const { return {program.codes, program.constants, program.count}; }

    expression_run run;
    program_320 program;
    int status = -1;
};

// The face node arrays of an n1 x n2 face; x starts at 100 + the entry number.
struct face_nodes {
    face_nodes(int32_t n1_, int32_t n2_) : n1(n1_), n2(n2_) {
        const auto n = static_cast<std::size_t>(n1 * n2);
        for (std::vector<float>* a : {&x, &y, &z, &t1, &t2, &t3}) a->assign(n, 0.0f);
        for (std::size_t e = 0; e < n; ++e) x[e] = 100.0f + static_cast<float>(e);
    }
    transition_face_arrays arrays() { return {x, y, z, t1, t2, t3, n1, n2}; }
    float& at(std::vector<float>& a, int m1, int m2) { return a[static_cast<std::size_t>(m1 - 1 + (m2 - 1) * n1)]; }

    int32_t n1, n2;
    std::vector<float> x, y, z, t1, t2, t3;
};

// A walk over the given records, each with one program.
struct record_list {
    struct item {
        index_region bounds;
        int32_t code;
        const formula* f;
    };
    std::vector<item> items;
    coordinate_expression_walk walk() const {
        return [this](const std::function<void(const coordinate_expression_entry&)>& visit) {
            for (const item& it : items) visit({it.bounds, it.code, it.f->view()});
        };
    }
};

TEST(TransitionExpressions, LatticeFaceTakesTheStridedIndices) {
    formula f("i+10*k");
    ASSERT_EQ(f.status, 0);
    face_nodes face(3, 2);
    transition_face_arrays a = face.arrays();
    // i 1, 3, 5 along m1 and k 1, 3 along m2; j is flat.
    const index_region box{1, 2, 1, 5, 2, 3};
    EXPECT_EQ(evaluate_transition_region(f.run.io(), *f.run.st, node_target::y, a, box, box, {2, 1, 2}, f.view(), 1),
              0);
    EXPECT_EQ(face.y, (std::vector<float>{11, 13, 15, 31, 33, 35}));
    // Clipped to i 2..5, k 3: the positions still advance over the others.
    face_nodes clipped(3, 2);
    transition_face_arrays b = clipped.arrays();
    EXPECT_EQ(evaluate_transition_region(f.run.io(), *f.run.st, node_target::y, b, box, {2, 2, 3, 5, 2, 3},
                                         {2, 1, 2}, f.view(), 1),
              0);
    EXPECT_EQ(clipped.y, (std::vector<float>{0, 0, 0, 0, 33, 35}));
}

TEST(TransitionExpressions, FlatFaceRunsHalfIndicesAlongTheArrays) {
    formula f("j+10*k");
    ASSERT_EQ(f.status, 0);
    struct flat_case {
        const char* name;
        int32_t element_order;
        index_region clip;
        std::vector<float> z;  // row m2 = 1, then m2 = 2
    };
    const flat_case cases[] = {
        {"whole face", 1, {4, 1, 1, 4, 3, 2}, {11, 11.5, 12, 12.5, 13, 21, 21.5, 22, 22.5, 23}},
        // A record ending at j = 2 reaches the index value 2.5 (whole index 2).
        {"to j 2, k 1", 1, {4, 1, 1, 4, 2, 1}, {11, 11.5, 12, 12.5, 0, 0, 0, 0, 0, 0}},
        // Quadratic: (value + 1) / 2, so 2.5 reads as 1.75.
        {"quadratic", 2, {4, 1, 1, 4, 3, 1}, {11, 11.25, 11.5, 11.75, 12, 0, 0, 0, 0, 0}},
    };
    for (const flat_case& c : cases) {
        SCOPED_TRACE(c.name);
        face_nodes face(5, 2);  // flat in i; j 1..3 along m1 (r = 2), k 1..2 along m2 (r = 1)
        transition_face_arrays a = face.arrays();
        EXPECT_EQ(evaluate_transition_region(f.run.io(), *f.run.st, node_target::z, a, {4, 1, 1, 4, 3, 2}, c.clip,
                                             {1, 1, 1}, f.view(), c.element_order),
                  0);
        EXPECT_EQ(face.z, c.z);
    }
}

TEST(TransitionExpressions, FaceFlatInNoDirectionKeepsItsLowK) {
    formula f("i+10*j+100*k");
    ASSERT_EQ(f.status, 0);
    face_nodes face(2, 2);
    transition_face_arrays a = face.arrays();
    const index_region box{1, 1, 2, 2, 2, 5};
    EXPECT_EQ(evaluate_transition_region(f.run.io(), *f.run.st, node_target::z, a, box, box, {1, 1, 1}, f.view(), 1),
              0);
    EXPECT_EQ(face.z, (std::vector<float>{211, 212, 221, 222}));
}

TEST(TransitionExpressions, RecordsRunInOrderOverTheirPartOfTheFace) {
    formula t1("10*j");
    formula from_t1("t1+t2+pramp+1");  // t2 starts at 0 on every face, pramp reads 0
    formula never("1000");
    ASSERT_EQ(t1.status + from_t1.status + never.status, 0);
    record_list list;
    list.items = {
        {{1, 1, 1, 9, 9, 9}, 4, &t1},        // t1 over the whole face
        {{0, 0, 0, 9, 2, 1}, 1, &from_t1},   // x over j up to 2 only
        {{7, 1, 1, 9, 9, 9}, 2, &never},     // misses the face (i = 5)
        {{1, 1, 1, 9, 9, 9}, 7, &never},     // pramp: passed over
        {{1, 1, 1, 9, 9, 9}, 9, &never},     // no such code
    };
    face_nodes face(3, 1);
    face.t1 = {5, 5, 5};
    face.t2 = {6, 6, 6};
    transition_face_arrays a = face.arrays();
    captured_output out;
    evaluate_transition_expressions(t1.run.io(), *t1.run.st, a, {5, 1, 1, 5, 3, 1}, {1, 1, 1}, list.walk(), 1);
    EXPECT_EQ(face.t1, (std::vector<float>{10, 20, 30}));
    EXPECT_EQ(face.t2, (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(face.x, (std::vector<float>{11, 21, 102}));
    EXPECT_EQ(face.y, (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(out.text(), "");
}

TEST(TransitionExpressions, WritesTenMessagesWithIndexValuesThenTheTotal) {
    formula f("sqrt(-j)");
    ASSERT_EQ(f.status, 0);
    face_nodes face(11, 1);  // flat in i; j 1..6 in half steps
    transition_face_arrays a = face.arrays();
    const index_region box{4, 1, 1, 4, 6, 1};
    captured_output out;
    EXPECT_EQ(evaluate_transition_region(f.run.io(), *f.run.st, node_target::x, a, box, box, {1, 1, 1}, f.view(), 1),
              11);
    const std::string text = out.text();
    EXPECT_TRUE(text.starts_with(" error - square root of negative number at node i=   4.0,j=   1.0,k=   1.0\n"
                                 " error - square root of negative number at node i=   4.0,j=   1.5,k=   1.0\n"))
        << text;
    int lines = 0;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    EXPECT_EQ(lines, 11);
    EXPECT_TRUE(text.ends_with(" warning - there were       11 edit expression errors\n")) << text;
    EXPECT_EQ(face.at(face.x, 1, 1), 100.0f);  // failed nodes keep their values
}

TEST(TransitionExpressions, RandomArgumentsAreStoredAtTheFirstNodeWithoutSeeding) {
    formula f("rand(7,10)");
    ASSERT_EQ(f.status, 0);
    face_nodes face(3, 1);
    transition_face_arrays a = face.arrays();
    const index_region box{1, 1, 1, 3, 1, 1};
    EXPECT_EQ(evaluate_transition_region(f.run.io(), *f.run.st, node_target::y, a, box, box, {1, 1, 1}, f.view(), 1),
              0);
    // Nothing was drawn before: the first draw seeds from 7 and no value is
    // discarded; the offset 10 holds for the later nodes too.
    random_draw_state expected;
    expected.random_seed_value = 7.0f;
    expected.random_offset = 10.0f;
    for (int m = 1; m <= 3; ++m) EXPECT_EQ(face.at(face.y, m, 1), draw_uniform(expected));

    // Once seeded, a new seed is stored but the sequence draws on.
    formula g("rand(8)");
    ASSERT_EQ(g.status, 0);
    g.run.st->random = f.run.st->random;
    EXPECT_EQ(evaluate_transition_region(g.run.io(), *g.run.st, node_target::y, a, box, box, {1, 1, 1}, g.view(), 1),
              0);
    EXPECT_EQ(g.run.st->random.random_seed_value, 8.0f);
    EXPECT_EQ(face.at(face.y, 1, 1), draw_uniform(expected));
}

TEST(TransitionExpressions, StaysInsideTheArraysOutsideTheGeneratorsContract) {
    formula f("j");
    ASSERT_EQ(f.status, 0);
    struct odd_case {
        const char* name;
        index_region box;
        index_strides strides;
        std::vector<float> y;
    };
    const odd_case cases[] = {
        // Fewer positions than index steps: one index a position.
        {"r below 1", {2, 1, 1, 2, 5, 1}, {1, 1, 1}, {1, 2, 3}},
        // Strides below 1 count as 1; the lattice of 5 j values overruns 3 positions.
        {"lattice beyond the arrays", {1, 1, 1, 1, 5, 1}, {0, 1, 2}, {1, 2, 3}},
        {"negative stride", {1, 1, 1, 1, 5, 1}, {-3, 2, 1}, {1, 3, 5}},
        {"box upside down", {3, 3, 3, 1, 1, 1}, {1, 1, 1}, {3, 3, 3}},
    };
    for (const odd_case& c : cases) {
        SCOPED_TRACE(c.name);
        face_nodes face(3, 1);
        transition_face_arrays a = face.arrays();
        EXPECT_EQ(evaluate_transition_region(f.run.io(), *f.run.st, node_target::y, a, c.box,
                                             {-9, -9, -9, 9, 9, 9}, c.strides, f.view(), 1),
                  0);
        EXPECT_EQ(face.y, c.y);
    }
    // Arrays shorter than the face: refused whole.
    face_nodes small(2, 1);
    transition_face_arrays a = small.arrays();
    a.n1 = 3;
    record_list list;
    list.items = {{{1, 1, 1, 9, 9, 9}, 2, &f}};
    small.t1 = {4, 4};
    evaluate_transition_expressions(f.run.io(), *f.run.st, a, {1, 1, 1, 3, 1, 1}, {1, 1, 1}, list.walk(), 1);
    EXPECT_EQ(small.y, (std::vector<float>{0, 0}));
    EXPECT_EQ(small.t1, (std::vector<float>{4, 4}));
}

}  // namespace
}  // namespace hf::expr
