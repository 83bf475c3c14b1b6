// Coordinate-expression commands, dom and tepro: their records in lists 18
// and 41, the programs appended to array 43, and their refusals.
#include "part/region_commands/coordinate_expression_commands.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "part/index_space/part_history.h"

namespace hf::part {
namespace {

using run::testing_support::captured_output;

// Compiles typed formulas into programs and checks the records that point to them, along with the
// flags the commands set. A formula command takes its region from the domain held in state, which
// dom changes for the commands after it, while tepro reads a region of its own. Programs are
// appended to one work-space array, and a record holds the length and start of its program, so the
// tests can check that the programs lie end to end. Lines are used up from the front of typed, one
// or more per command.
class ExpressionCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rc->ws.allocate(200'000));
        rewind_region_list(lists, 0);
        ASSERT_TRUE(rc->ws.resize_ws_array(run::ws_slot::part_history, 1));
        // Three different counts, so that swapped directions would show up in a stored domain.
        space.reduced_index_counts = {3, 4, 5};
        for (std::size_t d = 0; d < 3; ++d) {
            for (int32_t m = 1; m <= 5; ++m) space.reduced_index_maps[d][static_cast<std::size_t>(m - 1)] = m;
        }
        // Must follow the counts, because the initial domain covers the whole index space: 1 1 1
        // to 3 4 5.
        reset_expression_domain(state, space);
        rc->io.hooks.next_console_line = [this](run::command_io&, std::string_view, std::string& line) {
            // With nothing left to type the console keeps answering end, so a read past the queued
            // lines still gets text.
            line = typed.empty() ? std::string("end") : typed.front();
            if (!typed.empty()) typed.pop_front();
            return 0;
        };
    }
    expression_command_context ctx() { return {{rc->ws, lists, space}, *rc, expressions, state}; }
    std::vector<std::vector<int32_t>> records(region_list n, int nf) {
        std::vector<std::vector<int32_t>> out;
        rewind_region_list(lists, n);
        for (;;) {
            int32_t end_flag = 1;
            EXPECT_EQ(next_region(ctx().lists, n, end_flag), region_list_status::ok);
            if (end_flag == 1) break;
            out.emplace_back(space.current_region.begin(), space.current_region.begin() + nf);
        }
        return out;
    }

    std::unique_ptr<run::run_context> rc = std::make_unique<run::run_context>();
    expr::expression_state expressions;
    region_list_store lists;
    part_index_space space;
    expression_command_state state;
    std::deque<std::string> typed;
};

TEST_F(ExpressionCommands, RecordsHoldTheDomainInForceAndTheirPrograms) {
    typed = {"= x*2", "1 1 1 2 2 2", "= t1 + 0.5*k"};
    EXPECT_EQ(parse_coordinate_expression_command(ctx(), "x"), 0);
    parse_dom_command(ctx());
    EXPECT_EQ(parse_coordinate_expression_command(ctx(), "t2"), 0);
    const auto r = records(region_list::coordinate_expressions, coordinate_expression_record_fields);
    ASSERT_EQ(r.size(), 2u);
    // The first record keeps the full domain although dom ran before the list is read: the limits
    // are copied into the record when the command runs. The seventh word is the code of the
    // variable, 1 for x and 5 for t2.
    EXPECT_EQ(std::vector<int32_t>(r[0].begin(), r[0].begin() + 7), (std::vector<int32_t>{1, 1, 1, 3, 4, 5, 1}));
    EXPECT_EQ(std::vector<int32_t>(r[1].begin(), r[1].begin() + 7), (std::vector<int32_t>{1, 1, 1, 2, 2, 2, 5}));
    // The second program follows the first: twice the first one's length further on.
    EXPECT_EQ(r[0][8], 0);
    EXPECT_EQ(r[1][8], 2 * r[0][7]);
    // A length counts units of two words, so the array holds twice the sum of both lengths and
    // nothing else.
    EXPECT_EQ(rc->ws.get_ws_array_length(run::ws_slot::expression_programs), 2 * (r[0][7] + r[1][7]));
    EXPECT_EQ(state.coordinate_expression_flag, 1);
    EXPECT_EQ(lists.command_sequence_counter, 2);  // dom is not a command of the history
}

TEST_F(ExpressionCommands, RefusalsStoreNothing) {
    struct row {
        const char* typed;
        const char* message;
    };
    const row rows[] = {
        {"x*2", " error - missing the = sign"},
        {"= (x+1", " error - unbalanced parenthesis in expression"},
        {"= x + q", " error - illegal symbol in expression"},
    };
    for (const row& c : rows) {
        SCOPED_TRACE(c.typed);
        typed = {c.typed};
        captured_output out;
        EXPECT_NE(parse_coordinate_expression_command(ctx(), "y"), 0);
        EXPECT_NE(out.text().find(c.message), std::string::npos) << out.text();
    }
    // Checked once after the loop, which covers all three rows because nothing is cleared between
    // them.
    EXPECT_TRUE(records(region_list::coordinate_expressions, coordinate_expression_record_fields).empty());
    // With a single formula per command, a refusal leaves the program array at its initial length
    // of 0.
    EXPECT_EQ(rc->ws.get_ws_array_length(run::ws_slot::expression_programs), 0);
}

TEST_F(ExpressionCommands, TeproKeepsTheRegionAsTypedAndSetsItsFlag) {
    // The second formula stands on a line of its own. The region runs from i = 3 down to 1 and
    // must come back in that order, followed by the 7.
    typed = {"3 1 1 1 2 2 7 x+i", "y*2"};
    EXPECT_EQ(parse_tepro_command(ctx()), 0);
    const auto r = records(region_list::temperature_profiles, temperature_profile_record_fields);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(std::vector<int32_t>(r[0].begin(), r[0].begin() + 7), (std::vector<int32_t>{3, 1, 1, 1, 2, 2, 7}));
    // Words 7 and 8 are the length and start of the first program, words 9 and 10 those of the
    // second. The first starts at 0, so the second starts at twice its length.
    EXPECT_EQ(r[0][10], 2 * r[0][7]);
    EXPECT_EQ(rc->state.get_state_word(run::state_word::tepro_used), 1);

    typed = {"= pramp"};
    // pramp goes through the ordinary formula command but also sets a state word, separate from
    // that of tepro.
    EXPECT_EQ(parse_coordinate_expression_command(ctx(), "pramp"), 0);
    EXPECT_EQ(rc->state.get_state_word(run::state_word::pramp_used), 1);
}

}  // namespace
}  // namespace hf::part
