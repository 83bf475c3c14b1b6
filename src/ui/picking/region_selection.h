// The operations of the part-phase region picks on the one selection, the
// picked index lists of the current part: the index box between two nodes,
// the node remembered by the last region pick, the selection as region list
// 14 (through an index progression) and the centre of the selected nodes.
#pragma once

#include <array>
#include <cstdint>

namespace hf::part {
struct index_progression;
}

namespace hf::ui {

struct pick_context;

using region_node = std::array<int32_t, 3>;  // reduced indices i, j, k

// Replaces the selection by the index box between the two nodes (reduced
// indices): a direction whose two indices are equal gets that index's point
// flag, any other the interval flags from the smaller to the larger index.
// The computational window's rulers and the region texts read the same
// flags.
void select_index_box(pick_context& pc, const region_node& a, const region_node& b);

// Stores (i, j, k) as the remembered region node, or reads it (i = 0: none).
void remember_region_node(pick_context& pc, const region_node& node);
[[nodiscard]] region_node recall_region_node(const pick_context& pc);

// The index progression of the current selection: per direction -m a
// selected point m, +m the end of a selected interval run, 0 between runs;
// a direction with nothing selected spans the whole direction (1, n), a
// direction of one index is -1.
[[nodiscard]] part::index_progression selection_progression(const pick_context& pc);

// Empties region list 14 and stores the selection into it as region records
// of kind 7 (the progression also becomes the progression reader's saved
// copies). False when there is no part or the region store refused.
[[nodiscard]] bool selection_to_region_list(pick_context& pc);

// The centre of the bounding box of the existing corner nodes of the regions
// of list 14, in stored coordinates (r, theta, z on a cylindrical part).
// 0 when a visited node is not live or no node was met, else 1.
int32_t selection_centre(pick_context& pc, float& x, float& y, float& z);

}  // namespace hf::ui
