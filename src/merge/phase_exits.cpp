// The branches that leave the merge phase.
#include "merge/phase_exits.h"

#include <algorithm>
#include <array>

#include "merge/face_tables/face_tables.h"
#include "merge/merge_state.h"
#include "merge/picture_modes.h"
#include "run/input/input_line.h"
#include "run/messages/end_of_run.h"
#include "run/messages/messages.h"

namespace hf::merge {
namespace {

// Slots emptied when the phase ends for good.
constexpr run::ws_slot slots_emptied_at_continue[] = {run::ws_slot::reserved_19, run::ws_slot::part_picture_faces,
                                                     run::ws_slot::reserved_48, run::ws_slot::reserved_49};
constexpr int32_t poly3d_output_format = 23;

// The output formats (state word 1) whose files "write" produces. No format
// has its writer yet; a format's writer adds its code here.
constexpr std::array<int32_t, 0> formats_with_writers{};

bool has_output_writer(int32_t format) {
  return std::find(formats_with_writers.begin(), formats_with_writers.end(), format) != formats_with_writers.end();
}

void record_group_boundary_nodes(merge_context& mc) {
  if (mc.phase.services.record_group_boundary_nodes) mc.phase.services.record_group_boundary_nodes();
}

}  // namespace

void continue_after_merge_phase(merge_context& mc) {
  record_group_boundary_nodes(mc);
  for (run::ws_slot slot : slots_emptied_at_continue) {
    // A shorter length never needs room, so this cannot fail.
    (void)mc.rc.ws.set_ws_array_length(slot, 0);
  }
  mc.phase.return_to_control_flag = 0;
}

void end_run_from_merge_phase(merge_context& mc) {
  run::mark_picture_word(mc.rc.io);
  record_group_boundary_nodes(mc);
  run::end_run(mc.rc.io, 1);
  mc.phase.return_to_control_flag = 0;
}

void write_from_merge_phase(merge_context& mc) {
  run::run_context& rc = mc.rc;
  const int32_t format = rc.state.get_state_word(run::state_word::output_format);
  if (format == poly3d_output_format) {
    const int64_t exposed = rc.ws.get_ws_array_length(run::ws_slot::exposed_faces) / face_record_words;
    const int64_t records =
        int64_t{rc.counts.face_count} + rc.counts.beam_count + rc.counts.shell_count + exposed;
    if (rc.ws.set_ws_array_length(run::ws_slot::merge_face_table, face_record_words * records) && rc.ws.grow_ws_arrays() &&
        build_merge_face_table(rc, mc.faces, rc.counts.node_count) == face_table_status::built) {
      compute_model_extent(mc);
    }
    if (rc.io.run_ended) return;
  }
  // Asked for and not given: said once a run, and counted.
  if (!has_output_writer(format) && !mc.phase.no_writer_warned) {
    run::write_message(rc.io, " warning - no output file is written for this output format");
    mc.phase.no_writer_warned = true;
  }
  mc.phase.return_to_control_flag = 1;
}

void return_to_control_phase(merge_context& mc) {
  run::command_io& io = mc.rc.io;
  if (io.windows_enabled != 0 && io.hooks.set_output_state) io.hooks.set_output_state(2);
  io.phase_word = 1;
  mc.phase.return_to_control_flag = 1;
  mc.phase.display_mode_word = 0;
}

}  // namespace hf::merge
