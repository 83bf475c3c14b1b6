// The tepro and nodal motion records of the end of a part (unit 18).
#include "part/records/boundary_record_output.h"
#include "part/records/expression_motion_records.h"

#include <algorithm>
#include <bit>
#include <span>

#include "part/elements/face_condition_records.h"
#include "part/index_space/region_readers.h"
#include "part/records/nodal_load_records.h"
#include "part/records/region_programs.h"
#include "run/scratch/scratch_record_files.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::real_bits;

// Walks list l, handing each record with its box in full indices, ascending.
template <typename Visit>
bool for_each_motion_record(region_list_context lists, region_list l, Visit&& visit) {
    // The visitor gets a view of the walk's own record, not a copy, so it must be done with it
    // when it returns.
    return walk_region_list(lists, l, [&] {
        auto& cr = lists.space.current_region;
        // The node loops count upwards, so a region stored as 7..3 would yield no nodes; it is
        // turned into 3..7 here, before the conversion to full indices.
        for (std::size_t d = 0; d < 3; ++d) {
            if (cr[d] > cr[d + 3]) std::swap(cr[d], cr[d + 3]);
        }
        region_to_full_indices(lists.space);
        return visit(std::span<const int32_t>(cr));
    });
}

// The value of a formula at a point; 0 when it fails there (the evaluator
// has written why).
float value_at(const expression_record_pass& pass, const region_program& program, const std::array<float, 3>& p,
               const std::array<float, 3>& index) {
    // On failure v is not used, whatever the evaluator left in it, and the walk goes on with the
    // next value.
    float v = 0.0f;
    if (!expr::evaluate_expression(pass.rc.io, pass.expressions, v, p[0], p[1], p[2], index[0], index[1], index[2],
                                   program.view())) {
        return 0.0f;
    }
    return v;
}

// Hands every numbered node of the box (i outermost, k innermost), then every
// matching transition node, to visit(node number, coordinate words, indices).
template <typename Visit>
bool for_each_box_and_transition_node(const expression_record_pass& pass, std::span<const int32_t> r, Visit&& visit) {
    const part_node_arrays& nodes = pass.nodes;
    // Clamped to the part, so a region reaching beyond it keeps the nodes inside and one wholly
    // outside runs no iterations.
    const int32_t i1 = std::max(r[0], 1), i2 = std::min(r[3], nodes.ni);
    const int32_t j1 = std::max(r[1], 1), j2 = std::min(r[4], nodes.nj);
    const int32_t k1 = std::max(r[2], 1), k2 = std::min(r[5], nodes.nk);
    for (int32_t i = i1; i <= i2; ++i) {
        for (int32_t j = j1; j <= j2; ++j) {
            for (int32_t k = k1; k <= k2; ++k) {
                const std::size_t at = nodes.node_position(i, j, k);
                const int32_t n = at < nodes.status.size() ? nodes.status[at] : 0;
                if (!is_numbered_node(n)) continue;
                // Formulas see the coordinates as stored in the part's own system, and the indices
                // as reals.
                const std::array<float, 3> p{nodes.x[at], nodes.y[at], nodes.z[at]};
                const std::array<float, 3> index{static_cast<float>(i), static_cast<float>(j), static_cast<float>(k)};
                if (!visit(n, p, index)) return false;
            }
        }
    }
    // The transition nodes are matched against the unclamped box. Their records bring coordinates
    // and indices of their own, so the same visitor serves both kinds of node.
    const region_bound_block box{r[0], r[1], r[2], r[3], r[4], r[5]};
    return for_each_transition_node_on(pass.rc, pass.transition_node_count, box,
                                       [&](const transition_node_record& t) { return visit(t.node, t.xyz, t.index); });
}

}  // namespace

bool write_tepro_records(const expression_record_pass& pass) {
    return for_each_motion_record(pass.lists, region_list::temperature_profiles, [&](std::span<const int32_t> r) {
        region_program first, second;
        // Fields 8 to 11 locate the two formulas, two words each. Both are fetched once per
        // record, before the nodes; if either cannot be read the record is skipped and the walk
        // continues.
        if (!read_region_program(pass.lists.ws, r[7], r[8], first) ||
            !read_region_program(pass.lists.ws, r[9], r[10], second)) {
            return true;
        }
        const int32_t curve = r[6];
        return for_each_box_and_transition_node(pass, r, [&](int32_t n, const std::array<float, 3>& p,
                                                             const std::array<float, 3>& index) {
            const float a = value_at(pass, first, p, index);
            const float b = value_at(pass, second, p, index);
            // Reals travel as bit patterns in the integer words of the record.
            return append_boundary_record(pass.rc, {n, curve, real_bits(a), real_bits(b), 0, 0, tepro_record_kind, 0, 0, 0});
        });
    });
}

// The count is added to what the caller passes in and is not reset here.
bool write_nodal_motion_records(const expression_record_pass& pass, int32_t& prescribed_motions) {
    return for_each_motion_record(pass.lists, region_list::nodal_motions, [&](std::span<const int32_t> r) {
        std::array<region_program, 4> programs;
        // Four formulas, two words each, at r[7] to r[14]: e = 3 reads r[13] and r[14], and r[15]
        // follows with the motion code. One unreadable formula drops the whole record.
        for (std::size_t e = 0; e < programs.size(); ++e) {
            if (!read_region_program(pass.lists.ws, r[7 + 2 * e], r[8 + 2 * e], programs[e])) return true;
        }
        int32_t kind = r[15];
        part_coordinate_kind system = part_coordinate_kind::cartesian;
        // The hundreds give the coordinate system and the rest the kind: 220 is a spherical
        // acceleration (20), 102 a cylindrical velocity (2). 200 has to be tested first, or 220
        // would pass as cylindrical with the unknown kind 120.
        if (kind >= 200) {
            system = part_coordinate_kind::spherical;
            kind -= 200;
        } else if (kind >= 100) {
            system = part_coordinate_kind::cylindrical;
            kind -= 100;
        }
        if (kind != velocity_motion_kind && kind != acceleration_motion_kind) return true;
        const int32_t curve = r[6];
        return for_each_box_and_transition_node(pass, r, [&](int32_t n, const std::array<float, 3>& p,
                                                             const std::array<float, 3>& index) {
            // Formula 1 is the carried value and is written after the components, although it is
            // stored first.
            const float a = value_at(pass, programs[0], p, index);
            std::array<float, 3> v{value_at(pass, programs[1], p, index), value_at(pass, programs[2], p, index),
                                   value_at(pass, programs[3], p, index)};
            // The increment depends on where the node is, so the conversion is made per node from
            // its own coordinates p.
            if (system != part_coordinate_kind::cartesian) v = cartesian_increment(pass.coordinate_kind, system, p, v);
            // Raised before the append, so a record whose write fails is counted too.
            prescribed_motions += 1;
            return append_boundary_record(pass.rc, {n, curve, real_bits(v[0]), real_bits(v[1]), real_bits(v[2]), real_bits(a), kind,
                                    0, 0, 0});
        });
    });
}

}  // namespace hf::part
