// A 3 x 3 x 3 block part of the unit cube whose part loop reads the given
// commands from a file, with the picture state, the driver's services (the
// view, setting and display-list commands and the view set-up) and the
// recorded stores of both windows; both windows 512 pixels square, as the
// raster. The tests add their own picture call.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "../../run/input/command_text_fixture.h"
#include "expr/expression_state.h"
#include "graphics/partview/part_display_lists.h"
#include "graphics/partview/part_picture_driver.h"
#include "graphics/partview/part_picture_settings.h"
#include "graphics/partview/part_view_commands.h"
#include "graphics/picture/picture_frame.h"
#include "part/part_loop/block_part_setup.h"

namespace hf::graphics::test_support {

struct block_part_picture_fixture {
  explicit block_part_picture_fixture(std::string_view commands)
      : file(std::string(" 1 3; 1 3; 1 3; 0 1; 0 1; 0 1;\n") + std::string(commands) + "endpart\n"),
        rc(std::make_unique<run::run_context>()) {
    EXPECT_TRUE(rc->ws.allocate(400'000));
    EXPECT_EQ(rc->io.units.open_named(12, file.path(), run::open_status::old_file, "case.hf"), run::io_ok);
    rc->io.input_unit = 12;
    EXPECT_EQ(rc->io.units.open_scratch(17, run::unit_form::unformatted, run::unit_access::sequential), run::io_ok);
    define_viewport(*g, 0.0f, 512.0f, 0.0f, 512.0f, 1, 9);
    define_viewport(*g, 0.0f, 512.0f, 0.0f, 512.0f, 2, 8);
    rc->io.hooks.next_console_line = [](run::command_io&, std::string_view, std::string& line) {
      line = "end";
      return 0;
    };
    services.view_command = run_part_view_command;
    services.picture_setting = run_part_picture_setting;
    services.display_list_command = run_part_display_list_command;
    services.set_view_from_extent = set_part_view_from_extent;
    services.physical_store = &physical;
    services.computational_store = &computational;
  }

  run::testing_support::temp_text_file file;
  std::unique_ptr<run::run_context> rc;
  std::unique_ptr<part::part_phase_state> st = std::make_unique<part::part_phase_state>();
  std::unique_ptr<graphics_state> g = std::make_unique<graphics_state>();
  std::unique_ptr<expr::expression_state> expressions = std::make_unique<expr::expression_state>();
  part_picture_state pictures;
  part_picture_services services;
  stored_part_picture physical, computational;
};

}  // namespace hf::graphics::test_support
