// The small geometry of the x-y plots and 2D curve commands: the crossing
// of two segments, the point at a length along a polyline, and the node
// positions that a nodal density puts along its positions.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace hf::graphics {

// Segment 1 from (x1, y1) to (x2, y2), segment 2 from (x3, y3) to (x4, y4).
// When they cross, both parameters within [-tolerance, 1 + tolerance], the
// point is stored at entry count of xs and ys and count grows; a full list
// (count at its size) is left as it is. Returns whether they cross.
bool intersect_segments_2d(float x1, float x2, float x3, float x4, float y1, float y2, float y3, float y4,
                           int32_t& count, std::span<float> xs, std::span<float> ys, float tolerance);

// The point at the given length along the polyline (x, y pairs); the last
// point when the polyline is shorter or the segment reached has no length.
void point_at_arc_length(float& x, float& y, float length, std::span<const float> points);

// The positions of node_count nodes placed by the density d(s) given at
// the (s, d) pairs: node i (1 to N - 1) where the integral of d from the
// first position reaches (i - 1) / (N - 1) of the whole, node N at the last
// position. Empty when the area is not above 0 or node_count is below 1.
std::vector<float> distribution_node_positions(std::span<const float> points, int32_t node_count);

}  // namespace hf::graphics
