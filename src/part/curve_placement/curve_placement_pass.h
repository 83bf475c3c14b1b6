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
// edge, else a drs or nds record of list 22 whose spacing can be formed,
// else the progression of ratio. An as
// or das record gives the thickness request (t1, t2, mode 1 or 2) beside the
// default positions. n <= 1 sets nothing.
struct thickness_request {
  float t1 = 0, t2 = 0;
  int32_t mode = 0;
};
thickness_request edge_spacing_positions(region_list_context ctx, const std::array<int32_t, 6>& edge, int32_t n,
                                         float ratio, std::span<float> positions);

// A record of region list 22: drs (kind 1) with its two ratios, or nds
// (kind 2) with its density function number.
inline constexpr int32_t drs_record = 1, nds_record = 2;
struct spacing_function_record {
  int32_t kind = 0;
  float ratio_1 = 0, ratio_2 = 0;
  int32_t function = 0;
};
[[nodiscard]] spacing_function_record current_spacing_function(const part_index_space& space);

// The positions (one a node of the run) of a list-22 record; false when its
// spacing cannot be formed (ratios the run cannot take, a density function
// not defined or unusable, another kind of record).
[[nodiscard]] bool spacing_function_positions(const run::work_space& ws, const spacing_function_record& record,
                                              std::span<float> positions);

// Turns the positions end for end.
void mirror_positions(std::span<float> positions);

}  // namespace hf::part
