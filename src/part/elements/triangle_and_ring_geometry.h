// Two small routines other subsystems share: the unit normal of a triangle
// turned away from the global origin, and the search of a ring of links for
// the entry that points back at a given one.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace hf::part {

// outward_triangle_normal  A P B
//
// n = (B - P) x (A - P) divided by its length, reversed when P + n lies
// nearer the origin than P - n (on equality it stays). A degenerate triangle
// gives (0, 0, 0).
[[nodiscard]] std::array<float, 3> outward_triangle_normal(const std::array<float, 3>& a,
                                                           const std::array<float, 3>& p,
                                                           const std::array<float, 3>& b);

// find_ring_predecessor  e  links
//
// Indices from 1: the first j at or above links(e) with links(j) = e. 0 when
// e or links(e) lies outside the array or no such j exists before its end.
[[nodiscard]] int32_t find_ring_predecessor(int32_t e, std::span<const int32_t> links);

}  // namespace hf::part
