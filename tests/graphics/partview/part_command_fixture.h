// A block part of 2 x 2 x 2 nodes at the corners of the unit cube, read from
// command text, and the picture commands that follow "endpart" in that text
// run one by one through the view, setting and display-list routines, with
// the transcript captured.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "../../part/projection/block_pass_fixture.h"
#include "graphics/partview/part_display_lists.h"
#include "graphics/partview/part_picture_settings.h"
#include "graphics/partview/part_view_commands.h"
#include "run/input/keyword_reader.h"

namespace hf::graphics::part_command_testing {

struct part_command_run {
  part::testing::block_pass_part part;
  std::unique_ptr<graphics_state> g = std::make_unique<graphics_state>();
  part_picture_state state;
  picture_context pc{*g, part.part.rc().io, part.part.rc().settings, {}};
  part_picture_call call{pc, part.part.rc(), part.part.st(), state};
  part_command_exit last_exit = part_command_exit::redraw_check;
  std::string last_keyword;

  // The commands follow the part's "endpart" in text.
  explicit part_command_run(std::string_view commands)
      : part(std::string(" 1 2; 1 2; 1 2; 0 1; 0 1; 0 1;\nendpart\n") + std::string(commands)) {}

  run::run_context& rc() { return part.part.rc(); }
  physical_view_state& view() { return g->view; }
  int32_t change_word() { return rc().pictures.picture_update_word; }

  // Runs the picture commands up to the first keyword none of the three
  // takes (or the end of the input); returns the transcript. last_exit is
  // the exit of the last command taken, last_keyword the keyword that
  // stopped the run.
  std::string run_commands() {
    run::testing_support::captured_output out;
    for (int guard = 0; guard < 100 && !rc().io.run_ended; ++guard) {
      std::string keyword;
      if (run::read_keyword(rc().io, " block>", keyword) != 0) break;
      last_keyword = keyword;
      part_command_exit e = run_part_view_command(call, keyword);
      if (e == part_command_exit::not_mine) e = run_part_picture_setting(call, keyword);
      if (e == part_command_exit::not_mine) e = run_part_display_list_command(call, keyword);
      if (e == part_command_exit::not_mine) break;
      last_exit = e;
    }
    return out.text();
  }
};

}  // namespace hf::graphics::part_command_testing
