// Words of the fit tail for the point-set picture fixtures: the fit records
// between the boundary curves and the grid, and the part of the grid record
// the pictures never read, so that the tail reads as a whole fit.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

namespace hf::graphics::point_set_tail_words {

// The smallest surface record: degree 0 by 0, knots 0 1 each way, one point.
inline constexpr int64_t surface_words = 11;

inline void append_surface(std::vector<int32_t>& w) {
  w.insert(w.end(), {2, 2, 0, 0});
  for (float v : {0.0f, 1.0f, 0.0f, 1.0f}) w.push_back(std::bit_cast<int32_t>(v));
  w.insert(w.end(), {0, 0, 0});
}

// The surface of the boundary fit and the fitted surface.
inline void append_two_surfaces(std::vector<int32_t>& w) {
  append_surface(w);
  append_surface(w);
}

// The rest of an n1 x n2 grid record behind its coordinates: the record
// holds 5 n1 n2 + n1 + n2 + 28 words, the pictures read the first
// 3 n1 n2 + n1 + n2 + 26.
inline void append_grid_rest(std::vector<int32_t>& w, int32_t n1, int32_t n2) {
  w.resize(w.size() + 2 + 2 * static_cast<std::size_t>(n1) * static_cast<std::size_t>(n2), 0);
}

}  // namespace hf::graphics::point_set_tail_words
