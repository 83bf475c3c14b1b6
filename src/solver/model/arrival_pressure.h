// Arrival-time pressure of a face: when the load of a load curve reaches a
// pressure face (three or four nodes) and how strong it is at each node,
// from the arrival-time definitions of that curve. Among the definitions of
// the curve the one that reaches the face's centroid first decides.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "solver/model/distributions.h"

namespace hf::solver {

// The arrival-time definitions and the distributions their lasers name.
// Only definitions 1 to highest whose records the arrays hold are looked at.
struct arrival_tables {
  std::span<const int32_t> integer_records;  // ws_slot::arrival_times
  std::span<const int32_t> real_records;     // ws_slot::arrival_time_data
  int32_t highest = 0;                       // the highest definition number
  distribution_tables distributions;
};

// The node coordinates a face's nodes index.
struct node_coordinates {
  std::span<const float> x;
  std::span<const float> y;
  std::span<const float> z;
};

// The arrival time of the face whose nodes are at positions nodes (from 1;
// nodes[3] == nodes[2] for a triangle) and whose load follows load_curve.
// factors: the caller's node factors in, the factors of the deciding
// definition out. two_sided: the cosine counts by its magnitude.
//
// Returns 0.0 with the factors unchanged when no definition reaches the
// face (none defined, none of this curve, none with a velocity) or a node
// position lies outside the coordinates; a triangle of zero area returns
// 3.16e18 with the factors unchanged. A node at distance 0 from a point or
// line source takes the cosine 1; a laser whose distribution is not defined
// is not shaped by it.
[[nodiscard]] float evaluate_arrival_pressure(const arrival_tables& tables, const node_coordinates& coordinates,
                                              const std::array<int32_t, 4>& nodes, int32_t load_curve,
                                              std::array<float, 4>& factors, bool two_sided);

}  // namespace hf::solver
