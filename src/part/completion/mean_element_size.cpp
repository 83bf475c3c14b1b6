// Mean element size of a part: one pass over the reduced edge segments, one
// logarithm per contributing segment and one exponential at the end.
#include "part/completion/mean_element_size.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "part/node_arrays/coordinate_systems.h"

namespace hf::part {
namespace {

using position = std::array<float, 3>;

// The full index of reduced index r of direction d; 0 for a null partition
// or an index outside the direction.
int32_t full_index(const part_index_space& space, int d, int32_t r) {
    const int32_t n = space.reduced_index_counts[static_cast<std::size_t>(d)];
    if (r < 1 || r > n || r > max_indices_per_direction) return 0;
    return std::abs(space.reduced_index_maps[static_cast<std::size_t>(d)][static_cast<std::size_t>(r - 1)]);
}

// The Cartesian position of full node (I, J, K); false when the node lies
// outside the arrays or is not alive.
bool live_position(const part_node_arrays& nodes, part_coordinate_kind kind, int dimensions, int32_t I, int32_t J,
                   int32_t K, position& p) {
    if (I < 1 || J < 1 || K < 1 || I > nodes.ni || J > nodes.nj || K > nodes.nk) return false;
    const std::size_t w = nodes.node_position(I, J, K);
    if (w >= nodes.status.size() || w >= nodes.x.size() || w >= nodes.y.size()) return false;
    if (status_is_dead(nodes.status[w])) return false;
    p = {nodes.x[w], nodes.y[w], 0.0F};
    if (dimensions == 3) {
        if (w >= nodes.z.size()) return false;
        p[2] = nodes.z[w];
    }
    if (is_cylindrical(kind)) {
        cylindrical_to_cartesian(p[0], p[1]);
    } else if (is_spherical(kind) && dimensions == 3) {
        spherical_to_cartesian(p[0], p[1], p[2]);
    }
    return true;
}

// The weighted sums S (REAL) and W of the segments.
struct size_sums {
    float s = 0.0F;
    int64_t w = 0;
};

// Adds the segment of direction d (0 i, 1 j, 2 k) from reduced node
// (ri, rj, rk) to the next one, whose full indices along d are a and b.
void add_segment(const part_node_arrays& nodes, const part_index_space& space, const attribute_reader& attributes,
                 part_coordinate_kind kind, int dimensions, int d, std::array<int32_t, 3> reduced, int32_t a, int32_t b,
                 size_sums& sums) {
    int32_t code = 0;
    if (attributes.edge_attribute_set(d + 1, reduced[0], reduced[1], reduced[2], code) == 0) return;
    const std::array<int32_t, 3> full{full_index(space, 0, reduced[0]), full_index(space, 1, reduced[1]),
                                      dimensions == 3 ? full_index(space, 2, reduced[2]) : 1};
    std::array<int32_t, 3> first = full, second = full;
    first[static_cast<std::size_t>(d)] = a;
    second[static_cast<std::size_t>(d)] = b;
    position p{}, q{};
    if (!live_position(nodes, kind, dimensions, first[0], first[1], first[2], p)) return;
    if (!live_position(nodes, kind, dimensions, second[0], second[1], second[2], q)) return;
    const float dx = q[0] - p[0], dy = q[1] - p[1], dz = q[2] - p[2];
    const float squared = dx * dx + dy * dy + dz * dz;
    if (!(squared > 0.0F)) return;
    const int32_t n = b - a;
    const float elements = static_cast<float>(n);
    sums.s = sums.s + elements * std::log(std::sqrt(squared) / elements);
    sums.w += n;
}

float measure(const part_node_arrays& nodes, const part_index_space& space, const attribute_reader& attributes,
              part_coordinate_kind kind, int dimensions) {
    size_sums sums;
    const auto count = [&space](int d) {
        return std::min(space.reduced_index_counts[static_cast<std::size_t>(d)], max_indices_per_direction);
    };
    const int32_t nri = count(0), nrj = count(1), nrk = dimensions == 3 ? count(2) : 1;
    // The other two directions of d, outer first: i: k, j; j: k, i; k: j, i.
    constexpr std::array<std::array<int, 2>, 3> others{{{2, 1}, {2, 0}, {1, 0}}};
    const std::array<int32_t, 3> counts{nri, nrj, nrk};
    for (int d = 0; d < dimensions; ++d) {
        const int outer = others[static_cast<std::size_t>(d)][0];
        const int inner = others[static_cast<std::size_t>(d)][1];
        for (int32_t r = 1; r < counts[static_cast<std::size_t>(d)]; ++r) {
            const int32_t a = full_index(space, d, r), b = full_index(space, d, r + 1);
            if (a == 0 || b <= a) continue;  // a null partition on either side
            for (int32_t u = 1; u <= counts[static_cast<std::size_t>(outer)]; ++u) {
                // The one k layer of a plate is taken whatever its map holds.
                const bool plate_layer = dimensions == 2 && outer == 2;
                if (!plate_layer && full_index(space, outer, u) == 0) continue;
                for (int32_t v = 1; v <= counts[static_cast<std::size_t>(inner)]; ++v) {
                    if (full_index(space, inner, v) == 0) continue;
                    std::array<int32_t, 3> reduced{};
                    reduced[static_cast<std::size_t>(d)] = r;
                    reduced[static_cast<std::size_t>(outer)] = u;
                    reduced[static_cast<std::size_t>(inner)] = v;
                    add_segment(nodes, space, attributes, kind, dimensions, d, reduced, a, b, sums);
                }
            }
        }
    }
    if (sums.w <= 0) return default_mean_element_size;
    return std::exp(sums.s / static_cast<float>(sums.w));
}

}  // namespace

float mean_element_size(const part_node_arrays& nodes, const part_index_space& space,
                        const attribute_reader& attributes, part_coordinate_kind kind) {
    return measure(nodes, space, attributes, kind, 3);
}

float mean_element_size_2d(const part_node_arrays& nodes, const part_index_space& space,
                           const attribute_reader& attributes, part_coordinate_kind kind) {
    return measure(nodes, space, attributes, kind, 2);
}

}  // namespace hf::part
