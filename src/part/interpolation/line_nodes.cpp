// Line node operations: one routine walks a grid line of any direction; the
// named operations fix the direction and the dimension of the part.
#include "part/interpolation/line_nodes.h"

#include "part/interpolation/node_grid.h"
#include "part/spacing/spacing_laws.h"

namespace hf::part {
namespace {

using interpolation_detail::index3;
using interpolation_detail::node_grid;
using interpolation_detail::point3;
using interpolation_detail::with;

// Places the nodes between `first` (the start node) and index `end` along
// direction d, stepping by `step`.
void place_line_nodes(node_grid grid, int d, const index3& first, int32_t end, int32_t step, const line_spacing& s) {
    // A zero step has to leave here because the node count below divides by it.
    if (step == 0 || !grid.holds_part()) return;
    const index3 last = with(first, d, end);
    for (int c = 0; c < 3; ++c) {
        const auto n = static_cast<std::size_t>(c);
        // With both end nodes inside the part, every node between them is inside too, so the loop
        // writes without checking each index.
        if (first[n] < 1 || first[n] > grid.count(c) || last[n] < 1 || last[n] > grid.count(c)) return;
    }
    const int32_t start = first[static_cast<std::size_t>(d)];
    // From 1 to 7 with step 2 this gives (7 - 1 - 2) / 2 = 2 nodes, 3 and 5; from 7 to 1 with step
    // -2 it gives the same two in reverse. A step pointing away from the end gives a negative
    // count and places nothing.
    const int32_t count = (end - start - step) / step;
    const point3 a = grid.get(first);
    const point3 b = grid.get(last);
    for (int32_t m = 1; m <= count; ++m) {
        const double t = line_fraction(s, m);
        point3 p{};
        for (std::size_t c = 0; c < 3; ++c) {
            const double from = a[c];
            // A set flag copies the start value bit for bit, whatever the end node holds.
            p[c] = s.same[c] == 1 ? a[c] : static_cast<float>(from + t * (static_cast<double>(b[c]) - from));
        }
        const index3 node = with(first, d, start + m * step);
        grid.put(node, p);
        grid.set_status(node, node_status::interpolated);
    }
}

}  // namespace

double line_fraction(const line_spacing& spacing, int32_t m) {
    // A log of 0 selects the uniform spacing, so a log_r left over in a uniform line_spacing has
    // no effect.
    return progression_fraction(spacing.geometric != 0 ? spacing.log_r : 0.0, m, spacing.intervals);
}

void interpolate_line_nodes_i(part_node_arrays& nodes, int32_t start, int32_t end, int32_t step, int32_t j,
                              int32_t k, const line_spacing& spacing) {
    place_line_nodes(node_grid(nodes, false), 0, {start, j, k}, end, step, spacing);
}

void interpolate_line_nodes_j(part_node_arrays& nodes, int32_t i, int32_t start, int32_t end, int32_t step,
                              int32_t k, const line_spacing& spacing) {
    place_line_nodes(node_grid(nodes, false), 1, {i, start, k}, end, step, spacing);
}

void interpolate_line_nodes_k(part_node_arrays& nodes, int32_t i, int32_t j, int32_t start, int32_t end,
                              int32_t step, const line_spacing& spacing) {
    place_line_nodes(node_grid(nodes, false), 2, {i, j, start}, end, step, spacing);
}

void interpolate_line_nodes_i_2d(part_node_arrays& nodes, int32_t start, int32_t end, int32_t step, int32_t j,
                                 const line_spacing& spacing) {
    // The planar grid still takes index triples, so k is held at 1.
    place_line_nodes(node_grid(nodes, true), 0, {start, j, 1}, end, step, spacing);
}

void interpolate_line_nodes_j_2d(part_node_arrays& nodes, int32_t i, int32_t start, int32_t end, int32_t step,
                                 const line_spacing& spacing) {
    place_line_nodes(node_grid(nodes, true), 1, {i, start, 1}, end, step, spacing);
}

}  // namespace hf::part
