// A part index space of 10 x 10 x 10 reduced indices with an empty region
// store, its history, and typed command lines answered in turn.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "part/index_space/part_history.h"
#include "part/index_space/region_lists.h"
#include "run/command_io.h"

namespace hf::part::testing_support {

struct stored_record {
    std::vector<int32_t> fields;  // fields 1..nf
    int32_t sequence = 0;
};

inline std::vector<int32_t> bounds(const stored_record& r) {
    return std::vector<int32_t>(r.fields.begin(), r.fields.begin() + 6);
}

// Makes ws a work space that cannot give one more word: its block cannot
// grow, and its arrays (the part history's header word and a filler) reach
// the end of the words claimed so far.
inline void fill_work_space(run::work_space& ws) {
    constexpr run::ws_slot filler_slot = run::ws_slot::reserved_140;  // no command here uses it
    ASSERT_TRUE(ws.allocate(2 * run::ws_claim_step_words, 2 * run::ws_claim_step_words));
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::part_history, 1));
    const int64_t rest = ws.ws_claimed_mark() - 1 - ws.ws_used_end();
    ASSERT_TRUE(ws.resize_ws_array(filler_slot, rest - rest % 2));  // arrays take even lengths
}

class region_command_test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ws.allocate(200'000));
        rewind_region_list(lists, 0);
        ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::part_history, 1));
        space.reduced_index_counts = {10, 10, 10};
        for (std::size_t d = 0; d < 3; ++d) {
            for (int32_t m = 1; m <= 10; ++m) space.reduced_index_maps[d][static_cast<std::size_t>(m - 1)] = m;
        }
        io.hooks.next_console_line = [this](run::command_io&, std::string_view, std::string& line) {
            line = typed.empty() ? std::string("end") : typed.front();
            if (!typed.empty()) typed.pop_front();
            return 0;
        };
    }
    // A fresh part: empty region lists and history.
    void reset_part() {
        lists = {};
        rewind_region_list(lists, 0);
        ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::part_history, 1));
    }
    void type(std::vector<std::string> lines) { typed.assign(lines.begin(), lines.end()); }
    region_list_context ctx() { return {ws, lists, space}; }
    std::vector<stored_record> records(region_list n, int nf) {
        std::vector<stored_record> out;
        rewind_region_list(lists, n);
        for (;;) {
            int32_t end_flag = 1, sequence = 0;
            EXPECT_EQ(next_region_with_sequence(ctx(), n, sequence, end_flag), region_list_status::ok);
            if (end_flag == 1) break;
            out.push_back({std::vector<int32_t>(space.current_region.begin(), space.current_region.begin() + nf),
                           sequence});
        }
        return out;
    }
    // Number of records in the part history (word 1 is the header).
    int history_count() {
        const auto h = ws.array(run::ws_slot::part_history);
        int count = 0;
        for (std::size_t w = 1; w < static_cast<std::size_t>(ws.get_ws_array_length(run::ws_slot::part_history));) {
            if (h[w] <= 0) break;
            w += static_cast<std::size_t>(h[w]);
            ++count;
        }
        return count;
    }

    run::work_space ws;
    region_list_store lists;
    part_index_space space;
    run::command_io io;
    std::deque<std::string> typed;
};

inline std::vector<int32_t> fields(const testing_support::stored_record& r, int from, int to) {
    return std::vector<int32_t>(r.fields.begin() + (from - 1), r.fields.begin() + to);
}

}  // namespace hf::part::testing_support
