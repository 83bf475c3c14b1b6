// A run with a small work space whose console answers one item a prompt from a
// script ("escape" once the script is used up) and records every prompt, with
// helpers to fill the global and local transformation tables.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "part/replication/replication_levels.h"
#include "run/run_context.h"

namespace hf::part {

// A test queues a script of console items through run(), which hands them one by one to the
// command under test by way of the console hook. Text printed during that call is captured into
// output while the questions asked gather in prompts, and both keep growing until a test clears
// them. The table helpers write straight into the work space arrays that the commands read, and
// records_of reads back what a definition stored. A fatal assertion can't be used in a
// constructor, so the result of the allocation is kept in allocated for the test to check first.
class replication_session {
public:
    replication_session() {
        rc = std::make_unique<run::run_context>();
        allocated = rc->ws.allocate(200'000, 1'000'000);
        rc->constants.degrees_to_radians = 0.0174532924f;
        rc->io.hooks.next_console_line = [this](run::command_io&, std::string_view prompt, std::string& line) {
            prompts.emplace_back(prompt);
            if (items_.empty()) {
                // A fixed answer on an empty queue lets a loop that reads until a command fails
                // come to an end instead of waiting for input.
                line = "escape";
            } else {
                line = items_.front();
                items_.pop_front();
            }
            return 0;
        };
    }
    // The console hook holds the address of this object, so the session has to stay where it was
    // built; declaring these also suppresses the implicit moves.
    replication_session(const replication_session&) = delete;
    replication_session& operator=(const replication_session&) = delete;

    // Runs f with the script as input; the output is appended to `output`.
    template <typename F>
    void run(std::string_view script, F f) {
        std::istringstream in{std::string(script)};
        // Items are split at white space, so a ";" needs blanks around it: "2 cyli ;" queues three
        // items. Items an earlier script left unread stay in front of the new ones.
        for (std::string item; in >> item;) items_.push_back(item);
        ::testing::internal::CaptureStdout();
        f();
        std::fflush(stdout);
        output += ::testing::internal::GetCapturedStdout();
    }

    level_status lev(std::string_view script) {
        level_status status = level_status::refused;
        run(script, [&] { status = read_level_command(*rc, services); });
        return status;
    }

    // Sets transformation k of a table (slots 31/32 or 33/34) and raises its count.
    void set_table_entry(run::ws_slot matrix_slot, run::ws_slot translation_slot, run::state_word count_word, int32_t k,
                         const std::array<float, 9>& r, const std::array<float, 3>& t) {
        // k counts from 1 and the count never shrinks: with two entries present, k = 1 keeps n = 2
        // and rewrites only the first.
        const int32_t n = std::max(k, rc->state.get_state_word(count_word));
        ASSERT_TRUE(rc->ws.resize_ws_array(matrix_slot, 9 * n));
        ASSERT_TRUE(rc->ws.resize_ws_array(translation_slot, 3 * n));
        const std::span<int32_t> rw = rc->ws.array(matrix_slot);
        const std::span<int32_t> tw = rc->ws.array(translation_slot);
        // The words keep the bit pattern of the float, since a numeric conversion would turn 0.5
        // into 0. For k = 2 the matrix fills words 9 to 17 and the translation words 3 to 5.
        for (std::size_t w = 0; w < 9; ++w) rw[9 * static_cast<std::size_t>(k - 1) + w] = std::bit_cast<int32_t>(r[w]);
        for (std::size_t w = 0; w < 3; ++w) tw[3 * static_cast<std::size_t>(k - 1) + w] = std::bit_cast<int32_t>(t[w]);
        rc->state.set_state_word(count_word, n);
    }
    void set_global_translation(int32_t k, float dx, float dy, float dz) {
        set_table_entry(run::ws_slot::global_matrices, run::ws_slot::global_translations, run::state_word::global_transform_count, k,
                        {1, 0, 0, 0, 1, 0, 0, 0, 1}, {dx, dy, dz});
    }
    void set_local_translation(int32_t k, float dx, float dy, float dz) {
        set_table_entry(run::ws_slot::local_matrices, run::ws_slot::local_translations, run::state_word::local_transform_count, k,
                        {1, 0, 0, 0, 1, 0, 0, 0, 1}, {dx, dy, dz});
    }

    std::vector<level_record> records_of(int32_t level) const {
        std::vector<level_record> out;
        // The records of a level stand one after another from its first record number, and a level
        // without records gives an empty vector.
        for (int32_t i = 0; i < level_record_count(rc->ws, level); ++i) {
            level_record r{};
            EXPECT_TRUE(read_level_record(rc->ws, level_first_record(rc->ws, level) + i, r));
            out.push_back(r);
        }
        return out;
    }

    std::unique_ptr<run::run_context> rc;
    bool allocated = false;
    transformation_services services;
    std::vector<std::string> prompts;
    std::string output;

private:
    std::deque<std::string> items_;
};

}  // namespace hf::part
