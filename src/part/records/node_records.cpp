// npb and sc node records of the end of a part.
#include "part/records/boundary_record_output.h"
#include "part/records/node_records.h"

#include <algorithm>
#include <span>

#include "part/elements/face_condition_records.h"
#include "part/index_space/region_readers.h"
#include "run/scratch/scratch_record_files.h"

namespace hf::part {
namespace {

// Walks list l, handing each record with its box in full indices clipped to the part.
template <typename Visit>
bool for_each_box(region_list_context lists, region_list l, const part_node_arrays& nodes, Visit&& visit) {
    return walk_region_list(lists, l, [&] {
        region_to_full_indices(lists.space);
        const std::span<const int32_t> r(lists.space.current_region);
        region_bound_block b{};
        const std::array<int32_t, 3> n{nodes.ni, nodes.nj, nodes.nk};
        for (std::size_t d = 0; d < 3; ++d) {
            // A box wholly outside the part gets a low bound above its high one, which the
            // visitors' loops treat as empty.
            b[d] = std::max(r[d], 1);
            b[d + 3] = std::min(r[d + 3], n[d]);
        }
        // The visitor also gets the record itself, for the fields after the box. Its first six
        // fields are full indices but unclipped, so loops must use b.
        return visit(b, r);
    });
}

int32_t number_at(const part_node_arrays& nodes, int32_t i, int32_t j, int32_t k) {
    const std::size_t at = nodes.node_position(i, j, k);
    return at < nodes.status.size() ? nodes.status[at] : 0;
}

}  // namespace

bool write_npb_records(run::run_context& rc, region_list_context lists, const part_node_arrays& nodes) {
    return for_each_box(lists, region_list::output_nodes, nodes, [&](const region_bound_block& b, auto) {
        for (int32_t k = b[2]; k <= b[5]; ++k) {
            for (int32_t j = b[1]; j <= b[4]; ++j) {
                for (int32_t i = b[0]; i <= b[3]; ++i) {
                    const int32_t n = number_at(nodes, i, j, k);
                    // The test for a number comes first, so a node without one is passed over and
                    // does not count as a failed write.
                    if (is_numbered_node(n) && !append_boundary_record(rc, {n, 0, 0, 0, 0, 0, npb_record_kind, 0, 0, 0})) return false;
                }
            }
        }
        return true;
    });
}

bool write_smoothing_constraint_records(run::run_context& rc, region_list_context lists,
                                        const part_node_arrays& nodes) {
    return for_each_box(lists, region_list::smoothing_constraints, nodes, [&](const region_bound_block& b,
                                                                            std::span<const int32_t> r) {
        // The direction of the lines: 1 for i, 2 for j, 3 for k.
        const int32_t d = r[6];
        // Any other value would index outside the box below, so the record is passed over.
        if (d < 1 || d > 3) return true;
        const std::size_t a = static_cast<std::size_t>(d - 1);
        const int32_t lo = b[a], hi = b[a + 3];
        // At least three indices are needed: 2..4 leaves index 3 to constrain, while 2..3 gives 3
        // > 2 and nothing to do. A box emptied along this direction by the clipping stops here
        // too.
        if (lo + 1 > hi - 1) return true;
        // The two other directions: the outer one first (k, or j for lines along k).
        const std::size_t inner = d == 1 ? 1 : 0;
        // Direction 1 gives inner j and outer k, direction 2 inner i and outer k, direction 3
        // inner i and outer j.
        const std::size_t outer = d == 3 ? 1 : 2;
        for (int32_t o = b[outer]; o <= b[outer + 3]; ++o) {
            for (int32_t p = b[inner]; p <= b[inner + 3]; ++p) {
                std::array<int32_t, 3> at{};
                at[outer] = o;
                at[inner] = p;
                // Changes only the index along the line. The other two keep the values set by the
                // loops, so at must be filled before the first call.
                const auto node = [&](int32_t t) {
                    at[a] = t;
                    return number_at(nodes, at[0], at[1], at[2]);
                };
                // The ends come from the clipped box, so a record reaching past the part is held
                // by the nodes on the part's border.
                const int32_t first = node(lo), last = node(hi);
                // Only this line is dropped; the other lines of the box are still tried.
                if (!is_numbered_node(first) || !is_numbered_node(last)) continue;
                for (int32_t t = lo + 1; t <= hi - 1; ++t) {
                    const int32_t n = node(t);
                    if (is_numbered_node(n) &&
                        !append_boundary_record(rc, {n, first, last, 0, 0, 0, smoothing_constraint_record_kind, 0, 0, 0})) {
                        return false;
                    }
                }
            }
        }
        return true;
    });
}

}  // namespace hf::part
