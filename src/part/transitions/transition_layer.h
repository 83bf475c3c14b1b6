// Transition layers: the face groups that a transition layer joins and the
// generators that fill the layer between a fine and a coarse face with
// hexahedra (shells in a flat block) and a middle layer of new nodes, so
// that no node hangs. Direction 1 is the first subscript of every face
// array, direction 2 the second; the normal runs from the coarse face
// (layer 0) through the middle layer (layer 1) to the fine face (layer 2).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "part/completion/element_output.h"
#include "part/completion/later_subsystem_passes.h"
#include "part/completion/node_numbering.h"
#include "part/transitions/transition_records.h"

namespace hf::part {

// Seven arrays of n1 x n2 entries, position (a, b) (from 1) at
// (b - 1) n1 + (a - 1): coordinates, node numbers (0 or less: none yet) and
// the index values in the part's index space (fractional in the middle layer).
struct transition_face_group {
    int32_t n1 = 0, n2 = 0;
    std::vector<float> x, y, z;
    std::vector<int32_t> nodes;
    std::vector<float> index_i, index_j, index_k;

    void resize(int32_t count_1, int32_t count_2);
    [[nodiscard]] std::size_t at(int32_t a, int32_t b) const {
        return static_cast<std::size_t>((b - 1) * n1 + (a - 1));
    }
};

// What a generator is told about the block and the face besides the groups.
// Keys are boxes in full indices (all zero: no face).
struct transition_layer_request {
    int32_t flat_direction = 0;   // 1, 2, 3 for a block flat along i, j, k
    transition_key coarse_side{}, fine_side{};
    transition_key dir1_low{}, dir1_high{}, dir2_low{}, dir2_high{};
    transition_key block{};
    std::array<int32_t, 27> node_codes{};  // word 1 + layer + 3 p1 + 9 p2
    std::array<int32_t, 3> block_low{};
    int32_t face_code = 1;       // row of the corner permutation
    // The node offsets of the sub-block's regular elements (its or records,
    // apply_element_orientation): node n of a transition element is the
    // corner that lies at the offsets of n, so both kinds are numbered alike.
    element_corner_offsets corner_offsets = linear_element_corner_offsets(orientation_case::ij);
    int32_t fine_face_code = 0;  // > 0: face the keys of hanging fine nodes collapse onto
    int32_t row_side_sign = 1, normal_sign = 1, end_sign = 1, shell_sign = 1;
    float part_length_scale = 0.0F;
};

// Where a generator writes: the run (point buffer, node and element
// counters, the element and shell files), the point numbering's axis words
// and part number, the three record counts (keys, links, nodes) and the
// part's element values. remap_material_by_volume may be empty (no mtv); an
// element it gives material 0 is dropped with its face links
// (element_dropped tells the link writers so).
struct transition_output {
    run::run_context& rc;
    const point_numbering& points;
    transition_record_counts& counts;
    int32_t material = 1;
    int32_t tn_value = 1;
    float shell_thickness = 0.0F;
    std::function<void(const element_corner_points& corners, int32_t i, int32_t j, int32_t k, int32_t flat_direction,
                       int32_t& material)>
        remap_material_by_volume;
    std::function<bool(const element_corner_points& corners, const normal_orientation& orientation)>
        orient_face_by_point;
    normal_orientation orientation{};  // the n record of the dir2-low face, when found
    bool orientation_found = false;
    bool element_dropped = false;  // the last hexahedron came back with material 0
    // The surface definition of the face's ssf record (0 none) and the
    // distance along a line between its two surfaces: a shell's corner
    // thicknesses when both are set.
    int32_t pair_surface = 0;
    std::function<float(const std::array<float, 3>& point, const std::array<float, 3>& direction, int32_t surface,
                        float length_scale)>
        intersect_line_with_paired_surfaces{};
    float part_length_scale = 0.0F;
};

// The middle layer's extent along direction 1 for ratio r and the coarse
// count c along it: 3 ((c - 1) / 2) for r = 2, 2 c - 2 for r = 3, else 0.
[[nodiscard]] int32_t middle_layer_width(int32_t ratio, int32_t coarse_count);

// True when a generator has a pattern for the groups: a whole ratio of 2 or
// 3 along the coarsening direction (the second subscript for dir2).
[[nodiscard]] bool transition_pattern_supported(const transition_face_group& fine,
                                                const transition_face_group& coarse, bool dir2);

// Generators: coarsening along direction 1 (dir1) or direction 2 (dir2).
// The caller guarantees a ratio of 2 or 3 along that direction, equal counts
// along the other, and for ratio 2 an even coarse element count. Nodes of
// both groups without numbers get new ones; every middle node is new. The
// elements go to the element (or shell) file, their records to units 87-89.
// Returns 0, or the status of a failed write (reported; the run has ended).
[[nodiscard]] int transition_elements_dir1(transition_output& out, transition_face_group& fine,
                                           transition_face_group& coarse, const transition_layer_request& request);
[[nodiscard]] int transition_elements_dir2(transition_output& out, transition_face_group& fine,
                                           transition_face_group& coarse, const transition_layer_request& request);

}  // namespace hf::part
