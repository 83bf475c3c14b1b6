// Elliptic node update: one point update of the discrete elliptic (inverse
// Laplace, Winslow) smoothing equations for an interior node of a block,
// from its 18 nearest neighbours, in single precision. The relaxation of
// block interiors gathers the neighbours, calls this and blends the result
// with the node's old position by its relaxation factor.
#pragma once

#include <cstdint>
#include <span>

namespace hf::part {

// Number of neighbours of the stencil.
inline constexpr int elliptic_stencil_size = 18;

// Neighbour positions (from 1) of node (i, j, k), s the node step; the node
// itself and the eight corners of its 3 x 3 x 3 stencil are not used:
//
//   1 (i, j-s, k-s)    7 (i, j-s, k)      13 (i-s, j, k)
//   2 (i+s, j, k-s)    8 (i+s, j-s, k)    14 (i, j-s, k+s)
//   3 (i, j+s, k-s)    9 (i+s, j, k)      15 (i+s, j, k+s)
//   4 (i-s, j, k-s)   10 (i+s, j+s, k)    16 (i, j+s, k+s)
//   5 (i, j, k-s)     11 (i, j+s, k)      17 (i-s, j, k+s)
//   6 (i-s, j-s, k)   12 (i-s, j+s, k)    18 (i, j, k+s)
using elliptic_stencil = std::span<const float, elliptic_stencil_size>;

enum class elliptic_update_status : int32_t {
    // Every coordinate is the metric-weighted balance of the neighbours.
    solved = 0,
    // The metric of the stencil vanishes (tangent vectors parallel or zero):
    // at least one coordinate is the plain mean of its 18 neighbour values
    // instead of a division by the vanishing denominator.
    neighbour_mean = 1,
};

// elliptic_node_position  X, Y, Z (18 neighbours each)  ->  xn, yn, zn
//
// Writes xn, yn and zn only.
[[nodiscard]] elliptic_update_status elliptic_node_position(elliptic_stencil x, elliptic_stencil y,
                                                            elliptic_stencil z, float& xn, float& yn, float& zn);

}  // namespace hf::part
