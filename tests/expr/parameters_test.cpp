// Parameters: definition order, redefinition, the full table, the built-in
// names and the listing.
#include "expr/parameters.h"

#include <gtest/gtest.h>

#include <string>

#include "expression_fixture.h"

namespace hf::expr {
namespace {

using testing_support::captured_output;
using testing_support::expression_run;

TEST(Parameters, DefinesInOrderAndRedefinesInPlace) {
    expression_run run("");
    expression_state& st = *run.st;
    ASSERT_EQ(set_parameter(run.io(), st, "width", 2.5f, 2, "b"), 0);
    ASSERT_EQ(set_parameter(run.io(), st, "lengthxyz", 4.0f, 4, "r"), 0);
    // Setting width again overwrites its value and kind in entry 0, so the count stays at 2 and
    // the order of definition is kept.
    ASSERT_EQ(set_parameter(run.io(), st, "width", 7.0f, 7, "i"), 0);
    ASSERT_EQ(st.parameters.count, 2);
    // Names are held in exactly eight characters: width is filled up with three blanks, and
    // lengthxyz is cut to lengthxy. Long names that differ only from the ninth character on are
    // therefore one parameter.
    EXPECT_EQ(name_string(st.parameters.entries[0].name), "width   ");
    EXPECT_EQ(name_string(st.parameters.entries[0].kind), "i       ");
    EXPECT_EQ(name_string(st.parameters.entries[1].name), "lengthxy");

    float real = 0;
    int32_t integer = 0;
    ASSERT_EQ(get_parameter(run.io(), st, "width", real, integer), 0);
    EXPECT_EQ(real, 7.0f);
    EXPECT_EQ(integer, 7);
    ASSERT_EQ(get_parameter(run.io(), st, "lengthxyw", real, integer), 0);  // eight characters compared
    EXPECT_EQ(real, 4.0f);
}

TEST(Parameters, RefusesTheThousandAndFirstName) {
    expression_run run("");
    expression_state& st = *run.st;
    // The names p0 to p999 fill the table to its last entry.
    for (int k = 0; k < max_parameters; ++k) {
        ASSERT_EQ(set_parameter(run.io(), st, "p" + std::to_string(k), 1.0f, k, "b"), 0);
    }
    captured_output out;
    // The name has to be looked up before the table is checked for room, or a full table would
    // refuse new values for existing parameters.
    EXPECT_EQ(set_parameter(run.io(), st, "p999", 5.0f, 5, "b"), 0);  // a redefinition still works
    EXPECT_EQ(set_parameter(run.io(), st, "another", 5.0f, 5, "b"), 1);
    EXPECT_EQ(st.parameters.count, max_parameters);
    EXPECT_TRUE(out.text().starts_with(" error - exceeded maximum number of 1000 parameters\n*****")) << out.text();
    // A name too many does more than fail the call: it ends the run.
    EXPECT_TRUE(run.io().run_ended);
}

TEST(Parameters, AnswersBuiltInNames) {
    expression_run run("");
    expression_state& st = *run.st;
    // The three counters get different values so that a mix-up would show.
    st.counters.surface_count = [] { return 3; };
    st.counters.highest_material_number = [] { return 7; };
    st.counters.demonstration_answer = [] { return 2.0f; };
    run.rc->state.set_state_word(run::state_word::parts_started, 4);
    run.rc->state.set_state_word(run::state_word::picked_node, 12);
    run.rc->state.set_state_real(run::state_word::projected_y, 1.25f);
    struct built_in_case {
        std::string_view name;
        float real;
        int32_t integer;  // -5: left as it was
    };
    // The "next" names answer one more than the count or highest number: 3 surfaces give 4,
    // material 7 gives 8 and 4 parts give 5. Names whose counter this test leaves alone give 1.
    // The picked node is returned as it is, without adding 1.
    const built_in_case cases[] = {
        {"nextsrf", 4, 4}, {"nextcrv", 1, 1}, {"nextlc", 1, 1},   {"nextln", 1, 1},    {"nextmat", 8, 8},
        {"nextbb", 1, 1},  {"nextprt", 5, 5}, {"node", 12, 12},   {"xprj", 0, -5},     {"yprj", 1.25f, -5},
        {"zprj", 0, -5},   {"_demo_", 2, -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No expected real value is -5, so a real left unwritten would be noticed. For integers,
        // -5 shows that projections and _demo_ fill only the real value.
        float real = -5;
        int32_t integer = -5;
        ASSERT_EQ(get_parameter(run.io(), st, c.name, real, integer), 0);
        EXPECT_EQ(real, c.real);
        EXPECT_EQ(integer, c.integer);
    }
    // A parameter of the same name hides the built-in value.
    ASSERT_EQ(set_parameter(run.io(), st, "nextsrf", 100.0f, 100, "b"), 0);
    float real = 0;
    int32_t integer = 0;
    ASSERT_EQ(get_parameter(run.io(), st, "nextsrf", real, integer), 0);
    // The table is searched before the built-in names; otherwise the answer would be 4.
    EXPECT_EQ(integer, 100);
}

TEST(Parameters, WarnsOfUndefinedNames) {
    expression_run run("");
    captured_output out;
    float real = 3;
    int32_t integer = 3;
    // An undefined name returns 1 but still sets both values to 0, replacing the 3 given here, so
    // a caller that goes on has defined numbers.
    EXPECT_EQ(get_parameter(run.io(), *run.st, "nosuch", real, integer), 1);
    EXPECT_EQ(real, 0.0f);
    EXPECT_EQ(integer, 0);
    const std::string text = out.text();
    // The name is printed in its eight-character form, so nosuch is followed by two filling blanks
    // and the blank of the text.
    const std::string warning = " warning - parameter nosuch   not assigned a value - using 0.0";
    EXPECT_EQ(warning.size(), 62U);
    EXPECT_TRUE(text.starts_with(warning + "\n*****")) << text;
}

TEST(Parameters, ListsTheTable) {
    expression_run run("");
    {
        captured_output out;
        list_parameters(run.io(), *run.st);
        EXPECT_EQ(out.text(), " There Are No Defined Parameters\n");
    }
    ASSERT_EQ(set_parameter(run.io(), *run.st, "r", 2.5f, 2, "b"), 0);
    ASSERT_EQ(set_parameter(run.io(), *run.st, "big", 1000000.0f, 1000000, "b"), 0);
    // The real and the integer value are stored as given, each on its own, and the listing shows
    // both in order of definition.
    ASSERT_EQ(set_parameter(run.io(), *run.st, "neg", -0.125f, 0, "b"), 0);
    captured_output out;
    list_parameters(run.io(), *run.st);
    EXPECT_EQ(out.text(),
              " PARAMETERS\n"
              "   r        has real value  2.50000E+00 and integer value          2\n"
              "   big      has real value  1.00000E+06 and integer value    1000000\n"
              "   neg      has real value -1.25000E-01 and integer value          0\n");
}

}  // namespace
}  // namespace hf::expr
