// The walk of the merged model's elements behind the merge-phase measure and
// selection commands: the bricks and shells of the parts and materials in the
// picture, or the structured super blocks for the change measures, each item
// handed over with its values of one measure code.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "merge/merge_context.h"
#include "part/quality/element_measures.h"

namespace hf::merge {

enum class merged_item_kind { brick, shell, segment };

// One element or segment and its values. nodes: a brick's 8 corners, a
// shell's 4 (after the node map), a segment's two ends in nodes[0] and [1].
struct merged_item {
  merged_item_kind kind = merged_item_kind::brick;
  std::array<int32_t, 8> nodes{};
  part::element_values values;
};

// The measure command takes one value per pair of neighbours along the
// direction; the selection takes both the ratio to the predecessor and to the
// successor of an item (the predecessor's first).
enum class change_values { successor_only, both_neighbours };

using merged_item_visitor = std::function<void(const merged_item&)>;

// Visits every item of the code in walk order, measured on the coordinates
// of the mesh as merged (face_support::merged_node_coordinates_in_place);
// items without values are passed over. Records with a node outside the
// node table and super blocks whose nodes leave it are skipped. False when
// a record file could not be read (its unit has reported).
[[nodiscard]] bool walk_merged_items(merge_context& mc, part::measure_code code, change_values change,
                                     const merged_item_visitor& visit);

}  // namespace hf::merge
