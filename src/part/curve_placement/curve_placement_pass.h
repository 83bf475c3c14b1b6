// The curve placement pass of the end of a part: carries out the records of
// region list 32 in command order, laying each edge's nodes on its curve
// with the spacing the edge has in index space.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "part/index_space/region_lists.h"

namespace hf::part {

// The relative positions of the n nodes of the edge with full bounds
// (i1, j1, k1) to (i2, j2, k2): from a res record of list 12 on exactly the
// edge, else a drs record of list 22, else the progression of ratio. An as
// or das record gives the thickness request (t1, t2, mode 1 or 2) beside the
// default positions. n <= 1 sets nothing.
struct thickness_request {
  float t1 = 0, t2 = 0;
  int32_t mode = 0;
};
thickness_request edge_spacing_positions(region_list_context ctx, const std::array<int32_t, 6>& edge, int32_t n,
                                         float ratio, std::span<float> positions);

// Turns the positions end for end.
void mirror_positions(std::span<float> positions);

}  // namespace hf::part
