// The delem command: reads the option and the element numbers, deletes in
// the fixed order of the kind and rebuilds the merged model's dependants.
#include "merge/element_deletion/element_deletion_command.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "merge/element_deletion/deletion_bookkeeping.h"
#include "merge/face_tables/displayed_nodes.h"
#include "merge/face_tables/face_tables.h"
#include "merge/merge_nodes.h"
#include "merge/merge_state.h"
#include "merge/commands/display_state.h"
#include "merge/node_sets/node_set_store.h"
#include "merge/tolerance/tolerance_commands.h"
#include "run/input/keyword_reader.h"
#include "run/input/list_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/utilities/sorting.h"
#include "run/utilities/word_arrays.h"

namespace hf::merge {
namespace {

// The row found for the typed option fixes the kind for the whole command: the bound on numbers,
// the prompt and the deletion steps. The views point at string literals, so they never dangle.
struct deletion_option {
  std::string_view keyword;
  deleted_kind kind;
  std::string_view prompt;
};
// The search stops at the first row whose keyword is accepted, so row order decides if a word
// could match both lb and lbm.
constexpr std::array<deletion_option, 5> deletion_options{{
    {"lb", deleted_kind::brick, "brick element number"},
    {"ls", deleted_kind::shell, "shell element number"},
    {"lbm", deleted_kind::beam, "beam element number"},
    {"qs", deleted_kind::quadratic_shell, "quadratic shell element number"},
    {"qb", deleted_kind::quadratic_brick, "quadratic brick element number"},
}};

// The highest element number a list may name. It holds only until shift_element_ranges lowers the
// same count.
int32_t live_count(const run::mesh_counts& c, deleted_kind kind) {
  switch (kind) {
    case deleted_kind::brick:
      return c.brick_count;
    case deleted_kind::shell:
      return c.shell_count;
    case deleted_kind::beam:
      return c.beam_count;
    case deleted_kind::quadratic_shell:
      return c.quadratic_shell_count;
    case deleted_kind::quadratic_brick:
      break;
  }
  return c.quadratic_brick_count;
}

// Deletes the listed elements of the kind in the order the records need.
bool delete_kind(merge_context& mc, deleted_kind kind, std::span<const int32_t> list) {
  run::run_context& rc = mc.rc;
  switch (kind) {
    case deleted_kind::brick:
      // Exposed faces are recorded first because that walk visits live bricks only, and marking
      // ends that: material 3 becomes -19997. The owners it stores are old numbers, which the
      // range shift then lowers; with 4 and 9 deleted, owner 12 becomes 10. The comma gives the
      // void call a true value so the chain goes on, and a failed step skips the rest.
      return record_exposed_brick_faces(rc, list) && delete_listed_bricks(rc, list) &&
             (shift_element_ranges(rc, kind, list), true) && renumber_brick_face_records(rc, list) &&
             renumber_element_condition_records(rc, kind, list);
    case deleted_kind::shell: {
      bool slide_stale = false;
      if (!delete_listed_shells(rc, list, slide_stale)) return false;
      // Cleared here as well as in the rebuild, because a failed renumbering below returns false
      // and the caller then skips the rebuild.
      if (slide_stale) mc.phase.slide_node_lists_built = 0;
      shift_element_ranges(rc, kind, list);
      return renumber_element_condition_records(rc, kind, list);
    }
    case deleted_kind::beam:
      if (!delete_listed_beams(mc.phase.services.beam_records, list)) return false;
      shift_element_ranges(rc, kind, list);
      return renumber_element_condition_records(rc, kind, list);
    case deleted_kind::quadratic_shell:
      // No condition record kind follows quadratic elements, so marking and closing the ranges is
      // enough.
      if (!delete_listed_quadratic_shells(rc, list)) return false;
      shift_element_ranges(rc, kind, list);
      return true;
    case deleted_kind::quadratic_brick:
      // As with bricks, the faces are taken while the listed elements are still live.
      if (!record_exposed_quadratic_brick_faces(rc, list) || !delete_listed_quadratic_bricks(rc, list)) return false;
      shift_element_ranges(rc, kind, list);
      return true;
  }
  return true;
}

// The rebuild after every deletion, empty or not.
bool rebuild_after_deletion(merge_context& mc) {
  run::run_context& rc = mc.rc;
  const active_node_links links{.mark_joint_nodes = mc.phase.services.tolerance_links.mark_joint_nodes,
                                .beams = mc.phase.services.beam_records};
  // The bits come first: the condition records and the part ordinals that follow depend on which
  // nodes are active.
  if (!rebuild_active_node_bits(rc, links) || !disable_records_of_inactive_nodes(rc)) return false;
  drop_absent_nodes_from_sets(rc.ws);
  number_active_nodes_by_part(rc);
  const int32_t n = rc.counts.node_count;
  if (build_merge_face_table(rc, mc.faces, n) != face_table_status::built ||
      build_merge_quadratic_face_table(rc, mc.faces, n) != face_table_status::built) {
    return false;
  }
  if (!mark_displayed_nodes(rc, mc.faces, mc.display.element_type_display_flags, n)) return false;
  mc.phase.slide_node_lists_built = 0;
  mc.phase.picture.merge_picture_code = 0;
  // A stored merge that reruns ends the rebuild here; otherwise no nodes are merged and both
  // counts below take the same live number.
  if (rerun_stored_merge(mc, mc.phase.services.tolerance_links)) return true;
  const int32_t live = number_live_nodes(rc);
  rc.state.set_state_word(run::state_word::live_node_count, live);
  rc.state.set_state_word(run::state_word::merged_node_count, live);
  return true;
}

}  // namespace

merge_command_result delete_merged_elements(merge_context& mc) {
  run::command_io& io = mc.rc.io;
  std::string option;
  if (run::read_keyword_status(io, " deletion option:", option)) return merge_command_result::taken;
  const auto row = std::find_if(deletion_options.begin(), deletion_options.end(),
                                [&option](const deletion_option& o) { return run::keyword_is(option, o.keyword); });
  if (row == deletion_options.end()) {
    run::write_message(io, " error - illegal deletion option");
    run::report_input_error(io);
    return merge_command_result::taken;
  }
  // The list holds every element of the kind twice over and more, so that no
  // valid list is refused for want of room.
  const int32_t bound = std::max(live_count(mc.rc.counts, row->kind), 0);
  // The doubling is done in 64 bits so a large count cannot overflow before the cap; 10 live
  // elements give 1044 places.
  std::vector<int32_t> list(static_cast<std::size_t>(std::min<int64_t>(2 * int64_t{bound} + 1024, INT32_MAX / 2)));
  int32_t count = 0;
  if (run::read_keyword_list(io, row->prompt, list, count) != run::list_ok) return merge_command_result::taken;
  list.resize(static_cast<std::size_t>(std::max(count, 0)));
  // The marking passes step through the list once, comparing for equality. With 3, 3, 7 the second
  // 3 would never match and 7 would never be reached.
  list.resize(run::sort_unique_integers(list));
  // Without beam records to read, no beam can be deleted.
  const bool readable = row->kind != deleted_kind::beam || mc.phase.services.beam_records.is_set();
  // Numbers outside the range are dropped, since the live count falls by the list's length whether
  // or not each was found. An upper limit of 0 empties the list.
  list.resize(run::keep_items_in_range(list, 1, readable ? bound : 0));
  // Counted before the deletion, which moves the part ranges this compares against.
  const int64_t from_super_blocks = count_super_block_elements(mc.rc, row->kind, list);
  if (!delete_kind(mc, row->kind, list)) return merge_command_result::taken;
  mc.phase.super_block_elements_deleted += from_super_blocks;
  (void)rebuild_after_deletion(mc);
  return merge_command_result::taken;
}

}  // namespace hf::merge
