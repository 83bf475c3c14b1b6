// The bucket table of a point cloud: the points only, in point order within
// each cell, in the layout of the grid tables (table of C + 2 words from 1,
// entry k > 0 the point k).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/surfaces/bucket_tables.h"

namespace hf::geometry {

// Fills table (C + 2 words) and entries (one per point) in one call.
void init_bucket_table(const grid_point_blocks& points, const bucket_box& box, std::span<int32_t> table,
                       std::span<int32_t> entries);

}  // namespace hf::geometry
