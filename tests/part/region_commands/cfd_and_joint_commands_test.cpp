// fvv and vacc, setsor and inizone, reg and por, jt and spdp: their records
// and their refusals.
#include <gtest/gtest.h>

#include <bit>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "part/index_space/part_history.h"
#include "part/region_commands/cfd_region_commands.h"
#include "part/region_commands/joint_commands.h"
#include "part/region_commands/nodal_load_commands.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::real_bits;

using run::testing_support::captured_output;

// Runs the motion, source, porosity, joint and spring commands on typed lines and checks the words
// of their records, their messages and what a refusal leaves behind. The fixture sets up a small
// work space, an index space and a console hook that hands out the lines queued in typed. Each
// parser call takes its line from the front of that queue, so the order of calls must match the
// order of lines. Afterwards records() walks a region list through the shared current_region
// buffer and returns copies, whose word n - 1 is field n.
class CfdAndJointCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rc->ws.allocate(200'000));
        rewind_region_list(lists, 0);
        ASSERT_TRUE(rc->ws.resize_ws_array(run::ws_slot::part_history, 1));
        // Reduced indices 1, 2, 3 map to full indices 1, 3, 5. As the two numberings differ, a
        // record shows which of them a command stores.
        space.reduced_index_counts = {3, 3, 3};
        for (std::size_t d = 0; d < 3; ++d) {
            for (int32_t m = 1; m <= 3; ++m) space.reduced_index_maps[d][static_cast<std::size_t>(m - 1)] = 2 * m - 1;
        }
        // The domain is taken from the index space, so the counts must be set before this call.
        reset_expression_domain(state, space);
        // The console ends with the typed lines.
        rc->io.hooks.next_console_line = [this](run::command_io& io, std::string_view, std::string& line) {
            if (typed.empty()) {
                // Running out of lines ends the run instead of repeating input, so a command that
                // asks for more than was typed cannot loop here.
                io.run_ended = true;
                return 1;
            }
            line = typed.front();
            typed.pop_front();
            return 0;
        };
    }
    region_list_context lists_ctx() { return {rc->ws, lists, space}; }
    expression_command_context ctx() { return {lists_ctx(), *rc, expressions, state}; }
    std::vector<std::vector<int32_t>> records(region_list n, int nf) {
        std::vector<std::vector<int32_t>> out;
        rewind_region_list(lists, n);
        for (;;) {
            // Starting at 1 means that a failing next_region which leaves the flag untouched ends
            // the loop, since EXPECT_EQ does not stop it.
            int32_t end_flag = 1;
            EXPECT_EQ(next_region(lists_ctx(), n, end_flag), region_list_status::ok);
            if (end_flag == 1) break;
            // The words are copied because the next call to next_region reuses current_region.
            out.emplace_back(space.current_region.begin(), space.current_region.begin() + nf);
        }
        return out;
    }

    // GoogleTest builds a new fixture object for each test, so records, programs and comments do
    // not carry over from one test to another.
    std::unique_ptr<run::run_context> rc = std::make_unique<run::run_context>();
    expr::expression_state expressions;
    region_list_store lists;
    part_index_space space;
    expression_command_state state;
    std::deque<std::string> typed;
};

TEST_F(CfdAndJointCommands, FvvStoresFourProgramsAndItsCode) {
    typed = {"1 1 1 2 2 2 3 1;x;y*2;z", "2 1 1 1 1 1 4 1;0;90;0", "1 1 1 2 2 2 3 1;x;)y;z"};
    EXPECT_EQ(parse_fvv_command(ctx(), "fvv     ", false), 0);
    EXPECT_EQ(parse_fvv_command(ctx(), "vaccc   ", false), 0);
    // Measured after the two accepted commands, so that any growth seen below belongs to the
    // refused one.
    const int64_t before = rc->ws.get_ws_array_length(run::ws_slot::expression_programs);
    captured_output out;
    EXPECT_NE(parse_fvv_command(ctx(), "fvvs    ", false), 0);  // the third formula is refused
    EXPECT_GT(rc->ws.get_ws_array_length(run::ws_slot::expression_programs), before);  // the first two stay
    const auto rs = records(region_list::nodal_motions, nodal_motion_record_fields);
    // The refused command adds no record, although its first two programs remain in the array.
    ASSERT_EQ(rs.size(), 2u);
    EXPECT_EQ(rs[0][6], 3);
    // The last word tells the commands apart: 2 for fvv and 120 for vaccc.
    EXPECT_EQ(rs[0][15], 2);
    EXPECT_EQ(rs[1][15], 120);
    // The region is kept as typed, with i running from 2 down to 1.
    EXPECT_EQ(std::vector<int32_t>(rs[1].begin(), rs[1].begin() + 6), (std::vector<int32_t>{2, 1, 1, 1, 1, 1}));
    // Here a program's start comes before its length: words 7 and 8 describe the first program and
    // word 9 is the start of the second. A program of length n fills 2n words, so with start 0 and
    // length 4 the next one would start at 8.
    EXPECT_EQ(rs[0][9], rs[0][7] + 2 * rs[0][8]);  // programs follow each other
}

TEST_F(CfdAndJointCommands, SetsorAndInizoneNameTheirVariables) {
    // The lines alternate between setsor and inizone: first one accepted line for each, then one
    // refused line for each.
    typed = {"1 1 1 2 2 2 nvk1 2.0 7.0", "1 1 1 2 2 2 nvw vu", "1 1 1 2 2 2 nvx 1 1", "1 1 1 2 2 2 nvu vq"};
    EXPECT_EQ(parse_setsor_command(lists_ctx(), rc->io, "setsor  "), 0);
    EXPECT_EQ(parse_setsor_command(lists_ctx(), rc->io, "inizone "), 0);
    captured_output out;
    EXPECT_NE(parse_setsor_command(lists_ctx(), rc->io, "setsor  "), 0);
    EXPECT_NE(parse_setsor_command(lists_ctx(), rc->io, "inizone "), 0);
    EXPECT_NE(out.text().find(" error - illegal varaible name"), std::string::npos);
    EXPECT_NE(out.text().find(" error - illegal array name"), std::string::npos);
    const auto rs = records(region_list::source_terms, source_record_fields);
    ASSERT_EQ(rs.size(), 2u);
    // Both commands share one list. Word 9 is 1 for setsor and 2 for inizone; setsor fills the two
    // reals before it, while inizone leaves them 0 and puts the code of its array name, 7 for vu,
    // in word 10.
    EXPECT_EQ((std::vector<int32_t>(rs[0].begin() + 6, rs[0].begin() + 11)),
              (std::vector<int32_t>{5, real_bits(2.0f), real_bits(7.0f), 1, 0}));
    EXPECT_EQ((std::vector<int32_t>(rs[1].begin() + 6, rs[1].begin() + 11)), (std::vector<int32_t>{3, 0, 0, 2, 7}));
}

TEST_F(CfdAndJointCommands, RegAndPorCheckTheirRegionsAndValues) {
    struct row {
        const char* keyword;
        const char* typed;
        const char* message;  // "": stored
    };
    // Except in the accepted rows, each line breaks one rule and keeps the rest valid, so the
    // message identifies the check. The vc row has a valid 0.5 in front and fails on the 1.5 among
    // its three further values.
    const row rows[] = {
        {"reg", "1 1 1 1 2 2 h mdot", ""},
        {"reg", "1 1 1 2 2 2 w p", " error - REFLEQS region must be only faces"},
        {"reg", "1 1 1 1 2 2 q p", " error - illegal REFLEQS face identifier"},
        {"reg", "1 1 1 1 2 2 w x", " error - illegal REFLEQS boundary condition"},
        {"por", "1 1 1 2 2 2 1.2 v", " error - REFLEQS porosity must be between 0 and 1"},
        {"por", "1 1 1 2 1 1 0.5 v", " error - REFLEQS porosity region must be a face or volume"},
        {"por", "1 1 1 2 2 2 0.5 vx", " error - illegal REFLEQS porosity condition"},
        {"por", "1 1 1 2 2 2 0.5 vc 0.1 1.5 0.2", " error - REFLEQS porosity must be between 0 and 1"},
        {"por", "1 1 1 2 2 2 0.5 \"vent\" vt 300.0", ""},
    };
    for (const row& w : rows) {
        SCOPED_TRACE(w.typed);
        typed = {w.typed};
        captured_output out;
        const int32_t status = parse_por_command(lists_ctx(), rc->io, rc->comments, w.keyword);
        // One comparison covers both directions: an empty message demands status 0, and any other
        // message demands a nonzero status.
        EXPECT_EQ(status == 0, std::string_view(w.message).empty());
        if (*w.message != '\0') {
            EXPECT_NE(out.text().find(w.message), std::string::npos);
        }
    }
    // reg and por are handled by the same parser and store into the same list, so the two accepted
    // rows come back together in the order they ran.
    const auto rs = records(region_list::refleqs_regions, refleqs_region_record_fields);
    ASSERT_EQ(rs.size(), 2u);
    EXPECT_EQ((std::vector<int32_t>(rs[0].begin() + 6, rs[0].begin() + 9)), (std::vector<int32_t>{1, 6, 4}));
    EXPECT_EQ(rs[1][7], 3);
    EXPECT_EQ(rs[1][10], real_bits(300.0f));
    // The quoted text goes to the comment store and the record keeps its number, here 1 because it
    // is the first comment.
    EXPECT_EQ(rs[1][14], rc->comments.comment_count());
    EXPECT_EQ(rc->comments.comment_count(), 1);
}

TEST_F(CfdAndJointCommands, JtRecordsAndRefusals) {
    // The table is left empty, so joint 5 is undefined throughout. That draws a warning but does
    // not prevent a record.
    joint_table joints;
    struct row {
        const char* typed;
        const char* message;  // "": stored
    };
    // dx is accepted after a point (p) and refused after a node (n), and 4 is out of range because
    // there are three reduced indices.
    const row rows[] = {
        {"5 2 n 2 1 3 ;", ""},
        {"5 3 p 1. 2. 3. 4 dx ;", ""},
        {"5 4 n 1 1 1 v 0 0 1 ;", ""},
        {"101 1 n 1 1 1 ;", " error - joint number must be between 1 and   100"},
        {"5 17 n 1 1 1 ;", " error - joint local node number must be between 1 and 16"},
        {"5 2 n 1 1 1 dx ;", " error - illegal option for specified node type"},
        {"5 2 p 1. 2. 3. 1 cy 1. 0. 0. 1 ;", " error - node already selected"},
        {"5 2 n 4 1 1 ;", " error -        4 not between 1 and        3"},
    };
    for (const row& w : rows) {
        SCOPED_TRACE(w.typed);
        typed = {w.typed};
        // The console hook sets run_ended when a row runs out of lines; without the reset that
        // state would reach the next row.
        rc->io.run_ended = false;
        captured_output out;
        const int32_t status = parse_jt_command(lists_ctx(), rc->io, joints);
        EXPECT_EQ(status == 0, std::string_view(w.message).empty());
        // The warning is expected for refused rows of joint 5 too, so the joint must be looked up
        // before the later values are checked. Joint 101 is refused by its number and is left out.
        if (w.typed[0] == '5') {
            EXPECT_NE(out.text().find(" warning - joint number    5 is not defined"), std::string::npos);
        }
        if (*w.message != '\0') {
            EXPECT_NE(out.text().find(w.message), std::string::npos);
        }
        typed.clear();
    }
    const auto rs = records(region_list::joint_nodes, joint_record_fields);
    ASSERT_EQ(rs.size(), 3u);
    // Words 8 to 10 hold 3, 1, 5 for the typed 2 1 3, by the map 2m - 1.
    EXPECT_EQ(rs[0], (std::vector<int32_t>{5, 2, 0, 0, 0, 0, 1, 1, 3, 1, 5, 1, 0, 0, 0}));  // full indices
    // Word 2 is 1 when words 3 to 5 hold three reals: the point here, the v vector in the next
    // record.
    EXPECT_EQ(rs[1], (std::vector<int32_t>{5, 3, 1, real_bits(1.0f), real_bits(2.0f), real_bits(3.0f), 4, 0, 0, 0, 0, 1, 1, 0, 0}));
    EXPECT_EQ((std::vector<int32_t>(rs[2].begin(), rs[2].begin() + 9)),
              (std::vector<int32_t>{5, 4, 1, 0, 0, real_bits(1.0f), 1, 1, 1}));
}

TEST_F(CfdAndJointCommands, SpdpPacksItsOptionsAndRefusesOtherEnds) {
    const material_command_services curves;
    // This function is empty, and calling an empty std::function throws, so the test would fail if
    // spdp asked for a plane name.
    const std::function<std::string(int32_t)> planes;
    nodal_load_command_context lc{*rc, lists_ctx(), curves, planes};
    typed = {"1 1 1 2 2 2 3 m 2.5 dx dz orop 1 prflg 1 ;", "1 1 1 2 2 2 3 s yco 4.0 ;", "1 1 1 2 2 2 3 q ;",
             "1 1 1 2 2 2 0 s ;"};
    captured_output out;
    EXPECT_EQ(parse_spdp_command(lc), 0);
    EXPECT_EQ(parse_spdp_command(lc), 0);
    EXPECT_NE(parse_spdp_command(lc), 0);
    EXPECT_EQ(parse_spdp_command(lc), 0);  // the spring number error lets the command go on
    EXPECT_NE(out.text().find(" error - illegal master or slave option"), std::string::npos);
    EXPECT_NE(out.text().find(" error - spring and damper number must be positive"), std::string::npos);
    EXPECT_NE(out.text().find(" warning - spring and damper number    3 not defined (use SPD)"), std::string::npos);
    const auto rs = records(region_list::nodal_loads, nodal_load_record_fields);
    // Lines one, two and four are stored; the one with the illegal option q is missing.
    ASSERT_EQ(rs.size(), 3u);
    // Word 11 separates the two ends, 17 for m and 18 for s. The 2.5 typed after m goes to word 7,
    // the yco value of the second line to word 9.
    EXPECT_EQ((std::vector<int32_t>(rs[0].begin() + 6, rs[0].begin() + 15)),
              (std::vector<int32_t>{3, real_bits(2.5f), 65, 0, 0, 17, 17, 0, 0}));
    EXPECT_EQ((std::vector<int32_t>(rs[1].begin() + 6, rs[1].begin() + 15)),
              (std::vector<int32_t>{3, 0, 0, real_bits(4.0f), 0, 18, 0, 0, 0}));
}

}  // namespace
}  // namespace hf::part
