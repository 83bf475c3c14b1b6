// Fixture of the node-set and sliding-interface command tests: a run whose
// work space holds the arrays the run set-up creates for them (node sets,
// slot 42), with the scratch units 8 and 18 open and command text read from
// a file as a command file is.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "../../run/input/command_text_fixture.h"
#include "run/run_context.h"

namespace hf::merge::testing {

class text_run {
 public:
  text_run() : rc_(std::make_unique<run::run_context>()) {
    run::run_context& rc = *rc_;
    EXPECT_TRUE(rc.ws.allocate(400'000, 800'000));
    rc.ws.set_claim_limit(rc.ws.length());
    rc.state.set_up_for_run();
    EXPECT_TRUE(rc.ws.resize_ws_array(run::ws_slot::slide_material_lists, 1));
    rc.ws.array(run::ws_slot::slide_material_lists)[0] = std::bit_cast<int32_t>(-1.0f);
    EXPECT_TRUE(rc.ws.resize_ws_array(run::ws_slot::node_set_descriptions, 1));
    EXPECT_TRUE(rc.ws.resize_ws_array(run::ws_slot::node_set_descriptions, 0));
    EXPECT_TRUE(rc.ws.resize_ws_array(run::ws_slot::node_set_headers, 4));
    std::span<int32_t> h = rc.ws.array(run::ws_slot::node_set_headers);
    h[0] = 0;
    h[1] = 0;
    h[2] = -1;
    h[3] = 0;
    EXPECT_TRUE(rc.ws.resize_ws_array(run::ws_slot::node_set_cells, 1));
    EXPECT_TRUE(rc.ws.resize_ws_array(run::ws_slot::node_set_cells, 0));
    for (auto [unit, bytes] : {std::pair{8, 68}, {18, 40}}) {
      EXPECT_EQ(rc.io.units.open_scratch(unit, run::unit_form::unformatted, run::unit_access::direct, bytes),
                run::io_ok);
    }
    rc.io.hooks.next_console_line = [](run::command_io&, std::string_view, std::string& line) {
      line = "end";
      return 0;
    };
  }

  run::run_context& rc() { return *rc_; }

  // Makes `commands` the command file; the next reads take their items from it.
  void feed(std::string_view commands) {
    run::run_context& rc = *rc_;
    if (file_) (void)rc.io.units.close(12, run::close_disposition::keep);
    file_.emplace(commands);
    EXPECT_EQ(rc.io.units.open_named(12, file_->path(), run::open_status::old_file, "case.hf"), run::io_ok);
    rc.io.input_unit = 12;
    rc.io.input = run::input_line{};
  }

  // Runs `call` on the fed text and returns what it wrote.
  template <class Call>
  std::string transcript(Call&& call) {
    run::testing_support::captured_output out;
    call();
    return out.text();
  }

 private:
  std::unique_ptr<run::run_context> rc_;
  std::optional<run::testing_support::temp_text_file> file_;
};

}  // namespace hf::merge::testing
