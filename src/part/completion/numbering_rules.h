// Node numbering rules and solid element sweeps: the two ways the end of a
// part numbers its nodes and writes its solid elements itself. A non-zero
// numbering rule ("nerl") numbers every node of the part and then writes
// every solid element in one sweep whose loop order the rule picks; rule 0
// numbers box by box inside the element-box loop and writes each box's
// elements there.
//
// Loop orders of the whole-part sweeps (outermost first):
//   rule  1: i, j, k ascending      rule -1: i descending, then k, j
//   rule  2: j, k, i ascending      rule -2: j descending, then i, k
//   rule  3: k, i, j ascending      rule -3: k descending, then j, i
// The two inner loops always ascend.
#pragma once

#include <array>
#include <cstdint>

#include "part/completion/element_output.h"
#include "part/completion/node_numbering.h"
#include "part/index_space/part_index_space.h"
#include "part/index_space/region_lists.h"

namespace hf::part {

// The loop order of a rule: the directions (0 i, 1 j, 2 k) outermost first,
// and whether the outermost loop descends. Rule 0 or a value outside -3..3
// gives is_sweep false.
struct numbering_loop_order {
    std::array<int, 3> directions{0, 1, 2};
    bool descending = false;
    bool is_sweep = false;
};
[[nodiscard]] numbering_loop_order loop_order_of_rule(int32_t rule);

// Whole-part node sweep of a non-zero rule. Skips nodes with status 0, of a
// deleted entity (-100 or less), the face and body centres of quadratic
// elements (counted from index 1), and dead nodes (-19..-13, which set
// missing_coordinate_flag). Returns 0 or the status of a failed write.
[[nodiscard]] int number_nodes_by_rule(point_numbering& pn, int32_t rule, int32_t element_order,
                                       int32_t& missing_coordinate_flag);

// Box-by-box numbering of rule 0 for the box (full indices): i outermost, k
// innermost. Skips positive statuses (numbered before, or taken out), the
// centres of quadratic elements (counted from the box's first index), and
// nodes with status 0 or -19..-13 (which set missing_coordinate_flag); every
// other node, deleted entities included, is numbered.
[[nodiscard]] int number_box_nodes(point_numbering& pn, const region_bound_block& box, int32_t element_order,
                                   int32_t& missing_coordinate_flag);

// Whole-part element sweep of a non-zero rule over the element positions of
// the part (steps of element_order from index 1), in the rule's loop order.
// Each element belongs to the sub-block of the reduced intervals that hold
// it; positions outside every sub-block (across a null partition) and
// sub-blocks inside a deleted region are skipped. On entering a sub-block its
// orientation is taken (apply_element_orientation) and its material looked
// up from the part's properties (lookup_region_properties), so region
// materials reach the elements as under rule 0; material 0 or less writes no
// element there. Face flags are 1 on the sub-block's bounding planes and the
// part's material_by_volume_flag elsewhere; block_start_flag is 1 for the
// element at the sub-block's first corner in sweep order. False when a write
// failed (reported; the run has ended).
[[nodiscard]] bool write_solid_elements_by_rule(element_output_context& ctx, element_writer_state& state,
                                                int32_t rule, const element_properties& part_properties,
                                                int32_t element_order);

// Solid element loop of rule 0 for a solid box (full indices) whose
// orientation is in state: k outermost, i innermost, steps of element_order up
// to element_bounds_end; the layers whose transition face flag is 1 are left
// out. Face flags 1 on the box's faces, material_by_volume_flag elsewhere.
// False when a write failed.
[[nodiscard]] bool write_box_solid_elements(element_output_context& ctx, element_writer_state& state,
                                            const region_bound_block& box, const transition_face_flags& transitions,
                                            int32_t material, int32_t element_order);

}  // namespace hf::part
