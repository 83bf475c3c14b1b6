// Nodal load, temperature, local constraint and edge load records of the end
// of a part (unit 18).
#include "part/records/boundary_record_output.h"
#include "part/records/nodal_load_records.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "part/completion/later_subsystem_passes.h"
#include "part/elements/face_condition_records.h"
#include "part/index_space/region_readers.h"
#include "part/region_commands/boundary_constraint_commands.h"
#include "part/region_commands/nodal_load_commands.h"
#include "run/messages/messages.h"
#include "run/scratch/scratch_record_files.h"
#include "run/text/number_text.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::as_real;
using run::real_bits;

// Just above the spacing of floats at 1 (about 1.192e-7). It is used relative to the length of a
// vector, never as an absolute limit.
constexpr float component_tolerance = 1.193e-7f;

// Walks list l, handing each record (fields from 1 at [0]) with its box in
// full indices and its box as stored (reduced indices).
template <typename Visit>
bool for_each_load_record(region_list_context lists, region_list l, Visit&& visit) {
    return walk_region_list(lists, l, [&] {
        // The stored bounds must be copied before the conversion overwrites them.
        // write_line_load_records quotes them in its warnings, while the node loops use the
        // converted ones.
        region_bound_block reduced{};
        std::copy_n(lists.space.current_region.begin(), reduced.size(), reduced.begin());
        region_to_full_indices(lists.space);
        return visit(std::span<const int32_t>(lists.space.current_region), reduced);
    });
}

// Visits the nodes of the box in the part, i outermost, k innermost, each
// direction stepping towards its second bound.
template <typename Visit>
bool for_each_box_node(const part_node_arrays& nodes, std::span<const int32_t> r, Visit&& visit) {
    // The upper limit is kept at 1 or more because std::clamp requires its limits in order. Bounds
    // are clipped one by one, so a reversed pair stays reversed.
    const auto clip = [](int32_t v, int32_t n) { return std::clamp(v, 1, std::max(n, 1)); };
    const int32_t i1 = clip(r[0], nodes.ni), i2 = clip(r[3], nodes.ni);
    const int32_t j1 = clip(r[1], nodes.nj), j2 = clip(r[4], nodes.nj);
    const int32_t k1 = clip(r[2], nodes.nk), k2 = clip(r[5], nodes.nk);
    // Bounds may run downwards: 5..2 is visited as 5, 4, 3, 2. Do not sort them, since
    // write_line_load_records takes the direction of its edge from this order.
    const int32_t si = i2 >= i1 ? 1 : -1, sj = j2 >= j1 ? 1 : -1, sk = k2 >= k1 ? 1 : -1;
    // The loops have no condition in their heads. Each one tests for its last index after the
    // visit, which serves both step signs and visits a direction with equal bounds exactly once.
    for (int32_t i = i1;; i += si) {
        for (int32_t j = j1;; j += sj) {
            for (int32_t k = k1;; k += sk) {
                if (!visit(nodes.node_position(i, j, k))) return false;
                if (k == k2) break;
            }
            if (j == j2) break;
        }
        if (i == i2) break;
    }
    return true;
}

int32_t node_number(const part_node_arrays& nodes, std::size_t at) {
    // A position past the end reads as 0, which the callers treat as a node without a number.
    return at < nodes.status.size() ? nodes.status[at] : 0;
}

std::array<float, 3> node_point(const part_node_arrays& nodes, std::size_t at) {
    return {nodes.x[at], nodes.y[at], nodes.z[at]};
}

bool is_directional(int32_t code) {
    // These four kinds are the ones whose three components form a vector that can be turned from
    // one system into another. The caller takes the system offset off the code first.
    return code == static_cast<int32_t>(nodal_load_code::force) ||
           code == static_cast<int32_t>(nodal_load_code::displacement) ||
           code == static_cast<int32_t>(nodal_load_code::velocity) ||
           code == static_cast<int32_t>(nodal_load_code::acceleration);
}

std::string edge_bounds_text(const region_bound_block& reduced) {
    std::string text;
    for (const int32_t b : reduced) text += " " + run::format_integer(b, 3);
    return text;
}

}  // namespace

std::array<float, 3> cartesian_increment(part_coordinate_kind part_kind, part_coordinate_kind system,
                                         const std::array<float, 3>& node, const std::array<float, 3>& increments) {
    std::array<float, 3> moved = node;
    // The increments belong to the load's system, so the node is first expressed in that system,
    // moved there, and only then taken to Cartesian coordinates.
    point_into_system(part_kind, system, moved);
    for (std::size_t d = 0; d < 3; ++d) moved[d] += increments[d];
    point_to_cartesian(system, moved);
    // The unmoved node is converted straight from the part's system, so that both points are
    // Cartesian when they are subtracted.
    std::array<float, 3> here = node;
    point_to_cartesian(part_kind, here);
    std::array<float, 3> v{moved[0] - here[0], moved[1] - here[1], moved[2] - here[2]};
    // For v = (1000, 0.0001, 0) the limit is about 1.193e-4, so the second component becomes 0. A
    // zero vector gives a limit of 0, and the <= below still accepts it.
    const float tol = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) * component_tolerance;
    for (float& w : v) {
        if (std::fabs(w) <= tol) w = 0.0f;
    }
    return v;
}

bool write_nodal_load_records(const nodal_record_pass& pass) {
    return for_each_load_record(pass.lists, region_list::nodal_loads, [&](std::span<const int32_t> r, const region_bound_block&) {
        int32_t code = r[11];
        // Temperatures share this list but are written by write_temperature_records, which has to
        // settle overlapping records first.
        if (code == temperature_record_kind) return true;
        part_coordinate_kind system = part_coordinate_kind::cartesian;
        // An offset is taken off only when what remains is a directional code. Any other large
        // code goes out unchanged, with its components treated as Cartesian.
        if (code >= spherical_code_offset && is_directional(code - spherical_code_offset)) {
            system = part_coordinate_kind::spherical;
            code -= spherical_code_offset;
        } else if (code >= cylindrical_code_offset && is_directional(code - cylindrical_code_offset)) {
            system = part_coordinate_kind::cylindrical;
            code -= cylindrical_code_offset;
        }
        const bool converted = system != part_coordinate_kind::cartesian;
        return for_each_box_node(pass.nodes, r, [&](std::size_t at) {
            const int32_t n = node_number(pass.nodes, at);
            if (!is_numbered_node(n)) return true;
            if (!converted) {
                // Without a conversion the components are copied as raw words and never pass
                // through float arithmetic.
                return append_boundary_record(pass.rc, {n, r[6], r[8], r[9], r[10], r[7], code, r[12], r[13], r[14]});
            }
            // The Cartesian direction of a cylindrical or spherical component depends on where the
            // node lies, so the conversion is repeated for each node and not done once per record.
            const std::array<float, 3> v = cartesian_increment(pass.coordinate_kind, system, node_point(pass.nodes, at),
                                                               {as_real(r[8]), as_real(r[9]), as_real(r[10])});
            return append_boundary_record(pass.rc, {n, r[6], real_bits(v[0]), real_bits(v[1]), real_bits(v[2]), r[7], code, 0, 0, 0});
        });
    });
}

void apply_region_temperatures(region_list_context lists, std::span<int32_t> temperatures, int32_t ni, int32_t nj,
                               int32_t nk) {
    // The visitor needs nothing but positions, so the extents are set and the coordinates and node
    // numbers are left at their defaults.
    part_node_arrays grid;
    grid.ni = ni;
    grid.nj = nj;
    grid.nk = nk;
    (void)for_each_load_record(lists, region_list::nodal_loads, [&](std::span<const int32_t> r, const region_bound_block&) {
        if (r[11] != temperature_record_kind) return true;
        return for_each_box_node(grid, r, [&](std::size_t at) {
            // The word is stored as it stands, holding the bits of a real. The walk order decides
            // which record wins where boxes overlap.
            if (at < temperatures.size()) temperatures[at] = r[7];
            return true;
        });
    });
}

bool write_temperature_records(const nodal_record_pass& pass) {
    const part_node_arrays& nodes = pass.nodes;
    std::vector<int32_t> temperatures;
    (void)for_each_load_record(pass.lists, region_list::nodal_loads, [&](std::span<const int32_t> r, const region_bound_block&) {
        // This first walk only looks for a temperature record. The empty vector doubles as the
        // "none found" flag, and the test on it makes the allocation happen once.
        if (r[11] == temperature_record_kind && temperatures.empty()) {
            temperatures.assign(static_cast<std::size_t>(int64_t{nodes.ni} * nodes.nj * nodes.nk), 0);
        }
        return true;
    });
    if (temperatures.empty()) return true;
    // Records are written from the filled grid, not box by box, so a node covered by two boxes
    // gets one record with the later value.
    apply_region_temperatures(pass.lists, temperatures, nodes.ni, nodes.nj, nodes.nk);
    for (int32_t i = 1; i <= nodes.ni; ++i) {
        for (int32_t j = 1; j <= nodes.nj; ++j) {
            for (int32_t k = 1; k <= nodes.nk; ++k) {
                const std::size_t at = nodes.node_position(i, j, k);
                const int32_t n = node_number(nodes, at);
                // The comparison is made on the real value, so a negative zero counts as zero too.
                // A node set to 0 on purpose cannot be told from one that no record touched, and
                // neither is written.
                if (as_real(temperatures[at]) == 0.0f || !is_numbered_node(n)) continue;
                if (!append_boundary_record(pass.rc, {n, 0, 0, 0, 0, temperatures[at], temperature_record_kind, 0, 0, 0})) return false;
            }
        }
    }
    return true;
}

bool write_local_constraint_records(const nodal_record_pass& pass) {
    return for_each_load_record(pass.lists, region_list::boundary_conditions, [&](std::span<const int32_t> r,
                                                                            const region_bound_block&) {
        // The records of the global frame are left to set_nodal_constraint_codes, which packs them
        // into codes instead of writing them out.
        if (r[12] != static_cast<int32_t>(constraint_frame::local)) return true;
        std::array<int32_t, 6> f{};
        for (std::size_t c = 0; c < f.size(); ++c) f[c] = r[6 + c] == flag_not_given ? 0 : r[6 + c];
        return for_each_box_node(pass.nodes, r, [&](std::size_t at) {
            const int32_t n = node_number(pass.nodes, at);
            if (!is_numbered_node(n)) return true;
            // The record kind has to stand in word 7, as in the other boundary records, so the
            // rotation flags are split around it: the first in word 6, the other two in words 8
            // and 9.
            return append_boundary_record(pass.rc, {n, r[13], f[0], f[1], f[2], f[3], local_constraint_record_kind, f[4], f[5], 0});
        });
    });
}

bool write_line_load_records(const nodal_record_pass& pass) {
    const part_node_arrays& nodes = pass.nodes;
    run::command_io& io = pass.rc.io;
    // Both vectors are declared outside the visitor so that their storage is reused. Each record
    // must therefore clear or reassign them before use.
    std::vector<std::size_t> edge;
    std::vector<float> segment;
    return for_each_load_record(pass.lists, region_list::edge_loads, [&](std::span<const int32_t> r,
                                                                   const region_bound_block& reduced) {
        edge.clear();
        (void)for_each_box_node(nodes, r, [&](std::size_t at) {
            edge.push_back(at);
            return true;
        });
        const std::string not_distributed = "         - forces not distributed along this edge";
        for (const std::size_t at : edge) {
            const int32_t n = node_number(nodes, at);
            // The whole edge is checked before anything is written, so a skipped edge leaves no
            // partial load behind. The first node without a number chooses the message, and
            // returning true moves on to the next record.
            if (is_numbered_node(n)) continue;
            // Every node that carries no number (0 too) has no place in the mesh.
            run::write_message(io, n == unassigned_node_number
                                       ? " warning - transition edge" + edge_bounds_text(reduced) + " not supported yet"
                                       : " warning - edge" + edge_bounds_text(reduced) + " does not exist");
            run::write_message(io, not_distributed);
            return true;
        }
        // segment[q] is the distance from node q - 1 to node q, and segment[0] stays 0.
        segment.assign(edge.size(), 0.0f);
        double length = 0.0;  // the walk along the edge in double
        for (std::size_t q = 1; q < edge.size(); ++q) {
            std::array<float, 3> a = node_point(nodes, edge[q - 1]);
            std::array<float, 3> b = node_point(nodes, edge[q]);
            // The straight-line distance below holds for Cartesian coordinates only, so both
            // points are converted first.
            point_to_cartesian(pass.coordinate_kind, a);
            point_to_cartesian(pass.coordinate_kind, b);
            const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
            segment[q] = std::sqrt(dx * dx + dy * dy + dz * dz);
            length += segment[q];
        }
        // This guards the divisions by length below. The sum is narrowed to float for the test, so
        // a length too small for a float counts as zero, as does an edge of a single node.
        if (static_cast<float>(length) == 0.0f) {
            run::write_message(io, " warning - edge" + edge_bounds_text(reduced) + " has zero arc length");
            run::write_message(io, not_distributed);
            return true;
        }
        const float g1 = as_real(r[10]), g2 = as_real(r[11]);
        double s = 0.0;
        for (std::size_t q = 0; q < edge.size(); ++q) {
            if (q > 0) s += segment[q];
            const float before = q > 0 ? 0.5f * segment[q] : 0.0f;
            const float after = q + 1 < edge.size() ? 0.5f * segment[q + 1] : 0.0f;
            // Each node takes half of the segments next to it, so the weights add up to the length
            // and the components to the full load. Segments of 1 and 3 give weights 0.5, 2 and
            // 1.5, which are 1/8, 1/2 and 3/8 of the load.
            const float w = before + after;
            // s / length runs from 0 at the first node to 1 at the last. With g1 = 2 and g2 = 6, a
            // node at distance 1 of 4 gets 3.
            const auto g = static_cast<float>(g1 + (g2 - g1) * (s / length));
            run::boundary_record record{node_number(nodes, edge[q]), r[6], 0, 0, 0, real_bits(g), 0, 0, 0, 0};
            for (std::size_t d = 0; d < 3; ++d) {
                record[2 + d] = real_bits(static_cast<float>(as_real(r[7 + d]) * w / length));
            }
            // A failed write ends the walk, and records appended before it are not taken back.
            if (!append_boundary_record(pass.rc, record)) return false;
        }
        return true;
    });
}

}  // namespace hf::part
