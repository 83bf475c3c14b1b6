// Mesh lines of the current part in the physical window: the reduced index
// space walked face by face and edge by edge, each shown face drawn cell by
// cell (or only its live sides), each marked edge node by node; and the
// 4-node element face records in magenta.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/graphics_state.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/node_arrays/live_tests.h"

namespace hf::graphics {

// The picture of one part: projected nodes over the full index space (node
// (i, j, k) at entry i - 1 + Ni ((j - 1) + Nj (k - 1))), the liveness of its
// nodes, its attribute sections and the picture bit sets of the part (face
// bits: a set bit keeps a face out; edge bits: a set bit draws an edge),
// each of three sections of face_words or edge_words words.
struct part_picture {
  std::span<const float> v, u, w;
  part::live_test_context live;
  const part::attribute_reader& attributes;
  std::span<const int32_t> face_bits;
  int32_t face_words = 0;
  std::span<const int32_t> edge_bits;
  int32_t edge_words = 0;
  float front_clip = 1.5f;
};

// Bit (from 0) of reduced face (d, I, J, K) in section d, of reduced edge
// (d, I, J, K) in its section, for reduced counts r.
int64_t part_face_bit(int32_t d, int32_t i, int32_t j, int32_t k, const std::array<int32_t, 3>& r);
int64_t part_edge_bit(int32_t d, int32_t i, int32_t j, int32_t k, const std::array<int32_t, 3>& r);
// The bit of section d (1 to 3) of sets of `words` words a section; 0
// beyond the set.
int32_t part_picture_bit(std::span<const int32_t> bits, int32_t words, int32_t d, int64_t bit);

// Three index directions, with the depth test.
void draw_part_mesh_lines(graphics_state& g, const part_picture& p);
// The same for quadratic elements: every element face an octagon through
// its mid-side nodes.
void draw_part_mesh_lines_twin(graphics_state& g, const part_picture& p);
// Two index directions (k-faces, i- and j-edges at K = 1), no depth test.
void draw_part_mesh_lines_2d(graphics_state& g, const part_picture& p);
void draw_quadratic_part_mesh_lines_2d(graphics_state& g, const part_picture& p);

// Four node numbers (full, from 1) a record: nothing when count <= 0; else
// magenta and the four edges of every record whose nodes are all drawable
// (depth tested by draw_visible_quads only).
void draw_visible_quads(graphics_state& g, std::span<const float> v, std::span<const float> u,
                        std::span<const float> w, std::span<const int32_t> records, int32_t count, float front_clip);
void draw_quads_2d(graphics_state& g, std::span<const float> v, std::span<const float> u,
                   std::span<const int32_t> records, int32_t count);

}  // namespace hf::graphics
