// Block part loop: the keyword table and the ways a part ends.
#include "part/part_loop/part_loop.h"
#include "part/part_loop/block_part_setup.h"
#include "part/node_arrays/part_node_arrays.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "part/index_space/part_history.h"
#include "part/options/part_options.h"
#include "run/input/keyword_reader.h"
#include "run/text/text_utilities.h"
#include "run/work_space/part_records.h"

namespace hf::part {
namespace {

using run::testing_support::captured_output;
using run::testing_support::temp_text_file;

// Walks the whole command table once. A row with an empty keyword takes a keyword by other means
// than its name, so it is counted apart; the other rows must each have a name of their own and a
// handler.
TEST(PartCommandTable, NoKeywordClaimedTwice) {
    std::set<std::string_view> seen;
    int any_keyword_rows = 0;
    for (const part_command_row& row : part_command_table()) {
        SCOPED_TRACE(std::string(row.keyword));
        EXPECT_NE(row.handler, nullptr);
        if (row.keyword.empty()) {
            ++any_keyword_rows;
            continue;
        }
        // Keywords reach the table padded to eight characters, so a longer name could not be
        // matched. "material" and "cylinder" use the full width.
        EXPECT_LE(row.keyword.size(), 8u);
        EXPECT_TRUE(seen.insert(row.keyword).second);
        // Comparing addresses shows that the lookup ends at this very row and not at another one
        // that would also accept the keyword.
        EXPECT_EQ(find_part_command(run::pad_right(row.keyword, 8)), &row);
    }
    // The curve commands, the common commands and the unrecognised keyword.
    EXPECT_EQ(any_keyword_rows, 3);
    EXPECT_EQ(find_part_command("blockx"), nullptr);
    // Every part option but "res" joins the table; "res" is the spacing command.
    for (const part_option_row& option : part_option_rows) {
        SCOPED_TRACE(std::string(option.keyword));
        // This holds for "res" too, because the spacing command of the same name has put it into
        // the set.
        EXPECT_EQ(seen.count(option.keyword), 1u);
    }
}

// The positions that decide which command a keyword reaches.
TEST(PartCommandTable, TriesItsStretchesInOrder) {
    const std::span<const part_command_row> table = part_command_table();
    // Gives the row index of a keyword, or -1 if the table has no such row.
    const auto position = [&table](std::string_view keyword) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (table[i].keyword == keyword) return static_cast<int>(i);
        }
        return -1;
    };
    // The rows without a keyword, in order: curve commands, common commands, the unrecognised keyword.
    std::vector<int> any_keyword;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].keyword.empty()) any_keyword.push_back(static_cast<int>(i));
    }
    ASSERT_EQ(any_keyword.size(), 3u);
    const int curves = any_keyword[0];
    const int common = any_keyword[1];
    EXPECT_EQ(any_keyword[2], static_cast<int>(table.size()) - 1);
    // The row for the unrecognised keyword accepts whatever reaches it, so a row placed after it
    // would never be tried. The common commands stand directly before it as the last chance for a
    // keyword to be known.
    EXPECT_EQ(common, any_keyword[2] - 1);
    // These keywords must be tried ahead of the curve commands, whose row has no keyword of its
    // own and would see them first otherwise.
    for (std::string_view first : {"sd", "abort", "res", "lin", "lini", "undo", "tmei"}) {
        EXPECT_LT(position(first), curves) << first;
    }
    // Each pair shares a keyword with the next within two chains, darg to material and lct to
    // adios, so the pairs together fix a whole order. Other rows may stand in between.
    const std::pair<std::string_view, std::string_view> before[] = {
        {"darg", "mtv"}, {"mtv", "mate"}, {"mate", "material"}, {"lct", "ztol"}, {"ztol", "endpart"},
        {"endpart", "sphere"}, {"sphere", "end"}, {"end", "adios"},
    };
    EXPECT_EQ(position("darg"), curves + 1);
    for (const auto& [first, second] : before) {
        SCOPED_TRACE(std::string(first) + " before " + std::string(second));
        // A missing keyword has position -1, which would come before everything and satisfy the
        // comparison below. A missing second keyword fails that comparison by itself.
        ASSERT_GE(position(first), 0);
        EXPECT_LT(position(first), position(second));
    }
    EXPECT_LT(position("adios"), common);
}

// Only kinds 2 and 3 have a prompt of their own; 0 and a kind without a name such as 7 both give
// the block prompt.
TEST(PartLoop, PromptFollowsCoordinateKind) {
    EXPECT_EQ(part_prompt(0), " block>");
    EXPECT_EQ(part_prompt(2), " cylinder>");
    EXPECT_EQ(part_prompt(3), " sphere>");
    EXPECT_EQ(part_prompt(7), " block>");
}

struct loop_run {
    // The text goes to a temporary file opened on unit 12, which then serves as the command input.
    // The file member is declared before the run context because it must exist when the unit is
    // opened.
    explicit loop_run(std::string_view text) : file(text), rc(std::make_unique<run::run_context>()) {
        EXPECT_EQ(rc->io.units.open_named(12, file.path(), run::open_status::old_file, "case.hf"), run::io_ok);
        rc->io.input_unit = 12;
        // If the loop turns to the console, it is given "end", so a test does not wait for
        // somebody to type.
        rc->io.hooks.next_console_line = [](run::command_io&, std::string_view, std::string& line) {
            line = "end";
            return 0;
        };
    }
    // Runs the loop once on the shared state. Both the option words and the place reached in the
    // file carry over to a further call, which lets one script feed several parts.
    part_loop_result run(std::vector<std::string>* common = nullptr) {
        part_loop_context ctx{*rc, *state, 0, {}, {}};
        if (common != nullptr) {
            // The callback notes every keyword offered to it and claims only "zzcom": 1 says the
            // keyword was handled, 0 passes it on. Without a list the context has no such
            // callback.
            ctx.common_commands = [common](const std::string& keyword) {
                common->push_back(keyword);
                return run::keyword_is(keyword, "zzcom") ? 1 : 0;
            };
        }
        return run_3d_part_loop(ctx);
    }
    temp_text_file file;
    std::unique_ptr<run::run_context> rc;
    std::unique_ptr<part_phase_state> state = std::make_unique<part_phase_state>();
};

// A part can end in three ways, and the exit keyword tells the caller what to do next. It stays
// empty when the keyword has done its work, as for "endpart", and holds the padded keyword when
// that opens something new, as for "merge" and "cylinder". Semicolons standing alone before a
// command are passed over.
TEST(PartLoop, EndsOnPartKeywords) {
    struct row {
        const char* text;
        part_loop_result result;
        const char* exit_keyword;
    };
    const row rows[] = {
        {"endpart\n", part_loop_result::part_ended, ""},
        {"endp\n", part_loop_result::part_ended, ""},     // back to the control prompt
        {"control\n", part_loop_result::part_ended, ""},
        {"; ;\nmerge\n", part_loop_result::part_ended, "merge   "},
        {"cylinder 1 2;\n", part_loop_result::part_ended, "cylinder"},
        {"abort\n", part_loop_result::aborted, ""},
        {"adios\n", part_loop_result::run_ended, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        loop_run lr(r.text);
        captured_output out;
        EXPECT_EQ(lr.run(), r.result);
        EXPECT_EQ(lr.rc->part_exit_keyword, r.exit_keyword);
    }
}

// The messages show the keyword padded to eight characters, hence the extra blanks after "fix".
// Known but unavailable commands and unknown words get different texts. A "+" with no command
// before it has nothing to repeat and is reported like an unknown word.
TEST(PartLoop, RefusesUnavailableAndUnknownKeywords) {
    struct row {
        const char* text;
        const char* message;
    };
    const row rows[] = {
        {"refresh\n", " error - command refresh  is not available in this version"},
        {"zork\n", " error - keyword zork     is not a recognized command"},
        {"+\n", " error - keyword +        is not a recognized command"},
        {"sd 1 plan\n", " error - command sd       is not available in this version"},
        {"help\n", " error - command help     is not available in this version"},
        {"fix\n", " error - command fix      is not available in this version"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        loop_run lr(r.text);
        captured_output out;
        // No common commands are set here, so an unknown keyword goes on to the last row of the
        // table.
        EXPECT_EQ(lr.run(), part_loop_result::run_ended);
        EXPECT_NE(out.text().find(r.message), std::string::npos);
        EXPECT_TRUE(lr.rc->io.run_ended);  // an input error in a file ends the run
    }
}

TEST(PartLoop, OffersOtherKeywordsToTheCommonCommandsAndRepeats) {
    loop_run lr("zzcom\n+\nendpart\n");
    std::vector<std::string> common;
    part_loop_result result = part_loop_result::aborted;
    std::string text;
    {
        captured_output out;
        result = lr.run(&common);
        text = out.text();
    }
    EXPECT_EQ(result, part_loop_result::part_ended) << text;
    // The "+" is replaced by the keyword before it, so the callback sees "zzcom" twice and never
    // the sign itself. "endpart" does not reach the callback because its own row stands earlier in
    // the table.
    ASSERT_EQ(common.size(), 2u);
    EXPECT_EQ(common[0], "zzcom   ");
    EXPECT_EQ(common[1], "zzcom   ");
    EXPECT_EQ(std::string(lr.state->space.region_repeat_prefix.data(), 8), "        ");  // endpart is no repeat
}

}  // namespace
}  // namespace hf::part

namespace hf::part {
namespace {

TEST(PartLoop, DispatchesHistoryAndOptionCommands) {
    // One script sends keywords to different handlers: two for the history of the part, one for an
    // option, then the end of the part. All of them work on the same phase state.
    loop_run lr("undo\nhistory\nmate 3\nendpart\n");
    ASSERT_TRUE(lr.rc->ws.allocate(200'000));
    ASSERT_TRUE(lr.rc->ws.resize_ws_array(run::ws_slot::part_history, 1));
    // The region list is set to its start before the loop, since "undo" is the very first command
    // and works on that list.
    rewind_region_list(lr.state->lists, 0);
    part_loop_result result = part_loop_result::aborted;
    std::string text;
    {
        captured_output out;
        result = lr.run();
        text = out.text();
    }
    EXPECT_EQ(result, part_loop_result::part_ended) << text;
    // Had a keyword missed its row, it would have reached the last one and left this text.
    EXPECT_EQ(text.find("not a recognized"), std::string::npos) << text;
    EXPECT_NE(text.find("H I S T O R Y   T A B L E"), std::string::npos) << text;
    // The option reached through the table writes to the option words of the phase state.
    EXPECT_EQ(lr.state->options.part_material_number, 3);
}

}  // namespace
}  // namespace hf::part

namespace hf::part {
namespace {

// The text starts behind the part keyword: three index lists, three coordinate lists, then the
// commands. In the first two rows the last indices 3, 2 and 4 become the full counts, giving 3 * 2
// * 4 = 24 nodes, and two numbers in each list give reduced counts of 2. The third row, whose
// first index list runs 3 1, comes back aborted.
TEST(PartLoop, BlockPartReadsItsListsThenRunsTheLoop) {
    struct row {
        const char* text;
        const char* keyword;
        part_loop_result result;
    };
    const row rows[] = {
        {" 1 3; 1 2; 1 4; 0 1; 0 1; 0 1;\nendpart\n", "block", part_loop_result::part_ended},
        {" 1 3; 1 2; 1 4; 1 2; 0 90; 0 1;\nendpart\n", "cylinder", part_loop_result::part_ended},
        {" 3 1; 1 2; 1 2; 0 1 0 1 0 1\nendpart\n", "block", part_loop_result::aborted},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        loop_run lr(r.text);
        ASSERT_TRUE(lr.rc->ws.allocate(200'000));
        part_loop_result result = part_loop_result::aborted;
        std::string text;
        {
            captured_output out;
            part_loop_context ctx{*lr.rc, *lr.state, 0, {}, {}};
            // One call does both steps: it sets up the arrays and then runs the loop, so the
            // result comes from "endpart" when the lists are good.
            result = set_up_block_part(ctx, r.keyword);
            text = out.text();
        }
        EXPECT_EQ(result, r.result) << text;
        if (r.result == part_loop_result::part_ended) {
            EXPECT_EQ(lr.state->sizes.full_index_counts, (std::array<int32_t, 3>{3, 2, 4}));
            EXPECT_EQ(lr.state->sizes.part_node_count, 24);
            // The status array has one word for each node of the part.
            EXPECT_EQ(lr.rc->ws.get_ws_array_length(run::ws_slot::part_status), 24);
            EXPECT_EQ(lr.state->space.reduced_index_counts, (std::array<int32_t, 3>{2, 2, 2}));
        }
    }
}

// Each entry shows only the part entered and fills the unset extents of
// earlier parts from their nodes; after a merge visit has rewritten the
// display words, the entry must look at every part again.
TEST(PartLoop, EntryClearsEarlierDisplayWordsAndFillsTheirExtents) {
    // Each call of run() below uses up one of the four "endpart" lines.
    loop_run lr("endpart\nendpart\nendpart\nendpart\n");
    run::run_context& rc = *lr.rc;
    constexpr int32_t parts = 4;
    ASSERT_TRUE(rc.ws.allocate(200'000));
    ASSERT_TRUE(rc.ws.resize_ws_array(run::ws_slot::part_ranges, int64_t{run::part_range_words} * parts));
    ASSERT_TRUE(rc.ws.resize_ws_array(run::ws_slot::part_values, int64_t{run::part_value_words} * parts));
    rc.counts.node_count = 2;  // part 1 holds nodes 1 and 2
    ASSERT_TRUE(rc.ws.resize_ws_array(run::ws_slot::global_nodes, 5 * 2));
    // The coordinates are stored by direction and not by node: x of both nodes, then y, then z.
    // Node 1 is therefore (1, 3, 7) and node 2 is (-2, 0.5, -1).
    const std::vector<float> coordinates{1.0f, -2.0f, 3.0f, 0.5f, 7.0f, -1.0f};
    for (std::size_t w = 0; w < coordinates.size(); ++w) {
        rc.ws.array(run::ws_slot::global_nodes)[w] = std::bit_cast<int32_t>(coordinates[w]);
    }
    std::span<int32_t> ranges = rc.ws.array(run::ws_slot::part_ranges);
    ranges[0] = 1;
    ranges[1] = 2;
    for (int32_t p = 2; p <= parts; ++p) {  // later parts hold no node
        // A first node of 3 with a last node of 2 makes an empty range.
        ranges[static_cast<std::size_t>(run::part_range_words * (p - 1))] = 3;
        ranges[static_cast<std::size_t>(run::part_range_words * (p - 1) + 1)] = 2;
    }
    for (int32_t p = 1; p <= parts; ++p) {
        std::span<int32_t> box = run::part_value_record(rc.ws, p);
        for (int d = 1; d <= 3; ++d) {
            // An unset box is turned inside out, with huge lower bounds in words 1 to 3 and the
            // opposite upper bounds in words 4 to 6. The first node compared with it replaces
            // both.
            run::set_real_word(box, d, run::huge_real);
            run::set_real_word(box, d + 3, -run::huge_real);
        }
    }
    const auto display_words = [&] {
        std::vector<int32_t> words;
        const std::span<const int32_t> t = std::as_const(rc.ws).array(run::ws_slot::part_ranges);
        for (int32_t p = 1; p <= parts; ++p) {
            // The display word is numbered from 1 within its record, hence the -1 in the index.
            words.push_back(t[static_cast<std::size_t>(run::part_range_words * (p - 1) + run::part_display_word - 1)]);
        }
        return words;
    };
    // Part 1 is entered first and then parts 2 and 3, for which it is an earlier part whose
    // extents get filled.
    for (int32_t p = 1; p <= 3; ++p) {
        rc.state.set_state_word(run::state_word::parts_started, p);
        captured_output out;
        EXPECT_EQ(lr.run(), part_loop_result::part_ended);
    }
    // Only part 3, the last one entered, is shown; part 4 has not been entered and keeps its 0.
    EXPECT_EQ(display_words(), (std::vector<int32_t>{0, 0, 1, 0}));
    const std::span<const int32_t> box = run::part_value_record(rc.ws, 1);
    // The smallest x, y and z come first, then the largest: x runs from -2 to 1, y from 0.5 to 3
    // and z from -1 to 7.
    const std::vector<float> expected_box{-2.0f, 0.5f, -1.0f, 1.0f, 3.0f, 7.0f};  // x, y, z blocks of 2
    for (int w = 1; w <= 6; ++w) EXPECT_EQ(run::real_word(box, w), expected_box[static_cast<std::size_t>(w - 1)]) << w;

    // A merge visit shows every part; the control phase then forgets.
    for (int32_t p = 1; p <= parts; ++p) {
        rc.ws.array(run::ws_slot::part_ranges)[static_cast<std::size_t>(run::part_range_words * (p - 1) +
                                                                        run::part_display_word - 1)] = 1;
    }
    // The display words were changed outside the loop, so what the state remembers about earlier
    // parts no longer matches the table. It has to be dropped before the next entry.
    lr.state->earlier_parts.forget();
    rc.state.set_state_word(run::state_word::parts_started, 4);
    {
        captured_output out;
        EXPECT_EQ(lr.run(), part_loop_result::part_ended);
    }
    // The entry of part 4 has cleared the words of parts 1 to 3 again, including parts 1 and 2,
    // which former entries had already dealt with.
    EXPECT_EQ(display_words(), (std::vector<int32_t>{0, 0, 0, 1}));
}

}  // namespace
}  // namespace hf::part
