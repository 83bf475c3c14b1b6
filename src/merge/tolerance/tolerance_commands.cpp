// Tolerance merge commands of the merge phase: the merge commands run the
// merge at once (after putting back the nodes the last merge moved) and are
// recorded as the stored merge; bptol and ptol keep the tolerances the next
// merge reads.
#include "merge/tolerance/tolerance_commands.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "merge/interfaces/slide_node_lists.h"
#include "merge/merge_state.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/run_context.h"
#include "run/settings/tolerance_commands.h"
#include "run/text/text_utilities.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

constexpr int32_t free_edge_picture = 64;
constexpr int32_t free_face_picture = 66;

// What a merge makes stale: the grid gluing records, the interface items
// and the free-edge and free-face lists with their pictures.
void discard_merged_lists(merge_context& mc, const tolerance_merge_links& links) {
  run::work_space& ws = mc.rc.ws;
  if (ws.get_ws_array_length(run::ws_slot::grid_gluing_records) > 0) (void)ws.resize_ws_array(run::ws_slot::grid_gluing_records, 0);
  if (links.discard_merged_lists) links.discard_merged_lists();
  int32_t& code = mc.phase.picture.merge_picture_code;
  if (code == free_edge_picture || code == free_face_picture) code = 0;
}

}  // namespace

merge_command_result run_tolerance_merge_command(merge_context& mc, const std::string& keyword,
                                                 const tolerance_merge_links& links) {
  const run::tolerance_keyword* row = run::find_tolerance_keyword(keyword);
  if (row == nullptr) return merge_command_result::not_taken;
  const merge_mode mode = run::is_surface_merge(row->mode) ? merge_mode::surface : merge_mode::all_active;
  run::run_context& rc = mc.rc;
  merge_phase_state& st = mc.phase;
  // A stored merge runs without its prompt once; the flag never outlives the
  // command, whatever path it takes.
  const bool rerun = st.rerun_merge_flag != 0;
  st.rerun_merge_flag = 0;

  if (!ensure_slide_node_lists(mc)) return merge_command_result::taken;
  if (rc.counts.node_count <= 0) {
    // The tolerance typed with the command is taken (and dropped), so that it
    // is not read as the next keyword.
    float dropped = 0.0f;
    if (!rerun && !run::read_real_value(rc.io, " tolerance:", dropped)) return merge_command_result::taken;
    run::write_message(rc.io, " warning - no merging because there are no nodes");
    return merge_command_result::taken;
  }
  if (rc.ws.get_ws_array_length(run::ws_slot::surface_store) < tolerance_table_words &&
      !rc.ws.resize_ws_array(run::ws_slot::surface_store, tolerance_table_words)) {
    return merge_command_result::taken;
  }
  if (!rerun) {
    float typed = 0.0f;
    if (run::read_tolerance(rc.io, " tolerance:", typed) != run::tolerance_read_status::read) {
      return merge_command_result::taken;
    }
    // A negative tolerance never merges; with no positive part or part-pair
    // tolerance beside it the merge would join nothing. It is refused before
    // the last merge is undone, so that merge and its tolerance stay.
    if (typed < 0.0f && !(largest_merge_tolerance(rc, typed) > 0.0f)) {
      run::write_message(rc.io, " error - tolerance " + run::quoted_real(rc.io, typed) + " is negative: no nodes can merge");
      run::report_input_error(rc.io);
      return merge_command_result::taken;
    }
    if (st.moved_node_count > 0) restore_moved_nodes(mc);
    rc.settings.merge_tolerance = typed;
  } else if (st.moved_node_count > 0) {
    restore_moved_nodes(mc);
  }

  const merge_status status = merge_nodes_by_tolerance(mc, keyword, mode, rc.settings.merge_tolerance, links);
  if (status == merge_status::failed) return merge_command_result::taken;

  discard_merged_lists(mc, links);
  st.merge_redraw_flag = 1;
  rc.settings.tolerance_mode = row->mode;
  const int32_t k = st.moved_node_count;
  st.projection_start_offsets = {k + 1, 2 * k + 1};
  return merge_command_result::taken_redraw;
}

bool rerun_stored_merge(merge_context& mc, const tolerance_merge_links& links) {
  const std::string_view recorded = run::recorded_merge_keyword(mc.rc.settings.tolerance_mode);
  if (recorded.empty()) return false;
  mc.phase.rerun_merge_flag = 1;
  const std::string keyword = run::pad_right(recorded, run::keyword_length);
  (void)run_tolerance_merge_command(mc, keyword, links);
  return true;
}

merge_command_result set_part_pair_merge_tolerance(merge_context& mc) {
  (void)run::read_pair_tolerance(mc.rc.io, mc.rc.settings.pair_tolerances, run::control_pair_tolerance);
  return merge_command_result::taken;
}

merge_command_result set_part_merge_tolerance(merge_context& mc) {
  run::run_context& rc = mc.rc;
  (void)run::read_part_tolerance(rc.io, rc.ws, rc.state.get_state_word(run::state_word::parts_started),
                                 run::merge_part_tolerance);
  return merge_command_result::taken;
}

}  // namespace hf::merge
