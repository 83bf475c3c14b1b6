// The mesh as merged: the coordinates every vertex takes once the tolerance
// merge has given coincident vertices one merged node, those of the node's
// first vertex. The grid files of "write" print these, so that the two sides
// of a contact coincide; the face tables and the measures read them too.
#pragma once

#include <cstdint>
#include <span>

namespace hf::merge {

// Gives every vertex the coordinates of the first vertex of its merged node
// (merged numbers 1..merged_count; a vertex without one keeps its own).
void take_merged_node_coordinates(std::span<float> x, std::span<float> y, std::span<float> z,
                                  std::span<const int32_t> merged_numbers, int32_t merged_count);

}  // namespace hf::merge
