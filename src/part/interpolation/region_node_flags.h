// Region node flags: before the nodes of a region are placed again in a
// re-run of the part's newer commands, the mid-edge nodes of quadratic
// elements in a box around the region go back to status 0, so that the
// quadratic placement puts them again between the moved corner nodes.
#pragma once

#include <cstdint>
#include <span>

namespace hf::part {

// The two words that decide whether the reset acts: element_order (1
// linear, 2 quadratic) and the region lists' region_skip_threshold.
struct node_flag_settings {
    int32_t element_order = 1;
    int32_t region_skip_threshold = 0;
};

// reset_region_node_flags  status over ni x nj x nk, keep,
//                          i1 di1 j1 dj1 k1 dk1  i2 di2 j2 dj2 k2 dk2
//
// Does nothing unless element_order is not 1 and the threshold is not 0.
// Then over the box i1 + di1 .. i2 + di2 (a shifted lower bound below 1
// falls back to i1, a shifted upper bound above ni to i2; j and k alike),
// every node with exactly two odd indices whose status is above -13 and
// differs from keep and from -5 gets status 0. The box is also kept inside
// the part, and nothing is done when status is shorter than the part.
void reset_region_node_flags(const node_flag_settings& settings, std::span<int32_t> status, int32_t ni, int32_t nj,
                             int32_t nk, int32_t keep, int32_t i1, int32_t di1, int32_t j1, int32_t dj1, int32_t k1,
                             int32_t dk1, int32_t i2, int32_t di2, int32_t j2, int32_t dj2, int32_t k2, int32_t dk2);

// The same in a two-dimensional part of ni x nj nodes: the nodes reset are
// those with exactly one odd index.
void reset_region_node_flags_2d(const node_flag_settings& settings, std::span<int32_t> status, int32_t ni,
                                int32_t nj, int32_t keep, int32_t i1, int32_t di1, int32_t j1, int32_t dj1, int32_t i2,
                                int32_t di2, int32_t j2, int32_t dj2);

}  // namespace hf::part
