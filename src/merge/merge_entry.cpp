// The set-up of the merge phase at each entry. A re-entry adds only what is
// new: the node-file records written since the last visit and the active bits
// of their nodes; earlier nodes keep their coordinates and bits, and the
// picture words of the first entry are kept.
#include "merge/merge_entry.h"

#include <algorithm>

#include "merge/commands/display_state.h"
#include "merge/face_tables/displayed_nodes.h"
#include "merge/face_tables/face_tables.h"
#include "merge/face_tables/spring_pairs.h"
#include "merge/merge_keywords.h"
#include "merge/merge_nodes.h"
#include "merge/merge_state.h"
#include "merge/picture_modes.h"
#include "merge/tolerance/tolerance_commands.h"
#include "merge/tolerance/tolerance_merge.h"
#include "run/input/picture_command_filter.h"
#include "run/text/text_utilities.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

constexpr float cone_angle_degrees = 20.0f;
constexpr int32_t min_picture_records = 200;

int64_t ceil_div(int64_t a, int64_t b) { return (a + b - 1) / b; }

// Steps that size the arrays: every request first, then one re-lay.
bool size_merge_arrays(merge_context& mc) {
  run::run_context& rc = mc.rc;
  run::work_space& ws = rc.ws;
  const int64_t n = rc.counts.node_count;
  const run::mesh_counts& c = rc.counts;
  const int64_t active_words = std::min(ceil_div(n, 32), n);
  const int32_t points = mc.display.services.max_display_points ? mc.display.services.max_display_points() : 0;
  const int64_t face_words = face_record_words * (int64_t{c.face_count} + c.beam_count + c.shell_count);
  const int64_t quadratic_faces = 6 * int64_t{c.quadratic_brick_count} + c.quadratic_shell_count;
  bool ok = true;
  if (ws.get_ws_array_length(run::ws_slot::node_active_bits) < active_words) {
    ok = ok && ws.set_ws_array_length(run::ws_slot::node_active_bits, active_words);
  }
  if (ws.get_ws_array_length(run::ws_slot::display_points) < 3 * int64_t{std::max(points, 0)}) {
    ok = ok && ws.set_ws_array_length(run::ws_slot::display_points, 3 * int64_t{points});
  }
  if (ws.get_ws_array_length(run::ws_slot::merge_face_table) < face_words) {
    ok = ok && ws.set_ws_array_length(run::ws_slot::merge_face_table, face_words);
  }
  ok = ok && ws.set_ws_array_length(run::ws_slot::merge_quadratic_face_table, (quadratic_face_record_words + 1) * quadratic_faces);
  ok = ok && ws.set_ws_array_length(run::ws_slot::node_display_bits, ceil_div(n, 16));
  return ok && ws.grow_ws_arrays();
}

// Word w of the records of `words` words a record in slot, for records 1..count
// that the slot holds, set to value.
void set_record_word(run::work_space& ws, run::ws_slot slot, int words, int w, int32_t count, int32_t value) {
  std::span<int32_t> a = ws.array(slot);
  const int64_t held = static_cast<int64_t>(a.size()) / words;
  const int64_t last = std::min<int64_t>(count, held);
  for (int64_t r = 0; r < last; ++r) a[static_cast<std::size_t>(r * words + w - 1)] = value;
}

// The physical window and the picture record sizes (the window itself is not
// part of this build, so only the words are kept).
void prepare_picture_words(merge_context& mc) {
  merge_phase_state& st = mc.phase;
  run::command_io& io = mc.rc.io;
  if (st.no_plot == 0 && io.windows_enabled != 0 && io.hooks.set_output_state) io.hooks.set_output_state(4);
  if (st.no_plot == 0 && io.last_picture_mode == 0) st.picture.viewport_defined = 1;
  const int32_t n = mc.rc.counts.node_count;
  st.picture.picture_record_size = std::max(n, min_picture_records) + 3;
  st.picture.picture_second_size = st.picture.picture_record_size - 1;
}

// The picture words set once per run, at the first entry.
void set_up_pictures_once(merge_context& mc) {
  merge_picture_words& p = mc.phase.picture;
  p.cone_angle = cone_angle_degrees * mc.rc.constants.degrees_to_radians;
  p.explode_scale = 1.0f;
  p.token_scale_factor = 1.0f;
  p.view_scale_input = 1.0f;
  p.animation_segment = 0;
  p.saved_view_slots.fill(saved_view{});
  if (mc.phase.no_plot == 0 && mc.rc.io.last_picture_mode == 0) mc.rc.settings.use_mesh_graphics_colours();
}

bool build_face_tables(merge_context& mc) {
  run::run_context& rc = mc.rc;
  run::work_space& ws = rc.ws;
  const int64_t exposed = ws.get_ws_array_length(run::ws_slot::exposed_faces) / face_record_words;
  if (exposed > 0 && (!ws.set_ws_array_length(run::ws_slot::merge_face_table, ws.get_ws_array_length(run::ws_slot::merge_face_table) +
                                                                       face_record_words * exposed) ||
                      !ws.grow_ws_arrays())) {
    return false;
  }
  const int32_t n = rc.counts.node_count;
  return build_merge_face_table(rc, mc.faces, n) == face_table_status::built &&
         build_merge_quadratic_face_table(rc, mc.faces, n) == face_table_status::built;
}

void store_live_node_count(run::run_context& rc, int32_t live) {
  rc.state.set_state_word(run::state_word::live_node_count, live);
  rc.state.set_state_word(run::state_word::merged_node_count, live);
}

}  // namespace

entry_status set_up_merge_phase(merge_context& mc, int& return_to_control_flag) {
  run::run_context& rc = mc.rc;
  merge_phase_state& st = mc.phase;
  if (!size_merge_arrays(mc)) return entry_status::failed;
  activate_new_nodes(rc);

  rc.io.strip.strip_phase = run::strip_phase_merge;
  st.output_format = rc.state.get_state_word(run::state_word::output_format);
  st.no_plot = rc.state.get_state_word(run::state_word::no_plot);
  const int32_t parts = rc.state.get_state_word(run::state_word::parts_started);
  prepare_picture_words(mc);
  set_record_word(rc.ws, run::ws_slot::part_ranges, run::part_range_words, run::part_display_word, parts, 1);

  // Every merge starts from the coordinates the parts produced: the nodes a
  // merge of an earlier visit moved go back first.
  const int32_t loaded = rc.state.get_state_word(run::state_word::node_count);
  restore_moved_nodes(rc.ws, loaded, loaded, st.moved_node_count);
  if (load_node_table(rc) != 0) return entry_status::failed;
  // The decisions the parts left on their bricks hold for these coordinates.
  rc.scratch.bricks.coordinates_as_produced();
  set_unset_part_boxes(rc);
  st.slide_node_lists_built = 0;
  st.projection_start_offsets = {1, 1};
  st.moved_node_count = 0;
  set_record_word(rc.ws, run::ws_slot::material_headers, material_header_words, material_display_word,
                  rc.counts.highest_material, 1);

  // The part ends do not count spring and damper records yet: with no
  // definitions the pairing leaves the tables as they are.
  int32_t spring_elements = 0;
  if (collect_condition_tables(rc, spring_record_counts{}, rc.counts.node_count, spring_elements) !=
      spring_pairing_status::done) {
    return entry_status::failed;
  }
  if (!build_face_tables(mc)) return entry_status::failed;
  (void)number_live_nodes(rc);
  compute_model_extent(mc);
  // The nodes would be projected to the screen arrays of ws_slot::merge_work here; the
  // view of the physical window is not part of this build.
  if (!mark_displayed_nodes(rc, mc.faces, mc.display.element_type_display_flags, rc.counts.node_count)) {
    return entry_status::failed;
  }
  st.material_summary_request = 0;

  if (return_to_control_flag != 0) {
    return_to_control_flag = 0;
  } else {
    set_up_pictures_once(mc);
  }

  // The stored merge numbers the nodes itself. The target masses are then
  // weighed on the mesh as merged.
  const bool merged = rerun_stored_merge(mc, st.services.tolerance_links);
  if (!merged) {
    st.rerun_merge_flag = 0;
    store_live_node_count(rc, number_live_nodes(rc));
  }
  if (st.services.report_material_masses) st.services.report_material_masses(1);
  return merged ? entry_status::pending_merge_ran : entry_status::ready;
}

}  // namespace hf::merge
