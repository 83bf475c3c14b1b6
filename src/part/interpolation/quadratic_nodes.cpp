// Quadratic nodes: the mid-edge nodes of the vertex lattice, placed on the
// straight line between the two vertex nodes of their edge.
#include "part/interpolation/quadratic_nodes.h"

#include "part/interpolation/node_grid.h"

namespace hf::part {
namespace {

using interpolation_detail::index3;
using interpolation_detail::node_grid;
using interpolation_detail::point3;
using interpolation_detail::with;

// The edge of direction d from vertex node a to a + o: the nodes strictly
// between get t P(B) + s P(A) (t = m h, s = 1 - m h, accumulated) when
// their status is 0.
void place_edge_nodes(node_grid& grid, int d, const index3& a, int32_t o) {
    const index3 b = with(a, d, a[static_cast<std::size_t>(d)] + o);
    if (!status_holds_coordinates(grid.status(a)) || !status_holds_coordinates(grid.status(b))) return;
    const point3 pa = grid.get(a);
    const point3 pb = grid.get(b);
    const float h = 1.0F / static_cast<float>(o);
    float t = 0.0F;
    float s = 1.0F;
    for (int32_t m = 1; m <= o - 1; ++m) {
        t = t + h;
        s = s - h;
        const index3 node = with(a, d, a[static_cast<std::size_t>(d)] + m);
        if (grid.status(node) != node_status::plain) continue;
        point3 p{};
        for (std::size_t c = 0; c < 3; ++c) p[c] = t * pb[c] + s * pa[c];
        grid.put(node, p);
        grid.set_status(node, node_status::mid_side);
    }
}

// The edges of direction d: `outer` and `middle` are the other two
// directions, walked on the lattice from the outermost loop in; the edges
// along d start at every lattice index whose edge ends inside the part.
void place_direction(node_grid& grid, int d, int outer, int middle, int32_t o) {
    const int32_t n_outer = grid.count(outer);
    const int32_t n_middle = grid.count(middle);
    const int32_t n_d = grid.count(d);
    for (int32_t p = 1; p <= n_outer; p += o) {
        for (int32_t q = 1; q <= n_middle; q += o) {
            for (int32_t e = 1; e + o <= n_d; e += o) {
                index3 a{1, 1, 1};
                a[static_cast<std::size_t>(outer)] = p;
                a[static_cast<std::size_t>(middle)] = q;
                a[static_cast<std::size_t>(d)] = e;
                place_edge_nodes(grid, d, a, o);
            }
        }
    }
}

}  // namespace

void place_quadratic_nodes(part_node_arrays& nodes, int32_t element_order) {
    node_grid grid(nodes, false);
    if (element_order < 2 || !grid.holds_part()) return;
    place_direction(grid, 0, 2, 1, element_order);  // i-edges: k, j, i
    place_direction(grid, 1, 2, 0, element_order);  // j-edges: k, i, j
    place_direction(grid, 2, 1, 0, element_order);  // k-edges: j, i, k
}

void place_quadratic_nodes_2d(part_node_arrays& nodes, int32_t element_order) {
    node_grid grid(nodes, true);
    if (element_order < 2 || !grid.holds_part()) return;
    place_direction(grid, 0, 2, 1, element_order);  // i-edges: j outermost (k is the single layer)
    place_direction(grid, 1, 2, 0, element_order);  // j-edges: i outermost
}

}  // namespace hf::part
