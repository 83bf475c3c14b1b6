// Transition layer utilities: hexahedron face numbers and the writers of the
// transition hexahedra and shells with their key records.
#include "part/transitions/transition_layer_utilities.h"

#include <bit>

#include "run/run_context.h"
#include "run/utilities/numeric_geometry.h"

namespace hf::part {
namespace {

// The face that the corner diagonal to the anchor names: anchor N1 (faces
// by N3, N6, N8) or N7 (by N2, N4, N5). 0 when the diagonal names none.
int32_t face_by_diagonal(const std::array<int32_t, 8>& n, int32_t opposite, bool anchor_is_n1) {
    // Each of the six faces holds exactly one of N1 and N7, so the anchor and the corner across
    // from it settle the face: N1 with N6 can only be N1 N2 N6 N5, face 2.
    if (anchor_is_n1) {
        if (opposite == n[2]) return 1;
        if (opposite == n[5]) return 2;
        if (opposite == n[7]) return 5;
        return 0;
    }
    if (opposite == n[1]) return 3;
    if (opposite == n[3]) return 4;
    if (opposite == n[4]) return 6;
    return 0;
}

}  // namespace

void hexahedron_face_number(const std::array<int32_t, 8>& n, const std::array<int32_t, 4>& q, int32_t& face) {
    // The search ends at the first corner of q that equals an anchor, so a quadrilateral holding
    // N1 is not tried again from N7. The corner two places on, wrapping round, is the diagonal one
    // whichever way q runs: with N1 at c = 3 it is q[1].
    for (const bool anchor_is_n1 : {true, false}) {
        const int32_t anchor = anchor_is_n1 ? n[0] : n[6];
        for (std::size_t c = 0; c < 4; ++c) {
            if (q[c] != anchor) continue;
            const int32_t f = face_by_diagonal(n, q[(c + 2) % 4], anchor_is_n1);
            if (f != 0) face = f;
            return;
        }
    }
}

int write_transition_element(transition_output& out, const std::array<int32_t, 8>& nodes, int32_t material,
                             const transition_key& key) {
    run::run_context& rc = out.rc;
    // The counter grows first because its new value is the element number that the key record
    // below carries.
    rc.counts.brick_count += 1;
    rc.counts.face_count += 6;
    run::element_record record{};
    for (std::size_t m = 0; m < 8; ++m) record[m] = nodes[m];
    record[8] = material;
    record[9] = 255;
    if (const int s = rc.scratch.bricks.append(record); s != 0) return s;
    out.counts[0] += 1;
    return write_transition_record(rc.io, transition_key_record{key, rc.counts.brick_count, material});
}

int write_transition_shell(transition_output& out, const std::array<int32_t, 3>& index, int32_t ref,
                           int32_t flat_direction, int32_t shell_sign, const std::array<transition_corner, 4>& corners,
                           int32_t& material) {
    run::run_context& rc = out.rc;
    material = out.material;
    element_corner_points points;
    for (std::size_t c = 0; c < 4; ++c) {
        points.x[c] = corners[c].x;
        points.y[c] = corners[c].y;
        points.z[c] = corners[c].z;
    }
    if (out.remap_material_by_volume) {
        // The remap comes before any counter grows, so a shell dropped here takes no shell number.
        // The caller sees the drop as material 0 with status 0.
        out.remap_material_by_volume(points, index[0], index[1], index[2], flat_direction, material);
        if (material == 0) return 0;
    }
    int32_t sign = shell_sign;
    if (out.orientation_found) {
        // Mode 2 reverses the requested sign without looking at the corners. Any other mode
        // ignores shell_sign and takes ref, or its opposite when the test reports a flip: with ref
        // = -1 a flip gives 1, which selects the reversed order. An empty orient_face_by_point
        // counts as no flip.
        if (out.orientation.mode == 2.0F) {
            sign = -shell_sign;
        } else {
            const bool flipped = out.orient_face_by_point && out.orient_face_by_point(points, out.orientation);
            sign = flipped ? -ref : ref;
        }
    }
    constexpr std::array<std::size_t, 4> forward{0, 1, 2, 3}, reversed{0, 3, 2, 1};
    const std::array<std::size_t, 4>& order = sign == ref ? forward : reversed;
    std::array<float, 4> thickness{out.shell_thickness, out.shell_thickness, out.shell_thickness,
                                   out.shell_thickness};
    if (out.pair_surface > 0 && out.intersect_line_with_paired_surfaces) {
        // Along each corner's normal, in the order the nodes are written.
        std::array<float, 4> x{}, y{}, z{};
        // The corners are permuted before the normals are computed, so the normals follow the
        // written winding and thickness[c] already belongs to the node in record word c.
        for (std::size_t c = 0; c < 4; ++c) {
            x[c] = corners[order[c]].x;
            y[c] = corners[order[c]].y;
            z[c] = corners[order[c]].z;
        }
        constexpr std::array<int32_t, 4> corner_list{1, 2, 3, 4};
        std::array<run::vector3, 4> normals{};
        (void)run::quad_corner_normals(x, y, z, corner_list, normals);
        for (std::size_t c = 0; c < 4; ++c) {
            thickness[c] = out.intersect_line_with_paired_surfaces(
                {x[c], y[c], z[c]}, {normals[c][0], normals[c][1], normals[c][2]}, out.pair_surface,
                out.part_length_scale);
        }
    }
    rc.counts.shell_count += 1;
    rc.counts.shell_record_count += 1;
    run::shell_record record{};
    for (std::size_t c = 0; c < 4; ++c) {
        record[c] = corners[order[c]].node;
        // The thicknesses are stored as float bits in integer words 6 to 9; a numeric conversion
        // would lose their fractions.
        record[6 + c] = std::bit_cast<int32_t>(thickness[c]);
    }
    record[4] = material;
    record[5] = out.tn_value;
    return rc.scratch.shells.append(record);
}

}  // namespace hf::part
