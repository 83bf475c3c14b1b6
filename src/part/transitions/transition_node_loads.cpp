// Loads on transition nodes, read from unit 89 once for every record of
// region list 9.
#include "part/transitions/transition_node_loads.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>

#include "part/index_space/region_readers.h"
#include "part/region_commands/nodal_load_commands.h"
#include "part/transitions/transition_records.h"
#include "run/messages/file_error_reports.h"
#include "run/units/unit_files.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::as_real;
using run::real_bits;

constexpr float transition_load_component_tolerance = 1.193e-7F;

bool is_vector_load(int32_t code) { return code == 0 || code == 1 || code == 2 || code == 20; }

// Both boxes keep low bounds in words 0-2 and high bounds in 3-5, and every direction must pass. A
// region of 5..5 takes a key of 5..5 but not 5..7; a region of 3..9 takes 9..11, which touches it,
// but not 10..11.
bool key_meets_region(const transition_key& key, std::span<const int32_t> r) {
    for (std::size_t d = 0; d < 3; ++d) {
        const int32_t lo = r[d], hi = r[d + 3];
        if (lo == hi) {
            if (key[d] != lo || key[d + 3] != lo) return false;
        } else if (key[d + 3] < lo || key[d] > hi) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool apply_loads_to_transition_nodes(run::run_context& rc, region_list_context lists,
                                     part_coordinate_kind coordinate_kind, int32_t node_count) {
    if (node_count <= 0) return true;
    return walk_region_list(lists, region_list::nodal_loads, [&] {
        auto& cr = lists.space.current_region;
        // The overlap test compares low with high bounds, so a region given as 9..3 has to become
        // 3..9 first.
        for (std::size_t d = 0; d < 3; ++d) {
            if (cr[d] > cr[d + 3]) std::swap(cr[d], cr[d + 3]);
        }
        region_to_full_indices(lists.space);
        // Copied after the conversion, so the bounds are in the same full indices as the node
        // keys.
        const std::array<int32_t, 15> r = [&cr] {
            std::array<int32_t, 15> a{};
            std::copy_n(cr.begin(), a.size(), a.begin());
            return a;
        }();
        int32_t code = r[11];
        part_coordinate_kind system = part_coordinate_kind::cartesian;
        // An offset is removed only when a vector load code remains: spherical_code_offset + 2
        // becomes code 2 in the spherical system. A code that passes neither test stays whole and
        // is treated as Cartesian.
        if (code >= spherical_code_offset && is_vector_load(code - spherical_code_offset)) {
            system = part_coordinate_kind::spherical;
            code -= spherical_code_offset;
        } else if (code >= cylindrical_code_offset && is_vector_load(code - cylindrical_code_offset)) {
            system = part_coordinate_kind::cylindrical;
            code -= cylindrical_code_offset;
        }
        // The loop below reads the node records in sequence, so each list record has to start
        // again from the first one.
        if (const int s = rc.io.units.rewind(transition_node_unit); s != run::io_ok) {
            run::report_rewind_error(rc.io, transition_node_unit, s, 0);
        }
        for (int32_t n = 0; n < node_count; ++n) {
            transition_node_record node;
            if (const int s = read_transition_record(rc.io, node); s != run::io_ok) {
                run::report_read_error(rc.io, transition_node_unit, s, 1);
                return false;
            }
            if (node.node <= 0 || !key_meets_region(node.key, r)) continue;
            run::boundary_record out{node.node, r[6], r[8], r[9], r[10], r[7], code, r[12], r[13], r[14]};
            if (system != part_coordinate_kind::cartesian) {
                // The components are increments in the load's own system, so the node is taken
                // there, moved, and brought back to Cartesian. The result depends on where the
                // node lies, so one list record can give different vectors at different nodes.
                std::array<float, 3> moved = node.xyz;
                point_into_system(coordinate_kind, system, moved);
                for (std::size_t d = 0; d < 3; ++d) moved[d] += as_real(r[8 + d]);
                point_to_cartesian(system, moved);
                std::array<float, 3> here = node.xyz;
                point_to_cartesian(coordinate_kind, here);
                std::array<float, 3> v{moved[0] - here[0], moved[1] - here[1], moved[2] - here[2]};
                // The limit scales with the vector, so rounding residue from the conversions is
                // cleared whatever the load's size: a vector of length 10 loses components up to
                // about 1.193e-6.
                const float tol = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) * transition_load_component_tolerance;
                for (float& w : v) {
                    if (std::fabs(w) <= tol) w = 0.0F;
                }
                // The replacement keeps r[6], r[7] and the code without its offset, but its last
                // three words are zero instead of r[12] to r[14].
                out = {node.node, r[6], real_bits(v[0]), real_bits(v[1]), real_bits(v[2]), r[7], code, 0, 0, 0};
            }
            rc.counts.boundary_record_count += 1;
            if (rc.scratch.boundary_records.append(out) != 0) return false;
        }
        return true;
    });
}

}  // namespace hf::part
