// Fixtures of the end-of-part tests: a run with the scratch files of the
// mesh open, and either hand-made node arrays of a small part or a block part
// read from command text, laid out and ended as the part start ends it. The
// tests read the point and element files back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "part/completion/block_copy.h"
#include "part/completion/end_of_part.h"
#include "part/completion/part_remap.h"
#include "part/index_space/part_history.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/options/part_options.h"
#include "part/part_loop/block_part_setup.h"
#include "run/run_context.h"
#include "run/scratch/point_buffer.h"
#include "run/scratch/scratch_record_files.h"

namespace hf::part::testing {

struct read_point {
    float x = 0, y = 0, z = 0;
    int32_t code = 0;
};

// A run of one part: the work space, the state words of a new run, part 1
// started, and units 7, 8, 9, 14, 16, 17 and 18 open as the run opens them.
class mesh_run {
 public:
    mesh_run() : rc_(std::make_unique<run::run_context>()), st_(std::make_unique<part_phase_state>()) {
        run::run_context& rc = *rc_;
        EXPECT_TRUE(rc.ws.allocate(3'000'000));
        rc.ws.set_claim_limit(rc.ws.length());
        rc.state.set_up_for_run();
        rc.state.set_state_word(run::state_word::parts_started, 1);
        for (auto [unit, bytes] : {std::pair{7, 2052}, {8, 68}, {9, 40}, {14, 68}, {16, 88}, {18, 40}}) {
            EXPECT_EQ(rc.io.units.open_scratch(unit, run::unit_form::unformatted, run::unit_access::direct, bytes),
                      run::io_ok);
        }
        EXPECT_EQ(rc.io.units.open_scratch(17, run::unit_form::unformatted, run::unit_access::sequential), run::io_ok);
        for (auto [slot, length] : {std::pair{run::ws_slot::part_ranges, 31}, {run::ws_slot::part_values, 25},
                                   {run::ws_slot::part_node_records, 1}, {run::ws_slot::boundary_face_nodes, 1},
                                   {run::ws_slot::block_interfaces, 1}}) {
            EXPECT_TRUE(rc.ws.resize_ws_array(slot, length));
        }
        std::span<int32_t> extents = rc.ws.array(run::ws_slot::part_values);
        for (int c = 0; c < 3; ++c) {
            extents[static_cast<std::size_t>(c)] = std::bit_cast<int32_t>(run::huge_real);
            extents[static_cast<std::size_t>(c + 3)] = std::bit_cast<int32_t>(-run::huge_real);
        }
        rc.ws.array(run::ws_slot::part_node_records)[0] = 0;
        EXPECT_TRUE(rc.ws.resize_ws_array(run::ws_slot::part_history, 1));
        rewind_region_list(st_->lists, 0);
    }

    run::run_context& rc() { return *rc_; }
    part_phase_state& st() { return *st_; }
    region_list_context lists() { return {rc_->ws, st_->lists, st_->space}; }

    // Every point written to unit 7 so far, the buffer flushed first.
    std::vector<read_point> points() {
        if (rc_->points.point_count > 0) {
            EXPECT_EQ(run::transform_buffered_points(*rc_, rc_->ws.array(run::ws_slot::part_values), 1), 0);
        }
        std::vector<float> x(20'000), y(20'000), z(20'000);
        std::vector<int32_t> t(20'000);
        int32_t count = 0;
        EXPECT_EQ(run::read_point_records(*rc_, x, y, z, t, 1, count), run::io_ok);
        std::vector<read_point> out;
        for (int32_t n = 0; n < count; ++n) out.push_back({x[n], y[n], z[n], t[n]});
        return out;
    }
    std::vector<run::element_record> elements() {
        rc_->scratch.bricks.rewind();
        std::vector<run::element_record> out(static_cast<std::size_t>(rc_->scratch.bricks.size()));
        for (run::element_record& r : out) EXPECT_EQ(rc_->scratch.bricks.read_next(r), 0);
        return out;
    }
    std::vector<run::quadratic_element_record> quadratic_elements() {
        rc_->scratch.quadratic_bricks.rewind();
        std::vector<run::quadratic_element_record> out(
            static_cast<std::size_t>(rc_->scratch.quadratic_bricks.size()));
        for (run::quadratic_element_record& r : out) EXPECT_EQ(rc_->scratch.quadratic_bricks.read_next(r), 0);
        return out;
    }

 private:
    std::unique_ptr<run::run_context> rc_;
    std::unique_ptr<part_phase_state> st_;
};

// A block part of the run read from command text: the text after the
// keyword ("block"), the lists and the part commands up to "endpart".
class block_part_run : public mesh_run {
 public:
    explicit block_part_run(std::string_view text) : file_(text) {
        EXPECT_EQ(rc().io.units.open_named(12, file_.path(), run::open_status::old_file, "case.hf"), run::io_ok);
        rc().io.input_unit = 12;
        rc().io.hooks.next_console_line = [](run::command_io&, std::string_view, std::string& line) {
            line = "end";
            return 0;
        };
    }

    // Reads the part and lays out its node arrays as the part loop leaves
    // them when the part ends. False when the part did not end normally.
    bool read_part() {
        part_loop_context ctx{rc(), st(), 0, {}, {}};
        run::testing_support::captured_output out;
        if (set_up_block_part(ctx, "block") != part_loop_result::part_ended) return false;
        if (remap_part_index_space(rc(), st()) != remap_status::done) return false;
        transcript_ += out.text();
        return true;
    }
    // Ends copy `copy` of the part as the part start does: the copy, then
    // the partly filled point buffer.
    bool end_copy(int32_t copy) {
        run::testing_support::captured_output out;
        int32_t nb = 0;
        const bool ok = generate_block_copy(rc(), st(), part_definition_counts{}, copy, nb) &&
                        run::transform_buffered_points(rc(), rc().ws.array(run::ws_slot::part_values), 1) == 0;
        transcript_ += out.text();
        return ok;
    }
    const std::string& transcript() const { return transcript_; }

    // Node (i, j, k)'s status word (its global number once numbered).
    int32_t node_word(int32_t i, int32_t j, int32_t k) {
        const part_node_arrays n = node_arrays_of(rc().ws, st().sizes.full_index_counts[0],
                                                  st().sizes.full_index_counts[1], st().sizes.full_index_counts[2]);
        return n.status[n.node_position(i, j, k)];
    }

 private:
    run::testing_support::temp_text_file file_;
    std::string transcript_;
};

}  // namespace hf::part::testing
