// Part history commands: undo, decmd and actcmd on a part whose commands
// left records in several lists (and none at all), the lists that keep their
// numbers, the typed number prompt, and the refusals with their messages.
#include "part/history/part_history_commands.h"

#include <gtest/gtest.h>

#include <bit>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"

namespace hf::part {
namespace {

using run::testing_support::captured_output;
using sequence_map = std::map<int, std::vector<int32_t>>;  // list -> numbers of its records

// Holds a part with four commands and a console that is fed from typed. The tests compare the
// signed numbers stored in the records: a dead record carries its command's number negated, and
// nothing is removed.
class PartHistoryCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ws.allocate(200'000));
        ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::part_history, 1));
        rewind_region_list(lists, 0);
        // 1: two records in list 3.  2: one in list 5, one in list 7 and, written
        // with it, a sub-block in list 2.  3: no record.  4: list 3 and a measure
        // region in list 14.
        command({3, 3});
        // The three records are appended after one history entry and so share number 2. The one in
        // list 2 keeps its number when the command is killed.
        command({5, 7, 2});
        // Uses up number 3 without leaving a record, which undo has to pass over.
        command({});
        command({3, 14});
        // Stands in for the console: it notes each prompt and hands out the typed lines in turn.
        // Once they are used up it answers "end", so a test that reads more than expected does not
        // run on an empty queue.
        io.hooks.next_console_line = [this](run::command_io&, std::string_view prompt, std::string& line) {
            prompts.emplace_back(prompt);
            line = typed.empty() ? std::string("end") : typed.front();
            if (!typed.empty()) typed.pop_front();
            return 0;
        };
    }
    region_list_context ctx() { return {ws, lists, space}; }
    // Hands the three words to the commands in a form they can write through; the tests then read
    // the members.
    history_loop_words loop() { return {index_picture_state, mesh_stale_flag, elm_selection_count}; }

    void command(const std::vector<int>& record_lists) {
        ASSERT_EQ(record_history_entry(ctx(), 1), history_status::ok);
        for (int n : record_lists) {
            space.current_region[0] = n;
            ASSERT_EQ(append_region_record(ctx(), n, 6), region_list_status::ok);
        }
    }
    // The stored numbers of every non-empty list, read in place from the heads.
    sequence_map numbers() {
        // Follows the links itself instead of using next_region_with_sequence, which passes over
        // dead records and would hide the negative numbers. Lists without records get no entry in
        // the map, so expected maps leave them out.
        sequence_map seen;
        for (int n = 1; n <= region_list_count; ++n) {
            for (int32_t p = lists.head(n); p > 0;) {
                region_record_view record;
                if (!read_region_record(ws, lists, n, p, record)) {
                    ADD_FAILURE() << "unreadable record";
                    break;
                }
                seen[n].push_back(record.sequence);
                p = record.link;
            }
        }
        return seen;
    }
    // Sets each word to something other than its raised value, so that expect_loop_words_raised
    // proves a write by the command just run.
    void reset_loop_words() {
        index_picture_state = 0;
        mesh_stale_flag = 0;
        elm_selection_count = 7;
    }
    void expect_loop_words_raised() {
        EXPECT_EQ(index_picture_state, 1);
        EXPECT_EQ(mesh_stale_flag, 1);
        EXPECT_EQ(elm_selection_count, 0);
    }

    run::work_space ws;
    region_list_store lists;
    part_index_space space;
    run::command_io io;
    std::deque<std::string> typed;
    std::vector<std::string> prompts;
    int32_t index_picture_state = 0;
    int32_t mesh_stale_flag = 0;
    int32_t elm_selection_count = 7;
};

sequence_map all_live() { return {{2, {2}}, {3, {1, 1, 4}}, {5, {2}}, {7, {2}}, {14, {4}}}; }

TEST_F(PartHistoryCommands, StartsWithEveryRecordLive) { EXPECT_EQ(numbers(), all_live()); }

TEST_F(PartHistoryCommands, UndoKillsNewestLiveCommandsInTurn) {
    captured_output out;
    // 4, then 2 (3 stored nothing), then 1; then nothing is live.
    const std::vector<sequence_map> after = {
        {{2, {2}}, {3, {1, 1, -4}}, {5, {2}}, {7, {2}}, {14, {4}}},
        {{2, {2}}, {3, {1, 1, -4}}, {5, {-2}}, {7, {-2}}, {14, {4}}},
        {{2, {2}}, {3, {-1, -1, -4}}, {5, {-2}}, {7, {-2}}, {14, {4}}},
        {{2, {2}}, {3, {-1, -1, -4}}, {5, {-2}}, {7, {-2}}, {14, {4}}},
    };
    // The fourth undo finds nothing live. It still returns ok and raises the loop words, and the
    // numbers stay as they were.
    for (std::size_t step = 0; step < after.size(); ++step) {
        SCOPED_TRACE(step);
        reset_loop_words();
        EXPECT_EQ(undo_last_command(ctx(), io, loop()), command_history_status::ok);
        EXPECT_EQ(numbers(), after[step]);
        expect_loop_words_raised();
    }
    EXPECT_EQ(out.text(), "");
    // Undo marks records but does not give numbers back, so the next command would be 5 and not
    // reuse 4.
    EXPECT_EQ(lists.command_sequence_counter, 4);
}

TEST_F(PartHistoryCommands, DeactivateReportsWhatItChanged) {
    struct deactivate_case {
        int32_t n;
        command_history_status status;
        command_change change;
    };
    // The cases run in order on one part and build on each other. After 2 is dead, the first 0
    // kills 4 and the next one passes over 3 and 2 to reach 1, with its two records. Command 4
    // counts one record, since the one in list 14 is left alone.
    const deactivate_case cases[] = {
        {2, command_history_status::ok, {2, 2}},   // both lists at once, not list 2
        {2, command_history_status::ok, {0, 0}},   // already dead
        {3, command_history_status::ok, {0, 0}},   // stored no record
        {0, command_history_status::ok, {4, 1}},   // newest live
        {0, command_history_status::ok, {1, 2}},   // 2 is dead, 3 has nothing
        {0, command_history_status::ok, {0, 0}},   // nothing live
        {5, command_history_status::out_of_range, {}},
        {-1, command_history_status::out_of_range, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        // Filled with 9 so that a refused or idle call is seen to reset both values to 0.
        command_change change{9, 9};
        EXPECT_EQ(deactivate_command(ctx(), c.n, change), c.status);
        EXPECT_EQ(change.command, c.change.command);
        EXPECT_EQ(change.records, c.change.records);
    }
    EXPECT_EQ(numbers(), (sequence_map{{2, {2}}, {3, {-1, -1, -4}}, {5, {-2}}, {7, {-2}}, {14, {4}}}));
}

TEST_F(PartHistoryCommands, ActivateRevivesAndUndoKillsAgain) {
    command_change change;
    ASSERT_EQ(deactivate_command(ctx(), 0, change), command_history_status::ok);
    ASSERT_EQ(deactivate_command(ctx(), 0, change), command_history_status::ok);
    ASSERT_EQ(activate_command(ctx(), 4, change), command_history_status::ok);
    EXPECT_EQ(change.command, 4);
    EXPECT_EQ(change.records, 1);
    EXPECT_EQ(numbers(), (sequence_map{{2, {2}}, {3, {1, 1, 4}}, {5, {-2}}, {7, {-2}}, {14, {4}}}));
    // A live command is left as it is; numbers outside 1 to the counter are refused.
    EXPECT_EQ(activate_command(ctx(), 1, change), command_history_status::ok);
    EXPECT_EQ(change.records, 0);
    // Zero means the newest live command when deactivating, but has no such meaning here and is
    // refused.
    EXPECT_EQ(activate_command(ctx(), 0, change), command_history_status::out_of_range);
    EXPECT_EQ(activate_command(ctx(), 5, change), command_history_status::out_of_range);
    // 4 is again the newest live command.
    ASSERT_EQ(deactivate_command(ctx(), 0, change), command_history_status::ok);
    // The newest live command is the one with the highest number among the live ones, not the one
    // revived last or killed first.
    EXPECT_EQ(change.command, 4);
    ASSERT_EQ(activate_command(ctx(), 2, change), command_history_status::ok);
    EXPECT_EQ(change.records, 2);
    EXPECT_EQ(numbers(), (sequence_map{{2, {2}}, {3, {1, 1, -4}}, {5, {2}}, {7, {2}}, {14, {4}}}));
}

TEST_F(PartHistoryCommands, DeadRecordsAreNoLongerFetched) {
    command_change change;
    ASSERT_EQ(deactivate_command(ctx(), 1, change), command_history_status::ok);
    // Fetching goes on from a position kept in lists, so the walk has to be set back to the start
    // of list 3 first.
    rewind_region_list(lists, 3);
    std::vector<int32_t> fetched;
    for (int32_t end_flag = 0;;) {
        int32_t sequence = 0;
        ASSERT_EQ(next_region_with_sequence(ctx(), 3, sequence, end_flag), region_list_status::ok);
        // Checked before the number is stored, because the call that reports the end delivers no
        // record.
        if (end_flag == 1) break;
        fetched.push_back(sequence);
    }
    EXPECT_EQ(fetched, (std::vector<int32_t>{4}));
}

TEST_F(PartHistoryCommands, TypedNumbersKillAndRevive) {
    captured_output out;
    // Kills 2, then with 0 the newest live command, which is 4, and at last revives 2.
    typed = {"2", "0", "2"};
    EXPECT_EQ(kill_numbered_command(ctx(), io, loop()), command_history_status::ok);
    expect_loop_words_raised();
    reset_loop_words();
    EXPECT_EQ(kill_numbered_command(ctx(), io, loop()), command_history_status::ok);  // 0: as undo
    expect_loop_words_raised();
    EXPECT_EQ(numbers(), (sequence_map{{2, {2}}, {3, {1, 1, -4}}, {5, {-2}}, {7, {-2}}, {14, {4}}}));
    reset_loop_words();
    EXPECT_EQ(revive_numbered_command(ctx(), io, loop()), command_history_status::ok);
    expect_loop_words_raised();
    EXPECT_EQ(numbers(), (sequence_map{{2, {2}}, {3, {1, 1, -4}}, {5, {2}}, {7, {2}}, {14, {4}}}));
    EXPECT_EQ(prompts, (std::vector<std::string>(3, " command sequence number:")));
    EXPECT_EQ(out.text(), "");
}

TEST_F(PartHistoryCommands, NumbersOutOfRangeAreRefusedWithAMessage) {
    struct refusal_case {
        std::string typed;
        bool revive;
        std::string message;
    };
    const refusal_case cases[] = {
        {"5", false, " error - command sequence number 5 is not 1 to 4"},
        {"-3", false, " error - command sequence number -3 is not 1 to 4"},
        {"0", true, " error - command sequence number 0 is not 1 to 4"},
        {"99", true, " error - command sequence number 99 is not 1 to 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typed = {c.typed};
        reset_loop_words();
        captured_output out;
        const command_history_status status = c.revive ? revive_numbered_command(ctx(), io, loop())
                                                       : kill_numbered_command(ctx(), io, loop());
        EXPECT_EQ(status, command_history_status::out_of_range);
        EXPECT_NE(out.text().find(c.message), std::string::npos) << out.text();
        EXPECT_EQ(numbers(), all_live());
        // A refused number still raises the loop words, although no record changed; a failed read,
        // tested next, does not.
        expect_loop_words_raised();
    }
}

// Without a number the command stops before it touches either the records or the loop words.
TEST_F(PartHistoryCommands, FailedNumberReadChangesNothing) {
    typed = {"abc"};
    captured_output out;
    EXPECT_EQ(kill_numbered_command(ctx(), io, loop()), command_history_status::read_failed);
    EXPECT_EQ(numbers(), all_live());
    EXPECT_EQ(index_picture_state, 0);
    EXPECT_EQ(mesh_stale_flag, 0);
    EXPECT_EQ(elm_selection_count, 7);
}

TEST_F(PartHistoryCommands, BrokenStoreIsRefusedBeforeAnyWrite) {
    // The record of list 7 (command 2) links beyond the store; list 3 is
    // walked first, so a walk that wrote as it went would already have
    // changed command 1.
    const int32_t last = lists.head(7);
    region_record_view record;
    ASSERT_TRUE(read_region_record(ws, lists, 7, last, record));
    ASSERT_EQ(record.sequence, 2);
    // Overwrites the link word, which is stored as a real. One million lies outside the store, as
    // the whole work space was allocated with 200,000 words.
    ws.array(run::ws_slot::region_store)[static_cast<std::size_t>(last + 7 - 1)] = std::bit_cast<int32_t>(1.0e6f);
    captured_output out;
    // Command 1 has no record in the damaged list, yet it is refused too: the lists are checked as
    // a whole before the first write.
    typed = {"1"};
    EXPECT_EQ(kill_numbered_command(ctx(), io, loop()), command_history_status::broken_store);
    EXPECT_NE(out.text().find(" error - region lists are damaged; no command was changed"), std::string::npos);
    command_change change;
    EXPECT_EQ(activate_command(ctx(), 1, change), command_history_status::broken_store);
    EXPECT_EQ(undo_last_command(ctx(), io, loop()), command_history_status::broken_store);
    // A link of 0 ends the list again, so numbers() can walk it and show that none of the three
    // refused calls wrote anything.
    ws.array(run::ws_slot::region_store)[static_cast<std::size_t>(last + 7 - 1)] = 0;
    EXPECT_EQ(numbers(), all_live());
}

}  // namespace
}  // namespace hf::part
