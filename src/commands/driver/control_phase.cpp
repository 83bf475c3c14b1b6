// Control-phase loop: reads keywords, offers each to the two common command
// sets, and otherwise starts a part or leaves for the merge phase.
#include "commands/driver/control_phase.h"

#include <span>
#include <string_view>
#include <utility>

#include "commands/command_context.h"
#include "commands/command_sets/common_commands.h"
#include "commands/driver/part_start.h"
#include "part/partitions/grid_highlight.h"
#include "run/input/keyword_reader.h"
#include "run/input/picture_command_filter.h"
#include "run/messages/end_of_run.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"
#include "run/work_space/part_records.h"
#include "run/work_space/work_space.h"

namespace hf::commands {
namespace {

// Part keywords acted on when the merge phase hands one back.
constexpr std::string_view handed_back_part_keywords[] = {
    "bloc", "block", "cyli", "cylinder", "trisf", "readmesh",
    "beam", "cbeam", "sbeam", "plate", "disk"};
// The keywords the loop acts on itself: the part keywords, in the order they
// are tested, then "merge" and ";".
constexpr std::string_view own_keywords[] = {
    "beam", "viewpoin", "cbeam", "sbeam", "bloc", "block", "sphe",
    "sphere", "cyli", "cylinder", "trisf", "readmesh", "plate", "disk", "merge", ";"};
constexpr std::span<const std::string_view> part_keywords(own_keywords, std::size(own_keywords) - 2);
// Keywords that end a part and are carried out at once by this loop.
constexpr std::string_view part_exit_keywords[] = {
    "bloc", "block", "cyli", "cylinder", "plate", "disk", "trisf",
    "readmesh", "beam", "sbeam", "cbeam", "merge"};
// The keywords that end a run from the merge phase; typed here they are
// refused with where the control phase is left.
constexpr std::string_view merge_phase_ending_keywords[] = {"end", "stop", "quit", "exit"};
// Output-format codes of the grid-file writers (tascflow, cfx4, flow3d,
// gridgen3, fluent, plot3d, refleqs, cfd_ace, iri).
constexpr int32_t grid_file_format_codes[] = {24, 29, 35, 36, 38, 39, 40, 43};

bool is_one_of(const std::string& keyword, std::span<const std::string_view> words) {
  for (std::string_view w : words) {
    if (run::keyword_is(keyword, w)) return true;
  }
  return false;
}

// Counts the part, fixes the grid-file flag at the first part, makes room for
// the part's range and value records, and runs the part.
void begin_part(command_context& cc, const std::string& keyword, int& leave) {
  run::run_context& rc = cc.run;
  const int32_t count = rc.state.get_state_word(run::state_word::parts_started) + 1;
  rc.state.set_state_word(run::state_word::parts_started, count);
  if (count == 1) {
    const int32_t format = rc.state.get_state_word(run::state_word::output_format);
    int32_t grid = 0;
    for (int32_t code : grid_file_format_codes) {
      if (format == code) grid = 1;
    }
    rc.state.set_state_word(run::state_word::grid_file_model, grid);
  }
  if (rc.ws.get_ws_array_length(run::ws_slot::part_ranges) < int64_t{run::part_range_words} * count) {
    if (!rc.ws.set_ws_array_length(run::ws_slot::part_ranges, int64_t{run::part_range_words} * int64_t{count}) ||
        !rc.ws.set_ws_array_length(run::ws_slot::part_values, int64_t{run::part_value_words} * int64_t{count}) ||
        !rc.ws.grow_ws_arrays()) {
      leave = 1;  // the work space ran out and the run has ended
      return;
    }
  }
  start_part(cc, keyword, leave);
}

}  // namespace

std::span<const std::string_view> control_phase_keywords() { return own_keywords; }

void run_control_phase(command_context& cc, std::string& keyword, int& leave) {
  run::run_context& rc = cc.run;
  run::command_io& io = rc.io;
  io.phase_word = 1;
  io.strip.strip_phase = run::strip_phase_control;
  // The picked index lists (the part's highlight table) start empty in every
  // control phase.
  if (cc.part) part::clear_highlight_marks(cc.part->grid_highlight);
  std::string pending;  // a keyword to test without reading one
  if (is_one_of(keyword, handed_back_part_keywords)) pending = keyword;

  for (;;) {
    if (io.run_ended) {
      leave = 1;
      return;
    }
    if (pending.empty()) {
      if (run::read_keyword(io, " control>", keyword) != 0) continue;
      // A confirmed close of the windows: the run ends here as in the other
      // phases, though "end" is no command of this one.
      const bool quit_line = std::exchange(io.quit_line_read, false);
      if (quit_line && run::keyword_is(keyword, "end")) {
        run::end_run(io, run::end_normal);
        leave = 1;
        return;
      }
      if (run_common_commands_a(cc, keyword) != handled_code::not_taken) continue;
      if (run_common_commands_b(cc, keyword) != handled_code::not_taken) continue;
    } else {
      keyword = pending;
      pending.clear();
    }

    if (is_one_of(keyword, part_keywords)) {
      begin_part(cc, keyword, leave);
      if (leave == 1 || io.run_ended) {
        leave = 1;
        return;
      }
      io.phase_word = 1;
      io.strip.strip_phase = run::strip_phase_control;
      if (is_one_of(rc.part_exit_keyword, part_exit_keywords)) {
        pending = rc.part_exit_keyword;
        rc.part_exit_keyword = run::pad_right("", 8);
      }
      continue;
    }
    if (run::keyword_is(keyword, "merge")) return;
    if (run::keyword_is(keyword, ";")) continue;

    run::write_message(io, " error - keyword " + run::pad_right(keyword, 8) +
                               " is not a recognized command");
    // The words that end a run in the merge phase: where the control phase
    // is left for it.
    if (is_one_of(keyword, merge_phase_ending_keywords)) {
      const std::string word(keyword.substr(0, static_cast<std::size_t>(run::trimmed_length(keyword))));
      run::write_message(io, " the control phase is left by a part or by merge; " + word + " then ends the run");
    }
    run::report_input_error(io);
  }
}

}  // namespace hf::commands
