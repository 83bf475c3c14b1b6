// Glue matching by face corners: pairs the two recorded sides of a shared
// block face by their corner points, makes the two faces coincide and states
// how the two blocks' index axes correspond.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "io/cfd/joining/block_layout.h"

namespace hf::io {

// A range of vertex indices (from 1) of one block. A face has exactly one
// direction with low = high.
struct face_range {
  int32_t i1 = 0, i2 = 0, j1 = 0, j2 = 0, k1 = 0, k2 = 0;

  int32_t low(int axis) const { return axis == 0 ? i1 : axis == 1 ? j1 : k1; }   // axis 0 I, 1 J, 2 K
  int32_t high(int axis) const { return axis == 0 ? i2 : axis == 1 ? j2 : k2; }
  bool is_within(int32_t ni, int32_t nj, int32_t nk) const {
    return 1 <= i1 && i1 <= i2 && i2 <= ni && 1 <= j1 && j1 <= j2 && j2 <= nj && 1 <= k1 && k1 <= k2 && k2 <= nk;
  }
};

// The fixed direction of a range and its two varying directions in i, j, k
// order (0 I, 1 J, 2 K); false for anything but a face.
[[nodiscard]] bool face_axes(const face_range& r, int& fixed, int& a, int& b);

// A face of a block: the block (from 1) and the range of its vertices. The
// one form of a face that the glue and interface rules of both grid writers
// take.
struct face_of_block {
  int32_t block = 0;
  face_range range;
};

// The coordinates of one block's vertices, i fastest, then j, then k.
struct block_coordinates {
  std::span<float> x, y, z;
  int32_t ni = 0, nj = 0, nk = 0;

  std::size_t at(int32_t i, int32_t j, int32_t k) const {
    return static_cast<std::size_t>(block_size{ni, nj, nk}.vertex(i, j, k));
  }
};

// The four corners of a face, x, y, z each. Corner order, with the fixed
// direction left out and a, b the first and second varying of i, j, k:
// 1 (a lo, b lo), 2 (a hi, b lo), 3 (a lo, b hi), 4 (a hi, b hi).
using face_corners = std::array<float, 12>;

// One recorded side of a shared face: its glue key (0 once matched), its
// block and range, and its corners.
struct glue_half {
  int32_t key = 0;
  face_of_block face;
  face_corners corners{};
};

// Corner points of a range that is not a box, walked k, j, i (i fastest)
// with the two ends of each varying direction: the four corners of a face
// in corner order. A box writes nothing; the count of points is returned.
// The range must lie in the block.
int gather_face_corners(const face_range& range, const block_coordinates& block, face_corners& corners);

enum class glue_search : int32_t { already_matched, no_partner, found };
struct glue_match {
  glue_search result = glue_search::no_partner;
  std::size_t partner = 0;   // when found
  float distance = 0.0f;     // mean corner distance over the largest face diagonal
  int32_t orientation = 0;   // 1..8
};

// The largest distance (mean corner distance over the largest face
// diagonal) at which two recorded sides of a face are taken for one, by
// both grid writers.
inline constexpr float recorded_face_match_limit = 0.001f;

// The best later half with the same key as half i over the eight ways one
// quadrilateral lies on another; ties keep the first candidate and then the
// first orientation. A key of 0 is already matched.
[[nodiscard]] glue_match find_glue_partner(std::span<const glue_half> halves, std::size_t i);

// A partner found within recorded_face_match_limit.
[[nodiscard]] inline bool is_matching_partner(const glue_match& m) {
  return m.result == glue_search::found && m.distance <= recorded_face_match_limit;
}

// Both ranges are faces, of the same vertex counts when `to` lies on
// `from` in the given orientation (1..8).
[[nodiscard]] bool glue_faces_fit(const face_range& from, const face_range& to, int32_t orientation);

// Sets the vertices of face `to` of block `to_block` to those of face
// `from`, lying on it in the given orientation. Nothing changes unless both
// ranges are faces of the same vertex counts in that orientation.
void copy_glued_face(const face_range& from, const block_coordinates& from_block, const face_range& to,
                     const block_coordinates& to_block, int32_t orientation);

// The axis codes of the partner's block (1-3 I, J, K forward, 4-6 reversed)
// that correspond to the I, J and K axes of the first face's block.
[[nodiscard]] std::array<int32_t, 3> glue_axis_mapping(const face_range& first, const face_range& partner,
                                                       int32_t orientation);

}  // namespace hf::io
