// The computational window's line picture of the current part: the shown
// reduced faces and marked edges as single segments between reduced
// corners, and a hexagon on every marked corner.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "graphics/graphics_state.h"
#include "part/index_space/part_index_space.h"
#include "part/node_arrays/attribute_bits.h"

namespace hf::graphics {

// Screen v, u of every reduced corner (I, J, K) at entry I - 1 + Ri ((J -
// 1) + Rj (K - 1)); the part's maps and attributes; the picture bit sets
// (face and edge bits as the part mesh lines read them, corner bits one
// section of corner_words words, corner (I, J, K) at the k-face bit).
struct reduced_grid_picture {
  std::span<const float> v, u;
  const part::part_index_space& space;
  const part::attribute_reader& attributes;
  std::span<const int32_t> face_bits;
  int32_t face_words = 0;
  std::span<const int32_t> edge_bits;
  int32_t edge_words = 0;
  std::span<const int32_t> corner_bits;
  int32_t corner_words = 0;
};

// The marker of a corner at (u, v) with its size factor; unset: none drawn.
using corner_marker = std::function<void(float u, float v, float size)>;

// Three index directions: faces, edges, corners. No depth test, no colour.
void draw_index_grid_lines(graphics_state& g, const reduced_grid_picture& p, const corner_marker& marker);
// Two index directions (K = 1): k-faces, i- and j-edges, corners.
void draw_index_grid_lines_2d(graphics_state& g, const reduced_grid_picture& p, const corner_marker& marker);

}  // namespace hf::graphics
