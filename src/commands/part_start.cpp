// Part start: block and cylinder parts open in their own index space and run
// the part command loop to their end. The other part kinds (beams, trisf,
// readmesh, plates and disks) are refused until their part phases exist; the
// part count taken for a refused or abandoned part is given back.
#include "commands/part_start.h"

#include <array>

#include "commands/common_commands.h"
#include "geometry/curves_2d/curve_2d_commands.h"
#include "part/part_loop/part_loop.h"
#include "run/input/keyword_reader.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::commands {
namespace {

void give_back_part_count(run::run_context& rc) {
  rc.state.set_state_word(run::state_word::parts_started,
                          rc.state.get_state_word(run::state_word::parts_started) - 1);
}

bool is_block_part(const std::string& keyword) {
  for (std::string_view word : {"bloc", "block", "cyli", "cylinder"}) {
    if (run::keyword_is(keyword, word)) return true;
  }
  return false;
}

}  // namespace

void start_part(command_context& cc, const std::string& keyword, int& leave) {
  run::run_context& rc = cc.run;
  if (!is_block_part(keyword)) {
    give_back_part_count(rc);
    run::write_message(rc.io, " error - part keyword " + run::pad_right(keyword, 8) +
                                  " is not available in this version");
    run::report_input_error(rc.io);
    if (rc.io.run_ended) leave = 1;
    return;
  }

  part::part_loop_context loop{
      .rc = rc,
      .state = *cc.part,
      .coordinate_kind = 0,
      .curve_commands = [&cc](const std::string&) { return geometry::define_2d_curve(cc.run); },
      .common_commands = [&cc](const std::string& k) { return static_cast<int32_t>(run_common_commands_b(cc, k)); },
  };
  std::array<int32_t, 3> full_counts{};
  const part::part_loop_result result = part::run_block_part(loop, keyword, full_counts);
  rc.io.phase_word = 1;
  if (result == part::part_loop_result::aborted) give_back_part_count(rc);
  if (result == part::part_loop_result::run_ended || rc.io.run_ended) leave = 1;
}

}  // namespace hf::commands
