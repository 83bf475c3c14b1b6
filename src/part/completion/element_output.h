// Element output: the solid elements of a finished part. write_solid_element
// forms the 8- or 20-node hexahedron at one element position of a sub-block,
// checks that its nodes are numbered, gives it its material, encodes its
// boundary faces and appends its record to the element file (unit 9) or the
// quadratic element file (unit 16). Shells of flat boxes are written by
// shell_elements.h with the same context.
//
// element_record (unit 9): 10 words.        quadratic_element_record (unit 16): 22 words.
//   WORD  CONTENT                              WORD   CONTENT
//   1-8   global numbers of nodes 1-8          1-20   global numbers of nodes 1-20
//    9    material number                       21    material number
//   10    element_face_flags                    22    element_face_flags
//
// element_face_flags, in the element's local directions (r, s, t):
//   bit 0 r-max, 1 r-min, 2 s-max, 3 s-min, 4 t-max, 5 t-min face flagged;
//   bit 6 (64) the first element written since the driver reached the first
//   element position of a sub-block (block_start_flag).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "part/elements/element_orientation.h"
#include "part/elements/region_properties.h"
#include "part/index_space/region_lists.h"
#include "part/node_arrays/part_node_arrays.h"
#include "run/run_context.h"

namespace hf::part {

// The six face flags of an element position in index terms (0 or 1).
struct element_face_words {
    int32_t kmin = 0, kmax = 0, jmin = 0, jmax = 0, imin = 0, imax = 0;
};

// The transition face flags of a box: 1 where the transition generation
// replaced that face's layer of elements. Order imin, jmin, kmin, imax, jmax, kmax.
using transition_face_flags = std::array<int32_t, 6>;

// What the element writers share with the driver for the box being written:
// the orientation of the box (apply_element_orientation), block_start_flag
// (set to 1 by the driver for a box, cleared by the first element written),
// and the corner indices of the shell cell last visited (read by the ndl and
// face-load passes).
struct element_writer_state {
    element_corner_offsets offsets;
    orientation_case orientation = orientation_case::ij;
    int32_t block_start_flag = 0;
    std::array<std::array<int32_t, 3>, 4> shell_corner_indices{};
};

// Run counters of the element writers that run::mesh_counts does not hold;
// 0 at the start of a run and kept for the run.
struct element_run_counters {
    int32_t quadratic_face_count = 0;  // flagged faces of 20-node solids, plus one per 8-node shell
};

// Corner coordinates of an element (corners 1-8; a shell fills 1-4).
struct element_corner_points {
    std::array<float, 8> x{}, y{}, z{};
};

// The passes of other subsystems that the element writers call. An empty
// function stands for a pass that changes nothing (remap, orientation,
// thickness) or writes nothing (the record passes). None of them may move
// work-space arrays: the writers hold views of the node arrays across them.
struct element_writer_services {
    // remap_material_by_volume: may replace material (0 drops the element).
    // flat_direction 0 for a solid; 1 i, 2 j, 3 k for a shell.
    std::function<void(const element_corner_points& corners, int32_t i, int32_t j, int32_t k, int32_t flat_direction,
                       int32_t& material)>
        remap_material_by_volume;
    // write_vhg_records: the box, the element order, the element count, kind (3 solid, 2 shell).
    std::function<void(const region_bound_block& box, int32_t element_order, int32_t element_count, int32_t kind)>
        write_vhg_records;
    // find_ssf_surface_number: the surface of an ssf record containing the box, or 0.
    std::function<int32_t(const region_bound_block& box)> find_ssf_surface_number;
    // orient_face_by_point, as a decision: true when the face of the four
    // corners (1-4 of corners) is to be reversed for the orientation given.
    std::function<bool(const element_corner_points& corners, const normal_orientation& orientation)>
        orient_face_by_point;
    // edge_vectors_of_element: the unit normal at each of the four corners.
    std::function<void(const element_corner_points& corners, std::array<std::array<float, 3>, 4>& normals)>
        edge_vectors_of_element;
    // intersect_line_with_paired_surfaces: the thickness along the line
    // through point along direction, for the surface definition, with a
    // length scale.
    std::function<float(const std::array<float, 3>& point, const std::array<float, 3>& direction, int32_t surface,
                        float length_scale)>
        intersect_line_with_paired_surfaces;
    // write_epb_records: element-number array, box, material, code (0 solid; 1, 2, 3 shells of an i-, j-, k-flat box).
    std::function<void(std::span<const int32_t> element_numbers, const region_bound_block& box, int32_t material,
                       int32_t code)>
        write_epb_records;
    // write_face_load_records (linear elements) for the box and its transition flags.
    std::function<void(const region_bound_block& box, const transition_face_flags& transitions)>
        write_face_load_records;
    // collect_boundary_face_nodes for the box: the count of nodes collected.
    std::function<int32_t(const region_bound_block& box)> collect_boundary_face_nodes;
};

// What the writers work on. The spans are views into the work space, valid
// until the next call that can move arrays.
struct element_output_context {
    run::run_context& rc;
    region_list_context lists;
    part_node_arrays nodes;  // x, y, z; status holds the global node numbers
    // Scratch arrays A (part_element_numbers), B and C: ni*nj*nk words each.
    std::span<int32_t> scratch_a, scratch_b, scratch_c;
    int32_t material_by_volume_flag = 0;  // 1 when the part has mtv commands
    element_run_counters& counters;
    const element_writer_services& services;
};

enum class element_write_result : int32_t {
    written = 0,
    unnumbered_node = 1,   // a node below 1 (or outside the part): dropped silently
    no_material = 2,       // the volume re-mapping gave material 0: dropped silently
    write_failed = 3,      // the unit routine reported it and ended the run
};

// True for the output formats whose linear meshes the super-block writer
// carries (tascflow 24, plot3d 38, cfx4 29, cfd_ace 40, iri 43, autodyn 2).
[[nodiscard]] bool is_super_block_output_format(int32_t format);

// The last element positions of a box: i2 - element_order (i2 itself when
// i1 = i2), and likewise j and k.
[[nodiscard]] std::array<int32_t, 3> element_bounds_end(const region_bound_block& box, int32_t element_order);

// Writes the hexahedron whose base node is (i, j, k) (full indices) with the
// orientation and offsets of state, the face flags in index terms and the
// box's material. element_order is rc.settings.element_order (2 quadratic).
// Counters: linear, rc.counts.brick_count and face_count (the flagged
// faces); quadratic, rc.counts.quadratic_brick_count and
// counters.quadratic_face_count. The element number goes to scratch_a at the
// base node; block_start_flag is cleared once an element is written.
[[nodiscard]] element_write_result write_solid_element(element_output_context& ctx, element_writer_state& state,
                                                       int32_t i, int32_t j, int32_t k,
                                                       const element_face_words& faces, int32_t material);

}  // namespace hf::part
