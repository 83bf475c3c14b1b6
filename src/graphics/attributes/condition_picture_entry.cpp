// The merged model's tables and records handed to the node pictures of the
// draw picture.
#include "graphics/attributes/condition_picture_entry.h"

#include <vector>

#include "graphics/attributes/local_axis_pictures.h"
#include "graphics/picture/draw_driver.h"
#include "merge/commands/display_state.h"
#include "merge/interfaces/slide_node_lists.h"
#include "merge/interfaces/sliding_interfaces.h"
#include "merge/loads/boundary_record_passes.h"
#include "merge/merge_state.h"

namespace hf::graphics {

// Collects what the node pictures read, from the projected positions, the merged node table and
// the scratch record files, and hands it to the picture that an item number selects. The entry
// function tries the items with their own branch first and then the row table shared by the record
// pictures. The model holds spans, not copies, so it must not outlive the graphics state or the
// workspace behind it, and is built anew for each picture. Record files are first copied into
// local vectors, which have to stay alive until the drawing call returns.
condition_picture_model condition_model_of(const graphics_state& g, merge::merge_context& mc) {
  run::run_context& rc = mc.rc;
  const merge::node_table_view nodes = merge::global_node_table(rc);
  condition_picture_model model;
  const auto shown = static_cast<std::size_t>(g.picture.projected_count);
  // Takes the vector by reference because the span points into it. A count of 500 over an array of
  // 400 gives 400 entries.
  auto head = [shown](const std::vector<float>& a) {
    return std::span<const float>(a).first(std::min(shown, a.size()));
  };
  model.u = head(g.picture.u);
  model.v = head(g.picture.v);
  model.w = head(g.picture.w);
  // With an empty node table both spans stay empty, so node_count() is 0 and a loop over the nodes
  // does nothing.
  if (nodes.node_count > 0) {
    model.merged = nodes.block(3);
    model.constraint_codes = nodes.block(4);
  }
  model.displayed_bits = rc.ws.array(run::ws_slot::node_display_bits);
  model.part_ranges = rc.ws.array(run::ws_slot::part_ranges);
  model.depth_limit = g.picture.front_clip_depth;
  model.token_scale = mc.phase.picture.token_scale_factor;
  model.caption = rc.pictures.caption_flag != 0;
  model.marker_colour = rc.settings.get_graphics_parameter(3);
  return model;
}

namespace {

// Keeps the records in the order the pass delivers them, so a record's number is its index plus 1.
// The result of the pass itself is dropped.
std::vector<std::array<int32_t, 10>> node_records_of(run::run_context& rc) {
  std::vector<std::array<int32_t, 10>> out;
  (void)merge::for_each_boundary_record(rc, [&](int32_t, const merge::nodal_load_record& r) {
    out.push_back(r.words);
    return 0;
  });
  return out;
}

std::vector<std::array<int32_t, 17>> face_records_of(run::run_context& rc) {
  std::vector<std::array<int32_t, 17>> out;
  auto& file = rc.scratch.shells;
  // The file position is shared, so the pass starts with a rewind and ends with another, leaving
  // the file at its start for the next reader.
  file.rewind();
  while (!file.at_end()) {
    run::shell_record r{};
    // A read that does not return 0 ends the pass, and the records already collected are still
    // returned.
    if (file.read_next(r) != 0) break;
    out.push_back(r);
  }
  file.rewind();
  return out;
}

std::vector<std::array<int32_t, 10>> brick_records_of(run::run_context& rc) {
  std::vector<std::array<int32_t, 10>> out;
  auto& file = rc.scratch.bricks;
  file.rewind();
  while (!file.at_end()) {
    run::element_record r{};
    if (file.read_next(r) != 0) break;
    out.push_back(r);
  }
  file.rewind();
  return out;
}

void draw_local_constraint_item(graphics_state& g, merge::merge_context& mc) {
  run::run_context& rc = mc.rc;
  const condition_picture_model model = condition_model_of(g, mc);
  const merged_node_columns columns = merged_node_columns_of(rc);
  // Must stay a named local: in.records is only a span over it.
  const auto records = node_records_of(rc);
  local_constraint_inputs in;
  in.x = columns.x;
  in.y = columns.y;
  in.z = columns.z;
  in.records = records;
  // The order is parameter 3, 1, 2; the first is also the marker colour of the model.
  in.colours = {rc.settings.get_graphics_parameter(3), rc.settings.get_graphics_parameter(1),
                rc.settings.get_graphics_parameter(2)};
  const float scale = g.view.zoom_factor * g.view.model_to_view_scale;
  // Dividing by the view scale keeps the drawn size steady under zoom: with token scale 1, a scale
  // of 2 gives 0.01 and a scale of 4 gives 0.005. A zero scale gives length 0 instead of a
  // division by zero.
  in.length = scale != 0.0f ? 0.02f * model.token_scale / scale : 0.0f;
  draw_local_constraints(g, model, in, mc.phase.conditions.words.condition_direction);
}

void draw_element_axis_item(graphics_state& g, merge::merge_context& mc) {
  run::run_context& rc = mc.rc;
  // Both files are read even when solids or shells are switched off; the two shown flags carry
  // that choice to the picture.
  const auto bricks = brick_records_of(rc);
  const auto faces = face_records_of(rc);
  element_axis_inputs in;
  in.bricks = bricks;
  in.faces = faces;
  in.material_headers = rc.ws.array(run::ws_slot::material_headers);
  in.solids_shown = mc.display.shows(merge::element_kind::linear_solid);
  in.shells_shown = mc.display.shows(merge::element_kind::linear_shell);
  in.colours = {rc.settings.get_graphics_parameter(4), rc.settings.get_graphics_parameter(5),
                rc.settings.get_graphics_parameter(6)};
  draw_element_local_axes(g, condition_model_of(g, mc), in, mc.phase.conditions.words.local_axis_option);
}

}  // namespace

// True means the item has a picture here, even if that picture found nothing to mark; false means
// nothing was attempted.
bool draw_condition_item_picture(graphics_state& g, const draw_item_call& call) {
  if (call.model == nullptr) return false;
  merge::merge_context& mc = *call.model;
  const merge::condition_picture_words& words = mc.phase.conditions.words;
  const int32_t item = call.item;
  if (item == 1) {
    draw_constrained_nodes(g, condition_model_of(g, mc), words.condition_direction);
    return true;
  }
  if (item == 3) {
    const int32_t k = words.condition_interface_number;
    const merge::slide_node_lists_view lists = merge::slide_node_lists(mc.rc.ws);
    slide_interface_sides sides;
    sides.interface_count = merge::slide_interface_count(mc.rc.ws);
    sides.defined = merge::slide_interface_word(mc.rc.ws, k, 1) != 0.0f;
    sides.slave = lists.slave_nodes(k);
    sides.master = lists.master_nodes(k);
    draw_sliding_interface_nodes(g, condition_model_of(g, mc), k, words.condition_side, sides, mc.rc.io);
    return true;
  }
  if (item == 69) {
    draw_local_constraint_item(g, mc);
    return true;
  }
  if (item == 17) {
    draw_element_axis_item(g, mc);
    return true;
  }
  if (item == 12) {
    // The same parameter word is the joint number here and the record number for the row items
    // below.
    draw_joint_nodes(g, condition_model_of(g, mc), call.joints, words.condition_parameter, mc.rc.io);
    return true;
  }
  const condition_picture_row* row = find_condition_picture_row(item);
  if (row == nullptr) return false;
  // Only the file the row needs is read; the other vector stays empty. Both are named locals so
  // that the spans built from them hold during the call.
  const auto nodes = row->segments ? std::vector<std::array<int32_t, 10>>{} : node_records_of(mc.rc);
  const auto faces = row->segments ? face_records_of(mc.rc) : std::vector<std::array<int32_t, 17>>{};
  draw_condition_nodes(g, condition_model_of(g, mc), {nodes, faces}, *row, words.condition_parameter, mc.rc.io);
  return true;
}

}  // namespace hf::graphics
