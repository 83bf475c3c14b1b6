// Fixture of the merge-phase tests: a run whose parts have been written to
// the node file as part ends write them, with the merge arrays sized as the
// run driver sizes them, and the merge phase entered with command text.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../run/input/command_text_fixture.h"
#include "merge/commands/display_state.h"
#include "merge/face_tables/face_tables.h"
#include "merge/merge_loop.h"
#include "merge/merge_state.h"
#include "run/input/keyword_reader.h"
#include "run/run_context.h"
#include "run/scratch/point_buffer.h"
#include "run/text/text_utilities.h"

namespace hf::merge::testing {

using part_point = std::array<float, 3>;

class merge_run {
 public:
  merge_run() : rc_(std::make_unique<run::run_context>()), session_(std::make_unique<merge_session>()) {
    run::run_context& rc = *rc_;
    EXPECT_TRUE(rc.ws.allocate(2'000'000));
    rc.ws.set_claim_limit(rc.ws.length());
    rc.state.set_up_for_run();
    rc.constants.degrees_to_radians = 0.017453292f;
    for (auto [unit, bytes] : {std::pair{7, 2052}, {8, 68}, {9, 40}, {14, 68}, {15, 120}, {16, 88}, {18, 40}}) {
      EXPECT_EQ(rc.io.units.open_scratch(unit, run::unit_form::unformatted, run::unit_access::direct, bytes),
                run::io_ok);
    }
    rc.io.hooks.next_console_line = [](run::command_io&, std::string_view, std::string& line) {
      line = "end";
      return 0;
    };
  }

  run::run_context& rc() { return *rc_; }
  merge_session& session() { return *session_; }
  merge_phase_state& phase() { return session_->phase(); }
  merge_context context() {
    return merge_context{*rc_, session_->phase(), session_->faces(), session_->display(), hooks};
  }

  // A part of the given nodes, written to the node file and counted as the
  // end of a part does; its box is left unset.
  void add_part(const std::vector<part_point>& points, int32_t code = 0) {
    run::run_context& rc = *rc_;
    const int32_t p = rc.state.get_state_word(run::state_word::parts_started) + 1;
    rc.state.set_state_word(run::state_word::parts_started, p);
    ASSERT_TRUE(rc.ws.set_ws_array_length(run::ws_slot::part_ranges, 31 * p));
    ASSERT_TRUE(rc.ws.set_ws_array_length(run::ws_slot::part_values, 25 * p));
    ASSERT_TRUE(rc.ws.grow_ws_arrays());
    std::span<int32_t> record = rc.ws.array(run::ws_slot::part_ranges).subspan(static_cast<std::size_t>(31 * (p - 1)), 31);
    record[0] = rc.counts.node_count + 1;
    record[1] = rc.counts.node_count + static_cast<int32_t>(points.size());
    std::span<int32_t> box = rc.ws.array(run::ws_slot::part_values).subspan(static_cast<std::size_t>(25 * (p - 1)), 25);
    for (int d = 0; d < 3; ++d) {
      box[static_cast<std::size_t>(d)] = std::bit_cast<int32_t>(run::huge_real);
      box[static_cast<std::size_t>(d + 3)] = std::bit_cast<int32_t>(-run::huge_real);
    }
    for (const part_point& q : points) {
      const std::size_t at = static_cast<std::size_t>(rc.points.point_count) * 4;
      rc.points.entries[at] = std::bit_cast<int32_t>(q[0]);
      rc.points.entries[at + 1] = std::bit_cast<int32_t>(q[1]);
      rc.points.entries[at + 2] = std::bit_cast<int32_t>(q[2]);
      rc.points.entries[at + 3] = code;
      if (++rc.points.point_count == run::points_per_buffer) {
        ASSERT_EQ(run::flush_point_buffer(rc), 0);
      }
    }
    ASSERT_EQ(run::flush_point_buffer(rc), 0);
    rc.counts.node_count += static_cast<int32_t>(points.size());
  }

  // The merge-phase arrays sized as the run driver sizes them.
  void size_merge_arrays() {
    run::run_context& rc = *rc_;
    const int64_t n = rc.counts.node_count;
    ASSERT_TRUE(rc.ws.set_ws_array_length(run::ws_slot::material_headers, 10 * int64_t{rc.counts.highest_material}));
    ASSERT_TRUE(rc.ws.set_ws_array_length(run::ws_slot::material_properties, 175 * int64_t{rc.counts.highest_material}));
    ASSERT_TRUE(rc.ws.set_ws_array_length(run::ws_slot::global_nodes, 5 * n));
    ASSERT_TRUE(rc.ws.set_ws_array_length(run::ws_slot::merge_work, std::max<int64_t>(n, 200) + 4 * n + 5));
  }

  // One visit of the merge phase reading `commands` from a command file;
  // afterwards the state words are stored as the run driver stores them.
  // Returns the transcript.
  std::string enter(std::string_view commands) {
    run::run_context& rc = *rc_;
    size_merge_arrays();
    run::testing_support::temp_text_file file(commands);
    EXPECT_EQ(rc.io.units.open_named(12, file.path(), run::open_status::old_file, "case.hf"), run::io_ok);
    rc.io.input_unit = 12;
    rc.io.input = run::input_line{};
    run::testing_support::captured_output out;
    int restart = 0;
    run_merge_phase(rc, *session_, hooks, restart, return_to_control_flag, phase_keyword);
    if (!rc.io.run_ended) {
      EXPECT_EQ(run::flush_point_buffer(rc), 0);
      rc.state.set_state_word(run::state_word::node_count, rc.counts.node_count);
      rc.state.set_state_word(run::state_word::last_point_record, rc.points.point_record_number);
      (void)rc.io.units.close(12, run::close_disposition::keep);
    }
    return out.text();
  }

  node_table_view nodes() { return global_node_table(*rc_); }

  merge_hooks hooks;
  int return_to_control_flag = 0;
  std::string phase_keyword;

 private:
  std::unique_ptr<run::run_context> rc_;
  std::unique_ptr<merge_session> session_;
};

}  // namespace hf::merge::testing
