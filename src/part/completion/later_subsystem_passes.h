// The passes of the end of a part that belong to other subsystems: block
// interfaces, curve placement and projection onto geometry, relaxation and
// smoothing, boundary, load and element records, the coordinate expressions
// of list 18, transitions and the super-block writer. Each is defined with
// its subsystem (part/interfaces, curve_placement, projection, smoothing,
// records, elements, transitions); the end-of-part driver calls each of them
// in its fixed order. The super-block writer lives with the CFD grid files
// and is reached through st.end_of_part.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "part/completion/element_output.h"
#include "part/index_space/part_index_space.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/part_loop/part_loop.h"
#include "run/run_context.h"

namespace hf::part {

// What every pass of the end of a part is handed: the run, the part, its
// node arrays (part_x to part_boundary), the three scratch arrays A, B, C of the copy,
// the node temperatures and the second node value array, and the part's
// mean element size. The views are valid until the next call that can move
// work-space arrays; the driver renews them after such a call.
struct end_of_part_pass_context {
    run::run_context& rc;
    part_phase_state& st;
    part_node_arrays nodes;
    std::span<int32_t> scratch_a, scratch_b, scratch_c;
    std::span<int32_t> node_temperatures, second_node_values;
    float mean_element_size = 0.0f;
};

// The record counts of the transition scratch units 87, 88 and 89 (keys,
// links and nodes).
using transition_record_counts = std::array<int32_t, 3>;

// Coordinate passes.
void set_node_boundary_codes(const end_of_part_pass_context& ctx);            // list 3 (b, bi)
void check_slave_interfaces(const end_of_part_pass_context& ctx);             // list 24
void check_transition_interfaces(const end_of_part_pass_context& ctx);        // list 26
void patch_regions_to_surfaces(const end_of_part_pass_context& ctx);          // patch, cur, cure, curf
// The twin of a plate or disk part: cur, curs, curf, cure and splint on 2D
// curves in the plane (edge and patch are passed over).
void place_curve_regions_2d(const end_of_part_pass_context& ctx);
void project_part_to_surface_intersections(const end_of_part_pass_context& ctx);
// The twin of a plate or disk part: the corners assigned surfaces are marked
// placed (-10, a following corner keeps -6); no node moves.
void project_part_to_surface_intersections_2d(const end_of_part_pass_context& ctx);
void project_edge_regions(const end_of_part_pass_context& ctx, const region_bound_block& box, int32_t flag,
                          int32_t& work_word);                                // list 8
void tf_interpolate_regions(const end_of_part_pass_context& ctx, int32_t stage, int32_t iteration);  // list 10
void relax_regions(const end_of_part_pass_context& ctx, int32_t stage, int32_t iteration);
void elliptic_relax_regions(const end_of_part_pass_context& ctx, int32_t stage, int32_t iteration);
// 1 when a face region changed (the driver then runs its iteration again).
[[nodiscard]] int32_t process_face_regions(const end_of_part_pass_context& ctx);
void project_edges_to_surface_pairs(const end_of_part_pass_context& ctx);
void project_face_regions(const end_of_part_pass_context& ctx, const region_bound_block& box,
                          int32_t& work_word);                                // list 8
void write_master_interfaces(const end_of_part_pass_context& ctx, int32_t mode);  // list 24
void evaluate_coordinate_expressions(const end_of_part_pass_context& ctx);    // list 18

// Numbering and writing of the CFD output formats through the super blocks of
// list 27 (the hook st.end_of_part.write_super_blocks; unset, nothing is
// written). Returns 0, or the status of a failure that ended the run.
[[nodiscard]] int write_super_blocks(const end_of_part_pass_context& ctx);

// Passes of one element box (full indices). The transition elements take
// the node offsets of the box's regular elements.
void generate_box_transitions(const end_of_part_pass_context& ctx, const region_bound_block& box,
                              const element_corner_offsets& offsets, transition_face_flags& face_flags,
                              transition_record_counts& counts);  // list 26
void write_vhg_records(const end_of_part_pass_context& ctx, const region_bound_block& box, int32_t element_order,
                       int32_t element_count, int32_t kind);                  // list 7
void write_epb_records(const end_of_part_pass_context& ctx, std::span<const int32_t> element_numbers,
                       const region_bound_block& box, int32_t material, int32_t code);  // list 29
void write_mdep_records(const end_of_part_pass_context& ctx, const region_bound_block& box,
                        int32_t material);                                    // list 13
void write_face_load_records(const end_of_part_pass_context& ctx, const region_bound_block& box,
                             const transition_face_flags& face_flags, int32_t pramp_flag);  // list 16

// Closing passes.
void set_region_temperatures(const end_of_part_pass_context& ctx);            // list 9
void write_csf_records(const end_of_part_pass_context& ctx);                  // list 39
void transition_epb_records(const end_of_part_pass_context& ctx, int32_t transition_key_count);
void transition_mdep_records(const end_of_part_pass_context& ctx, int32_t transition_key_count);
void transition_face_load_records(const end_of_part_pass_context& ctx, int32_t transition_link_count,
                                  int32_t transition_node_count);
void transition_nodal_load_records(const end_of_part_pass_context& ctx, int32_t transition_node_count);
void write_npb_records(const end_of_part_pass_context& ctx, int32_t transition_node_count);  // list 28
void write_sc_records(const end_of_part_pass_context& ctx);                   // list 30
void write_nodal_load_records(const end_of_part_pass_context& ctx);           // list 9
void transition_node_boundary_codes(const end_of_part_pass_context& ctx, int32_t transition_node_count);
void distribute_edge_forces(const end_of_part_pass_context& ctx);             // list 6
void apply_tepro_regions(const end_of_part_pass_context& ctx, int32_t transition_node_count);  // list 41
void apply_fvv_regions(const end_of_part_pass_context& ctx, int32_t transition_node_count);    // list 42
void write_joint_records(const end_of_part_pass_context& ctx);                // list 20
void write_ndl_records(const end_of_part_pass_context& ctx);                  // list 31
void write_por_records(const end_of_part_pass_context& ctx);                  // list 33
void write_setsor_records(const end_of_part_pass_context& ctx);               // list 34
void write_beam_records(const end_of_part_pass_context& ctx);                 // list 17
void record_face_projections(const end_of_part_pass_context& ctx);            // list 8
void write_point_mass_records(const end_of_part_pass_context& ctx, int32_t transition_node_count);  // list 35
void apply_sd_regions(const end_of_part_pass_context& ctx);                   // list 25

}  // namespace hf::part
