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
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/run_context.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

constexpr int32_t free_edge_picture = 64;
constexpr int32_t free_face_picture = 66;

struct merge_command_row {
  std::string_view keyword;
  merge_mode mode;
  run::merge_tolerance_mode kind;  // recorded as the stored merge
};

constexpr merge_command_row merge_commands[] = {
    {"toleranc", merge_mode::all_active, run::merge_tolerance_mode::tolerance},
    {"tole", merge_mode::all_active, run::merge_tolerance_mode::tolerance},
    {"t", merge_mode::all_active, run::merge_tolerance_mode::tolerance},
    {"tp", merge_mode::all_active, run::merge_tolerance_mode::tolerance_parts},
    {"stoleran", merge_mode::surface, run::merge_tolerance_mode::sliding},
    {"stol", merge_mode::surface, run::merge_tolerance_mode::sliding},
    {"st", merge_mode::surface, run::merge_tolerance_mode::sliding},
    {"stp", merge_mode::surface, run::merge_tolerance_mode::sliding_parts},
};

// The keyword each stored kind runs under (kinds 1 to 4).
constexpr std::array<std::string_view, 5> stored_merge_keywords{"", "t", "tp", "st", "stp"};

const merge_command_row* find_merge_command(const std::string& keyword) {
  for (const merge_command_row& row : merge_commands) {
    if (run::keyword_is(keyword, row.keyword)) return &row;
  }
  return nullptr;
}

void refuse(run::command_io& io, std::string_view message) {
  run::write_message(io, message);
  run::report_input_error(io);
}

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
  const merge_command_row* row = find_merge_command(keyword);
  if (row == nullptr) return merge_command_result::not_taken;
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
  if (st.moved_node_count > 0) restore_moved_nodes(mc);
  if (!rerun && !run::read_real_value(rc.io, " tolerance:", rc.settings.merge_tolerance)) {
    return merge_command_result::taken;
  }

  const merge_status status = merge_nodes_by_tolerance(mc, keyword, row->mode, rc.settings.merge_tolerance, links);
  if (status == merge_status::failed) return merge_command_result::taken;

  discard_merged_lists(mc, links);
  st.merge_redraw_flag = 1;
  rc.settings.tolerance_mode = row->kind;
  const int32_t k = st.moved_node_count;
  st.projection_start_offsets = {k + 1, 2 * k + 1};
  return merge_command_result::taken_redraw;
}

bool rerun_stored_merge(merge_context& mc, const tolerance_merge_links& links) {
  const auto kind = static_cast<std::size_t>(mc.rc.settings.tolerance_mode);
  if (kind < 1 || kind >= stored_merge_keywords.size()) return false;
  mc.phase.rerun_merge_flag = 1;
  const std::string keyword = run::pad_right(stored_merge_keywords[kind], run::keyword_length);
  (void)run_tolerance_merge_command(mc, keyword, links);
  return true;
}

merge_command_result set_part_pair_merge_tolerance(merge_context& mc) {
  run::command_io& io = mc.rc.io;
  run::part_pair_tolerances& t = mc.rc.settings.pair_tolerances;
  const int32_t count = std::clamp(t.count, int32_t{0}, run::max_part_pair_tolerances);
  if (count >= run::max_part_pair_tolerances) {
    refuse(io, " error - exceeded maximum number of bptol commands");
    return merge_command_result::taken;
  }
  int32_t first = 0;
  int32_t second = 0;
  float tolerance = 0.0f;
  if (!run::read_integer_value(io, " first part number:", first)) return merge_command_result::taken;
  if (first < 1) {
    refuse(io, " error - part number must be positive");
    return merge_command_result::taken;
  }
  if (!run::read_integer_value(io, " second part number:", second)) return merge_command_result::taken;
  if (second < 1) {
    refuse(io, " error - part number must be positive");
    return merge_command_result::taken;
  }
  if (!run::read_real_value(io, " tolerance:", tolerance)) return merge_command_result::taken;

  // One entry a pair of parts, in either order: a pair given again keeps
  // the place of its first entry and takes the latest values and order.
  auto entry = static_cast<std::size_t>(count);
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    if ((t.first_part[i] == first && t.second_part[i] == second) ||
        (t.first_part[i] == second && t.second_part[i] == first)) {
      entry = i;
      break;
    }
  }
  t.first_part[entry] = first;
  t.second_part[entry] = second;
  t.tolerance[entry] = tolerance;
  t.count = entry == static_cast<std::size_t>(count) ? count + 1 : count;
  return merge_command_result::taken;
}

merge_command_result set_part_merge_tolerance(merge_context& mc) {
  run::run_context& rc = mc.rc;
  run::command_io& io = rc.io;
  const int32_t parts = rc.state.get_state_word(run::state_word::parts_started);
  int32_t p = 0;
  if (!run::read_integer_value(io, " part number:", p)) return merge_command_result::taken;
  if (p < 1) {
    refuse(io, " error - part number must be positive");
    return merge_command_result::taken;
  }
  if (p > parts) {
    refuse(io, " error - number exceeds the number of parts, " + run::format_integer(parts, 6));
    return merge_command_result::taken;
  }
  const int64_t word = int64_t{p - 1} * run::part_value_words + run::part_tolerance_word;
  if (rc.ws.get_ws_array_length(run::ws_slot::part_values) < word) {
    // The part has no extent record to hold its tolerance.
    refuse(io, " error - number exceeds the number of parts, " + run::format_integer(parts, 6));
    return merge_command_result::taken;
  }
  float tolerance = rc.ws.real_word(rc.ws.get_ws_array_offset(run::ws_slot::part_values) + word - 1);
  if (!run::read_real_value(io, " tolerance:", tolerance)) return merge_command_result::taken;
  rc.ws.set_real_word(rc.ws.get_ws_array_offset(run::ws_slot::part_values) + word - 1, tolerance);
  return merge_command_result::taken;
}

}  // namespace hf::merge
