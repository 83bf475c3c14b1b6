// Node condition pictures: a marker on every shown node that carries the
// condition asked for and is seen at its own pixel of the rendered model;
// the joint picture labels the positions of the joint's nodes as well.
#include "graphics/attributes/node_condition_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string_view>

#include "graphics/attributes/label_placement.h"
#include "graphics/raster/view_markers.h"
#include "merge/loads/boundary_record_passes.h"
#include "merge/merge_context.h"
#include "merge/merge_state.h"

namespace hf::graphics {
namespace node_condition_pictures_detail {

// Marks the merged nodes that carry a condition, each picture choosing its nodes from a table or
// from records and then testing them against the depth stored at their pixel. Three of the
// pictures settle whether a merged node is shown through a running group count and the first node
// of the group. The joint picture instead follows the order of the joint's record and labels, in a
// second loop, the nodes it has marked. The overloads that take a display call collect the model's
// data and hand it to the drawing functions above them.
constexpr std::array<std::string_view, 6> constraint_captions{
    "Hexforge display x-displacement constraint", "Hexforge display y-displacement constraint",
    "Hexforge display z-displacement constraint", "Hexforge display x-rotation constraint    ",
    "Hexforge display y-rotation constraint    ", "Hexforge display z-rotation constraint    "};

// A code packs three bits a direction, direction 1 lowest: code 17 gives 1 for direction 1, 2 for
// direction 2 and 0 for the others. A node outside the table gives 0, which reads as
// unconstrained. The caller must keep direction within 1 to 6.
int32_t field_of(const node_picture_frame& f, int32_t n, int32_t direction) {
  if (n < 1 || static_cast<std::size_t>(n) > f.constraint_codes.size()) return 0;
  return (f.constraint_codes[static_cast<std::size_t>(n - 1)] >> (3 * (direction - 1))) & 7;
}

// There is no range check on m here, so callers must drop merged number 0 first.
void mark(const node_picture_frame& f, int32_t m) {
  if (f.marker) f.marker(f.x[static_cast<std::size_t>(m - 1)], f.y[static_cast<std::size_t>(m - 1)]);
}

// The running-count rule: a node whose merged number exceeds the count is
// the first of its group and raises the count.
struct group_counter {
  int32_t count = 0;
  // The rule relies on new merged numbers turning up as 1, 2, 3 and so on. For the sequence 1, 2,
  // 1, 3 it answers true, true, false, true and the count ends at 3.
  bool first_of_group(int32_t m) {
    if (m <= count) return false;
    ++count;
    return true;
  }
};

// Null stands both for a number out of range and for a plane the lookup does not define;
// plane_type_is takes null as no match, so a caller may use the plane once its type has matched.
const solver::boundary_plane* plane_of(const plane_lookup& planes, int32_t p) {
  if (p < 1 || p > planes.count || !planes.plane) return nullptr;
  return planes.plane(p);
}

// Trailing blanks are dropped before the comparison, so a type stored with padding still matches;
// case and leading blanks count.
bool plane_type_is(const solver::boundary_plane* plane, std::string_view type) {
  if (plane == nullptr) return false;
  std::string_view t = plane->type;
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t == type;
}

plane_lookup planes_of(const display_item_call& call) {
  plane_lookup planes;
  if (call.model == nullptr) return planes;
  const merge::condition_model_tables& t = call.model->phase.condition_tables;
  if (t.plane_count) planes.count = t.plane_count();
  planes.plane = t.boundary_plane;
  return planes;
}

}  // namespace node_condition_pictures_detail

void display_constraint_nodes(const node_picture_frame& f, int32_t direction) {
  using namespace node_condition_pictures_detail;
  // This keeps both the caption index and the bit shift in field_of within range.
  if (direction < 1 || direction > 6) return;
  f.draw_caption(constraint_captions[static_cast<std::size_t>(direction - 1)]);
  if (f.set_colour) f.set_colour(f.marker_colour);
  const std::vector<int32_t> first = first_nodes_of(f);
  group_counter groups;
  for (int32_t n = 1; n <= f.node_count(); ++n) {
    const int32_t m = f.merged_of(n);
    if (m == 0) continue;
    const int32_t fn = field_of(f, n, direction);
    bool shown = false;
    if (groups.first_of_group(m)) {
      shown = f.shown(n) && fn != 0;
    } else {
      const int32_t k = first[static_cast<std::size_t>(m)];
      // A later node of a group is judged together with the first one. If node 2 is constrained
      // but not shown and node 7, merged with it, is shown but free, node 2 gives no marker and
      // node 7 does.
      shown = (f.shown(n) || f.shown(k)) && (fn != 0 || field_of(f, k, direction) != 0);
    }
    if (!shown) continue;
    const node_pixel p = node_pixel_of(f, m);
    // Equality asks that the node lie on the surface drawn at its pixel. The symmetry plane
    // picture also accepts a stored depth below the node's own, so a node in front of the drawn
    // surface is marked there but not here.
    if (p.on_raster && p.stored == p.depth) mark(f, m);
  }
}

void display_symmetry_plane_nodes(const node_picture_frame& f, const plane_lookup& planes, int32_t p) {
  using namespace node_condition_pictures_detail;
  f.draw_caption("Hexforge display nodes of symmetry plane " + right_aligned(p, 4));
  if (f.set_colour) f.set_colour(f.marker_colour);
  if (p < 1 || p > planes.count) {
    f.say(" warning - symmetry plane " + right_aligned(p, 4) + " does not exist");
    return;
  }
  const solver::boundary_plane* plane = plane_of(planes, p);
  // The type test also fails for a null plane, which makes the uses of the plane below valid.
  if (!plane_type_is(plane, "symm")) {
    f.say(" warning - plane " + right_aligned(p, 4) + " is not a symmetry plane");
    return;
  }
  const auto& w = plane->words;
  const std::vector<int32_t> first = first_nodes_of(f);
  group_counter groups;
  for (int32_t n = 1; n <= f.node_count(); ++n) {
    const int32_t m = f.merged_of(n);
    if (m == 0) continue;
    const bool taken = groups.first_of_group(m) ? f.shown(n) : f.shown(first[static_cast<std::size_t>(m)]);
    if (!taken || static_cast<std::size_t>(n) > f.node_x.size() || static_cast<std::size_t>(n) > f.node_y.size() ||
        static_cast<std::size_t>(n) > f.node_z.size())
      continue;
    const auto k = static_cast<std::size_t>(n - 1);
    // Words 0 to 2 are a point of the plane and words 3 to 5 its normal, so this is a signed
    // distance if the normal has unit length. With the point at the origin, normal (1, 0, 0) and
    // tolerance 0.01, a node at x = 0.02 is left out.
    const float distance = (f.node_x[k] - w[0]) * w[3] + (f.node_y[k] - w[1]) * w[4] + (f.node_z[k] - w[2]) * w[5];
    // Written as a negated comparison so that a distance that is not a number is skipped as well.
    if (!(std::fabs(distance) <= plane->tolerance)) continue;
    const node_pixel px = node_pixel_of(f, m);
    if (px.on_raster && px.stored <= px.depth) mark(f, m);
  }
}

void display_temperature_nodes(const node_picture_frame& f, const plane_lookup& planes, int32_t code, int32_t s,
                               std::span<const nodal_condition_entry> records) {
  using namespace node_condition_pictures_detail;
  // The code selects the record kind: 13 takes kind 4, 14 takes kind 3 and 16 takes kind 5. Other
  // codes return before anything is drawn.
  int32_t kind = 0;
  if (code == 13) {
    f.draw_caption("Hexforge display initial tempuratures");
    kind = 4;
  } else if (code == 14) {
    f.draw_caption("Hexforge display tempurature boundary");
    kind = 3;
  } else if (code == 16) {
    std::string caption = "Hexforge display stone wall " + right_aligned(s, 2);
    caption.resize(44, ' ');
    f.draw_caption(caption);
    // A number out of range and a plane of another type end in the same warning, after the caption
    // has been drawn.
    if (!plane_type_is(plane_of(planes, s), "ston")) {
      f.say(" warning - stone wall " + right_aligned(s, 5) + " does not exist");
      return;
    }
    kind = 5;
  } else {
    return;
  }
  if (f.set_colour) f.set_colour(f.marker_colour);
  const std::vector<int32_t> first = first_nodes_of(f);
  group_counter groups;
  for (const nodal_condition_entry& r : records) {
    // The item is compared only for stone walls; the two temperature pictures take every record of
    // their kind.
    if (r.kind != kind || (kind == 5 && r.item != s)) continue;
    const int32_t m = f.merged_of(r.node);
    if (m == 0) continue;
    const bool shown = groups.first_of_group(m) ? f.shown(r.node) : f.shown(first[static_cast<std::size_t>(m)]);
    if (!shown) continue;
    const node_pixel p = node_pixel_of(f, m);
    if (p.on_raster && p.stored == p.depth) mark(f, m);
  }
}

std::string joint_position_label(int32_t k) { return std::to_string(k); }

void display_joints(const node_picture_frame& f, const solver::joint_table* joints, int32_t j) {
  using namespace node_condition_pictures_detail;
  if (j < 0 || j > solver::max_joints) {
    f.say(" error - joint number must be between 0 and " + right_aligned(solver::max_joints, 3));
    return;
  }
  // The table holds joints 1 to 100: joint 0 is never defined.
  const solver::joint_record* record = joints != nullptr && j >= 1 ? &joints->entry(j) : nullptr;
  // A missing record and an unknown joint type both leave the kind null and share one warning.
  const solver::joint_kind* kind = record != nullptr ? solver::joint_kind_of((*record)[solver::joint_type_index]) : nullptr;
  if (kind == nullptr) {
    f.say(" warning - joint " + right_aligned(j, 3) + " is not defined");
    return;
  }
  f.draw_caption(joint_caption(kind->name, j));
  if (f.set_colour) f.set_colour(f.marker_colour);
  // A kind with 0 nodes has no fixed number of them, so the count comes from the record. The count
  // must not exceed max_joint_local_nodes, because it also bounds the index into kept.
  const bool is_set = kind->nodes == 0;
  // A constraint set names at most as many nodes as a joint record holds.
  const int32_t count = is_set ? std::clamp((*record)[solver::shared_node_count_index], 0,
                                            solver::max_joint_local_nodes)
                               : kind->nodes;
  // Only sets ask whether a node is shown, so the table stays empty for other joints and must not
  // be indexed for them.
  const std::vector<uint8_t> shown_numbers = is_set ? shown_merged_numbers(f) : std::vector<uint8_t>{};
  std::array<int32_t, solver::max_joint_local_nodes> kept{};
  for (int32_t k = 1; k <= count; ++k) {
    const int32_t n = (*record)[static_cast<std::size_t>(solver::first_joint_node_index + k - 1)];
    const int32_t m = f.merged_of(n);
    if (m == 0) continue;
    if (is_set && !f.shown(n) && shown_numbers[static_cast<std::size_t>(m)] == 0) continue;
    node_pixel p = node_pixel_of(f, m);
    if (!is_set) {
      // A node behind the far end of the range counts at depth 0.
      const auto at = static_cast<std::size_t>(m - 1);
      // The clamp comes before the conversion because turning a float beyond the int32_t range
      // into an integer is undefined; 2.0e9 still fits.
      int32_t d = static_cast<int32_t>(std::clamp((f.depth[at] - f.scaling.depth_offset) * f.scaling.depth_scale,
                                                   -2.0e9f, 2.0e9f));
      if (d < 0) d = 0;
      // A depth beyond the limit becomes -1, which is below a stored depth of 0 or more, so the
      // test that follows drops the node.
      p.depth = d > f.scaling.depth_limit ? -1 : d;
    }
    if (!p.on_raster || p.stored > p.depth) continue;
    mark(f, m);
    // Stored by position and not packed, so labels keep the joint's own numbering: if only
    // positions 1 and 3 are marked, the labels read 1 and 3. An entry left at 0 means no marker
    // and no label.
    kept[static_cast<std::size_t>(k - 1)] = m;
  }
  if (f.raster == nullptr) return;
  const display_raster& r = *f.raster;
  // The depths are viewed in place as unsigned 16-bit codes. The element count is passed on
  // unchanged, so the raster's elements must be 16 bits wide.
  const std::span<const uint16_t> codes(reinterpret_cast<const uint16_t*>(r.depth.data()), r.depth.size());
  auto grid = std::make_unique<label_cell_grid>();
  const float cell_scale = 512.0f * f.char_width;
  // Truncating and adding 1 gives at least one cell for a height of 0 or more: 0.02 gives 10.24,
  // then 10, then 11.
  const int32_t h = static_cast<int32_t>(512.0f * f.char_height) + 1;
  if (f.set_colour) f.set_colour(1);
  for (int32_t k = 1; k <= count; ++k) {
    const int32_t m = kept[static_cast<std::size_t>(k - 1)];
    if (m == 0) continue;
    const float x = f.x[static_cast<std::size_t>(m - 1)], y = f.y[static_cast<std::size_t>(m - 1)];
    const std::string label = joint_position_label(k);
    // A label is written only if its cells could be reserved; otherwise the node keeps its marker
    // without a number.
    if (reserve_label_cells_at(codes, r.width, r.height, label_cell_column(x), label_cell_row(y), *grid, cell_scale,
                               h, static_cast<int32_t>(label.size()), f.scaling.depth_limit) == 0 &&
        f.text)
      f.text(x, y, label);
  }
}

void display_constraint_nodes(graphics_state& g, const display_item_call& call) {
  if (call.model == nullptr) return;
  display_constraint_nodes(display_node_frame(g, call), call.model->phase.conditions.words.condition_direction);
}

void display_symmetry_plane_nodes(graphics_state& g, const display_item_call& call) {
  if (call.model == nullptr) return;
  display_symmetry_plane_nodes(display_node_frame(g, call), node_condition_pictures_detail::planes_of(call),
                               call.model->phase.conditions.words.condition_plane_number);
}

void display_temperature_nodes(graphics_state& g, const display_item_call& call) {
  if (call.model == nullptr) return;
  merge::merge_context& mc = *call.model;
  std::vector<nodal_condition_entry> records;
  const int status = merge::for_each_boundary_record(mc.rc, [&](auto, const merge::nodal_load_record& r) {
    // Kinds 3 to 5 are the ones the drawing function can ask for; choosing among them by code is
    // left to it.
    if (r.kind() >= 3 && r.kind() <= 5) records.push_back({r.node(), r.identifier(), r.kind()});
    return 0;
  });
  // A failed pass over the records gives no picture at all, not even a caption, instead of one
  // from a partial list.
  if (status != 0) return;
  display_temperature_nodes(display_node_frame(g, call), node_condition_pictures_detail::planes_of(call), call.item,
                            mc.phase.conditions.words.condition_parameter, records);
}

void display_joints(graphics_state& g, const display_item_call& call) {
  if (call.model == nullptr) return;
  // The joint number comes from the same condition word that the temperature picture reads as its
  // stone wall number.
  display_joints(display_node_frame(g, call), call.joints, call.model->phase.conditions.words.condition_parameter);
}

}  // namespace hf::graphics
